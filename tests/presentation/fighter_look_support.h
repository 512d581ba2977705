// A fighter standing on a ground slab, with the animated character model and its effects,
// for the presentation tests (headless, real physics).
#pragma once
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "fighter/player.h"
#include "fighter/player_factory.h"
#include "fighter/presentation/player_character.h"
#include "fighter/presentation/player_effect.h"
#include "tests/support/headless.h"

namespace looktest {

inline gameplay::CharacterPtr MakeCharacter(const std::string& name) {
    auto c = std::make_shared<gameplay::Character>();
    c->name = name;
    return c;
}

class FighterLookTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto& ground = world().CreateObject("ground");
        ground.SetLayer(gameplay::Player::layer_ground);
        ground.transform().SetPosition({0.f, -0.5f, 0.f});
        ground.AddComponent<engine::BoxCollider>().SetSize({40.f, 1.f, 4.f});
    }
    // A fighter with the animated model (and its effects), settled on the ground.
    gameplay::Player& MakeFighter(const std::string& character = "Stickman",
                                  glm::vec4 colour = {0.2f, 0.5f, 0.9f, 1.f},
                                  bool withEffects = true, bool settle = true) {
        gameplay::Player& p = gameplay::CreatePlayer(world());
        p.m_ModelBuilder = gameplay::PlayerCharacter::Builder();
        if (withEffects) p.gameObject().AddComponent<gameplay::PlayerEffect>();
        p.Init("fighter", MakeCharacter(character));
        p.SetColor(colour, false);
        if (settle) eng().RunSeconds(0.5f);
        return p;
    }
    gameplay::PlayerCharacter& ModelOf(gameplay::Player& p) {
        return *p.playerCharacter()->GetComponent<gameplay::PlayerCharacter>();
    }
    engine::Animator& AnimatorOf(gameplay::Player& p) { return *ModelOf(p).animator(); }
};

}  // namespace looktest
