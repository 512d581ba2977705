// The renderer's GLSL 3.30 programs: meshes (lit or not, textured or not), the gradient sky, and
// coloured, textured triangles (lines, trails, particles and the 2D overlay).
#pragma once
#include "engine/platform/gl_objects.h"

namespace engine::gl {

struct MeshProgram {
    Program program;
    // -1 where the variant has no such uniform.
    GLint viewProj = -1, color = -1, uvTransform = -1, lightDir = -1, lightColor = -1, ambient = -1,
          tex = -1;
};

struct SkyProgram {
    Program program;
    GLint invViewProj = -1, cameraPos = -1, horizon = -1, toTop = -1, toBottom = -1, horizonY = -1;
};

// The sky's grid: cells across, and rows (half below the horizon line, half above).
constexpr int kSkyColumns = 4;
constexpr int kSkyRows = 8;

struct SpriteProgram {
    Program program;
    GLint viewProj = -1, tex = -1;
};

// Each is empty (program id 0) after a compile or link error, which is logged.
// `lights`: shaded by that many directional lights and the ambient (0: unlit); `textured`:
// the colour times a texture (else the colour alone).
MeshProgram MakeMeshProgram(int lights, bool textured);
SkyProgram MakeSkyProgram();
// `textured` false: vertex colour only (tex stays -1).
SpriteProgram MakeSpriteProgram(bool textured = true);

}  // namespace engine::gl
