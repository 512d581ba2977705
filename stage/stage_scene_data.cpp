/*
 * Holds the stage's fixed layouts and builds its fallback look, its lights and its hazards in
 * code. The layout functions return tables, PlainLook makes materials and light sets, and
 * CreateLighting turns such sets into light objects. Each template function returns a callable
 * that builds a fresh object tree in the world it is given. The templates share one order: create
 * the root inactive, add the parts, hand them to the controlling component, then activate the
 * root.
 */
#include "stage/stage_scene_data.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "stage/stage_env_wind.h"
#include "stage/stage_layers.h"
#include "stage/stage_lighting.h"
#include "stage/stage_trap_electric_platform.h"
#include "stage/stage_trap_fire.h"
#include "stage/stage_trap_laser_gun.h"
#include "stage/stage_trap_laser_gun_laser.h"

namespace gameplay::stage_scene {
namespace {

// Slots in a row are 4 units apart, so a width of 2.8 leaves gaps of 1.2 while the platforms rest.
constexpr glm::vec3 kPlatformSize{2.8f, 0.6f, 3.f};

// Hazard colours: warm for fire, cold for electricity, red for the laser; all unlit so
// they read in any sky.
constexpr glm::vec4 kVentColor{0.16f, 0.15f, 0.17f, 1.f};
constexpr glm::vec4 kGlowColor{1.f, 0.55f, 0.1f, 1.f};
// An alpha below 1 matters only for the parts drawn with a blend mode: flame, core, electric
// warning and electric effect.
constexpr glm::vec4 kFlameColor{0.95f, 0.3f, 0.06f, 0.85f};
constexpr glm::vec4 kFlameCore{1.f, 0.85f, 0.3f, 0.9f};
constexpr glm::vec4 kSparkWarnColor{1.f, 0.92f, 0.2f, 0.45f};
constexpr glm::vec4 kSparkColor{0.45f, 0.85f, 1.f, 0.6f};
constexpr glm::vec4 kTurretColor{0.25f, 0.27f, 0.32f, 1.f};
constexpr glm::vec4 kBarrelColor{0.55f, 0.1f, 0.12f, 1.f};
// Used for both the opaque beam and the additive charging ball, so a change recolours both.
constexpr glm::vec4 kLaserColor{1.f, 0.15f, 0.2f, 1.f};

// Each call creates a separate material, so one part can be altered without affecting another;
// WindTemplate relies on this when it adds a texture and tiling.
engine::MaterialPtr Unlit(glm::vec4 colour, engine::BlendMode blend = engine::BlendMode::Opaque) {
    auto m = engine::Material::Create(colour);
    m->lit = false;
    m->blend = blend;
    return m;
}

// The scale goes on the object itself, so anything parented to it would be stretched too. Groups
// of parts therefore hang from plain objects made with CreateObject.
engine::GameObject& MeshObject(engine::World& w, engine::Transform& parent, const char* name,
                               engine::PrimitiveType mesh, glm::vec3 localPos, glm::vec3 scale,
                               engine::MaterialPtr material) {
    engine::GameObject& go = w.CreateObject(name, &parent);
    go.transform().SetLocalPosition(localPos);
    go.transform().SetLocalScale(scale);
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.SetSharedMaterial(std::move(material));
    return go;
}

// A square tile with a darker joint along two edges, so a tiled surface shows its blocks.
engine::ImagePtr TileTexture(int size, float joint) {
    auto img = engine::Image::Solid(size, size, glm::vec4(1.f));
    // A 64-pixel tile gets a 4-pixel joint; the minimum of 2 takes effect only below 32 pixels.
    const int line = std::max(2, size / 16);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Two edges are enough, because the neighbouring repeat supplies the joint on the
            // other two sides; four edges would double its width.
            const bool edge = x < line || y < line;
            // A soft diagonal shade keeps large flat areas from looking like plastic.
            const float shade = edge ? joint : 0.92f + 0.08f * std::sin((x + y) * 0.15f);
            // Pixels are stored row by row, four bytes each, and alpha keeps its initial value.
            // The shade runs from 0.84 to 1, so it fits a byte as long as joint also lies in 0 to
            // 1.
            uint8_t* p = &img->pixels[static_cast<size_t>(y * size + x) * 4];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(255.f * shade);
        }
    img->version++;
    return img;
}

// Horizontal streaks for the wind plane: white lines on clear.
engine::ImagePtr StreakTexture() {
    // The three tables below are parallel: entry i gives one streak's row, first column and
    // length. Rows must stay below kH, since only the column is wrapped.
    constexpr int kW = 128, kH = 64;
    auto img = engine::Image::Solid(kW, kH, glm::vec4(1.f, 1.f, 1.f, 0.f));
    const int rows[] = {6, 17, 29, 41, 52, 60};
    const int starts[] = {10, 70, 35, 95, 5, 55};
    const int lengths[] = {50, 40, 60, 30, 45, 35};
    for (int i = 0; i < 6; ++i)
        for (int dx = 0; dx < lengths[i]; ++dx) {
            // The present streaks end by column 124 (95 + 30 - 1), so the wrap acts only if a
            // table entry is made longer.
            const int x = (starts[i] + dx) % kW;
            // Fades both ends: a 50-pixel streak has alpha 0 at its first pixel and about 200 at
            // pixel 25. dx stays below the length, so the sine is not negative and the byte cast
            // holds. Only alpha is written, as the image is already white.
            const float fade = std::sin(3.14159f * dx / lengths[i]);
            img->pixels[static_cast<size_t>(rows[i] * kW + x) * 4 + 3] =
                static_cast<uint8_t>(200.f * fade);
        }
    img->version++;
    return img;
}

// The cap of 64 leaves headroom: the fire trap keeps about 40 x 0.5 = 20 particles alive, the
// electric one 50 x 0.3 = 15. Raise it if rate times life comes near it.
engine::ParticleSystem& Particles(engine::GameObject& go, glm::vec4 colour, float speed, float size,
                                  float life, float rate) {
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    ps.startColor = colour;
    ps.startSpeed = speed;
    ps.startSize = size;
    ps.startLifetime = life;
    ps.emissionRate = rate;
    ps.maxParticles = 64;
    return ps;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. A
// position marks the platform's top: a lower slot moved down 2 units has its top at 2.25 and its
// underside at 1.65. Sideways, the outer slots reach exactly 8 + 2 = 10, so moving them outward
// breaks the limit given below.
const std::vector<PlatformSlot>& GeneratedSlots() {
    // Two rows inside the camera's central zone even after a 2-unit move (|x| <= 10, feet
    // below y = 10), so that a fighter standing on any of them keeps its framing weight;
    // the lower row leaves room to stand on the ground beneath it, also when it comes down.
    static const std::vector<PlatformSlot> slots = {
        {{-8.f, 4.25f, 0.f}, kPlatformSize}, {{-4.f, 4.25f, 0.f}, kPlatformSize},
        {{0.f, 4.25f, 0.f}, kPlatformSize},  {{4.f, 4.25f, 0.f}, kPlatformSize},
        {{8.f, 4.25f, 0.f}, kPlatformSize},  {{-6.f, 7.5f, 0.f}, kPlatformSize},
        {{-2.f, 7.5f, 0.f}, kPlatformSize},  {{2.f, 7.5f, 0.f}, kPlatformSize},
        {{6.f, 7.5f, 0.f}, kPlatformSize},
    };
    return slots;
}

// The platforms span 3 to 7 units on either side of the centre, inside the tutorial ground's half
// width of 10.
const std::vector<PlatformSlot>& TutorialPlatforms() {
    static const std::vector<PlatformSlot> slots = {
        {{-5.f, 4.f, 0.f}, {4.f, 0.6f, 3.f}},
        {{5.f, 4.f, 0.f}, {4.f, 0.6f, 3.f}},
    };
    return slots;
}

Look PlainLook() {
    Look look;
    // One grey tile serves all three materials; they differ only in their colour.
    const engine::ImagePtr tile = TileTexture(64, 0.62f);
    for (glm::vec4 c : {glm::vec4(0.62f, 0.6f, 0.56f, 1.f), glm::vec4(0.56f, 0.66f, 0.5f, 1.f),
                        glm::vec4(0.66f, 0.56f, 0.46f, 1.f)}) {
        auto m = engine::Material::Create(c, "stage_stone");
        m->texture = tile;
        look.materials.push_back(std::move(m));
    }
    // Leaves sunEuler and sunIntensity at the LightSet defaults, so changing those defaults
    // changes the day look as well.
    LightSet day;
    day.sky = {
        {0.24f, 0.46f, 0.86f, 1.f}, {0.78f, 0.88f, 0.97f, 1.f}, {0.4f, 0.42f, 0.5f, 1.f}, 1.f};
    day.sunColor = {1.f, 0.97f, 0.9f, 1.f};
    day.ambient = {0.42f, 0.44f, 0.5f, 1.f};
    LightSet dusk;
    dusk.sky = {
        {0.2f, 0.16f, 0.42f, 1.f}, {0.98f, 0.62f, 0.42f, 1.f}, {0.25f, 0.2f, 0.3f, 1.f}, 1.f};
    dusk.sunColor = {1.f, 0.78f, 0.6f, 1.f};
    dusk.ambient = {0.4f, 0.36f, 0.44f, 1.f};
    // A pitch of 35 degrees instead of the default 50 puts the sun lower.
    dusk.sunEuler = {35.f, 40.f, 0.f};
    look.lighting = {day, dusk};
    return look;
}

// Makes one light per set, in the order given. An empty list still yields a StageLighting, but
// with nothing to pick from.
StageLighting& CreateLighting(engine::World& w, engine::Transform* parent,
                              const std::vector<LightSet>& sets) {
    engine::GameObject& root = w.CreateObject("StageLighting", parent);
    auto& lighting = root.AddComponent<StageLighting>();
    for (size_t i = 0; i < sets.size(); ++i) {
        engine::GameObject& go =
            w.CreateObject("Directional Light " + std::to_string(i), &root.transform());
        go.transform().SetEulerAngles(sets[i].sunEuler);
        auto& light = go.AddComponent<engine::DirectionalLight>();
        light.color = sets[i].sunColor;
        light.intensity = sets[i].sunIntensity;
        light.ambient = sets[i].ambient;
        go.SetActive(false);
        // Keeps a light and its sky in one entry, so choosing an index cannot mix two sets.
        lighting._enviromentalSettings.push_back({&go, sets[i].sky});
    }
    return lighting;
}

// The trap's root sits at the foot of the vent and everything is built upwards from there.
engine::ObjectTemplate FireTrapTemplate() {
    return [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& root = w.CreateObject("trap_fire");
        root.SetActive(false);  // wakes once wired up
        auto& volume = root.AddComponent<engine::BoxCollider>();
        volume.SetIsTrigger(true);
        // The centre height is half of 2.2, so the volume runs from the root's origin up to y =
        // 2.2. Change both values together.
        volume.SetSize({1.4f, 2.2f, 1.4f});
        volume.SetCenter({0.f, 1.1f, 0.f});
        MeshObject(w, root.transform(), "vent", engine::PrimitiveType::Box, {0.f, 0.12f, 0.f},
                   {1.4f, 0.25f, 1.2f}, Unlit(kVentColor));
        // The glow spans y 0.23 to 0.31 while the vent ends at 0.245, so the lit slab shows above
        // it.
        engine::GameObject& glow =
            MeshObject(w, root.transform(), "glow", engine::PrimitiveType::Box, {0.f, 0.27f, 0.f},
                       {1.2f, 0.08f, 1.f}, Unlit(kGlowColor));
        // Two rounded tongues, a red-orange outer flame around a yellow core.
        engine::GameObject& fire = w.CreateObject("fire", &root.transform());
        MeshObject(w, fire.transform(), "flame", engine::PrimitiveType::Capsule, {0.f, 1.1f, 0.f},
                   {0.9f, 1.05f, 0.6f}, Unlit(kFlameColor, engine::BlendMode::Transparent));
        MeshObject(w, fire.transform(), "core", engine::PrimitiveType::Capsule, {0.f, 0.8f, 0.f},
                   {0.45f, 0.7f, 0.3f}, Unlit(kFlameCore, engine::BlendMode::Transparent));
        // A child of "fire", so the trap switches the tongues and the sparks with a single handle.
        engine::GameObject& sparks = w.CreateObject("flames", &fire.transform());
        sparks.transform().SetLocalPosition({0.f, 0.3f, 0.f});
        sparks.transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});  // the cone points up
        // At speed 4 for 0.5 s a spark travels about 2 units, from 0.3 to roughly the top of the
        // volume.
        Particles(sparks, {1.f, 0.7f, 0.2f, 1.f}, 4.f, 0.35f, 0.5f, 40.f).shapeAngle = 15.f;
        auto& trap = root.AddComponent<Stage_TrapFire>();
        trap._collider = &volume;
        trap._glow = &glow;
        trap._fire = &fire;
        root.SetLayer(stage_layers::kLayerTrap);
        // Comes last because the trap's OnEnable switches the volume, glow and fire off through
        // the handles set above. With empty handles it would skip them and leave the flame showing
        // until the fight starts.
        root.SetActive(true);
        return root;
    };
}

