/*
 * Manages a mesh's material list and its entry in the current renderer's registry. ownsFirst_
 * decides whether material() must clone the first material: replacing the list clears the flag, so
 * the next material() call copies again.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/renderer.h"

namespace engine {

MaterialPtr MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
    materials_.clear();
    if (material) materials_.push_back(std::move(material));
    ownsFirst_ = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    ownsFirst_ = false;
}

Material& MeshRenderer::material() {
    // An empty list or a null first slot gets a new default material, which needs no clone because
    // nothing else holds it yet.
    if (materials_.empty()) materials_.push_back(nullptr);
    MaterialPtr& first = materials_.front();
    if (!first) {
        first = Material::Create();
    } else if (!ownsFirst_) {
        first = first->Clone();
    }
    ownsFirst_ = true;
    return *first;
}

void MeshRenderer::OnEnable() {
    if (Renderer* r = Renderer::Current()) RenderRegistry::Add(r->registry().meshes, this);
}

void MeshRenderer::OnDisable() {
    if (Renderer* r = Renderer::Current()) RenderRegistry::Remove(r->registry().meshes, this);
}

}  // namespace engine
