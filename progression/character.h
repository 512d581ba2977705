// A designer-made character: the fighter's model, avatars and name, plus ratings that
// only the shop screens show (the fighter's numbers come from StatManager). A shared,
// read-only asset of the character database.
#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "progression/skill_template.h"

namespace gameplay {

struct Character {
    static constexpr int MaxStatPoint = 10;  // top of the rating scale
    static constexpr int defaultStatPoint = 4;

    std::string name;  // "Stickman" is tinted with the fighter's colour
    // Icon images
    engine::ImagePtr iconSprite;
    engine::ImagePtr iconSprite2;  // second avatar (versus screen, status displays)
    // etc.
    std::string playerCharacter;  // model template resource, created under the fighter
    std::string attackEffect;     // attack effect object
    glm::vec3 ledgeGrabOffset{0.f, 0.f, 0.f};
    // Stats, 1..MaxStatPoint
    int hp = defaultStatPoint;
    int power = defaultStatPoint;        // Attack
    int speed = defaultStatPoint;        // Dash Speed (Jump)
    int shield = defaultStatPoint;       // Shield Time/HP
    int chargeSpeed = defaultStatPoint;  // Speed of skill cooldown
    int weight = defaultStatPoint;       // Weight of Player
    SkillTemplatePtr skill;              // the character's own skill (may be null)

    // Number the JSON writer puts under "instanceID"; meaningful only during this run.
    int instanceID = 0;
};

using CharacterPtr = std::shared_ptr<const Character>;

}  // namespace gameplay