// The built object must be parented to a StagePlatform before its first frame, because the trap
// takes its position and size from that parent.
engine::ObjectTemplate ElectricPlatformTemplate() {
    return [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& root = w.CreateObject("trap_electric");
        root.SetActive(false);  // wakes once wired up
        // No size is given here: the trap's Start copies it from the platform's box.
        auto& volume = root.AddComponent<engine::BoxCollider>();
        volume.SetIsTrigger(true);
        // Unit boxes: the trap scales them to its platform on its first frame.
        engine::GameObject& warning =
            MeshObject(w, root.transform(), "warning", engine::PrimitiveType::Box, {},
                       glm::vec3(1.f), Unlit(kSparkWarnColor, engine::BlendMode::Transparent));
        engine::GameObject& fire =
            MeshObject(w, root.transform(), "electric", engine::PrimitiveType::Box, {},
                       glm::vec3(1.f), Unlit(kSparkColor, engine::BlendMode::Additive));
        // The particles sit on the effect object itself, so they are switched and scaled with it.
        auto& sparks = Particles(fire, {0.7f, 0.95f, 1.f, 1.f}, 3.f, 0.25f, 0.3f, 50.f);
        sparks.shape = engine::ParticleShape::Sphere;
        auto& trap = root.AddComponent<Stage_TrapElectricPlatform>();
        trap._boxCollider = &volume;
        trap._warning = &warning;
        trap._fire = &fire;
        root.SetLayer(stage_layers::kLayerTrap);
        root.SetActive(true);
        return root;
    };
}

