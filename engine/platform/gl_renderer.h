// OpenGL 3.3 core renderer. Each frame it draws straight into the window's back buffer:
// per camera (ascending depth) the clear or sky, opaque meshes, transparent meshes far to
// near, then lines, trails and particles; then the 2D overlay. The debug overlay draws
// after it. At the end of the frame the back buffer is read for pending screenshots (and
// for CaptureFrame while KeepLastFrame is on), then shown.
//
// What no one would see is not drawn: an opaque overlay quad covering the whole screen
// hides the cameras and the quads beneath it, opaque quads are drawn without blending,
// untextured quads without a texture fetch, and overlay quads of one texture are drawn
// together where moving them past the quads in between changes no pixel.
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
#include "engine/render/light.h"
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

    // Draw calls the last frame's overlay took (for tests and the frame readout).
    int overlayDrawCalls() const { return overlayDrawCalls_; }
    // Whether the last frame skipped the cameras under an opaque full-screen quad.
    bool scenesHidden() const { return scenesHidden_; }

  private:
    explicit GlRenderer(SdlWindow& window);
    bool Init();
    Image ReadBackBuffer() const;
    // Index of the last overlay quad that is opaque and covers the whole screen; -1: none.
    int FindCover();
    void DrawCamera(const Camera& camera);
    void DrawSky(const Camera& camera, const glm::mat4& viewProj);
    void CollectLights();
    struct MeshPose {
        glm::mat4 model;
        glm::mat3 normal;
        int level = 0;  // mesh detail level
    };
    // The detail level `renderer` draws at with `model` in the camera's view.
    int DetailLevel(PrimitiveType mesh, const glm::mat4& model, const glm::mat4& viewProj,
                    float pixelsPerUnit) const;
    // Draws items [first, last) of one list, each run of the same material and mesh in one
    // instanced draw; `instance` is the first item's slot in the instance buffer.
    struct MeshItem;
    void DrawMeshes(const std::vector<MeshItem>& items, size_t instance);
    void DrawInstances(const Material& material, PrimitiveType mesh, int level, size_t first,
                       GLsizei count);
    void DrawEffects(const Camera& camera, const glm::mat4& viewProj);
    void DrawOverlay(size_t firstQuad);
    bool QuadOpaque(const Quad2D& q);
    // Uploads dynamicVertices_ and issues dynamicDraws_ with the sprite program.
    void FlushDynamic(const glm::mat4& viewProj, bool depthTested);
    void UseSpriteProgram(const gl::SpriteProgram& program, const glm::mat4& viewProj);
    void AddDynamicDraw(size_t firstVertex, const Material* material, const Image* texture);
    // `magnified`: drawn nowhere smaller than the image, so its smaller copies are never
    // read and the plain filter gives the same pixels for less.
    void BindTexture(const Image* image, bool repeat, bool magnified = false);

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
        bool magnified = false;  // see BindTexture
    };
    struct OverlayBatch {
        const Image* texture;
        BlendMode blend;
        glm::vec2 min, max;  // bounds of its quads, pixels
        size_t quads = 0;
        size_t next = 0;        // vertex write position while filling
        bool magnified = true;  // no quad of it shows the texture shrunk
    };
    struct MeshInstance {  // per-instance vertex attributes
        glm::mat4 model;
        glm::mat3 normal;
    };
    struct MeshItem {
        float distance;  // of its centre from the eye
        const MeshRenderer* renderer;
        const Material* material;
        MeshPose pose;
        uint32_t slot;  // in the renderer's material list
    };
    // Sorts this camera's visible meshes into opaque_, ordered_ and transparent_.
    void CollectMeshes(const Camera& camera, const glm::mat4& viewProj);

    SdlWindow& window_;
    // [lights * 2 + textured], lights 0 (unlit) to DirectionalLight::kMaxLights.
    std::array<gl::MeshProgram, (DirectionalLight::kMaxLights + 1) * 2> meshPrograms_;
    const gl::MeshProgram* meshProgram_ = nullptr;  // in use while drawing meshes
    gl::SkyProgram skyProgram_;
    gl::SpriteProgram spriteProgram_;
    gl::SpriteProgram solidProgram_;
    // [type][detail level]; types without coarser levels repeat their full mesh's slot.
    std::array<std::array<GpuMesh, kMeshDetailLevels>, kPrimitiveTypeCount> meshes_;
    gl::Buffer instanceBuffer_;
    size_t instanceCapacity_ = 0;  // instances the GPU buffer holds
    std::vector<MeshInstance> instances_;
    gl::VertexArray emptyVao_;  // the sky's vertices come from gl_VertexID
    gl::VertexArray dynamicVao_;
    gl::Buffer dynamicBuffer_;
    size_t dynamicCapacity_ = 0;  // vertices the GPU buffer holds
    gl::TextureCache textures_;
    ImagePtr softDot_;                     // default particle look
    std::array<gl::Sampler, 6> samplers_;  // [filter][repeat]
    glm::ivec2 targetSize_{0, 0};          // the back buffer's size this frame
    Image lastFrame_;                      // read before the swap when asked for
    bool lastFrameValid_ = false;
    Material defaultMaterial_;
    Material defaultEffectMaterial_;

    // Per-frame scratch, kept to avoid allocating in steady state.
    std::vector<Camera*> cameraOrder_;
    std::vector<MeshItem> opaque_;       // depth-tested opaque meshes, grouped by state
    std::vector<MeshItem> ordered_;      // other opaque meshes, in registry order
    std::vector<MeshItem> transparent_;  // far to near
    std::vector<DynamicVertex> dynamicVertices_;
    std::vector<DynamicDraw> dynamicDraws_;
    std::vector<OverlayBatch> batches_;
    std::vector<uint32_t> batchOf_;       // overlay quad -> batch
    const Image* opaqueProbe_ = nullptr;  // the last texture asked about, and its answer
    bool opaqueProbeResult_ = false;
    int overlayDrawCalls_ = 0;
    bool scenesHidden_ = false;
    std::vector<RibbonPoint> ribbon_;
    int lightCount_ = 0;
    std::array<glm::vec3, 4> lightDirs_{};
    std::array<glm::vec3, 4> lightColors_{};
    glm::vec3 ambient_{0.f};
    std::vector<std::filesystem::path> screenshots_;
    int64_t frame_ = 0;
};

}  // namespace engine
