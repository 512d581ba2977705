/*
 * Builds view and projection matrices from a camera's transform and settings, and converts points
 * between world, viewport and screen space. Cameras join the renderer's registry when enabled and
 * leave it when disabled, and main() searches that registry or, with no renderer, the world. Each
 * conversion takes one View snapshot and passes it to ToViewport or its inverse FromViewport; the
 * screen versions add only a scaling of x and y by the pixel size.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// Lower bound for the near plane and for the divisor in ToViewport, so neither reaches zero.
constexpr float kMinDepth = 1e-6f;

// Without a renderer (platform not installed) the world is scanned instead.
Camera* ScanForMain(const World& world) {
    // Fallback in world order, used only when the whole scan meets no tagged camera.
    Camera* first = nullptr;
    for (const auto& object : world.objects()) {
        if (!object->activeInHierarchy() || object->destroyPending()) continue;
        for (const auto& c : object->components()) {
            auto* cam = dynamic_cast<Camera*>(c.get());
            if (!cam || !cam->enabled()) continue;
            if (object->CompareTag("MainCamera")) return cam;
            if (!first) first = cam;
        }
    }
    return first;
}

}  // namespace

// With a renderer present its registry alone decides: an empty one gives null, and the world is
// not scanned.
Camera* Camera::main() {
    if (Renderer* r = Renderer::Current()) {
        Camera* first = nullptr;
        for (Camera* cam : r->registry().cameras) {
            if (cam->gameObject().CompareTag("MainCamera")) return cam;
            if (!first) first = cam;
        }
        return first;
    }
    Engine* e = Engine::TryCurrent();
    return e ? ScanForMain(e->world()) : nullptr;
}

void Camera::OnEnable() {
    if (Renderer* r = Renderer::Current()) RenderRegistry::Add(r->registry().cameras, this);
}

void Camera::OnDisable() {
    if (Renderer* r = Renderer::Current()) RenderRegistry::Remove(r->registry().cameras, this);
}

glm::ivec2 Camera::pixelSize() const {
    glm::ivec2 size(0);
    if (const Renderer* r = Renderer::Current()) {
        size = r->screenSize();
    } else if (const Input* input = Input::Current()) {
        size = glm::ivec2(input->screenSize());
    } else if (const Engine* e = Engine::TryCurrent()) {
        size = {e->config().windowWidth, e->config().windowHeight};
    }
    // At least one pixel each way, so that aspect() and the screen conversions never divide by
    // zero.
    return glm::max(size, glm::ivec2(1));
}

float Camera::aspect() const {
    const glm::ivec2 s = pixelSize();
    return static_cast<float>(s.x) / static_cast<float>(s.y);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The camera looks down its +z; OpenGL view space looks down -z, hence the mirror.
    const Transform& t = transform();
    const glm::mat4 camToWorld =
        glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    // The inverse applies first, then the mirror: a point 5 units ahead has z = 5 in camera axes
    // and -5 in view space.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    const float nearZ = std::max(nearClipPlane, kMinDepth);
    // Keeps the far plane beyond the near one, as equal planes would divide by zero in the
    // projection; near 10 with far 5 gives far 10.01.
    const float farZ = std::max(farClipPlane, nearZ * 1.001f);
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearZ, farZ);
}

struct Camera::View {
    glm::vec2 size;
    float aspect;
    glm::vec3 position;
    glm::quat rotation;
};

Camera::View Camera::CurrentView() const {
    const glm::ivec2 s = pixelSize();
    const Transform& t = transform();
    return {glm::vec2(s), static_cast<float>(s.x) / static_cast<float>(s.y), t.position(),
            t.rotation()};
}

glm::vec3 Camera::ToViewport(const View& view, const glm::vec3& world) const {
    // Undoing the rotation expresses the offset in camera axes, so local.z is the distance along
    // forward.
    const glm::vec3 local = glm::inverse(view.rotation) * (world - view.position);
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Points on the camera plane have no projection; keep them finite.
    const float z = std::abs(local.z) < kMinDepth ? std::copysign(kMinDepth, local.z) : local.z;
    // With a 60 degree view tanHalf is about 0.577, so a point 5.77 up at depth 10 lands at y = 1,
    // the top edge. Behind the camera the negative divisor mirrors x and y about the centre, so
    // callers must check z, which is returned unclamped to keep its sign.
    return {0.5f + 0.5f * local.x / (z * tanHalf * view.aspect),
            0.5f + 0.5f * local.y / (z * tanHalf), local.z};
}

glm::vec3 Camera::FromViewport(const View& view, const glm::vec3& viewport) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The same example backwards: y = 1 at depth 10 gives 1 * 0.577 * 10 = 5.77 up. At depth 0
    // every viewport point collapses onto the camera position.
    const glm::vec3 local((viewport.x * 2.f - 1.f) * tanHalf * view.aspect * viewport.z,
                          (viewport.y * 2.f - 1.f) * tanHalf * viewport.z, viewport.z);
    return view.position + view.rotation * local;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    return ToViewport(CurrentView(), world);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    return FromViewport(CurrentView(), viewport);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const View view = CurrentView();
    const glm::vec3 v = ToViewport(view, world);
    return {v.x * view.size.x, v.y * view.size.y, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const View view = CurrentView();
    return FromViewport(view, {screen.x / view.size.x, screen.y / view.size.y, screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const View view = CurrentView();
    const glm::vec2 v(screen.x / view.size.x, screen.y / view.size.y);
    const glm::vec3 nearPoint = FromViewport(view, {v, nearClipPlane});
    // A second point one unit deeper gives a usable direction even when the near plane is 0 and
    // nearPoint is the camera itself. Away from the centre the two lie more than one unit apart,
    // hence the normalize.
    const glm::vec3 farPoint = FromViewport(view, {v, nearClipPlane + 1.f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