engine::ObjectTemplate LaserGunTemplate(engine::random::Stream& random) {
    // The template keeps only the address. Guns built from it draw from one shared sequence, and
    // the stream must live as long as the template may still be called.
    engine::random::Stream* stream = &random;
    return [stream](engine::World& w) -> engine::GameObject& {
        engine::GameObject& root = w.CreateObject("trap_laser");
        root.SetActive(false);  // wakes once wired up
        engine::GameObject& base =
            MeshObject(w, root.transform(), "base", engine::PrimitiveType::Box, {0.f, 0.25f, 0.f},
                       {1.2f, 0.5f, 1.f}, Unlit(kTurretColor));
        // The head hangs off an unscaled pivot so that its children keep their shapes.
        engine::GameObject& head = w.CreateObject("gunHead", &root.transform());
        head.transform().SetLocalPosition({0.f, 0.85f, 0.f});
        head.transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});  // forward along the turret's up
        MeshObject(w, head.transform(), "dome", engine::PrimitiveType::Sphere, {}, glm::vec3(0.75f),
                   Unlit(kTurretColor));
        // The barrel covers 0.1 to 1.0 along the head's forward axis; the muzzle and the charging
        // ball sit at 1.1, just past its tip.
        MeshObject(w, head.transform(), "barrel", engine::PrimitiveType::Box, {0.f, 0.f, 0.55f},
                   {0.25f, 0.25f, 0.9f}, Unlit(kBarrelColor));
        engine::GameObject& muzzle = w.CreateObject("shotPosition", &head.transform());
        muzzle.transform().SetLocalPosition({0.f, 0.f, 1.1f});
        engine::GameObject& charging = MeshObject(
            w, head.transform(), "charging", engine::PrimitiveType::Sphere, {0.f, 0.f, 1.1f},
            glm::vec3(0.45f), Unlit(kLaserColor, engine::BlendMode::Additive));

        // A child of the root, not of the head, so a turn of the head does not swing the shot.
        engine::GameObject& shot = w.CreateObject("laser", &root.transform());
        shot.SetLayer(stage_layers::kLayerTrap);
        auto& body = shot.AddComponent<engine::Rigidbody>();
        // Neither contacts nor gravity move the shot; it goes only where code puts it.
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        auto& hitbox = shot.AddComponent<engine::BoxCollider>();
        hitbox.SetIsTrigger(true);
        // As long as the visible beam but 0.04 wider on each side, so a hit can register slightly
        // before the beam appears to touch.
        hitbox.SetSize({0.3f, 0.3f, 1.6f});
        MeshObject(w, shot.transform(), "beam", engine::PrimitiveType::Box, {},
                   {0.22f, 0.22f, 1.6f}, Unlit(kLaserColor));
        auto& laser = shot.AddComponent<Stage_TrapLaserGun_Laser>();
        laser.rb = &body;

        auto& gun = root.AddComponent<Stage_TrapLaserGun>(*stream);
        gun._base = &base.transform();
        gun._gunHead = &head.transform();
        gun._shotPosition = &muzzle.transform();
        gun._effCharging = &charging;
        gun._laser = &laser;
        root.SetActive(true);
        return root;
    };
}

engine::ObjectTemplate WindTemplate(engine::random::Stream& random) {
    engine::random::Stream* stream = &random;
    return [stream](engine::World& w) -> engine::GameObject& {
        engine::GameObject& root = w.CreateObject("env_wind");
        root.SetActive(false);  // wakes once wired up
        // The colour starts with zero alpha, so the plane stays clear until its colour is changed.
        auto streaks = Unlit(glm::vec4(0.f), engine::BlendMode::Transparent);
        streaks->texture = StreakTexture();
        // Over a plane of 56 by 30 units, one repeat covers about 18.7 by 7.5 units.
        streaks->tiling = {3.f, 4.f};
        // Behind the fighters, across the whole play area.
        engine::GameObject& plane =
            MeshObject(w, root.transform(), "windPlane", engine::PrimitiveType::Quad,
                       {0.f, 5.f, 2.5f}, {56.f, 30.f, 1.f}, std::move(streaks));
        auto& wind = root.AddComponent<Stage_EnvWind>(*stream);
        wind._windPlane = plane.GetComponent<engine::MeshRenderer>();
        root.SetActive(true);
        return root;
    };
}

}  // namespace gameplay::stage_scene
