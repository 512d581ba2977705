/*
 * Draws each frame with OpenGL: the registered cameras' scenes in rising depth order, then the 2D
 * overlay quads on top. Init builds the programs, meshes and samplers once. For each camera,
 * meshes are culled, sorted into three lists, sent as one instance buffer and drawn in runs, while
 * lines, trails, particles and the overlay share one dynamic vertex list emptied by FlushDynamic.
 * Lights are gathered before any camera draws, since their count selects the mesh programs.
 * EndFrame must follow Render, because it reads the back buffer before swapping it.
 */
#include "engine/platform/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace engine {
namespace {

constexpr int64_t kTextureCollectEvery = 120;  // frames between sweeps of unused textures
constexpr int64_t kTextureUnusedFrames = 300;  // a texture unused this long is dropped

void SetBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up properly. A source alpha of 0.5
            // over a target of 1 gives 0.5 + 0.5 = 1; with the colour factors it would be 0.25 +
            // 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // The target keeps its full weight, so this can only brighten it.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
}

void SetDepth(CompareFunction test, bool write) {
    if (test == CompareFunction::Disabled) {
        // With the test off GL writes no depth either, so the depth mask is left as it was and
        // write has no effect.
        glDisable(GL_DEPTH_TEST);
        return;
    }
    // Indexed by the enum's integer value, so the entries have to stay in the enum's order. The
    // clamp below keeps an out-of-range value inside the table.
    static constexpr GLenum kFunc[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                       GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(kFunc[std::clamp(static_cast<int>(test), 0, 8)]);
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

// A round dot fading to its rim: particles without a texture of their own.
ImagePtr MakeSoftDot() {
    constexpr int kSize = 32;
    auto img = Image::Solid(kSize, kSize, glm::vec4(1.f));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres, mapped to -1..1: x = 0 gives -0.96875 and x = 31 gives
            // 0.96875, so the dot is symmetric.
            const float dx = (x + 0.5f) / kSize * 2.f - 1.f, dy = (y + 0.5f) / kSize * 2.f - 1.f;
            // The corners lie further than 1 from the centre, and the clamp makes them fully
            // transparent.
            const float a = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            // Only the alpha byte changes; the colour stays white so that a particle's own colour
            // tints it. Halfway to the rim a is 0.5, which stores 0.25 * 255 rounded, or 64.
            img->pixels[(static_cast<size_t>(y) * kSize + x) * 4 + 3] =
                static_cast<uint8_t>(a * a * 255.f + 0.5f);
        }
    return img;
}

// Whether the quad shows any of its texture smaller than the image: more than one texel
// to a pixel along some screen direction (the level-of-detail measure filtering uses).
bool Shrinks(const Quad2D& q) {
    // Both edges start at corner 0, since the corners run round the quad and 1 and 3 are its
    // neighbours.
    const glm::vec2 e1 = q.corners[1] - q.corners[0], e2 = q.corners[3] - q.corners[0];
    const float det = e1.x * e2.y - e1.y * e2.x;
    // Only a parallelogram maps its texture the same way everywhere; of others (and
    // degenerate ones) nothing is claimed.
    const glm::vec2 skew = q.corners[2] - q.corners[1] - e2;
    // The texture coordinates must form a parallelogram as well, or the texel density would still
    // vary across the quad.
    const glm::vec2 uvSkew = q.uvs[2] - q.uvs[1] - (q.uvs[3] - q.uvs[0]);
    // True is the cautious answer, as it makes the caller keep mip levels. The skews are squared
    // lengths: 1e-4 allows a corner to be 0.01 pixels off.
    if (std::abs(det) < 1e-6f || glm::dot(skew, skew) > 1e-4f || glm::dot(uvSkew, uvSkew) > 1e-8f)
        return true;
    const glm::vec2 size(static_cast<float>(q.texture->width),
                         static_cast<float>(q.texture->height));
    // The uv edges measured in texels. The texture is read without a null check, so callers test
    // it first.
    const glm::vec2 t1 = (q.uvs[1] - q.uvs[0]) * size, t2 = (q.uvs[3] - q.uvs[0]) * size;
    // Texels per pixel along screen x and y: the uv edges times the inverse of the corner
    // edges. A parallelogram has one of each across it.
    const glm::vec2 perX = (t1 * e2.y - t2 * e1.y) / det;
    const glm::vec2 perY = (t2 * e1.x - t1 * e2.x) / det;
    // An unrotated quad 64 pixels wide showing 128 texels has 2 texels to a pixel, squared 4, and
    // shrinks. At exactly one to one the result is 1, which does not count.
    return std::max(glm::dot(perX, perX), glm::dot(perY, perY)) > 1.f;
}

// Where the level view ahead meets the screen, in clip-space height; beyond +-1 when the
// horizon is out of view.
float SkyHorizonHeight(const Camera& camera, const glm::mat4& viewProj) {
    // The level direction straight ahead, as a point at infinity (w = 0).
    glm::vec3 ahead = camera.transform().forward();
    // Dropping the height keeps only the heading, so the result follows the horizon as the camera
    // pitches.
    ahead.y = 0.f;
    const float length = glm::length(ahead);
    if (length < 1e-4f) return 2.f;  // looking straight up or down: no crease on screen
    const glm::vec4 clip = viewProj * glm::vec4(ahead / length, 0.f);
    // The level direction is beside or behind the view, so dividing by w would give a meaningless
    // height. Written as a negation so that NaN is caught too.
    if (!(clip.w > 1e-6f)) return 2.f;
    return std::clamp(clip.y / clip.w, -2.f, 2.f);
}

}  // namespace

