/*
 * Lists each directional light with the current renderer while enabled and derives its world
 * direction from the transform. Without a current renderer, enabling and disabling skip the
 * registry.
 */
#include "engine/render/light.h"

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace engine {

glm::vec3 DirectionalLight::direction() const {
    return glm::normalize(transform().forward());
}

void DirectionalLight::OnEnable() {
    if (Renderer* r = Renderer::Current()) RenderRegistry::Add(r->registry().lights, this);
}

void DirectionalLight::OnDisable() {
    if (Renderer* r = Renderer::Current()) RenderRegistry::Remove(r->registry().lights, this);
}

}  // namespace engine
