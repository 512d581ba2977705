#include "engine/platform/gl_shaders.h"

#include <string>

#include "engine/core/log.h"

namespace engine::gl {
namespace {

// Mesh programs come in variants, chosen by a define block put before the body: LIGHTS
// (how many directional lights shade it, with the ambient; 0 unlit) and TEXTURED (a texture
// fetch; else the colour alone). The software rasteriser runs both sides of a branch and
// every pass of a loop it cannot count, so the choice is made here. Light and colour are
// worked out per vertex, so a pixel only multiplies an interpolated tint by its texel:
// uniforms read and normals normalised per pixel are dear on a software rasteriser. Flat
// faces shade the same either way; the round parts are small on screen.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: meshes of one material and shape are drawn together.
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;  // xy tiling, zw offset
uniform vec4 uColor;
#if LIGHTS > 0
uniform vec3 uLightDir[LIGHTS];
uniform vec3 uLightColor[LIGHTS];
uniform vec3 uAmbient;
#endif
out vec4 vTint;
#if TEXTURED
out vec2 vUv;
#endif
void main() {
#if LIGHTS > 0
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < LIGHTS; ++i)
        light += uLightColor[i] * max(dot(n, -uLightDir[i]), 0.0);
    vTint = vec4(uColor.rgb * light, uColor.a);
#else
    vTint = uColor;
#endif
#if TEXTURED
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);  // images are stored top row first
#endif
    gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* kMeshFragment = R"(
in vec4 vTint;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
#if TEXTURED
    fragColor = vTint * texture(uTex, vUv);
#else
    fragColor = vTint;
#endif
}
)";

// The sky is a grid of vertex-coloured cells over the screen, drawn first: a software
// rasteriser fills a plain interpolated colour at a fraction of the cost of working the
// gradient out per pixel. The gradient is smooth but for its crease at the horizon, so half
// the rows run from the bottom edge to the horizon line and half from there to the top.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uHorizon;  // exposed colours: horizon, and top and bottom less horizon
uniform vec3 uToTop;
uniform vec3 uToBottom;
uniform float uHorizonY;  // the horizon's height on screen (-1 bottom edge, 1 top edge)
const int kColumns = SKY_COLUMNS;
const int kHalfRows = SKY_HALF_ROWS;
out vec4 vColor;
void main() {
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    // Two triangles a cell: (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    int column = cell % kColumns + cx, row = cell / kColumns + cy;
    float h = clamp(uHorizonY, -1.0, 1.0);
    float y = row <= kHalfRows ? mix(-1.0, h, float(row) / float(kHalfRows))
                               : mix(h, 1.0, float(row - kHalfRows) / float(kHalfRows));
    vec2 p = vec2(float(column) / float(kColumns) * 2.0 - 1.0, y);
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 dir = far.xyz / far.w - uCameraPos;
    float up = dir.y * inversesqrt(dot(dir, dir));
    vColor = vec4(uHorizon + uToTop * max(up, 0.0) + uToBottom * max(-up, 0.0), 1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// Untextured quads: the same result as sampling the white texture, without the fetch.
constexpr const char* kSolidFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

GLuint Compile(GLenum stage, const char* source, const char* name) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log::Error(std::string("[render] shader ") + name + " does not compile: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

Program Link(const std::string& vertex, const std::string& fragment, const char* name) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex.c_str(), name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment.c_str(), name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return Program();
    }
    Program program(glCreateProgram());
    glAttachShader(program.id(), vs);
    glAttachShader(program.id(), fs);
    glLinkProgram(program.id());
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program.id(), sizeof info, nullptr, info);
        log::Error(std::string("[render] program ") + name + " does not link: " + info);
        return Program();
    }
    return program;
}

}  // namespace

MeshProgram MakeMeshProgram(int lights, bool textured) {
    const std::string defines = "#version 330 core\n#define LIGHTS " + std::to_string(lights) +
                                "\n#define TEXTURED " + (textured ? "1" : "0") + "\n";
    MeshProgram p{Link(defines + kMeshVertex, defines + kMeshFragment, "mesh")};
    const GLuint id = p.program.id();
    if (!id) return p;
    p.viewProj = glGetUniformLocation(id, "uViewProj");
    p.color = glGetUniformLocation(id, "uColor");
    p.uvTransform = glGetUniformLocation(id, "uUvTransform");
    p.lightDir = glGetUniformLocation(id, "uLightDir");
    p.lightColor = glGetUniformLocation(id, "uLightColor");
    p.ambient = glGetUniformLocation(id, "uAmbient");
    p.tex = glGetUniformLocation(id, "uTex");
    return p;
}

SkyProgram MakeSkyProgram() {
    const std::string defines = "#version 330 core\n#define SKY_COLUMNS " +
                                std::to_string(kSkyColumns) + "\n#define SKY_HALF_ROWS " +
                                std::to_string(kSkyRows / 2) + "\n";
    SkyProgram p{Link(defines + kSkyVertex, kSkyFragment, "sky")};
    const GLuint id = p.program.id();
    if (!id) return p;
    p.invViewProj = glGetUniformLocation(id, "uInvViewProj");
    p.cameraPos = glGetUniformLocation(id, "uCameraPos");
    p.horizon = glGetUniformLocation(id, "uHorizon");
    p.toTop = glGetUniformLocation(id, "uToTop");
    p.toBottom = glGetUniformLocation(id, "uToBottom");
    p.horizonY = glGetUniformLocation(id, "uHorizonY");
    return p;
}

SpriteProgram MakeSpriteProgram(bool textured) {
    SpriteProgram p{textured ? Link(kSpriteVertex, kSpriteFragment, "sprite")
                             : Link(kSpriteVertex, kSolidFragment, "solid")};
    const GLuint id = p.program.id();
    if (!id) return p;
    p.viewProj = glGetUniformLocation(id, "uViewProj");
    p.tex = glGetUniformLocation(id, "uTex");
    return p;
}

}  // namespace engine::gl
