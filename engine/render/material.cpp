/*
 * Stores a material's named parameters in small linear lists and ties a few reserved names to
 * ordinary fields. Getters check the reserved names first, so reading the main colour or depth
 * test by name gives the field's current value; other names go through FindParam and StoreParam.
 * Floats, colours and vectors have separate lists, so one name can hold a different value in each.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

bool IsMainColour(std::string_view name) {
    return name == "_Color" || name == "_BaseColor";
}

template <class List>
auto* FindParam(List& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.name == name; });
    return it == list.end() ? nullptr : &*it;
}

// Overwrites in place or appends, so a name occurs at most once per list and FindParam's first
// match is the only one.
template <class List, class T>
void StoreParam(List& list, std::string_view name, const T& value) {
    if (auto* p = FindParam(list, name)) {
        p->value = value;
        return;
    }
    list.push_back({std::string(name), value});
}

}  // namespace

MaterialPtr Material::Create(glm::vec4 colour, std::string name) {
    auto m = std::make_shared<Material>();
    m->color = colour;
    m->name = std::move(name);
    return m;
}

MaterialPtr Material::Clone() const {
    return std::make_shared<Material>(*this);
}

void Material::SetFloat(std::string_view name, float value) {
    if (name == "_ZTest") {
        const float rounded = std::round(value);
        // The range is checked after rounding: 8.4 becomes 8 and is accepted, while 8.5 becomes 9
        // and is refused, leaving depthTest as it was.
        if (rounded < 0.f || rounded > 8.f) {
            log::Warning("[material] " + this->name + ": _ZTest " + std::to_string(value) +
                         " is not a comparison function (0..8); depth test unchanged");
            return;
        }
        depthTest = static_cast<CompareFunction>(static_cast<int>(rounded));
    }
    StoreParam(floats_, name, value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    // Reads the field itself, so a direct change to depthTest shows here too; LessEqual reads as
    // 4.
    if (name == "_ZTest") return static_cast<float>(static_cast<int>(depthTest));
    const auto* p = FindParam(floats_, name);
    return p ? p->value : fallback;
}

bool Material::HasFloat(std::string_view name) const {
    return name == "_ZTest" || FindParam(floats_, name) != nullptr;
}

void Material::SetColor(std::string_view name, const glm::vec4& value) {
    if (IsMainColour(name)) {
        color = value;
        return;
    }
    StoreParam(colors_, name, value);
}

glm::vec4 Material::GetColor(std::string_view name, const glm::vec4& fallback) const {
    if (IsMainColour(name)) return color;
    const auto* p = FindParam(colors_, name);
    return p ? p->value : fallback;
}

bool Material::HasColor(std::string_view name) const {
    return IsMainColour(name) || FindParam(colors_, name) != nullptr;
}

void Material::SetVector(std::string_view name, const glm::vec4& value) {
    StoreParam(vectors_, name, value);
}

glm::vec4 Material::GetVector(std::string_view name, const glm::vec4& fallback) const {
    const auto* p = FindParam(vectors_, name);
    return p ? p->value : fallback;
}

bool Material::HasVector(std::string_view name) const {
    return FindParam(vectors_, name) != nullptr;
}

}  // namespace engine
