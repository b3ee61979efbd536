// GlPrograms: the window renderer's shader programs, compiled and linked once at start, each with
// its uniform locations looked up at link time (frames only set values).
#pragma once

#include <string>

#include "platform/render/gl/frame_lists.h"
#include "platform/render/gl/gl_api.h"

namespace platform::gl {

// Every mesh shader ("lit", "cloud", "face", "soil", "unlit") shares the vertex stage (with a
// define of its own) and the lighting uniforms. Texture units (set at link time): 1 the shadow
// map, 2 the face sheet.
struct MeshProgram {
  GLuint id = 0;
  GLint viewProj = -1, shadowMatrix = -1, shadowBias = -1, shadowOn = -1, cameraPos = -1, sunDir = -1, sunColor = -1,
        skyColor = -1, groundColor = -1, fogColor = -1, fog = -1, rimColor = -1;
};
struct ShadowProgram {
  GLuint id = 0;
  GLint lightViewProj = -1;
};
struct SkyProgram {
  GLuint id = 0;
  GLint top = -1, bottom = -1;
};
struct ParticleProgram {
  GLuint id = 0;
  GLint viewProj = -1, camRight = -1, camUp = -1, cameraPos = -1;
};
// The atlas is on texture unit 0 (set at link time).
struct UiProgram {
  GLuint id = 0;
  GLint matrix = -1;
};

struct GlPrograms {
  MeshProgram mesh[kShaderCount];
  ShadowProgram shadow;
  GLuint shadowClear = 0;  // parts of the shadow map back to the farthest depth
  SkyProgram sky;
  ParticleProgram particle;
  UiProgram ui, uiPlain;  // every kind of quad; sprites and glyphs without a fill only
  // Edge smoothing of the drawn scene (on texture unit 0).
  struct {
    GLuint id = 0;
    GLint texel = -1;
  } smooth;

  // Compiles and links them all; false with the compiler's message when one fails.
  bool Link(std::string* error);
};

}  // namespace platform::gl
