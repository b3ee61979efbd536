// GlPrograms: compiling, linking and the uniform locations of the renderer's shaders.
#include "platform/render/gl/gl_programs.h"

#include "platform/render/gl/gl_shaders.h"

namespace platform::gl {

namespace {
// Builds the shader programs from source text and records where their uniforms are. Link is the
// entry point: it runs each vertex and fragment pair through LinkProgram, which calls Compile for
// both stages, and mesh programs go through LinkMesh for their shared uniforms. A zero id means
// failure at every level, and Link turns it into false. A current GL context is needed throughout.
GLuint Compile(GLenum type, const char* body, const char* defines, std::string* error) {
  // GLSL ES wants the version directive first, so the defines go between it and the body; a body
  // must not bring a version line of its own.
  std::string src = "#version 300 es\n";
  src += defines ? defines : "";
  src += body;
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The defines reach both stages, so one macro can switch matching parts of the vertex and the
// fragment source.
GLuint LinkProgram(const char* vs, const char* fs, std::string* error, const char* defines = nullptr) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, defines, error);
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, defines, error);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader still attached is only marked for deletion here; GL frees it together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    return 0;
  }
  return p;
}

// A location stays -1 when a variant does not use that uniform, and GL ignores values set to -1,
// so callers can set the same list for every mesh program.
MeshProgram LinkMesh(const char* fragment, const char* defines, std::string* error) {
  MeshProgram m;
  m.id = LinkProgram(shaders::kMeshVertex, fragment, error, defines);
  if (!m.id) return m;
  GLuint p = m.id;
  m.viewProj = glGetUniformLocation(p, "uViewProj");
  m.shadowMatrix = glGetUniformLocation(p, "uShadowMatrix");
  m.shadowBias = glGetUniformLocation(p, "uShadowBias");
  m.shadowOn = glGetUniformLocation(p, "uShadowOn");
  m.cameraPos = glGetUniformLocation(p, "uCameraPos");
  m.sunDir = glGetUniformLocation(p, "uSunDir");
  m.sunColor = glGetUniformLocation(p, "uSunColor");
  m.skyColor = glGetUniformLocation(p, "uSkyColor");
  m.groundColor = glGetUniformLocation(p, "uGroundColor");
  m.fogColor = glGetUniformLocation(p, "uFogColor");
  m.fog = glGetUniformLocation(p, "uFog");
  m.rimColor = glGetUniformLocation(p, "uRimColor");
  // glUniform1i acts on the program in use. Sampler units are kept in the program, so setting them
  // once is enough.
  glUseProgram(p);
  glUniform1i(glGetUniformLocation(p, "uShadowMap"), 1);
  glUniform1i(glGetUniformLocation(p, "uFaceTex"), 2);
  return m;
}
}  // namespace

bool GlPrograms::Link(std::string* error) {
  mesh[kLit] = LinkMesh(shaders::kMeshFragmentLit, nullptr, error);
  // Cloud and face share one fragment source; only the CLOUD define tells them apart.
  mesh[kCloud] = LinkMesh(shaders::kMeshFragmentPixel, "#define PIXEL\n#define CLOUD\n", error);
  mesh[kFace] = LinkMesh(shaders::kMeshFragmentPixel, "#define PIXEL\n", error);
  mesh[kSoil] = LinkMesh(shaders::kMeshFragmentLit, "#define SOIL\n", error);
  mesh[kUnlit] = LinkMesh(shaders::kMeshFragmentLit, "#define UNLIT\n", error);
  shadow.id = LinkProgram(shaders::kShadowVertex, shaders::kShadowFragment, error);
  shadowClear = LinkProgram(shaders::kShadowClearVertex, shaders::kShadowFragment, error);
  sky.id = LinkProgram(shaders::kSkyVertex, shaders::kSkyFragment, error);
  particle.id = LinkProgram(shaders::kParticleVertex, shaders::kParticleFragment, error);
  ui.id = LinkProgram(shaders::kUiVertex, shaders::kUiFragment, error);
  uiPlain.id = LinkProgram(shaders::kUiVertex, shaders::kUiFragment, error, "#define PLAIN\n");
  smooth.id = LinkProgram(shaders::kSkyVertex, shaders::kSmoothFragment, error);
  // The ids are checked after all programs were tried, so with several failures the error holds
  // the last message written.
  for (const MeshProgram& m : mesh)
    if (!m.id) return false;
  if (!shadow.id || !shadowClear || !sky.id || !particle.id || !ui.id || !uiPlain.id || !smooth.id) return false;

  shadow.lightViewProj = glGetUniformLocation(shadow.id, "uLightViewProj");
  sky.top = glGetUniformLocation(sky.id, "uTop");
  sky.bottom = glGetUniformLocation(sky.id, "uBottom");
  particle.viewProj = glGetUniformLocation(particle.id, "uViewProj");
  particle.camRight = glGetUniformLocation(particle.id, "uCamRight");
  particle.camUp = glGetUniformLocation(particle.id, "uCamUp");
  particle.cameraPos = glGetUniformLocation(particle.id, "uCameraPos");
  for (UiProgram* u : {&ui, &uiPlain}) {
    u->matrix = glGetUniformLocation(u->id, "uMatrix");
    glUseProgram(u->id);
    glUniform1i(glGetUniformLocation(u->id, "uAtlas"), 0);
  }
  smooth.texel = glGetUniformLocation(smooth.id, "uTexel");
  glUseProgram(smooth.id);
  glUniform1i(glGetUniformLocation(smooth.id, "uScene"), 0);
  // Leaves no program bound, so drawing code has to choose its own first.
  glUseProgram(0);
  return true;
}

}  // namespace platform::gl
