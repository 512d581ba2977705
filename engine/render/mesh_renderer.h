// MeshRenderer: draws a built-in mesh at its transform with one or more materials.
// Every material in the list draws the whole mesh, in list order (later ones on top), so
// a replacement look can be put in the last slot and taken out again.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer final : public Component {
  public:
    PrimitiveType mesh = PrimitiveType::Box;

    // Materials ----------------------------------------------------------------
    // The first material (null when the list is empty; drawn plain white then).
    MaterialPtr sharedMaterial() const;
    void SetSharedMaterial(MaterialPtr material);  // replaces the whole list with one
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // This renderer's own copy of the first material, made on first use, so changes do
    // not reach other objects sharing it. Valid until the materials are replaced.
    Material& material();

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<MaterialPtr> materials_;
    bool ownsFirst_ = false;  // materials_[0] is this renderer's private copy
};

}  // namespace engine
