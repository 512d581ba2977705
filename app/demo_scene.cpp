/*
 * Builds a sandbox world in one pass, with a director component as its hub. The director's
 * coroutine spawns capsules over time, and its click handler fires the burst and the sound that
 * BuildDemo wires in once those objects exist. The button and the debug window reach the director
 * through handles, so both tolerate its absence. RegisterDemoScene hands the builder to the scene
 * list, and a later LoadScene with the same index opens it.
 */
#include "app/demo_scene.h"

#include <imgui.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace app {
namespace {

// Drops a capsule every half second of game time and bursts particles on a click.
class DemoDirector : public engine::Component {
  public:
    // Neither pointer is owned. BuildDemo fills them in after adding this component, so OnClick
    // tests them before use.
    engine::ParticleSystem* burst = nullptr;
    engine::AudioSource* sound = nullptr;
    engine::AudioClipPtr clickClip;
    int dropped = 0;

    void Start() override { StartRoutine(DropCapsules()); }

    void OnClick() {
        if (burst) burst->Emit(60);
        if (sound && clickClip) sound->PlayOneShot(clickClip, 0.8f);
    }

  private:
    engine::Routine DropCapsules() {
        static const glm::vec4 kColours[] = {
            {0.95f, 0.35f, 0.3f, 1}, {0.3f, 0.7f, 0.95f, 1}, {0.95f, 0.8f, 0.25f, 1}};
        // The running count is also the index for position, tilt and colour. With dropped at 7, x
        // is -3 again, the tilt is 20 degrees and the colour is the second one.
        while (dropped < 12) {
            auto& capsule = world().CreateObject("capsule");
            // Seven columns one unit apart, from x -3 to 3; the eighth capsule starts over at the
            // left, above where the first one fell.
            capsule.transform().SetPosition({-3.f + (dropped % 7) * 1.f, 8.f, 0.f});
            // Tilts cycle through 0, 20 and 40 degrees. The colour uses the same remainder, so
            // equal tilts share a colour.
            capsule.transform().SetEulerAngles({0, 0, 20.f * (dropped % 3)});
            auto& mesh = capsule.AddComponent<engine::MeshRenderer>();
            mesh.mesh = engine::PrimitiveType::Capsule;
            mesh.SetSharedMaterial(engine::Material::Create(kColours[dropped % 3]));
            auto& col = capsule.AddComponent<engine::CapsuleCollider>();
            col.SetRadius(0.5f);
            col.SetHeight(2.f);
            auto& body = capsule.AddComponent<engine::Rigidbody>();
            // Keeps the pile in the x-y plane that the camera faces: capsules slide and topple
            // about z only, and cannot roll off the ground's near or far side.
            body.SetConstraints(engine::RigidbodyConstraints::FreezePositionZ |
                                engine::RigidbodyConstraints::FreezeRotationX |
                                engine::RigidbodyConstraints::FreezeRotationY);
            ++dropped;
            // The first capsule drops at once and the wait follows each one, so the twelfth
            // appears about 5.5 seconds after the start.
            co_await engine::WaitForSeconds(0.5f);
        }
    }
};

void BuildDemo(engine::World& w) {
    auto& cam = w.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.f, 3.f, -16.f});
    cam.AddComponent<engine::Camera>();

    auto& sun = w.CreateObject("sun");
    sun.transform().SetEulerAngles({50.f, -30.f, 0.f});
    sun.AddComponent<engine::DirectionalLight>();

    auto& ground = w.CreateObject("ground");
    ground.transform().SetPosition({0.f, -1.f, 0.f});
    ground.transform().SetLocalScale({14.f, 1.f, 3.f});
    auto& groundMesh = ground.AddComponent<engine::MeshRenderer>();
    groundMesh.mesh = engine::PrimitiveType::Box;
    groundMesh.SetSharedMaterial(engine::Material::Create({0.35f, 0.75f, 0.4f, 1.f}));
    ground.AddComponent<engine::BoxCollider>();

    auto& director = w.CreateObject("director").AddComponent<DemoDirector>();
    auto& fx = w.CreateObject("burst");
    fx.SetActive(false);  // configure before it wakes, so it waits for a click
    fx.transform().SetPosition({0.f, 2.f, 0.f});
    auto& particles = fx.AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.looping = false;
    particles.startColor = {1.f, 0.85f, 0.2f, 1.f};
    particles.startSize = 0.3f;
    particles.startLifetime = 1.2f;
    particles.gravityModifier = 0.5f;
    fx.SetActive(true);
    director.burst = &particles;
    director.sound = &director.gameObject().AddComponent<engine::AudioSource>();
    director.clickClip = engine::AudioClip::Sweep("click", 880.f, 440.f, 0.15f);

    // A screen-space button with a label.
    auto& canvasObject = engine::CreateUiObject(w, "canvas", nullptr);
    canvasObject.AddComponent<engine::Canvas>();
    auto& buttonObject = engine::CreateUiObject(w, "button", &canvasObject.transform());
    auto* rect = buttonObject.GetComponent<engine::RectTransform>();
    // Both anchors and the pivot sit on one point, so the size delta is the button's full size and
    // the position is its offset from that point.
    rect->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    rect->SetPivot({0.5f, 0.f});
    rect->SetSizeDelta({520.f, 150.f});
    rect->SetAnchoredPosition({0.f, 60.f});
    auto& image = buttonObject.AddComponent<engine::UiImage>();
    image.color = {0.15f, 0.2f, 0.45f, 0.95f};
    auto& button = buttonObject.AddComponent<engine::UiButton>();
    // The callback is subscribed without an owner to remove it, so it captures a handle by value;
    // a reference to the director would dangle once that object is destroyed.
    engine::Handle<DemoDirector> handle(&director);
    button.onClick.Subscribe([handle] {
        if (DemoDirector* d = handle.Get()) d->OnClick();
    });
    auto& labelObject = engine::CreateUiObject(w, "label", &buttonObject.transform());
    auto* labelRect = labelObject.GetComponent<engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the label fill the button, whatever
    // size the button is given.
    labelRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    labelRect->SetSizeDelta({0.f, 0.f});
    auto& label = labelObject.AddComponent<engine::UiText>();
    label.text = "<color=yellow>Dash!</color> burst";
    label.fontSize = 64.f;
    label.alignment = engine::TextAnchor::MiddleCenter;
    // The label covers the whole button, so it must stay out of pointer hits for clicks to reach
    // the button beneath.
    label.raycastTarget = false;

    // F1 or ` shows the frame statistics.
    if (auto* overlay = engine::Engine::Current().GetSubsystem<engine::DebugOverlay>()) {
        // An engine subsystem keeps this callback, not the scene, so it may run with the director
        // gone; then only the capsule line drops out.
        engine::Handle<DemoDirector> h(&director);
        overlay->Add([h] {
            ImGui::Begin("Demo");
            ImGui::Text("frame %lld  time %.2f s",
                        static_cast<long long>(engine::Time::frameCount()), engine::Time::time());
            if (DemoDirector* d = h.Get()) ImGui::Text("capsules dropped %d", d->dropped);
            // ImGui needs End after each Begin, even when the window is collapsed, so nothing may
            // return between them.
            ImGui::End();
        });
    }
}

}  // namespace

void RegisterDemoScene(engine::Engine& engine) {
    engine.scenes().Register(kDemoSceneIndex, "Demo", BuildDemo);
}

}  // namespace app
