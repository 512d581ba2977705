/*
 * Makes the battle's particle effects in code. Each public function returns a template, a function
 * that builds the effect in a given world when it is called, so settings read inside it are the
 * ones in force at that moment. Burst, Glow and Pop supply the shared parts: a one-time spray of
 * particles, an unlit see-through material and a shrinking flash. The knock-out burst is built
 * inactive and hides itself after playing, while the other two destroy themselves.
 */
#include "battle/battle_effects.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "presentation/accessibility.h"
#include "presentation/motion/add_scale_to.h"
#include "presentation/motion/set_active.h"
#include "presentation/palette.h"

namespace gameplay::effects {
namespace {

// Removes its object `seconds` (scaled) after it wakes: one-shot effects the battle
// creates anew each time.
class DestroyAfter final : public engine::Component {
  public:
    float seconds = 1.f;
    void Start() override { StartRoutine(Run()); }

  private:
    engine::Routine Run() {
        // Counts game time, so slow motion stretches the wait together with the effect: at a tenth
        // of normal speed, 1 s lasts 10 real seconds.
        co_await engine::WaitForSeconds(seconds);
        world().Destroy(gameObject());
    }
};

engine::MaterialPtr Glow(const glm::vec4& c, const char* name) {
    auto m = engine::Material::Create(c, name);
    // Unlit, so the scene's lights do not darken it; the transparent blend lets the colour's alpha
    // take effect. Each call makes a new material.
    m->lit = false;
    m->blend = engine::BlendMode::Transparent;
    return m;
}

engine::ParticleSystem& Burst(engine::GameObject& o, int count, float speed, float size,
                              float lifetime, glm::vec4 colour) {
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.looping = false;
    p.duration = 0.1f;
    // With no steady emission and no looping, the particles come from the single burst of `count`.
    p.emissionRate = 0.f;
    p.burstCount = count;
    p.startSpeed = speed;
    p.startSize = size;
    p.startLifetime = lifetime;
    p.startColor = colour;
    // Particles already in flight do not follow the object if it moves.
    p.simulationSpace = engine::SimulationSpace::World;
    // Returned so that the caller can add what differs: shape, end size and material.
    return p;
}

void Pop(engine::World& w, engine::Transform& parent, glm::vec4 colour, float from, float seconds) {
    engine::GameObject& flash = w.CreateObject("flash", &parent);
    auto& r = flash.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::PrimitiveType::Sphere;
    r.SetSharedMaterial(Glow(colour, "burst flash"));
    auto& pop = flash.AddComponent<AddScaleTo>();
    pop.from = glm::vec3(from);
    // Shrinks to nothing, so the flash is gone from view without being removed.
    pop.to = glm::vec3(0.f);
    pop.time = seconds;
    // Runs on game time, in step with the particles around it.
    pop.unscaledTime = false;
}

}  // namespace

engine::ObjectTemplate KnockOutBurst() {
    return [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& o = w.CreateObject("eff_dead");
        // Switched off before the parts are added, so nothing plays until the object is activated.
        o.SetActive(false);
        // The battle turns the object's forward toward the stage centre: the blast comes
        // back in from the edge the fighter left by.
        engine::GameObject& blast = w.CreateObject("blast", &o.transform());
        auto& b = Burst(blast, 48, 16.f, 0.7f, 0.7f, palette::Rgb(0xFFE07A, 0.95f));
        b.shape = engine::ParticleShape::Cone;
        b.shapeAngle = 22.f;
        b.endSizeFactor = 0.2f;
        b.material = Glow(glm::vec4(1.f), "blast spark");
        engine::GameObject& smoke = w.CreateObject("smoke", &o.transform());
        // Slower, larger and wider than the sparks, and it lives longer, so smoke remains after
        // they are gone.
        auto& s = Burst(smoke, 24, 5.f, 1.4f, 1.1f, palette::Rgb(0xE5484D, 0.7f));
        s.shape = engine::ParticleShape::Cone;
        s.shapeAngle = 40.f;
        s.endSizeFactor = 2.f;
        Pop(w, o.transform(), palette::Rgb(0xFFFFFF, 0.9f), 4.f, 0.3f);
        auto& hide = o.AddComponent<SetActive>();
        // Longer than the longest particle life here, 1.1 s, so the smoke is not cut off. The
        // object is hidden and not destroyed, so it can be shown again.
        hide.setTime = 1.2f;
        hide.setAs = false;
        return o;
    };
}

engine::ObjectTemplate FinalBlowFlash() {
    return [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& o = w.CreateObject("eff_finalBlow");
        // Seen through the slow motion: barely moving while time crawls, then bursting.
        auto& sparks = Burst(o, 40, 7.f, 0.3f, 0.6f, palette::kGold);
        sparks.shape = engine::ParticleShape::Sphere;
        sparks.endSizeFactor = 0.3f;
        sparks.material = Glow(glm::vec4(1.f), "final spark");
        const bool reduced = Accessibility::reducedMotion();
        // Reduced motion halves both the flash's opacity and its starting size; the sparks stay
        // the same.
        Pop(w, o.transform(), palette::Rgb(0xF5F1E8, reduced ? 0.4f : 0.8f), reduced ? 1.5f : 3.f,
            0.5f);
        // Outlasts the 0.6 s sparks and the 0.5 s flash.
        o.AddComponent<DestroyAfter>().seconds = 1.f;
        return o;
    };
}

engine::ObjectTemplate VictoryConfetti() {
    return [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& o = w.CreateObject("eff_levelComplete");
        o.transform().SetPosition({0.f, 9.f, 0.f});
        const bool safe = Accessibility::colorBlindPalette();
        for (int i = 0; i < palette::kFighterColorCount; ++i) {
            engine::GameObject& c = w.CreateObject("confetti", &o.transform());
            // One burst for each fighter colour, 4 m apart from the left: i = 0, 1, 2 gives x =
            // -6, -2, 2. Changing the number of colours shifts the row off centre unless the -6
            // changes too.
            c.transform().SetLocalPosition({-6.f + 4.f * static_cast<float>(i), 0.f, 0.f});
            auto& p = Burst(c, 36, 6.f, 0.3f, 2.6f, palette::FighterColor(i, safe));
            p.shape = engine::ParticleShape::Sphere;
            p.shapeRadius = 1.f;
            // A quarter of normal gravity lets the confetti drift down slowly.
            p.gravityModifier = 0.25f;
            p.fadeOut = true;
        }
        // Leaves time for the 2.6 s particle life to end before the parent and its bursts are
        // removed.
        o.AddComponent<DestroyAfter>().seconds = 3.f;
        return o;
    };
}

}  // namespace gameplay::effects
