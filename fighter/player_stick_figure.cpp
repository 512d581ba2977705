/*
 * Builds and animates a simple fighter figure from three lines and a sphere. Build creates the
 * objects under the player, tints them and poses them once; after that LateUpdate redraws the pose
 * each frame from the player's current state. Lean and crouch ease towards targets, while hands,
 * feet and facing are set directly. The root cancels the player's rotation and the pose node below
 * it carries the visible parts, so the node can be shaken without disturbing that correction.
 */
#include "fighter/player_stick_figure.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "fighter/player.h"

namespace gameplay {

namespace {

constexpr float kHipHeight = 0.75f;  // metres above the feet
constexpr float kNeckHeight = 1.3f;
constexpr float kHeadRadius = 0.2f;
constexpr float kLineWidth = 0.13f;
constexpr float kLeanRate = 12.f;  // per second, how fast the pose follows the state

engine::LineRenderer& MakeLine(engine::World& world, engine::Transform& parent, const char* name,
                               int points) {
    engine::GameObject& obj = world.CreateObject(name, &parent);
    auto& line = obj.AddComponent<engine::LineRenderer>();
    line.useWorldSpace = false;
    line.SetWidth(kLineWidth);
    line.SetPositionCount(points);
    return line;
}

// Turns p around pivot in the x-y plane, counter-clockwise for a positive angle; z is kept.
glm::vec3 Rotate2D(glm::vec3 p, glm::vec3 pivot, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const glm::vec3 d = p - pivot;
    return pivot + glm::vec3(d.x * c - d.y * s, d.x * s + d.y * c, d.z);
}

}  // namespace

engine::GameObject& PlayerStickFigure::Build(engine::World& world, Player& player) {
    engine::GameObject& root = world.CreateObject("stick figure", &player.transform());
    root.transform().SetLocalPosition(glm::vec3(0.f));
    auto& fig = root.AddComponent<PlayerStickFigure>();
    // Set before the Pose call below, which returns at once without a player.
    fig.player_ = &player;
    // The root counters the fighter's yaw, so the pose node below it (the one hit stop
    // shakes) and the lines use world-aligned axes: x right, y up.
    engine::GameObject& pose = world.CreateObject("pose", &root.transform());
    fig.pose_ = &pose;
    fig.body_ = &MakeLine(world, pose.transform(), "body", 5);
    fig.arms_ = &MakeLine(world, pose.transform(), "arms", 3);
    fig.nose_ = &MakeLine(world, pose.transform(), "nose", 2);
    engine::GameObject& head = world.CreateObject("head", &pose.transform());
    head.transform().SetLocalScale(glm::vec3(kHeadRadius * 2.f));
    auto& mesh = head.AddComponent<engine::MeshRenderer>();
    mesh.mesh = engine::PrimitiveType::Sphere;
    mesh.SetSharedMaterial(engine::Material::Create(glm::vec4(1.f), "stick head"));
    fig.head_ = &mesh;
    fig.SetColor(glm::vec4(0.1f, 0.1f, 0.12f, 1.f));
    fig.SetForward(player.transform().forward());
    // Gives the lines their points right away, so the figure has a shape before its first
    // LateUpdate.
    fig.Pose();
    return root;
}

void PlayerStickFigure::SetColor(const glm::vec4& color) {
    for (auto* line : {body_.Get(), arms_.Get(), nose_.Get()})
        if (line) line->SetColor(color);
    if (engine::MeshRenderer* head = head_.Get()) {
        // Guarded because material() is only wanted when the first slot really holds a material.
        if (!head->sharedMaterials().empty() && head->sharedMaterials().front())
            head->material().color = color;
    }
}

void PlayerStickFigure::SetForward(const glm::vec3& forward) {
    // A direction without an x part, such as straight up, keeps the previous facing.
    if (forward.x != 0.f) facing_ = forward.x > 0.f ? 1.f : -1.f;
}

// Hands out the pose node rather than the root, so a shake offset runs along world x and y
// whichever way the fighter is turned.
engine::Transform& PlayerStickFigure::modelTransform() {
    engine::GameObject* pose = pose_.Get();
    return pose ? pose->transform() : transform();
}

engine::MeshRenderer* PlayerStickFigure::materialRenderer() {
    return head_.Get();
}

void PlayerStickFigure::LateUpdate() {
    Pose();
}

void PlayerStickFigure::Pose() {
    Player* p = player_.Get();
    if (!p) return;
    // Target lean and crouch from the state; the pose eases towards them.
    float targetLean = 0.f, targetCrouch = 0.f;
    glm::vec3 aim = p->aimDir();
    // The order sets the priority: aiming wins over dashing, and dashing over knocked. An aim of
    // (0.3, 0.4) leans the body back by 0.175 radians.
    if (p->IsAiming()) {
        targetCrouch = 0.25f;
        targetLean = -0.25f * std::clamp(std::abs(aim.x) + std::abs(aim.y), 0.f, 1.f);
    } else if (p->IsDashing()) {
        targetLean = 0.9f;
    } else if (p->IsKnocked()) {
        targetLean = -0.7f;
    }
    // At animation speed 0 this is 0, so lean, crouch and arm sway hold still during a hit stop.
    const float dt = engine::Time::deltaTime() * animationSpeed_;
    // A 1/60 s frame covers a fifth of the remaining distance. The clamp keeps frames longer than
    // 1/12 s from overshooting the target.
    const float k = std::clamp(kLeanRate * dt, 0.f, 1.f);
    lean_ += (targetLean - lean_) * k;
    crouch_ += (targetCrouch - crouch_) * k;
    phase_ += dt;

    engine::Transform& self = transform();
    const glm::quat undo = glm::inverse(p->transform().rotation());
    self.SetLocalRotation(undo);

    const float f = facing_;
    const float lean = lean_ * f;  // positive leans towards +x when facing right
    const float hipY = kHipHeight - crouch_;
    const glm::vec3 hip(0.f, hipY, 0.f);
    // The angle is negated because a positive one turns towards -x. Dashing right at the full lean
    // of 0.9 without crouch, the neck moves from (0, 1.3) to about (0.43, 1.09).
    const glm::vec3 neck = Rotate2D(glm::vec3(0.f, kNeckHeight - crouch_, 0.f), hip, -lean);
    const glm::vec3 headC =
        Rotate2D(glm::vec3(0.f, kNeckHeight - crouch_ + kHeadRadius + 0.05f, 0.f), hip, -lean);
    const float stride = p->IsGround() ? 0.22f : 0.3f;
    const glm::vec3 footL(-stride + crouch_ * 0.4f * f, 0.f, 0.f);
    const glm::vec3 footR(stride - crouch_ * 0.4f * f, 0.f, 0.f);
    if (engine::LineRenderer* body = body_.Get()) {
        // The hip appears twice so that one unbroken line draws both legs and then the spine.
        body->SetPosition(0, footL);
        body->SetPosition(1, hip);
        body->SetPosition(2, footR);
        body->SetPosition(3, hip);
        body->SetPosition(4, neck);
    }
    if (engine::LineRenderer* arms = arms_.Get()) {
        glm::vec3 handL, handR;
        // Ledge grabbing is tested first here, so its raised hands win over the aiming and dashing
        // poses.
        if (p->IsLedgeGrabbing()) {
            handL = neck + glm::vec3(0.15f * f, 0.55f, 0.f);
            handR = neck + glm::vec3(0.3f * f, 0.5f, 0.f);
        } else if (p->IsAiming()) {
            // The front hand follows the aim and the other goes the opposite way, a little
            // shorter, like drawing back a throw.
            handL = neck + glm::vec3(aim.x * 0.5f, aim.y * 0.5f - 0.1f, 0.f);
            handR = neck + glm::vec3(-aim.x * 0.35f, -aim.y * 0.35f - 0.15f, 0.f);
        } else if (p->IsDashing()) {
            handL = neck + glm::vec3(0.55f * f, 0.05f, 0.f);
            handR = neck + glm::vec3(-0.45f * f, -0.1f, 0.f);
        } else {
            const float sway = 0.04f * std::sin(phase_ * 3.f);
            handL = neck + glm::vec3(-0.3f, -0.45f + sway, 0.f);
            handR = neck + glm::vec3(0.3f, -0.45f - sway, 0.f);
        }
        arms->SetPosition(0, handL);
        // The middle point sits just below the neck and joins both arms into one line.
        arms->SetPosition(1, neck + glm::vec3(0.f, -0.05f, 0.f));
        arms->SetPosition(2, handR);
    }
    if (engine::MeshRenderer* head = head_.Get()) head->transform().SetLocalPosition(headC);
    if (engine::LineRenderer* nose = nose_.Get()) {
        nose->SetPosition(0, headC);
        // The nose starts at the head's centre and is 0.32 long, so 0.12 shows beyond the 0.2
        // radius and marks the facing.
        nose->SetPosition(1, headC + glm::vec3(0.32f * f, 0.f, 0.f));
    }
}

}  // namespace gameplay
