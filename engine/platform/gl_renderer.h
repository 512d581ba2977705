// OpenGL 3.3 core renderer. Each frame it draws into an offscreen framebuffer the size
// of the window's drawable: per camera (ascending depth) the clear or sky, opaque meshes,
// transparent meshes far to near, then lines, trails and particles; then the 2D overlay.
// The debug overlay draws into the same framebuffer after it. At the end of the frame
// pending screenshots are saved and the framebuffer is shown in the window.
#pragma once
#include <array>
#include <filesystem>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/platform/dynamic_geometry.h"
#include "engine/platform/gl_objects.h"
#include "engine/platform/gl_shaders.h"
#include "engine/platform/gl_texture_cache.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class GlRenderer final : public Renderer {
  public:
    // Needs the window's context current; null (error logged) when the GPU set-up fails.
    static std::unique_ptr<GlRenderer> Create(SdlWindow& window);
    ~GlRenderer() override;

    glm::ivec2 screenSize() const override { return window_.drawableSize(); }
    bool drawsFrames() const override { return true; }
    void RequestScreenshot(const std::filesystem::path& path) override;
    Image CaptureFrame() override;

    void Render() override;
    void EndFrame() override;

  private:
    explicit GlRenderer(SdlWindow& window);
    bool Init();
    void EnsureTarget(glm::ivec2 size);
    void DrawCamera(const Camera& camera);
    void DrawSky(const Camera& camera, const glm::mat4& viewProj);
    void CollectLights();
    struct MeshPose {
        glm::mat4 model;
        glm::mat3 normal;
    };
    void DrawMesh(const MeshRenderer& renderer, const MeshPose& pose, const Material& material);
    void DrawEffects(const Camera& camera, const glm::mat4& viewProj);
    void DrawOverlay();
    // Uploads dynamicVertices_ and issues dynamicDraws_ with the sprite program.
    void FlushDynamic(const glm::mat4& viewProj, bool depthTested);
    void AddDynamicDraw(size_t firstVertex, const Material* material, const Image* texture);
    void BindTexture(const Image* image, bool repeat);

    struct GpuMesh {
        gl::VertexArray vao;
        gl::Buffer vertices;
        gl::Buffer indices;
        GLsizei indexCount = 0;
    };
    struct DynamicDraw {
        GLint first;
        GLsizei count;
        const Image* texture;
        BlendMode blend;
        CompareFunction depthTest;
    };
    struct TransparentItem {
        float distance;
        const MeshRenderer* renderer;
        const Material* material;
        MeshPose pose;
    };

    SdlWindow& window_;
    gl::MeshProgram meshProgram_;
    gl::SkyProgram skyProgram_;
    gl::SpriteProgram spriteProgram_;
    std::array<GpuMesh, kPrimitiveTypeCount> meshes_;
    gl::VertexArray emptyVao_;  // the sky's vertices come from gl_VertexID
    gl::VertexArray dynamicVao_;
    gl::Buffer dynamicBuffer_;
    size_t dynamicCapacity_ = 0;  // vertices the GPU buffer holds
    gl::TextureCache textures_;
    ImagePtr softDot_;                     // default particle look
    std::array<gl::Sampler, 4> samplers_;  // [linear][repeat]
    gl::Framebuffer framebuffer_;
    gl::Renderbuffer colorBuffer_, depthBuffer_;
    glm::ivec2 targetSize_{0, 0};
    Material defaultMaterial_;
    Material defaultEffectMaterial_;

    // Per-frame scratch, kept to avoid allocating in steady state.
    std::vector<Camera*> cameraOrder_;
    std::vector<TransparentItem> transparent_;
    std::vector<DynamicVertex> dynamicVertices_;
    std::vector<DynamicDraw> dynamicDraws_;
    std::vector<RibbonPoint> ribbon_;
    int lightCount_ = 0;
    std::array<glm::vec3, 4> lightDirs_{};
    std::array<glm::vec3, 4> lightColors_{};
    glm::vec3 ambient_{0.f};
    std::vector<std::filesystem::path> screenshots_;
    int64_t frame_ = 0;
};

}  // namespace engine
