/*
 * Builds a jointed figure from primitive meshes and moves it towards target poses. Build creates
 * the materials first, then the joint tree and its meshes, and snaps to the starting pose; after
 * that LateUpdate eases the current pose towards the target and writes the joint rotations. Three
 * shared materials colour the centre, near and far parts, so body colour, flash and facing are
 * changed in one place. The list of parts lets an override material be layered over the tinted
 * meshes, including one that was put on the torso renderer from outside.
 */
#include "fighter/presentation/figure_rig.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "presentation/palette.h"

namespace gameplay {

namespace {

using engine::PrimitiveType;
using palette::Rgb;

constexpr glm::vec3 kDepth(1.f, 0.f, 0.f);  // joints turn about the depth axis
// Brightness of the side away from the camera, which keeps the two arms and legs apart in profile.
constexpr float kFarShade = 0.72f;

// Body measures per style (metres).
struct Measures {
    float torso, torsoWidth;
    float upperArm, lowerArm, armWidth;
    float thigh, shin, legWidth;
    float shoulderSpread, hipSpread;
};
constexpr Measures kStick{0.46f, 0.085f, 0.29f, 0.27f, 0.07f, 0.4f, 0.38f, 0.08f, 0.07f, 0.06f};
constexpr Measures kRobot{0.46f, 0.1f, 0.28f, 0.27f, 0.09f, 0.4f, 0.38f, 0.1f, 0.12f, 0.08f};

const Measures& MeasuresOf(FigureStyle s) {
    // Ninja and Stickman share one set of measures; they differ in head, belt and trim.
    return s == FigureStyle::Robot ? kRobot : kStick;
}

engine::MaterialPtr Fixed(const glm::vec4& c, const char* name, bool lit = true) {
    auto m = engine::Material::Create(c, name);
    m->lit = lit;
    return m;
}

glm::vec4 Shade(const glm::vec4& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

FigureRig& FigureRig::Build(engine::GameObject& root, FigureStyle style, int skin) {
    auto& rig = root.AddComponent<FigureRig>();
    rig.style_ = style;
    // Two skins exist: negative numbers fall back to 0 and larger ones wrap, so 5 gives 1.
    rig.skin_ = skin < 0 ? 0 : skin % 2;
    // The materials must exist before BuildBody, because AddMesh hands them to the renderers and
    // RefreshMaterials writes to them.
    rig.centre_ = engine::Material::Create(rig.color_, "figure body");
    rig.near_ = engine::Material::Create(rig.color_, "figure body near");
    rig.far_ = engine::Material::Create(Shade(rig.color_, kFarShade), "figure body far");
    rig.BuildBody();
    rig.Snap();
    return rig;
}

engine::Transform& FigureRig::MakeJoint(Joint j, engine::Transform& parent, glm::vec3 at) {
    // Indexed by Joint, so the names must keep the order of the enum.
    static constexpr const char* kNames[kJointCount] = {
        "body",      "spine",    "neck",      "shoulder near", "elbow near", "shoulder far",
        "elbow far", "hip near", "knee near", "hip far",       "knee far",   "tails"};
    engine::GameObject& o = world().CreateObject(kNames[j], &parent);
    o.transform().SetLocalPosition(at);
    joints_[j] = &o.transform();
    return o.transform();
}

engine::MeshRenderer& FigureRig::AddMesh(engine::Transform& parent, const char* name, int primitive,
                                         glm::vec3 at, glm::vec3 scale, Tint tint,
                                         const engine::MaterialPtr& fixed) {
    engine::GameObject& o = world().CreateObject(name, &parent);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = static_cast<PrimitiveType>(primitive);
    // The fixed material is used for Tint::Fixed alone; the other tints share the rig's own
    // materials, so recolouring one of those reaches every part that uses it.
    r.SetSharedMaterial(tint == Tint::Fixed    ? fixed
                        : tint == Tint::Centre ? centre_
                        : tint == Tint::Near   ? near_
                                               : far_);
    // Parts missing from this list would not receive or lose an override.
    parts_.push_back({&r, tint});
    return r;
}

void FigureRig::AddLimb(engine::Transform& joint, float length, float width, Tint tint, bool up) {
    const float dir = up ? 1.f : -1.f;
    // The cylinder sits half a length from the joint and its height scale is half the length, so a
    // mesh two units tall reaches exactly to the next joint. A 0.4 m thigh is centred 0.2 m below
    // the hip.
    AddMesh(joint, "limb", static_cast<int>(PrimitiveType::Cylinder),
            {0.f, dir * length * 0.5f, 0.f}, {width, length * 0.5f, width}, tint);
    // A sphere of the limb's width rounds the joint, hiding the gap that opens when the limb
    // bends.
    AddMesh(joint, "joint", static_cast<int>(PrimitiveType::Sphere), {0.f, 0.f, 0.f},
            glm::vec3(width), tint);
}

void FigureRig::BuildBody() {
    const Measures& m = MeasuresOf(style_);
    const int cyl = static_cast<int>(PrimitiveType::Cylinder);
    const int box = static_cast<int>(PrimitiveType::Box);
    const int sphere = static_cast<int>(PrimitiveType::Sphere);
    engine::Transform& self = transform();

    engine::Transform& body = MakeJoint(kBody, self, {0.f, kHipHeight, 0.f});
    engine::Transform& spine = MakeJoint(kSpine, body, {0.f, 0.f, 0.f});
    if (style_ == FigureStyle::Robot) {
        torso_ = &AddMesh(spine, "chest", box, {0.f, m.torso * 0.55f, 0.f},
                          {0.26f, m.torso * 0.75f, 0.24f}, Tint::Centre);
        AddMesh(spine, "waist", cyl, {0.f, 0.06f, 0.f}, {0.16f, 0.06f, 0.16f}, Tint::Fixed,
                Fixed(skin_ ? Rgb(0x3A3F4A) : Rgb(0xC9CED6), "robot metal"));
    } else {
        AddLimb(spine, m.torso, m.torsoWidth, Tint::Centre, true);
        // AddLimb adds the cylinder and then the joint sphere, so the cylinder is second from the
        // end. Swapping them there, or adding a mesh in between, would make torso_ point at the
        // wrong part.
        torso_ = parts_[parts_.size() - 2].renderer;  // the torso cylinder
    }
    if (style_ == FigureStyle::Ninja) {
        AddMesh(spine, "belt", cyl, {0.f, 0.05f, 0.f}, {0.13f, 0.025f, 0.13f}, Tint::Fixed,
                Fixed(skin_ ? palette::kGold : palette::kInk, "ninja belt"));
    }

    engine::Transform& neck = MakeJoint(kNeck, spine, {0.f, m.torso, 0.f});
    BuildHead(neck);

    // The shoulders sit 4 cm below the neck joint.
    const float sh = m.torso - 0.04f;
    struct Side {
        Joint shoulder, elbow, hip, knee;
        float x;
        Tint tint;
    };
    const Side sides[2] = {{kShoulderNear, kElbowNear, kHipNear, kKneeNear, 1.f, Tint::Near},
                           {kShoulderFar, kElbowFar, kHipFar, kKneeFar, -1.f, Tint::Far}};
    // Null means bare hands and feet that take the side's tint; otherwise this fixed material
    // covers both hands and feet.
    const engine::MaterialPtr hands =
        style_ == FigureStyle::Robot
            ? Fixed(skin_ ? Rgb(0x3A3F4A) : Rgb(0xC9CED6), "robot joints")
            : (style_ == FigureStyle::Stickman && skin_ ? Fixed(palette::kSkin2Trim, "gloves")
                                                        : nullptr);
    for (const Side& s : sides) {
        engine::Transform& shoulder =
            MakeJoint(s.shoulder, spine, {s.x * m.shoulderSpread, sh, 0.f});
        AddLimb(shoulder, m.upperArm, m.armWidth, s.tint, false);
        engine::Transform& elbow = MakeJoint(s.elbow, shoulder, {0.f, -m.upperArm, 0.f});
        AddLimb(elbow, m.lowerArm, m.armWidth, s.tint, false);
        // Gloved or metal hands are drawn larger: on a 0.07 m arm the fist is 0.133 m wide instead
        // of about 0.10 m.
        const float fist = hands ? m.armWidth * 1.9f : m.armWidth * 1.45f;
        AddMesh(elbow, "hand", sphere, {0.f, -m.lowerArm, 0.f}, glm::vec3(fist),
                hands ? Tint::Fixed : s.tint, hands);

        // The hips hang from the body and not the spine, so leaning the torso leaves the legs
        // where they are.
        engine::Transform& hip = MakeJoint(s.hip, body, {s.x * m.hipSpread, 0.f, 0.f});
        AddLimb(hip, m.thigh, m.legWidth, s.tint, false);
        engine::Transform& knee = MakeJoint(s.knee, hip, {0.f, -m.thigh, 0.f});
        AddLimb(knee, m.shin, m.legWidth, s.tint, false);
        if (style_ == FigureStyle::Robot) {
            AddMesh(knee, "foot", box, {0.f, -m.shin - 0.01f, 0.04f}, {0.11f, 0.06f, 0.2f},
                    Tint::Fixed, hands);
        } else {
            AddMesh(knee, "foot", sphere, {0.f, -m.shin, 0.02f},
                    glm::vec3(hands ? m.legWidth * 1.9f : m.legWidth * 1.35f),
                    hands ? Tint::Fixed : s.tint, hands);
        }
    }
    // Applies the colour split between near and far before the first frame is drawn.
    RefreshMaterials();
}

void FigureRig::BuildHead(engine::Transform& neck) {
    const int box = static_cast<int>(PrimitiveType::Box);
    const int sphere = static_cast<int>(PrimitiveType::Sphere);
    const int cyl = static_cast<int>(PrimitiveType::Cylinder);
    switch (style_) {
        case FigureStyle::Stickman: {
            AddMesh(neck, "head", sphere, {0.f, 0.2f, 0.02f}, glm::vec3(0.34f), Tint::Centre);
            if (skin_) {
                // Second skin: a pale scarf with a tail that streams behind.
                auto scarf = Fixed(palette::kSkin2Trim, "scarf");
                AddMesh(neck, "scarf", cyl, {0.f, 0.0f, 0.f}, {0.15f, 0.035f, 0.15f}, Tint::Fixed,
                        scarf);
                // The tails joint exists only for this skin and the Ninja; for other figures its
                // handle stays empty and ApplyPose skips it.
                engine::Transform& tails = MakeJoint(kTails, neck, {0.f, 0.f, -0.06f});
                AddMesh(tails, "scarf tail", box, {0.f, -0.13f, 0.f}, {0.03f, 0.26f, 0.07f},
                        Tint::Fixed, scarf);
            }
            break;
        }
        case FigureStyle::Ninja: {
            const auto mask = Fixed(skin_ ? palette::kPaper : palette::kInk, "ninja mask");
            const auto band = Fixed(skin_ ? palette::kGold : palette::kHeadband, "headband");
            AddMesh(neck, "head", sphere, {0.f, 0.2f, 0.02f}, glm::vec3(0.33f), Tint::Fixed, mask);
            // The eye slit shows the face in profile.
            AddMesh(neck, "eyes", box, {0.f, 0.22f, 0.16f}, {0.2f, 0.045f, 0.05f}, Tint::Fixed,
                    Fixed(skin_ ? palette::kInk : palette::kPaper, "ninja eyes", false));
            AddMesh(neck, "headband", cyl, {0.f, 0.27f, 0.02f}, {0.345f, 0.035f, 0.345f},
                    Tint::Fixed, band);
            engine::Transform& tails = MakeJoint(kTails, neck, {0.f, 0.27f, -0.16f});
            AddMesh(tails, "band tail", box, {0.02f, -0.12f, 0.f}, {0.025f, 0.24f, 0.06f},
                    Tint::Fixed, band);
            AddMesh(tails, "band tail", box, {-0.02f, -0.1f, 0.03f}, {0.025f, 0.2f, 0.05f},
                    Tint::Fixed, band);
            break;
        }
        case FigureStyle::Robot: {
            const auto metal = Fixed(skin_ ? Rgb(0x3A3F4A) : Rgb(0xDCE0E6), "robot head");
            AddMesh(neck, "neck", cyl, {0.f, 0.03f, 0.f}, {0.08f, 0.04f, 0.08f}, Tint::Fixed,
                    metal);
            AddMesh(neck, "head", box, {0.f, 0.2f, 0.02f}, {0.3f, 0.28f, 0.32f}, Tint::Fixed,
                    metal);
            // The visor is unlit, so it keeps its full colour in shadow and looks like it glows.
            AddMesh(neck, "visor", box, {0.f, 0.22f, 0.18f}, {0.24f, 0.07f, 0.03f}, Tint::Fixed,
                    Fixed(skin_ ? palette::kVisor : Rgb(0xFF3B3B), "visor", false));
            AddMesh(neck, "antenna", cyl, {0.f, 0.39f, -0.04f}, {0.02f, 0.06f, 0.02f}, Tint::Fixed,
                    metal);
            AddMesh(neck, "antenna tip", sphere, {0.f, 0.46f, -0.04f}, glm::vec3(0.06f),
                    Tint::Fixed, Fixed(skin_ ? palette::kGold : Rgb(0xFF3B3B), "tip", false));
            break;
        }
    }
}

// Jumps straight to the target without easing, for moments when a visible glide from the old pose
// would be wrong.
void FigureRig::Snap() {
    current_ = target_;
    tilt_ = tiltTarget_;
    ApplyPose();
}

void FigureRig::Follow(float seconds) {
    if (seconds > 0.f) {
        // Exponential easing gives the same result however the time is split: two steps of 5 ms
        // close as much of the gap as one of 10 ms. When rate times seconds is 0.7, k is about
        // 0.5. It stays below 1 for long frames, so the pose does not overshoot.
        const float k = 1.f - std::exp(-kFollowRate * seconds);
        current_ = figure::Mix(current_, target_, k);
        tilt_ += (tiltTarget_ - tilt_) * k;
    }
    // Runs even when no time has passed, so a frozen clock holds the pose rather than leaving the
    // joints unwritten.
    ApplyPose();
}

void FigureRig::LateUpdate() {
    MirrorTorso();
    Follow(engine::Time::deltaTime());
}

void FigureRig::ApplyPose() {
    const figure::Pose& p = current_;
    const auto turn = [&](Joint j, float angle) {
        // Joints that this style does not have, or that are gone, are skipped.
        if (engine::Transform* t = joints_[j].Get())
            t->SetLocalRotation(glm::angleAxis(angle, kDepth));
    };
    if (engine::Transform* body = joints_[kBody].Get()) {
        // The figure is modelled facing local +z, so the pose's forward offset goes into z and its
        // height is added to the rest height of the hips.
        body->SetLocalPosition({0.f, kHipHeight + p.hips.y, p.hips.x});
        body->SetLocalRotation(glm::angleAxis(p.spin, kDepth));
    }
    // Spine and neck lean forward for positive angles; limbs hang down and swing forward
    // for positive angles, so their turn is negated; knees bend backwards.
    turn(kSpine, p.spine + tilt_.x);
    turn(kNeck, p.neck + tilt_.y);
    turn(kShoulderNear, -p.shoulderNear);
    turn(kShoulderFar, -p.shoulderFar);
    turn(kElbowNear, -p.elbowNear);
    turn(kElbowFar, -p.elbowFar);
    turn(kHipNear, -p.hipNear);
    turn(kHipFar, -p.hipFar);
    turn(kKneeNear, p.kneeNear);
    turn(kKneeFar, p.kneeFar);
    turn(kTails, -p.tails);
}

void FigureRig::SetBodyColor(const glm::vec4& color) {
    color_ = color;
    RefreshMaterials();
}

glm::vec4 FigureRig::bodyColor() const {
    return color_;
}

void FigureRig::SetFlash(const glm::vec4& flash, float amount) {
    flash_ = flash;
    // Clamped because the blend in RefreshMaterials would run past the flash colour, or away from
    // it, outside 0 to 1.
    flashAmount_ = amount < 0.f ? 0.f : (amount > 1.f ? 1.f : amount);
    RefreshMaterials();
}

void FigureRig::RefreshMaterials() {
    // Half a flash takes a channel of 0.2 towards 1.0 to 0.6. Alpha is then restored from the body
    // colour, so a flash does not change transparency.
    glm::vec4 c = color_ + (flash_ - color_) * flashAmount_;
    c.a = color_.a;
    // The near tint belongs to whichever side faces the camera.
    const glm::vec4 front = c, back = Shade(c, kFarShade + (1.f - kFarShade) * flashAmount_);
    // The back shade rises with the flash, from 0.72 at none to 0.86 at half and 1 at full, so a
    // full flash covers both sides evenly.
    centre_->SetColor("_BaseColor", front);
    // When the figure faces the other way its far limbs are the ones nearest the camera, so the
    // two colours swap while the meshes keep their materials.
    near_->SetColor("_BaseColor", facing_ > 0.f ? front : back);
    far_->SetColor("_BaseColor", facing_ > 0.f ? back : front);
}

void FigureRig::SetFacingSign(float sign) {
    // Zero counts as facing right, so the sign is never 0 and the shading has a definite side.
    const float s = sign < 0.f ? -1.f : 1.f;
    if (s == facing_) return;
    facing_ = s;
    RefreshMaterials();
}

void FigureRig::SetBodyOverride(const engine::MaterialPtr& material) {
    if (material == override_) return;
    ApplyOverride(material, false);
}

// Watches the torso for a material set on its renderer by other code and spreads it to the other
// tinted parts; when it is taken off the torso, the others drop it too.
void FigureRig::MirrorTorso() {
    engine::MeshRenderer* t = torso_.Get();
    if (!t || t->sharedMaterials().empty()) return;
    const engine::MaterialPtr& last = t->sharedMaterials().back();
    // An override is layered last, so finding one of the rig's own materials there means none is
    // set. After SetBodyOverride the torso carries override_ itself, so the comparison below finds
    // no change.
    const engine::MaterialPtr foreign =
        (last == centre_ || last == near_ || last == far_) ? nullptr : last;
    // The torso is skipped because it already holds the list being copied from.
    if (foreign != override_) ApplyOverride(foreign, true);
}

void FigureRig::ApplyOverride(const engine::MaterialPtr& material, bool skipTorso) {
    override_ = material;
    for (const Part& part : parts_) {
        engine::MeshRenderer* r = part.renderer.Get();
        if (!r || (skipTorso && part.renderer == torso_)) continue;
        std::vector<engine::MaterialPtr> mats = r->sharedMaterials();
        if (mats.empty()) continue;
        // Copied out first, since assign must not be given a reference into the vector it is
        // replacing.
        const engine::MaterialPtr base = mats.front();
        // Cutting back to the base material first means repeated overrides replace one another
        // instead of piling up.
        mats.assign(1, base);
        // Fixed parts such as masks, visors and gloves keep their own look under an override.
        if (override_ && part.tint != Tint::Fixed) mats.push_back(override_);
        r->SetSharedMaterials(std::move(mats));
    }
}

engine::MeshRenderer* FigureRig::torsoRenderer() const {
    return torso_.Get();
}

}  // namespace gameplay
