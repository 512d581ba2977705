// Material: how a surface is drawn. Shared between renderers through MaterialPtr; a
// renderer's material() makes a private copy when one object must differ from the rest.
//
// The main colour is also reachable as the named colours "_Color" and "_BaseColor", and
// the depth test as the named float "_ZTest" (CompareFunction values), so code written
// against shader property names drives the built-in shading.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.h"

namespace engine {

enum class BlendMode { Opaque, Transparent, Additive };

// Depth comparison; the numbers are the conventional comparison-function scale.
enum class CompareFunction {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
  public:
    // Drawing ------------------------------------------------------------------
    std::string name;
    glm::vec4 color{1.f};   // multiplies the texture
    ImagePtr texture;       // null: plain colour
    glm::vec2 tiling{1.f};  // texture repeats across the surface
    glm::vec2 offset{0.f};  // texture shift, in repeats
    BlendMode blend = BlendMode::Opaque;
    CompareFunction depthTest = CompareFunction::LessEqual;
    bool lit = true;  // false: colour as is, no light

    // A fresh shared material of this colour.
    static MaterialPtr Create(glm::vec4 colour = glm::vec4(1.f), std::string name = {});
    // A copy with the same settings and parameters (not sharing them).
    MaterialPtr Clone() const;

    // Named parameters -----------------------------------------------------------
    // Unknown names read as `fallback`. Setting a name the first time stores it.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.f) const;
    bool HasFloat(std::string_view name) const;
    void SetColor(std::string_view name, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view name, const glm::vec4& fallback = glm::vec4(0.f)) const;
    bool HasColor(std::string_view name) const;
    void SetVector(std::string_view name, const glm::vec4& value);
    glm::vec4 GetVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.f)) const;
    bool HasVector(std::string_view name) const;

  private:
    template <class T>
    struct Param {
        std::string name;
        T value;
    };
    std::vector<Param<float>> floats_;
    std::vector<Param<glm::vec4>> colors_;
    std::vector<Param<glm::vec4>> vectors_;
};

}  // namespace engine