// Returns null when a shader program cannot be built. The half-made renderer is then destroyed,
// and its wrappers free what Init had already created. Needs a current GL context.
std::unique_ptr<GlRenderer> GlRenderer::Create(SdlWindow& window) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(window));
    if (!r->Init()) return nullptr;
    return r;
}

GlRenderer::GlRenderer(SdlWindow& window) : window_(window) {}

// The gl wrappers among the members delete their names here, so the context must still be current.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init() {
    for (int v = 0; v < static_cast<int>(meshPrograms_.size()); ++v) {
        // The index packs the light count and a texture flag: v = 5 is two lights with a texture.
        // DrawInstances and DrawCamera rely on the same layout.
        meshPrograms_[static_cast<size_t>(v)] = gl::MakeMeshProgram(v / 2, v % 2 == 1);
        if (!meshPrograms_[static_cast<size_t>(v)].program) return false;
    }
    skyProgram_ = gl::MakeSkyProgram();
    spriteProgram_ = gl::MakeSpriteProgram(true);
    solidProgram_ = gl::MakeSpriteProgram(false);
    if (!skyProgram_.program || !spriteProgram_.program || !solidProgram_.program) return false;

    for (int i = 0; i < kPrimitiveTypeCount; ++i)
        for (int level = 0; level < kMeshDetailLevels; ++level) {
            const MeshData data = MakePrimitiveMesh(static_cast<PrimitiveType>(i), level);
            GpuMesh& m = meshes_[static_cast<size_t>(i)][static_cast<size_t>(level)];
            m.vao = gl::VertexArray(gl::Gen(glGenVertexArrays));
            m.vertices = gl::Buffer(gl::Gen(glGenBuffers));
            m.indices = gl::Buffer(gl::Gen(glGenBuffers));
            m.indexCount = static_cast<GLsizei>(data.indices.size());
            // Must come before the element buffer and attribute calls, which are recorded in
            // whichever vertex array is bound.
            glBindVertexArray(m.vao.id());
            glBindBuffer(GL_ARRAY_BUFFER, m.vertices.id());
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            // This binding is kept by the vertex array, so drawing later needs only the vertex
            // array and no index buffer bind.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.id());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
            // The model and normal matrices' columns come per instance (pointed at the
            // instance buffer when drawn).
            for (GLuint a = 3; a < 10; ++a) {
                // Attributes 3 to 6 hold the model matrix's four columns and 7 to 9 the normal
                // matrix's three. A divisor of 1 moves them on once per instance instead of once
                // per vertex.
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
        }
    instanceBuffer_ = gl::Buffer(gl::Gen(glGenBuffers));

    // Has no attributes enabled. The sky draw reads no vertex data, but a core profile still
    // requires a vertex array to be bound.
    emptyVao_ = gl::VertexArray(gl::Gen(glGenVertexArrays));
    dynamicVao_ = gl::VertexArray(gl::Gen(glGenVertexArrays));
    dynamicBuffer_ = gl::Buffer(gl::Gen(glGenBuffers));
    // The attribute pointers refer to the buffer's name, so this setup stays valid when
    // FlushDynamic gives the buffer new storage.
    glBindVertexArray(dynamicVao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    // Unbound so that later buffer calls cannot change the vertex array's state by accident.
    glBindVertexArray(0);

    // [filter][repeat], filter 0 nearest, 1 linear from the nearest mip level, 2 linear without
    // mip levels. Blending two mip levels doubles the fetches on a software rasteriser and
    // changes nothing visible on faces seen from the front.
    static constexpr GLint kMin[] = {GL_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR};
    for (int filter = 0; filter < 3; ++filter)
        for (int repeat = 0; repeat < 2; ++repeat) {
            gl::Sampler s(gl::Gen(glGenSamplers));
            glSamplerParameteri(s.id(), GL_TEXTURE_MIN_FILTER, kMin[filter]);
            // Magnification has no mip levels to choose from, so plain linear serves both linear
            // filters.
            glSamplerParameteri(s.id(), GL_TEXTURE_MAG_FILTER, filter ? GL_LINEAR : GL_NEAREST);
            const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glSamplerParameteri(s.id(), GL_TEXTURE_WRAP_S, wrap);
            glSamplerParameteri(s.id(), GL_TEXTURE_WRAP_T, wrap);
            // BindTexture computes the same slot: linear without mip levels, clamped, is 2 * 2 + 0
            // = 4.
            samplers_[static_cast<size_t>(filter * 2 + repeat)] = std::move(s);
        }

    softDot_ = MakeSoftDot();
    // Stands in for the missing material of a line, trail or particle system. Being transparent,
    // it also keeps those draws from writing depth.
    defaultEffectMaterial_.blend = BlendMode::Transparent;
    defaultEffectMaterial_.lit = false;
    return true;
}

// Only queues the path. The file is written by the next EndFrame, when the frame is complete.
void GlRenderer::RequestScreenshot(const std::filesystem::path& path) {
    screenshots_.push_back(path);
}

// Prefers the copy EndFrame kept, because the back buffer's content is undefined once it has been
// swapped.
Image GlRenderer::CaptureFrame() {
    if (lastFrameValid_) return lastFrame_;
    return ReadBackBuffer();
}

Image GlRenderer::ReadBackBuffer() const {
    Image img;
    // A window with no area yields an image without pixels, and GL is not asked to read anything.
    if (targetSize_.x <= 0 || targetSize_.y <= 0) return img;
    img.width = targetSize_.x;
    img.height = targetSize_.y;
    const size_t row = static_cast<size_t>(img.width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(img.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, to match the row size computed above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    img.pixels.resize(bottomUp.size());
    // GL returns the bottom row first while the image starts at the top, so the rows are reversed:
    // at height 3, row 0 comes from row 2.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(img.height - 1 - y) * row], row,
                    &img.pixels[static_cast<size_t>(y) * row]);
    // The frame is what the player sees: opaque, whatever blending left in alpha.
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

// True only when the quad hides everything beneath it, which needs full tint alpha and a texture
// without transparency. FindCover uses it to drop the scenes and DrawOverlay to turn blending off.
bool GlRenderer::QuadOpaque(const Quad2D& q) {
    if (q.colour.a < 1.f) return false;
    if (!q.texture) return true;
    if (q.texture != opaqueProbe_) {  // text runs ask about one atlas many times
        opaqueProbe_ = q.texture;
        // Only the last texture's answer is kept. Render resets the probe each frame, so an answer
        // is not carried over to the next one.
        opaqueProbeResult_ = textures_.Opaque(q.texture, frame_);
    }
    return opaqueProbeResult_;
}

// Finds the topmost opaque quad that fills the screen, or -1. Nothing beneath it can be seen, so
// Render skips the scenes and starts the overlay at this index.
int GlRenderer::FindCover() {
    const auto& quads = overlay_.quads();
    const glm::vec2 size(targetSize_);
    // Walks from the last drawn quad down. The decrement happens inside the test because the index
    // is unsigned and could not go below zero.
    for (size_t i = quads.size(); i-- > 0;) {
        const Quad2D& q = quads[i];
        const auto& c = q.corners;
        // Axis-aligned, bottom-left first, over every pixel centre of the screen (a UI
        // backdrop's corners land on the edges only to within rounding).
        constexpr float kSlack = 0.25f;  // pixels; centres are half a pixel in
        // Alignment is compared exactly, so a slightly rotated quad is rejected; only the outer
        // edges get the slack. On an 800 pixel wide screen a quad from 0.2 to 799.8 still counts.
        const bool covers = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x &&
                            c[1].x == c[2].x && c[0].x <= kSlack && c[0].y <= kSlack &&
                            c[2].x >= size.x - kSlack && c[2].y >= size.y - kSlack;
        if (covers && QuadOpaque(q)) return static_cast<int>(i);
    }
    return -1;
}

void GlRenderer::Render() {
    // Counted up first, because texture lookups during the frame are given this number.
    ++frame_;
    opaqueProbe_ = nullptr;
    targetSize_ = window_.drawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, targetSize_.x, targetSize_.y);
    // A clear obeys both the scissor box and the depth mask, so whatever was left from earlier
    // drawing is reset before the first one.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);

    const int cover = FindCover();
    scenesHidden_ = cover >= 0;
    if (!scenesHidden_) {
        // Sorted in a copy, leaving the registry's own order alone. The sort is stable, so cameras
        // of equal depth draw in registry order.
        cameraOrder_.assign(registry_.cameras.begin(), registry_.cameras.end());
        std::stable_sort(cameraOrder_.begin(), cameraOrder_.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        // A first camera that clears the colour itself makes a clear here redundant.
        const bool cleared =
            !cameraOrder_.empty() && (cameraOrder_.front()->clearFlags == CameraClear::Sky ||
                                      cameraOrder_.front()->clearFlags == CameraClear::SolidColor);
        // Also covers a frame with no camera, where the overlay would otherwise be drawn over an
        // old image.
        if (!cleared) {
            glClearColor(0.f, 0.f, 0.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        CollectLights();
        for (const Camera* camera : cameraOrder_) DrawCamera(*camera);
    }
    // The covering quad itself is still drawn; only those before it are left out.
    DrawOverlay(scenesHidden_ ? static_cast<size_t>(cover) : 0);
    // The overlay holds one frame's quads. Without this they would pile up and be drawn again.
    overlay_.Clear();
}

void GlRenderer::EndFrame() {
    // One readback serves every path requested this frame, before the swap.
    lastFrameValid_ = keepLastFrame_ || !screenshots_.empty();
    // Has to run before the swap. When nothing asked for the frame, the slow readback is skipped
    // and CaptureFrame reads the buffer itself.
    if (lastFrameValid_) lastFrame_ = ReadBackBuffer();
    for (const auto& path : screenshots_) {
        if (lastFrame_.SavePng(path)) {
            log::Info("[render] screenshot saved to " + path.string());
        } else {
            log::Error("[render] cannot write screenshot " + path.string());
            // A failed file is logged and counted, and the remaining paths are still tried.
            ++failedScreenshots_;
        }
    }
    screenshots_.clear();
    window_.Swap();
    // Runs at frames 120, 240, 360 and so on, so a texture can outlive its unused time by up to
    // one interval.
    if (frame_ % kTextureCollectEvery == 0) textures_.Collect(frame_, kTextureUnusedFrames);
}

// Gathers the lights once for all cameras. Those past kMaxLights are ignored in registry order,
// ambient part included, which keeps the fixed arrays in bounds.
void GlRenderer::CollectLights() {
    lightCount_ = 0;
    ambient_ = glm::vec3(0.f);
    for (const DirectionalLight* light : registry_.lights) {
        if (lightCount_ == DirectionalLight::kMaxLights) break;
        lightDirs_[static_cast<size_t>(lightCount_)] = light->direction();
        // Intensity scales only the direct colour; the ambient term is added as it stands.
        lightColors_[static_cast<size_t>(lightCount_)] = glm::vec3(light->color) * light->intensity;
        ambient_ += glm::vec3(light->ambient);
        ++lightCount_;
    }
}

void GlRenderer::DrawCamera(const Camera& camera) {
    const glm::mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    // Transparent draws of the previous camera leave depth writes off, and a depth clear would
    // then do nothing.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClear::Sky:
            // Colour needs no clear here, because the sky is painted over the whole target.
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(camera, viewProj);
            break;
        case CameraClear::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g,
                         camera.backgroundColor.b, camera.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly:
            // Keeps the picture of earlier cameras and draws this one on top of it, whatever the
            // earlier depths were.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the old depth as well, so this camera's meshes are tested against what earlier
        // cameras drew.
        case CameraClear::Nothing:
            break;
    }
    // Fills the three lists and the instance buffer that the DrawMeshes calls below depend on.
    CollectMeshes(camera, viewProj);

    // The view mirrors z (the camera looks down +z), so outside faces wind clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Only the unlit programs and those for this many lights are drawn with.
    for (size_t v = 0; v < meshPrograms_.size(); ++v) {
        const int lights = static_cast<int>(v / 2);
        // Uniform values stay with their program, so setting them here once per camera saves doing
        // it for each draw. With two lights only indices 0, 1, 4 and 5 are set up.
        if (lights != 0 && lights != lightCount_) continue;
        const gl::MeshProgram& p = meshPrograms_[v];
        glUseProgram(p.program.id());
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        if (p.tex >= 0) glUniform1i(p.tex, 0);
        if (lights == 0) continue;
        glUniform3fv(p.lightDir, lights, glm::value_ptr(lightDirs_[0]));
        glUniform3fv(p.lightColor, lights, glm::value_ptr(lightColors_[0]));
        glUniform3fv(p.ambient, 1, glm::value_ptr(ambient_));
    }
    // The loop above left some other program bound, so the first DrawInstances must bind its own.
    meshProgram_ = nullptr;
    // The second argument is where each list starts in the instance buffer, so these calls must
    // keep the order in which CollectMeshes wrote the lists.
    DrawMeshes(opaque_, 0);
    DrawMeshes(ordered_, opaque_.size());
    DrawMeshes(transparent_, opaque_.size() + ordered_.size());

    // Comes after the meshes so that blended effects have the scene behind them and are hidden by
    // nearer opaque surfaces.
    DrawEffects(camera, viewProj);
}

void GlRenderer::CollectMeshes(const Camera& camera, const glm::mat4& viewProj) {
    opaque_.clear();
    ordered_.clear();
    transparent_.clear();
    // Only the vertical scale is read from it. A 60 degree perspective has 1.732 there, which at
    // 1080 pixels gives 1.732 * 0.5 * 1080, about 935.
    const glm::mat4 projection = camera.projectionMatrix();
    // Pixels per world unit at unit distance, for the detail levels.
    const float pixelsPerUnit = projection[1][1] * 0.5f * static_cast<float>(targetSize_.y);
    const Frustum frustum(viewProj);
    const glm::vec3 eye = camera.transform().position();
    for (const MeshRenderer* mr : registry_.meshes) {
        if (!camera.DrawsLayer(mr->gameObject().layer())) continue;
        // Shared by every material slot of this renderer.
        const glm::mat4 model = mr->transform().localToWorld();
        // Culling comes before the matrix inverse and the detail level, so hidden meshes cost
        // neither.
        if (!frustum.MayShow(model, MeshBoundingRadius(mr->mesh))) continue;
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale.
        // With scale (2, 1, 1) a normal's x is halved rather than doubled.
        const MeshPose pose{model, glm::transpose(glm::inverse(glm::mat3(model))),
                            DetailLevel(mr->mesh, model, viewProj, pixelsPerUnit)};
        const auto& materials = mr->sharedMaterials();
        // Measured to the object's origin, not its nearest surface, and used only to sort
        // transparent items.
        const float distance = glm::distance(eye, glm::vec3(model[3]));
        // A renderer without materials is still drawn once, in the default one. An empty slot in a
        // longer list gets the same default below.
        if (materials.empty()) opaque_.push_back({distance, mr, &defaultMaterial_, pose, 0});
        for (size_t slot = 0; slot < materials.size(); ++slot) {
            const Material* material = materials[slot] ? materials[slot].get() : &defaultMaterial_;
            const MeshItem item{distance, mr, material, pose, static_cast<uint32_t>(slot)};
            // Blended items need sorting by distance. Opaque ones that keep the nearest surface
            // can be regrouped freely, while other depth tests make the result depend on drawing
            // order, so ordered_ is never sorted.
            if (material->blend != BlendMode::Opaque) {
                transparent_.push_back(item);
            } else if (material->depthTest == CompareFunction::LessEqual ||
                       material->depthTest == CompareFunction::Less) {
                opaque_.push_back(item);
            } else {
                ordered_.push_back(item);
            }
        }
    }
    // Opaque meshes that keep the nearest surface may go in any order but one: a
    // renderer's later slots draw over its earlier ones. Grouped by program, texture and
    // material, the driver changes the least state between draws.
    const auto key = [](const MeshItem& i) {
        const Material& m = *i.material;
        // Slot comes first to keep later slots after earlier ones. Mesh and level come last, which
        // puts equal items side by side for DrawMeshes to merge.
        return std::make_tuple(i.slot, m.lit, m.texture.get(), &m,
                               static_cast<int>(i.renderer->mesh), i.pose.level);
    };
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [&](const MeshItem& a, const MeshItem& b) { return key(a) < key(b); });
    // Farthest first, so nearer surfaces blend over those behind. Slots of one renderer share a
    // distance, and the stable sort keeps them in slot order.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const auto& a, const auto& b) { return a.distance > b.distance; });

    // Every item's matrices in drawing order, sent once.
    instances_.clear();
    for (const auto* list : {&opaque_, &ordered_, &transparent_})
        for (const MeshItem& item : *list)
            instances_.push_back({item.pose.model, item.pose.normal});
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
    // Leaves half as much again to spare: 100 instances reserve room for 150, so a slowly growing
    // scene does not resize on each change.
    if (instances_.size() > instanceCapacity_)
        instanceCapacity_ = instances_.size() + instances_.size() / 2;
    // Null data asks for fresh storage, so draws already issued for an earlier camera can go on
    // reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                    instances_.data());
}

// Draws a list in its given order, joining neighbours that share material, mesh and detail level
// into one instanced call. Items A A B A take three calls, since only neighbours join. The
// instance argument is the position of the list's first item in the instance buffer.
void GlRenderer::DrawMeshes(const std::vector<MeshItem>& items, size_t instance) {
    for (size_t i = 0; i < items.size();) {
        const MeshItem& head = items[i];
        size_t end = i + 1;
        while (end < items.size() && items[end].material == head.material &&
               items[end].renderer->mesh == head.renderer->mesh &&
               items[end].pose.level == head.pose.level)
            ++end;
        DrawInstances(*head.material, head.renderer->mesh, head.pose.level, instance + i,
                      static_cast<GLsizei>(end - i));
        i = end;
    }
}

void GlRenderer::DrawSky(const Camera& camera, const glm::mat4& viewProj) {
    const Sky& s = sky_;
    // It covers the screen and everything is drawn over it: no depth test.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram_.program.id());
    // Undoes the camera's projection, so that points on the screen can be turned back into world
    // positions.
    const glm::mat4 inv = glm::inverse(viewProj);
    const glm::vec3 eye = camera.transform().position();
    glUniformMatrix4fv(skyProgram_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(skyProgram_.cameraPos, 1, glm::value_ptr(eye));
    // Exposure and the differences are folded in here, once, rather than per vertex.
    const float exposure = std::max(s.exposure, 0.f);
    const glm::vec3 horizon = glm::vec3(s.horizonColor) * exposure;
    // Stored relative to the horizon, so adding the whole difference gives the top colour and
    // adding none gives the horizon.
    const glm::vec3 toTop = glm::vec3(s.topColor) * exposure - horizon;
    const glm::vec3 toBottom = glm::vec3(s.bottomColor) * exposure - horizon;
    glUniform3fv(skyProgram_.horizon, 1, glm::value_ptr(horizon));
    glUniform3fv(skyProgram_.toTop, 1, glm::value_ptr(toTop));
    glUniform3fv(skyProgram_.toBottom, 1, glm::value_ptr(toBottom));
    glUniform1f(skyProgram_.horizonY, SkyHorizonHeight(camera, viewProj));
    glBindVertexArray(emptyVao_.id());
    // Six vertices make the two triangles of each grid cell. No attributes are read, so the
    // program has only the vertex number to place them by.
    glDrawArrays(GL_TRIANGLES, 0, gl::kSkyColumns * gl::kSkyRows * 6);
}

void GlRenderer::DrawInstances(const Material& material, PrimitiveType type, int level,
                               size_t first, GLsizei count) {
    SetBlend(material.blend);
    // Blended surfaces are tested against depth but do not write it, so they cannot hide something
    // drawn after them.
    SetDepth(material.depthTest, material.blend == BlendMode::Opaque);
    // Without a light a lit material shows its colour as is.
    const bool lit = material.lit && lightCount_ > 0;
    // Two lights with a texture give 2 * 2 + 1 = 5, the layout Init built. With no lights the
    // unlit pair at 0 and 1 is used.
    const gl::MeshProgram& program = meshPrograms_[static_cast<size_t>(lit ? lightCount_ * 2 : 0) +
                                                   (material.texture ? 1u : 0u)];
    // Rebinding is skipped while runs share a program. DrawCamera clears the pointer, so it cannot
    // go stale between cameras.
    if (&program != meshProgram_) {
        glUseProgram(program.program.id());
        meshProgram_ = &program;
    }
    glUniform4fv(program.color, 1, glm::value_ptr(material.color));
    if (material.texture) {
        // Tiling goes in x and y, offset in z and w. Tiling can take coordinates past 1, hence the
        // repeating sampler.
        const glm::vec4 uv(material.tiling, material.offset);
        glUniform4fv(program.uvTransform, 1, glm::value_ptr(uv));
        BindTexture(material.texture.get(), true);
    }
    const GpuMesh& mesh = meshes_[static_cast<size_t>(type)][static_cast<size_t>(level)];
    glBindVertexArray(mesh.vao.id());
    // No base instance before GL 4.2: the per-instance attributes start at `first`.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
    // A byte offset: the attribute pointers count from the start of the buffer, not in instances.
    const size_t base = first * sizeof(MeshInstance);
    // An attribute holds at most four floats, so a matrix takes one per column. The pointers are
    // set again for each call because the vertex array remembers the offset of its last draw.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(
            3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
            reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(
            7 + c, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
            reinterpret_cast<void*>(base + offsetof(MeshInstance, normal) + c * sizeof(glm::vec3)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
}

// Estimates how large the mesh appears in pixels and lets MeshDetailLevelFor pick a level from it.
// Level 0 is the full mesh.
int GlRenderer::DetailLevel(PrimitiveType mesh, const glm::mat4& model, const glm::mat4& viewProj,
                            float pixelsPerUnit) const {
    // Flat faces gain nothing from more triangles, so these shapes have a single useful level.
    if (mesh == PrimitiveType::Box || mesh == PrimitiveType::Quad) return 0;
    // The distance in front of the camera (clip w) of the mesh's centre.
    const float w = viewProj[0][3] * model[3][0] + viewProj[1][3] * model[3][1] +
                    viewProj[2][3] * model[3][2] + viewProj[3][3];
    // Across a cylinder only x and z are round; a sphere or capsule is round every way.
    const float x = glm::length(glm::vec3(model[0])), z = glm::length(glm::vec3(model[2]));
    // The lengths of the model matrix's columns are the scales along its axes, with the parents'
    // scale included.
    float scale = std::max(x, z);
    if (mesh != PrimitiveType::Cylinder) scale = std::max(scale, glm::length(glm::vec3(model[1])));
    // Nearer than a unit's worth of the mesh (or behind the eye): drawn in full.
    if (!(w > scale)) return 0;
    // Half the scale is the radius of a mesh one unit across. Scale 2 at distance 10 with 935
    // pixels per unit gives 0.5 * 2 * 935 / 10 = 93.5 pixels. The test above also rules out
    // dividing by zero.
    return MeshDetailLevelFor(mesh, 0.5f * scale * pixelsPerUnit / w);
}

// Binds an image and a matching sampler to unit 0, the unit the programs' tex uniforms are set to.
// The frame number goes along with each lookup, so that unused textures can be found later.
void GlRenderer::BindTexture(const Image* image, bool repeat, bool magnified) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(image, frame_));
    // A magnified image skips its mip levels, since it would not use them. A null image or one
    // without linear filtering gets the nearest filter.
    const int filter = !image || !image->filterLinear ? 0 : (image->mipmaps && !magnified) ? 1 : 2;
    // A bound sampler overrides the texture's own settings, so one texture can be repeated on a
    // mesh and clamped on a quad.
    glBindSampler(0, samplers_[static_cast<size_t>(filter * 2 + (repeat ? 1 : 0))].id());
}

// Records a draw for the vertices appended since firstVertex. A null material means the default
// effect material.
void GlRenderer::AddDynamicDraw(size_t firstVertex, const Material* material,
                                const Image* texture) {
    const auto count = static_cast<GLsizei>(dynamicVertices_.size() - firstVertex);
    // A ribbon with fewer than two points appended nothing, and an empty draw is not recorded.
    if (count <= 0) return;
    const Material& m = material ? *material : defaultEffectMaterial_;
    const DynamicDraw draw{static_cast<GLint>(firstVertex), count, texture, m.blend, m.depthTest};
    if (!dynamicDraws_.empty()) {
        DynamicDraw& last = dynamicDraws_.back();
        // Extends the last draw when the vertices follow on and the state is equal: 12 vertices
        // from 0 and 6 from 12 become 18 from 0. Only the latest draw is considered, so the order
        // is kept.
        if (last.first + last.count == draw.first && last.texture == texture &&
            last.blend == draw.blend && last.depthTest == draw.depthTest) {
            last.count += count;
            return;
        }
    }
    dynamicDraws_.push_back(draw);
}

void GlRenderer::DrawEffects(const Camera& camera, const glm::mat4& viewProj) {
    // Rebuilt for each camera, because the strips and billboards face that camera.
    dynamicVertices_.clear();
    dynamicDraws_.clear();
    const Transform& ct = camera.transform();
    const glm::vec3 eye = ct.position(), right = ct.right(), up = ct.up();

    for (const LineRenderer* line : registry_.lines) {
        const int n = line->positionCount();
        // Fewer than two points make no strip, and a single one would divide by zero in t below.
        if (n < 2 || !camera.DrawsLayer(line->gameObject().layer())) continue;
        const glm::vec4 tint = line->material ? line->material->color : glm::vec4(1.f);
        ribbon_.clear();
        // One matrix per line, not one ancestor walk per point.
        const std::vector<glm::vec3>& points = line->positions();
        const bool local = !line->useWorldSpace;
        const glm::mat4 toWorld = local ? line->transform().localToWorld() : glm::mat4(1.f);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            // Width and colour follow the point's index, not its distance along the line: the
            // middle one of three points gets t = 0.5 however the points are spaced.
            const glm::vec3& p = points[static_cast<size_t>(i)];
            ribbon_.push_back({local ? glm::vec3(toWorld * glm::vec4(p, 1.f)) : p,
                               glm::mix(line->startWidth, line->endWidth, t),
                               glm::mix(line->startColor, line->endColor, t) * tint});
        }
        const size_t first = dynamicVertices_.size();
        AppendRibbon(ribbon_, eye, dynamicVertices_);
        AddDynamicDraw(first, line->material.get(),
                       line->material ? line->material->texture.get() : nullptr);
    }

    // Read once, so all points of all trails are aged to the same moment.
    const double now = Time::timeAsDouble();
    for (const TrailRenderer* trail : registry_.trails) {
        const int n = trail->positionCount();
        // One recorded point is enough here, since the moving head can supply the second.
        if (n < 1 || !camera.DrawsLayer(trail->gameObject().layer())) continue;
        const glm::vec4 tint = trail->material ? trail->material->color : glm::vec4(1.f);
        ribbon_.clear();
        for (int i = 0; i < n; ++i) {
            const float f = trail->AgeFraction(i, now);
            ribbon_.push_back({trail->GetPosition(i),
                               glm::mix(trail->startWidth, trail->endWidth, f),
                               glm::mix(trail->startColor, trail->endColor, f) * tint});
        }
        // The head follows the object between recorded points.
        const glm::vec3 head = trail->transform().position();
        // A head equal to the last point would add a segment of no length. It takes the start
        // width and colour because it is the youngest point; ribbon_ is not empty, as n is at
        // least 1.
        if (trail->emitting && head != ribbon_.back().position)
            ribbon_.push_back({head, trail->startWidth, trail->startColor * tint});
        const size_t first = dynamicVertices_.size();
        AppendRibbon(ribbon_, eye, dynamicVertices_);
        AddDynamicDraw(first, trail->material.get(),
                       trail->material ? trail->material->texture.get() : nullptr);
    }

    for (const ParticleSystem* ps : registry_.particles) {
        if (ps->particleCount() == 0 || !camera.DrawsLayer(ps->gameObject().layer())) continue;
        const Material* m = ps->material.get();
        const Image* texture = m && m->texture ? m->texture.get() : softDot_.get();
        const glm::vec4 tint = m ? m->color : glm::vec4(1.f);
        const size_t first = dynamicVertices_.size();
        // Local particles move with their object's matrix. Only the position goes through it, so
        // the object's scale spreads them out without enlarging each billboard.
        const bool local = ps->simulationSpace != SimulationSpace::World;
        const glm::mat4 toWorld = local ? ps->transform().localToWorld() : glm::mat4(1.f);
        for (const auto& p : ps->particles()) {
            const glm::vec3 pos =
                local ? glm::vec3(toWorld * glm::vec4(p.position, 1.f)) : p.position;
            AppendBillboard(pos, ps->CurrentSize(p), ps->CurrentColor(p) * tint, right, up,
                            dynamicVertices_);
        }
        AddDynamicDraw(first, m, texture);
    }
    // Lines, trails and particles are drawn in that order and are not sorted by distance.
    FlushDynamic(viewProj, true);
}

// Draws the quads from firstQuad on with few state changes. A first pass assigns each quad to a
// batch, then each batch gets a range of vertices, and a second pass writes every quad into its
// batch's range.
void GlRenderer::DrawOverlay(size_t firstQuad) {
    dynamicVertices_.clear();
    dynamicDraws_.clear();
    batches_.clear();
    batchOf_.clear();
    overlayDrawCalls_ = 0;
    const auto& quads = overlay_.quads();
    if (firstQuad >= quads.size()) return;
    // A quad joins the latest batch of its texture and blend unless a quad drawn after
    // that batch overlaps it: then order matters and it starts a batch of its own.
    constexpr size_t kSearch = 32;  // batches looked back through
    // Marks a quad that belongs to no batch. The entry is still stored, so that batchOf_ stays in
    // step with the quads at i - firstQuad.
    constexpr uint32_t kSkipped = ~0u;
    for (size_t i = firstQuad; i < quads.size(); ++i) {
        const Quad2D& q = quads[i];
        // Fully transparent: blending it leaves every pixel as it was.
        if (!(q.colour.a > 0.f)) {
            batchOf_.push_back(kSkipped);
            continue;
        }
        glm::vec2 mn = q.corners[0], mx = q.corners[0];
        for (const glm::vec2& c : q.corners) {
            mn = glm::min(mn, c);
            mx = glm::max(mx, c);
        }
        const BlendMode blend = QuadOpaque(q) ? BlendMode::Opaque : BlendMode::Transparent;
        // One past the last batch means that none was found and a new one is needed.
        size_t target = batches_.size();
        // Searches from the newest batch back. Passing a batch draws this quad beneath it, which
        // is harmless only while the two do not overlap. With text A, image B and text C, C joins
        // A if it lies clear of B, else it starts a third batch.
        for (size_t b = batches_.size(), looked = 0; b-- > 0 && looked < kSearch; ++looked) {
            OverlayBatch& batch = batches_[b];
            if (batch.texture == q.texture && batch.blend == blend) {
                target = b;
                break;
            }
            // Touching counts as overlapping: edges may share pixels.
            if (mn.x <= batch.max.x && mx.x >= batch.min.x && mn.y <= batch.max.y &&
                mx.y >= batch.min.y)
                break;
        }
        if (target == batches_.size()) {
            batches_.push_back({q.texture, blend, mn, mx});
        } else {
            OverlayBatch& batch = batches_[target];
            // The box may grow over areas no quad covers. That can only cause an extra batch, not
            // a wrong order.
            batch.min = glm::min(batch.min, mn);
            batch.max = glm::max(batch.max, mx);
        }
        ++batches_[target].quads;
        // A batch is one draw with one sampler, so a single shrinking quad makes the whole batch
        // use mip levels.
        if (q.texture && batches_[target].magnified && Shrinks(q))
            batches_[target].magnified = false;
        batchOf_.push_back(static_cast<uint32_t>(target));
    }
    size_t vertex = 0;
    for (OverlayBatch& b : batches_) {
        // Each batch starts where the one before ends: batches of 2 and 3 quads start at vertices
        // 0 and 12 and need 30 in all.
        b.next = vertex;
        dynamicDraws_.push_back({static_cast<GLint>(vertex), static_cast<GLsizei>(b.quads * 6),
                                 b.texture, b.blend, CompareFunction::Disabled, b.magnified});
        vertex += b.quads * 6;
    }
    // Sized in full before the second pass, which writes by position rather than appending.
    dynamicVertices_.resize(vertex);
    for (size_t i = firstQuad; i < quads.size(); ++i) {
        const Quad2D& q = quads[i];
        const uint32_t batch = batchOf_[i - firstQuad];
        if (batch == kSkipped) continue;
        OverlayBatch& b = batches_[batch];
        const auto v = [&](int k) {
            return DynamicVertex{glm::vec3(q.corners[static_cast<size_t>(k)], 0.f),
                                 q.uvs[static_cast<size_t>(k)], q.colour};
        };
        DynamicVertex* out = &dynamicVertices_[b.next];
        // Corners 0, 1, 2 and 0, 2, 3 make two triangles that share the diagonal.
        out[0] = v(0);
        out[1] = v(1);
        out[2] = v(2);
        out[3] = v(0);
        out[4] = v(2);
        out[5] = v(3);
        // Moves the batch's write position on, so its quads keep the order in which they were
        // added.
        b.next += 6;
    }
    overlayDrawCalls_ = static_cast<int>(dynamicDraws_.size());
    // One unit is one pixel with the origin at the bottom left, the same space FindCover compares
    // corners in.
    const glm::mat4 ortho = glm::ortho(0.f, static_cast<float>(targetSize_.x), 0.f,
                                       static_cast<float>(targetSize_.y), -1.f, 1.f);
    FlushDynamic(ortho, false);
}

// Uploads the shared vertex list and issues its recorded draws in order. Effects pass true to be
// hidden by the scene; the overlay passes false to lie on top of it.
void GlRenderer::FlushDynamic(const glm::mat4& viewProj, bool depthTested) {
    if (dynamicDraws_.empty()) return;
    glBindVertexArray(dynamicVao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_.id());
    const size_t bytes = dynamicVertices_.size() * sizeof(DynamicVertex);
    if (dynamicVertices_.size() > dynamicCapacity_) {
        dynamicCapacity_ = dynamicVertices_.size() + dynamicVertices_.size() / 2;
    }
    // Orphan the old storage so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicCapacity_ * sizeof(DynamicVertex)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), dynamicVertices_.data());

    // Strips and quads may wind either way, and culling would drop some of them.
    glDisable(GL_CULL_FACE);
    const gl::SpriteProgram* current = nullptr;
    for (const DynamicDraw& d : dynamicDraws_) {
        const gl::SpriteProgram& program = d.texture ? spriteProgram_ : solidProgram_;
        if (&program != current) {
            // Switching programs also sets the matrix and texture unit again, so neither program
            // runs with values from an earlier camera or the overlay.
            UseSpriteProgram(program, viewProj);
            current = &program;
        }
        SetBlend(d.blend);
        if (depthTested) {
            SetDepth(d.depthTest, d.blend == BlendMode::Opaque);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        // Clamped, so that filtering at an edge does not pull in colour from the opposite side of
        // the image.
        if (d.texture) BindTexture(d.texture, false, d.magnified);
        glDrawArrays(GL_TRIANGLES, d.first, d.count);
    }
}

void GlRenderer::UseSpriteProgram(const gl::SpriteProgram& program, const glm::mat4& viewProj) {
    glUseProgram(program.program.id());
    glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    // A negative location means the program has no such uniform, as an untextured one may not.
    if (program.tex >= 0) glUniform1i(program.tex, 0);
}

}  // namespace engine
