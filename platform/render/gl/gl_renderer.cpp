#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/input/joystick.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/gl/atlas.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/mesh_library.h"
#include "platform/render/gl/text_renderer.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/slider.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>

namespace platform::gl {

namespace {

// ---------------------------------------------------------------------------------------------
// Small matrix helpers (column major, as GL wants them).
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
};
Mat4 Mul(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(rr, k) * b.at(k, c);
      r.at(rr, c) = s;
    }
  return r;
}
Mat4 Perspective(float fovYDeg, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  std::memset(r.m, 0, sizeof r.m);
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  r.at(2, 2) = (f + n) / (n - f);
  r.at(2, 3) = 2 * f * n / (n - f);
  r.at(3, 2) = -1;
  return r;
}
Mat4 Ortho(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.at(0, 0) = 2 / (r - l);
  o.at(1, 1) = 2 / (t - b);
  o.at(2, 2) = -2 / (f - n);
  o.at(0, 3) = -(r + l) / (r - l);
  o.at(1, 3) = -(t + b) / (t - b);
  o.at(2, 3) = -(f + n) / (f - n);
  return o;
}
// View matrix of an eye with the engine's axes (x right, y up, z forward) in GL's convention
// (looking down -z).
Mat4 View(Vector3 eye, Vector3 right, Vector3 up, Vector3 fwd) {
  Mat4 v;
  Vector3 rows[3] = {right, up, -fwd};
  for (int r = 0; r < 3; ++r) {
    v.at(r, 0) = rows[r].x;
    v.at(r, 1) = rows[r].y;
    v.at(r, 2) = rows[r].z;
    v.at(r, 3) = -Vector3::Dot(rows[r], eye);
  }
  return v;
}

// ---------------------------------------------------------------------------------------------
// GL helpers.
GLuint Compile(GLenum type, const char* body, const char* defines, std::string* error) {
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
GLuint Link(const char* vs, const char* fs, std::string* error, const char* defines = nullptr) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, defines, error);
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, defines, error);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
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

enum ShaderKind { kLit, kCloud, kFace, kSoil, kUnlit, kShaderCount };
ShaderKind ShaderOf(const std::string& name) {
  if (name == "cloud") return kCloud;
  if (name == "face") return kFace;
  if (name == "soil") return kSoil;
  if (name == "unlit") return kUnlit;
  return kLit;
}

struct Instance {
  float m[16];
  float color[4];
  float params[4];
};

struct UiVertex {
  float x, y, z;
  float u, v;
  float lx, ly;
  std::uint8_t color[4];
  std::uint8_t outline[4];
  float params[4];
  float sw, sh;
};

struct ParticleInstance {
  float x, y, z, size;
  float r, g, b, a;
  float vx, vy, vz, shape;
};

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Which drawing role a component class plays (decided once per class).
enum class Role { None, Mesh, Particles, Text, Image, Slider, Button, Joystick, Canvas };

}  // namespace

// -----------------------------------------------------------------------------------------------
struct GlRenderer::Impl {
  Lighting* lighting = nullptr;
  RendererOptions options;
  bool ready = false;

  // Programs and their uniform locations.
  GLuint meshProg[kShaderCount] = {};
  GLuint shadowProg = 0, skyProg = 0, particleProg = 0, uiProg = 0, blitProg = 0;

  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    float radius = 0.5f;
    bool built = false;
  };
  std::vector<GpuMesh> meshes;
  GLuint instanceVbo = 0;
  GLuint particleVao = 0, particleQuadVbo = 0, particleVbo = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  GLuint emptyVao = 0;
  GLuint atlasTex = 0, faceTex = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
  GLuint resolveFbo = 0, resolveTex = 0;
  int width = 0, height = 0, targetW = 0, targetH = 0;

  Atlas atlas{1024};
  SpriteSheet sprites;
  TextRenderer text;
  RandomGenerator random{0x5EED5u};

  // Per-frame data, reused.
  struct Batch {
    int mesh = 0;
    ShaderKind shader = kLit;
    bool transparent = false;
    std::vector<Instance> casters, others;
    std::size_t offset = 0;  // byte offset in the instance buffer
  };
  std::vector<Batch> batches;
  std::vector<int> batchIndex;  // (mesh * kShaderCount + shader) * 2 + transparent -> batch or -1
  std::vector<Instance> uploadScratch;
  std::vector<MeshRenderer*> renderers;
  std::vector<ParticleSystem*> systems;
  struct UiItem {
    Component* c;
    Role role;
    const Canvas* canvas;
    int order;
    int seq;
  };
  std::vector<UiItem> worldUi, screenUi;
  std::vector<Joystick*> joysticks;
  std::vector<ParticleInstance> particleData;
  std::vector<UiVertex> worldVerts, screenVerts;
  std::vector<GlyphQuad> glyphs;
  std::unordered_map<std::type_index, Role> roles;

  // Camera of the frame.
  Mat4 viewProj, lightViewProj;
  Vector3 camPos, camRight{1, 0, 0}, camUp{0, 1, 0}, camFwd{0, 0, 1};
  float canvasScale = 1;

  int drawCalls = 0, instances = 0, particleCount = 0;
  double cpuMillis = 0;

  // ---- set-up --------------------------------------------------------------------------------
  bool Init(std::string* error) {
    meshProg[kLit] = LinkMesh(shaders::kLitFragment, error);
    meshProg[kCloud] = LinkMesh(shaders::kCloudFragment, error);
    meshProg[kFace] = LinkMesh(shaders::kFaceFragment, error);
    meshProg[kSoil] = LinkMesh(shaders::kSoilFragment, error);
    meshProg[kUnlit] = LinkMesh(shaders::kUnlitFragment, error);
    shadowProg = Link(shaders::kShadowVertex, shaders::kShadowFragment, error);
    skyProg = Link(shaders::kSkyVertex, shaders::kSkyFragment, error);
    particleProg = Link(shaders::kParticleVertex, shaders::kParticleFragment, error);
    uiProg = Link(shaders::kUiVertex, shaders::kUiFragment, error);
    blitProg = Link(shaders::kSkyVertex, shaders::kBlitFragment, error);
    for (GLuint p : meshProg)
      if (!p) return false;
    if (!shadowProg || !skyProg || !particleProg || !uiProg || !blitProg) return false;

    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &emptyVao);

    // Particles: one corner quad, instanced.
    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    const float corners[8] = {-1, -1, -1, 1, 1, 1, 1, -1};
    glGenBuffers(1, &particleQuadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glGenBuffers(1, &particleVbo);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    for (int i = 0; i < 3; ++i) {
      glEnableVertexAttribArray(1 + i);
      glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(i * 16)));
      glVertexAttribDivisor(1 + i, 1);
    }

    // UI: quads with a shared index buffer.
    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const GLsizei st = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, lx)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, reinterpret_cast<void*>(offsetof(UiVertex, outline)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, params)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, sw)));
    std::vector<std::uint16_t> idx;
    const int maxQuads = 65536 / 4;
    idx.reserve(maxQuads * 6);
    for (int q = 0; q < maxQuads; ++q) {
      auto b = static_cast<std::uint16_t>(q * 4);
      for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<std::uint16_t>(b + k));
    }
    glGenBuffers(1, &uiIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    // Atlas: sprites and glyphs.
    sprites.Build(atlas);
    std::string fontError;
    if (!text.Load(atlas, &fontError)) std::fprintf(stderr, "text: %s (labels will not show)\n", fontError.c_str());
    glGenTextures(1, &atlasTex);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.size(), atlas.size(), 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.pixels());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The cloud's face sheet.
    const int cell = 256;
    std::vector<std::uint8_t> faces;
    PaintFaceSheet(faces, cell);
    glGenTextures(1, &faceTex);
    glBindTexture(GL_TEXTURE_2D, faceTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, cell, cell * 5, 0, GL_RGBA, GL_UNSIGNED_BYTE, faces.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Sun shadow map.
    if (options.shadowMapSize > 0) {
      glGenTextures(1, &shadowTex);
      glBindTexture(GL_TEXTURE_2D, shadowTex);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, options.shadowMapSize, options.shadowMapSize, 0,
                   GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      glGenFramebuffers(1, &shadowFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
      GLenum none = GL_NONE;
      glDrawBuffers(1, &none);
      glReadBuffer(GL_NONE);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "shadow map unavailable; drawing without shadows\n");
        options.shadowMapSize = 0;
      }
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ready = true;
    return true;
  }

  GLuint LinkMesh(const char* body, std::string* error) {
    std::string fs = std::string(shaders::kMeshFragmentCommon) + body;
    GLuint p = Link(shaders::kMeshVertex, fs.c_str(), error);
    if (p) {
      glUseProgram(p);
      glUniform1i(glGetUniformLocation(p, "uShadowMap"), 1);
      glUniform1i(glGetUniformLocation(p, "uFaceTex"), 2);
    }
    return p;
  }

  // Render targets sized to the framebuffer.
  void EnsureTargets() {
    if (targetW == width && targetH == height && resolveFbo) return;
    targetW = width;
    targetH = height;
    if (msaaFbo) {
      glDeleteFramebuffers(1, &msaaFbo);
      glDeleteRenderbuffers(1, &msaaColor);
      glDeleteRenderbuffers(1, &msaaDepth);
      msaaFbo = 0;
    }
    if (resolveFbo) {
      glDeleteFramebuffers(1, &resolveFbo);
      glDeleteTextures(1, &resolveTex);
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = std::min(options.samples, static_cast<int>(maxSamples));
    glGenRenderbuffers(1, &msaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);

    glGenTextures(1, &resolveTex);
    glBindTexture(GL_TEXTURE_2D, resolveTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  GpuMesh& Mesh(int id) {
    if (id < 0) id = 0;
    if (static_cast<std::size_t>(id) >= meshes.size()) meshes.resize(id + 1);
    GpuMesh& g = meshes[id];
    if (g.built) return g;
    MeshData data;
    if (!BuildMesh(MeshRenderer::MeshName(id), data)) BuildMesh("cube", data);
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 2), data.indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int i = 0; i < 6; ++i) {
      glEnableVertexAttribArray(3 + i);
      glVertexAttribDivisor(3 + i, 1);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(data.indices.size());
    g.radius = data.radius;
    g.built = true;
    return g;
  }

  // ---- gathering -------------------------------------------------------------------------------
  Role RoleOf(Component* c) {
    std::type_index t(typeid(*c));
    auto it = roles.find(t);
    if (it != roles.end()) return it->second;
    Role r = Role::None;
    if (dynamic_cast<MeshRenderer*>(c)) r = Role::Mesh;
    else if (dynamic_cast<ParticleSystem*>(c)) r = Role::Particles;
    else if (dynamic_cast<TextLabel*>(c)) r = Role::Text;
    else if (dynamic_cast<Image*>(c)) r = Role::Image;
    else if (dynamic_cast<Slider*>(c)) r = Role::Slider;
    else if (dynamic_cast<Button*>(c)) r = Role::Button;
    else if (dynamic_cast<Joystick*>(c)) r = Role::Joystick;
    else if (dynamic_cast<Canvas*>(c)) r = Role::Canvas;
    roles.emplace(t, r);
    return r;
  }

  int seq = 0;
  void Gather(GameObject& go, const Canvas* canvas) {
    if (!go.activeInHierarchy()) return;
    for (auto& up : go.components()) {
      Component* c = up.get();
      if (!c->enabled()) continue;
      Role r = RoleOf(c);
      switch (r) {
        case Role::None: break;
        case Role::Mesh: renderers.push_back(static_cast<MeshRenderer*>(c)); break;
        case Role::Particles: systems.push_back(static_cast<ParticleSystem*>(c)); break;
        case Role::Joystick: joysticks.push_back(static_cast<Joystick*>(c)); break;
        case Role::Canvas: canvas = static_cast<Canvas*>(c); break;
        default:
          if (canvas && canvas->screenSpace())
            screenUi.push_back({c, r, canvas, canvas->sortingOrder, seq++});
          else
            worldUi.push_back({c, r, canvas, 0, seq++});
      }
    }
    for (GameObject* ch : go.children()) Gather(*ch, canvas);
  }

  // ---- meshes ----------------------------------------------------------------------------------
  Batch& BatchFor(int mesh, ShaderKind shader, bool transparent) {
    std::size_t key = (static_cast<std::size_t>(mesh) * kShaderCount + shader) * 2 + (transparent ? 1 : 0);
    if (key >= batchIndex.size()) batchIndex.resize(key + 1, -1);
    if (batchIndex[key] < 0) {
      batchIndex[key] = static_cast<int>(batches.size());
      Batch b;
      b.mesh = mesh;
      b.shader = shader;
      b.transparent = transparent;
      b.casters.reserve(64);
      b.others.reserve(64);
      batches.push_back(std::move(b));
    }
    return batches[batchIndex[key]];
  }

  int satId = Material::PropertyToID("_Saturation");
  int baseMapId = Material::PropertyToID("_BaseMap");
  int hColorId = Material::PropertyToID("_HColor");
  int emissionId = Material::PropertyToID("_Emission");

  void AddRenderer(MeshRenderer& r) {
    const Material* mat = r.sharedMaterial.get();
    ShaderKind shader = mat ? ShaderOf(mat->shader) : kLit;
    Color c = Mul(mat ? mat->color : Color::White(), r.tint);
    bool transparent = c.a < 0.999f || shader == kFace;
    Instance inst;
    r.transform().WorldMatrix(inst.m);
    inst.color[0] = c.r;
    inst.color[1] = c.g;
    inst.color[2] = c.b;
    inst.color[3] = c.a;
    inst.params[0] = inst.params[1] = inst.params[2] = inst.params[3] = 0;
    if (mat) switch (shader) {
        case kCloud: inst.params[0] = mat->HasProperty(satId) ? mat->GetFloat(satId) : 1.0f; break;
        case kFace: {
          Vector2 o = mat->GetTextureOffset(baseMapId);
          inst.params[0] = o.x;
          inst.params[1] = o.y;
          break;
        }
        case kSoil: {
          Color h = mat->GetColor(hColorId);
          inst.params[0] = h.r;
          inst.params[1] = h.g;
          inst.params[2] = h.b;
          break;
        }
        default: inst.params[0] = mat->GetFloat(emissionId); break;
      }
    else
      inst.params[0] = 0;
    Batch& b = BatchFor(r.mesh, shader, transparent);
    (r.castShadow && !transparent ? b.casters : b.others).push_back(inst);
  }

  // ---- particles -------------------------------------------------------------------------------
  Vector3 RandomInCone(Vector3 dir, float spreadDeg) {
    Vector3 d = dir.Normalized();
    if (d.SqrLength() < 1e-8f) d = {0, 1, 0};
    float cosMax = std::cos(Clamp(spreadDeg, 0, 180) * kDeg2Rad);
    float z = random.Range(cosMax, 1.0f);
    float phi = random.Range(0.0f, 2 * kPi);
    float s = std::sqrt(std::max(0.0f, 1 - z * z));
    Vector3 a = std::fabs(d.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    Vector3 t = Vector3::Cross(a, d).Normalized(), bt = Vector3::Cross(d, t);
    return t * (s * std::cos(phi)) + bt * (s * std::sin(phi)) + d * z;
  }

  void Simulate(ParticleSystem& ps, float dt) {
    auto& st = ps.settings;
    auto& sim = ps.sim();
    if (!sim.initialised) {
      sim.particles.reserve(static_cast<std::size_t>(std::max(1, st.maxParticles)));
      sim.initialised = true;
    }
    Transform& tr = ps.transform();
    Vector3 origin = tr.position();
    Quaternion rot = tr.rotation();
    // Emission.
    int emit = sim.pendingBurst;
    sim.pendingBurst = 0;
    if (ps.emitting()) {
      sim.emitCarry += st.rate * dt;
      int n = static_cast<int>(sim.emitCarry);
      sim.emitCarry -= n;
      emit += n;
    } else {
      sim.emitCarry = 0;
    }
    for (int i = 0; i < emit && static_cast<int>(sim.particles.size()) < st.maxParticles; ++i) {
      ParticleSystem::Particle p;
      Vector3 box{random.Range(-0.5f, 0.5f) * st.emitBox.x, random.Range(-0.5f, 0.5f) * st.emitBox.y,
                  random.Range(-0.5f, 0.5f) * st.emitBox.z};
      Vector3 local = rot * box;
      p.position = st.worldSpace ? origin + local : local;
      float speed = st.speed * (1 + random.Range(-st.speedRandom, st.speedRandom));
      p.velocity = rot * RandomInCone(st.direction, st.spread) * speed;
      p.life = std::max(0.05f, st.lifetime * (1 + random.Range(-st.lifetimeRandom, st.lifetimeRandom)));
      p.age = 0;
      p.spin = random.Range(0.0f, 360.0f);
      sim.particles.push_back(p);
    }
    // Motion.
    auto& ps_ = sim.particles;
    for (std::size_t i = 0; i < ps_.size();) {
      auto& p = ps_[i];
      p.age += dt;
      if (p.age >= p.life) {
        p = ps_.back();
        ps_.pop_back();
        continue;
      }
      p.velocity.y -= st.gravity * dt;
      if (st.drag > 0) p.velocity *= std::max(0.0f, 1 - st.drag * dt);
      p.position += p.velocity * dt;
      ++i;
    }
    sim.lastOrigin = origin;
  }

  void EmitParticles(ParticleSystem& ps) {
    auto& st = ps.settings;
    Vector3 origin = ps.transform().position();
    for (const auto& p : ps.sim().particles) {
      float t = p.age / p.life;
      Color c = Color::Lerp(st.startColor, st.endColor, t);
      float size = LerpUnclamped(st.startSize, st.endSize, t);
      Vector3 pos = st.worldSpace ? p.position : origin + p.position;
      using S = ParticleSystem::Shape;
      if (st.shape == S::Sphere || st.shape == S::Cube || st.shape == S::Coin) {
        static const int sphere = MeshRenderer::MeshId("sphere"), cube = MeshRenderer::MeshId("cube"),
                         cyl = MeshRenderer::MeshId("cylinder");
        int mesh = st.shape == S::Sphere ? sphere : st.shape == S::Cube ? cube : cyl;
        Instance inst;
        Quaternion q = Quaternion::Euler(p.spin + p.age * 90, p.spin * 2 + p.age * 140, 0);
        Vector3 sc = st.shape == S::Coin ? Vector3{size, size * 0.18f, size} : Vector3{size, size, size};
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        float* m = inst.m;
        m[0] = (1 - 2 * (yy + zz)) * sc.x, m[1] = 2 * (xy + wz) * sc.x, m[2] = 2 * (xz - wy) * sc.x, m[3] = 0;
        m[4] = 2 * (xy - wz) * sc.y, m[5] = (1 - 2 * (xx + zz)) * sc.y, m[6] = 2 * (yz + wx) * sc.y, m[7] = 0;
        m[8] = 2 * (xz + wy) * sc.z, m[9] = 2 * (yz - wx) * sc.z, m[10] = (1 - 2 * (xx + yy)) * sc.z, m[11] = 0;
        m[12] = pos.x, m[13] = pos.y, m[14] = pos.z, m[15] = 1;
        inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = 1;
        inst.params[0] = inst.params[1] = inst.params[2] = inst.params[3] = 0;
        BatchFor(mesh, kLit, false).others.push_back(inst);
        continue;
      }
      float shape = (st.stretch || st.shape == S::Drop) ? 1.0f : st.shape == S::Star ? 2.0f : 0.0f;
      particleData.push_back({pos.x, pos.y, pos.z, size, c.r, c.g, c.b, c.a, p.velocity.x, p.velocity.y,
                              p.velocity.z, shape});
    }
  }

  // ---- UI ---------------------------------------------------------------------------------------
  // Corners bl, tl, tr, br.
  void Quad(std::vector<UiVertex>& out, const Vector3 (&p)[4], float u0, float v0, float u1, float v1, Color c,
            Color outline, float mode, float p1, float p2, float p3, float w, float h) {
    if (out.size() + 4 > 65536) return;
    const float lx[4] = {0, 0, 1, 1}, ly[4] = {0, 1, 1, 0};
    const float us[4] = {u0, u0, u1, u1}, vs[4] = {v1, v0, v0, v1};
    for (int k = 0; k < 4; ++k) {
      UiVertex vtx;
      vtx.x = p[k].x, vtx.y = p[k].y, vtx.z = p[k].z;
      vtx.u = us[k], vtx.v = vs[k];
      vtx.lx = lx[k], vtx.ly = ly[k];
      vtx.color[0] = ToByte(c.r), vtx.color[1] = ToByte(c.g), vtx.color[2] = ToByte(c.b), vtx.color[3] = ToByte(c.a);
      vtx.outline[0] = ToByte(outline.r), vtx.outline[1] = ToByte(outline.g), vtx.outline[2] = ToByte(outline.b);
      vtx.outline[3] = ToByte(outline.a);
      vtx.params[0] = mode, vtx.params[1] = p1, vtx.params[2] = p2, vtx.params[3] = p3;
      vtx.sw = w, vtx.sh = h;
      out.push_back(vtx);
    }
  }

  // A rectangle centred at `c` spanning `ax` and `ay` (half extents as vectors).
  static void Corners(Vector3 c, Vector3 ax, Vector3 ay, Vector3 (&p)[4]) {
    p[0] = c - ax - ay;
    p[1] = c - ax + ay;
    p[2] = c + ax + ay;
    p[3] = c + ax - ay;
  }

  // Placement of one UI element: centre, axes per unit, and unit-to-pixel factor for shapes.
  struct Frame {
    Vector3 centre, right, up;  // right/up: one unit of element size
    float pixels = 1;           // pixels per unit (screen) for analytic shape sizes
    bool screen = false;
  };
  Frame Place(Component& c, bool screen, bool faceCamera) {
    Transform& t = c.transform();
    Vector3 s = t.lossyScale();
    Frame f;
    f.screen = screen;
    if (screen) {
      Vector3 p = t.position();
      f.centre = {p.x * canvasScale, p.y * canvasScale, 0};
      f.right = {s.x * canvasScale, 0, 0};
      f.up = {0, s.y * canvasScale, 0};
      f.pixels = 1;
    } else if (faceCamera) {
      f.centre = t.position();
      f.right = camRight * s.x;
      f.up = camUp * s.y;
      f.pixels = 100;  // shape sizes in world units are scaled for smooth edges
    } else {
      Quaternion q = t.rotation();
      f.centre = t.position();
      f.right = q * Vector3{s.x, 0, 0};
      f.up = q * Vector3{0, 0, s.z};
      f.pixels = 100;
    }
    return f;
  }

  void Shape(std::vector<UiVertex>& out, const Frame& f, Vector2 size, Color c, float mode, float p1, float p2,
             float p3) {
    Vector3 p[4];
    Corners(f.centre, f.right * (size.x * 0.5f), f.up * (size.y * 0.5f), p);
    float sx = f.screen ? f.right.Length() : 1.0f, sy = f.screen ? f.up.Length() : 1.0f;
    float w = size.x * sx * f.pixels, h = size.y * sy * f.pixels;
    Quad(out, p, 0, 0, 0, 0, c, c, mode, p1, p2, p3 * (mode == 2 ? sx * f.pixels : 1.0f), w, h);
  }

  void DrawImage(std::vector<UiVertex>& out, Image& img, bool screen) {
    Frame f = Place(img, screen, img.faceCamera);
    Color c = img.color();
    if (c.a <= 0.001f) return;
    float method = 0;
    switch (img.fillMethod) {
      case Image::FillMethod::None: method = 0; break;
      case Image::FillMethod::Radial360: method = 1; break;
      case Image::FillMethod::Horizontal: method = 2; break;
      case Image::FillMethod::Vertical: method = 3; break;
    }
    if (method != 0 && img.fillAmount() <= 0) return;
    const std::string& s = img.sprite;
    if (s == "circle") return Shape(out, f, img.size, c, 3, method, img.fillAmount(), 0);
    if (s == "ring") return Shape(out, f, img.size, c, 4, method, img.fillAmount(), 0.22f);
    if (s == "rounded_rect" || s == "square") {
      if (method == 2 || method == 3) {
        // Bars keep their rounded ends: shrink the shape instead of cutting it.
        Vector2 sz = img.size;
        Frame g = f;
        if (method == 2) {
          sz.x *= img.fillAmount();
          g.centre = f.centre - f.right * (img.size.x * 0.5f * (1 - img.fillAmount()));
        } else {
          sz.y *= img.fillAmount();
          g.centre = f.centre - f.up * (img.size.y * 0.5f * (1 - img.fillAmount()));
        }
        return Shape(out, g, sz, c, 2, 0, 0, s == "square" ? 0 : std::min(img.size.x, img.size.y) * 0.5f);
      }
      return Shape(out, f, img.size, c, 2, 0, 0, s == "square" ? 0 : std::min(img.size.x, img.size.y) * 0.25f);
    }
    AtlasRect r;
    if (!sprites.Find(s.data(), s.size(), r)) return Shape(out, f, img.size, c, 2, 0, 0, 0);
    Vector3 p[4];
    Corners(f.centre, f.right * (img.size.x * 0.5f), f.up * (img.size.y * 0.5f), p);
    Quad(out, p, r.u0, r.v0, r.u1, r.v1, c, c, 0, method, img.fillAmount(), 0, img.size.x, img.size.y);
  }

  void DrawSlider(std::vector<UiVertex>& out, Slider& sl, bool screen) {
    Frame f = Place(sl, screen, sl.faceCamera);
    float r = std::min(sl.size.x, sl.size.y) * 0.5f;
    Shape(out, f, sl.size, sl.back, 2, 0, 0, r);
    float v = sl.normalizedValue();
    if (v <= 0) return;
    // The fill sits inside the back with a small margin and keeps its round ends.
    float m = std::min(sl.size.x, sl.size.y) * 0.12f;
    Vector2 inner{(sl.size.x - 2 * m) * v, sl.size.y - 2 * m};
    inner.x = std::max(inner.x, std::min(inner.y, sl.size.x - 2 * m) * v);
    Frame g = f;
    g.centre = f.centre - f.right * ((sl.size.x - 2 * m) * 0.5f - inner.x * 0.5f);
    Shape(out, g, inner, sl.fill, 2, 0.6f, 0, inner.y * 0.5f);
  }

  void DrawButton(std::vector<UiVertex>& out, Button& b) {
    Frame f = Place(b, true, false);
    Color c = b.interactable ? b.color : b.disabledColor;
    float press = b.held() ? 0.94f : 1.0f;
    f.right *= press;
    f.up *= press;
    float r = std::min(b.size.x, b.size.y) * 0.3f;
    // A darker lip below gives the button some depth.
    Frame lip = f;
    lip.centre = f.centre - f.up * (b.size.y * 0.06f);
    Shape(out, lip, b.size, {c.r * 0.7f, c.g * 0.62f, c.b * 0.55f, c.a}, 2, 0, 0, r);
    Shape(out, f, b.size, c, 2, 1.0f, 0, r);
  }

  void DrawText(std::vector<UiVertex>& out, TextLabel& label, bool screen) {
    if (label.text().empty() || !text.loaded()) return;
    Color c = label.color();
    if (c.a <= 0.001f) return;
    Frame f = Place(label, screen, true);
    float fs = label.fontSize;
    int align = label.align == TextLabel::Align::Left ? 0 : label.align == TextLabel::Align::Right ? 2 : 1;
    float height = 0;
    int n = text.Layout(label.text(), label.bold, align, glyphs, nullptr, &height);
    if (n == 0) return;
    // Centre the block vertically on the label's position.
    float lineH = height / std::max(1.0f, std::round(height / 1.17f));
    float lines = std::round(height / lineH);
    float shift = (lines - 1) * lineH * 0.5f - 0.36f;
    Color outline = label.outlineColor;
    outline.a *= 1;
    // Outline width is given for a 48 px font; the glyph threshold moves with the bake size.
    float ow = label.outlineWidth > 0
                   ? std::min(0.45f, label.outlineWidth * (TextRenderer::kBakeSize / 48.0f) * TextRenderer::kDistancePerPixel)
                   : 0.0f;
    for (const GlyphQuad& g : glyphs) {
      Vector3 p[4];
      float y0 = g.y0 + shift, y1 = g.y1 + shift;
      p[0] = f.centre + f.right * (g.x0 * fs) + f.up * (y0 * fs);
      p[1] = f.centre + f.right * (g.x0 * fs) + f.up * (y1 * fs);
      p[2] = f.centre + f.right * (g.x1 * fs) + f.up * (y1 * fs);
      p[3] = f.centre + f.right * (g.x1 * fs) + f.up * (y0 * fs);
      // GlyphQuad's v0 belongs to y0 (the bottom); Quad takes the top's v first.
      Quad(out, p, g.u0, g.v1, g.u1, g.v0, c, outline, 1, 0, 0, ow, 0, 0);
    }
  }

  void DrawUi(std::vector<UiVertex>& out, const UiItem& it, bool screen) {
    switch (it.role) {
      case Role::Text: DrawText(out, *static_cast<TextLabel*>(it.c), screen); break;
      case Role::Image: DrawImage(out, *static_cast<Image*>(it.c), screen); break;
      case Role::Slider: DrawSlider(out, *static_cast<Slider*>(it.c), screen); break;
      case Role::Button:
        if (screen) DrawButton(out, *static_cast<Button*>(it.c));
        break;
      default: break;
    }
  }

  void DrawJoystick(std::vector<UiVertex>& out, Joystick& j) {
    GameObject* view = j.gameObject()->child(0);
    if (!j.pressed() || (view && !view->activeInHierarchy())) return;
    Vector2 b = j.basePosition(), h = j.handlePosition();
    float r = j.handleRange;
    Frame f;
    f.screen = true;
    f.right = {1, 0, 0};
    f.up = {0, 1, 0};
    f.centre = {b.x, b.y, 0};
    // The base spans the drag range; the knob travels inside it.
    Shape(out, f, {r * 2, r * 2}, {0.1f, 0.15f, 0.3f, 0.16f}, 3, 0, 0, 0);
    Shape(out, f, {r * 2, r * 2}, {1, 1, 1, 0.65f}, 4, 0, 0, 0.05f);
    f.centre = {h.x, h.y - r * 0.05f, 0};
    Shape(out, f, {r * 0.78f, r * 0.78f}, {0.1f, 0.2f, 0.4f, 0.22f}, 3, 0, 0, 0);
    f.centre = {h.x, h.y, 0};
    Shape(out, f, {r * 0.72f, r * 0.72f}, {1, 1, 1, 0.92f}, 3, 0, 0, 0);
  }

  // ---- frame ------------------------------------------------------------------------------------
  void SetCamera(Scene&) {
    Camera* cam = Camera::main();
    float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
    Mat4 proj;
    if (cam) {
      Transform& t = cam->transform();
      Quaternion q = t.rotation();
      camPos = t.position();
      camRight = q * Vector3{1, 0, 0};
      camUp = q * Vector3{0, 1, 0};
      camFwd = q * Vector3{0, 0, 1};
      if (cam->orthographic) {
        float h = cam->orthographicSize;
        proj = Ortho(-h * aspect, h * aspect, -h, h, cam->nearClip, cam->farClip);
      } else {
        proj = Perspective(cam->fieldOfView, aspect, cam->nearClip, cam->farClip);
      }
    } else {
      camPos = {0, 12, -12};
      camFwd = Vector3{0, -1, 1}.Normalized();
      camRight = {1, 0, 0};
      camUp = Vector3::Cross(camFwd, camRight);
      proj = Perspective(50, aspect, 0.3f, 500);
    }
    viewProj = Mul(proj, View(camPos, camRight, camUp, camFwd));

    // The sun's shadow box covers the ground around the point the camera looks at.
    Vector3 focus = camPos + camFwd * 20.0f;
    if (camFwd.y < -0.05f) focus = camPos + camFwd * (-camPos.y / camFwd.y);
    float dist = Vector3::Distance(camPos, focus);
    float extent = Clamp(dist * 0.95f, 8.0f, 60.0f);
    Vector3 d = lighting->sunDirection.Normalized();
    Vector3 lr = Vector3::Cross(Vector3{0, 1, 0}, d).Normalized();
    if (lr.SqrLength() < 1e-6f) lr = {1, 0, 0};
    Vector3 lu = Vector3::Cross(d, lr);
    // Snap the box to whole shadow texels so edges do not crawl as the camera moves.
    if (options.shadowMapSize > 0) {
      float texel = 2 * extent / options.shadowMapSize;
      float a = std::floor(Vector3::Dot(focus, lr) / texel) * texel - Vector3::Dot(focus, lr);
      float b = std::floor(Vector3::Dot(focus, lu) / texel) * texel - Vector3::Dot(focus, lu);
      focus += lr * a + lu * b;
    }
    Vector3 eye = focus - d * 60.0f;
    lightViewProj = Mul(Ortho(-extent, extent, -extent, extent, 1.0f, 120.0f), View(eye, lr, lu, d));
  }

  void SetMeshUniforms(GLuint p, Color background) {
    const Lighting& L = *lighting;
    glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, viewProj.m);
    glUniformMatrix4fv(glGetUniformLocation(p, "uLightViewProj"), 1, GL_FALSE, lightViewProj.m);
    glUniform3f(glGetUniformLocation(p, "uCameraPos"), camPos.x, camPos.y, camPos.z);
    Vector3 d = L.sunDirection.Normalized();
    glUniform3f(glGetUniformLocation(p, "uSunDir"), d.x, d.y, d.z);
    glUniform3f(glGetUniformLocation(p, "uSunColor"), L.sun.r * L.sunIntensity, L.sun.g * L.sunIntensity,
                L.sun.b * L.sunIntensity);
    glUniform3f(glGetUniformLocation(p, "uSkyColor"), L.sky.r * L.ambient, L.sky.g * L.ambient, L.sky.b * L.ambient);
    glUniform3f(glGetUniformLocation(p, "uGroundColor"), L.ground.r * L.ambient, L.ground.g * L.ambient,
                L.ground.b * L.ambient);
    glUniform3f(glGetUniformLocation(p, "uFogColor"), background.r, background.g, background.b);
    glUniform2f(glGetUniformLocation(p, "uFog"), L.fogStart, L.fogEnd);
    glUniform3f(glGetUniformLocation(p, "uRimColor"), L.rim.r * L.rimStrength, L.rim.g * L.rimStrength,
                L.rim.b * L.rimStrength);
    glUniform1f(glGetUniformLocation(p, "uShadowStrength"), L.shadowStrength);
    glUniform1f(glGetUniformLocation(p, "uShadowTexel"),
                options.shadowMapSize > 0 ? 1.0f / options.shadowMapSize : 0.0f);
  }

  void BindInstances(std::size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei st = sizeof(Instance);
    for (int i = 0; i < 4; ++i)
      glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offset + i * 16));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offset + 64));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offset + 80));
  }

  void DrawBatch(const Batch& b, std::size_t count) {
    GpuMesh& m = Mesh(b.mesh);
    glBindVertexArray(m.vao);
    BindInstances(b.offset);
    glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
    ++drawCalls;
  }

  void DrawUiBuffer(const std::vector<UiVertex>& v, const Mat4& matrix) {
    if (v.empty()) return;
    glUseProgram(uiProg);
    glUniformMatrix4fv(glGetUniformLocation(uiProg, "uMatrix"), 1, GL_FALSE, matrix.m);
    glUniform1i(glGetUniformLocation(uiProg, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(v.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls;
  }

  void Render(Scene& scene) {
    auto t0 = std::chrono::steady_clock::now();
    drawCalls = 0;
    if (!ready || width <= 0 || height <= 0) return;
    EnsureTargets();

    renderers.clear();
    systems.clear();
    worldUi.clear();
    screenUi.clear();
    joysticks.clear();
    seq = 0;
    for (GameObject* r : scene.roots()) Gather(*r, nullptr);

    SetCamera(scene);
    Camera* cam = Camera::main();
    Color background = cam ? cam->background : Color{0.55f, 0.78f, 0.95f, 1};
    Vector2 screen{static_cast<float>(width), static_cast<float>(height)};

    for (auto& b : batches) {
      b.casters.clear();
      b.others.clear();
    }
    for (MeshRenderer* r : renderers) AddRenderer(*r);

    float dt = Engine::HasCurrent() ? Engine::Current().time.frameDeltaTime : 1.0f / 60;
    particleData.clear();
    for (ParticleSystem* ps : systems) {
      Simulate(*ps, dt);
      EmitParticles(*ps);
    }

    // One upload for every batch: casters first, so the shadow pass draws a prefix.
    uploadScratch.clear();
    instances = 0;
    for (auto& b : batches) {
      b.offset = uploadScratch.size() * sizeof(Instance);
      uploadScratch.insert(uploadScratch.end(), b.casters.begin(), b.casters.end());
      uploadScratch.insert(uploadScratch.end(), b.others.begin(), b.others.end());
      instances += static_cast<int>(b.casters.size() + b.others.size());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploadScratch.size() * sizeof(Instance)),
                 uploadScratch.data(), GL_STREAM_DRAW);

    // Shadow map.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    if (options.shadowMapSize > 0) {
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
      glViewport(0, 0, options.shadowMapSize, options.shadowMapSize);
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_CULL_FACE);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.5f, 3.0f);
      glUseProgram(shadowProg);
      glUniformMatrix4fv(glGetUniformLocation(shadowProg, "uLightViewProj"), 1, GL_FALSE, lightViewProj.m);
      for (const auto& b : batches)
        if (!b.casters.empty()) DrawBatch(b, b.casters.size());
      glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Scene, multisampled.
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glDisable(GL_DEPTH_TEST);
    glUseProgram(skyProg);
    glUniform3f(glGetUniformLocation(skyProg, "uTop"), background.r * 0.78f, background.g * 0.88f,
                std::min(1.0f, background.b * 1.02f));
    glUniform3f(glGetUniformLocation(skyProg, "uBottom"), std::min(1.0f, background.r * 1.12f + 0.06f),
                std::min(1.0f, background.g * 1.08f + 0.04f), std::min(1.0f, background.b * 1.02f + 0.02f));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
    glEnable(GL_DEPTH_TEST);

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the engine's axes are left-handed; the view flips winding
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, faceTex);
    glActiveTexture(GL_TEXTURE0);
    for (int pass = 0; pass < 2; ++pass) {
      bool transparent = pass == 1;
      if (transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
      for (int s = 0; s < kShaderCount; ++s) {
        bool used = false;
        for (const auto& b : batches)
          if (b.shader == s && b.transparent == transparent && !(b.casters.empty() && b.others.empty())) used = true;
        if (!used) continue;
        glUseProgram(meshProg[s]);
        SetMeshUniforms(meshProg[s], background);
        for (const auto& b : batches)
          if (b.shader == s && b.transparent == transparent && !(b.casters.empty() && b.others.empty()))
            DrawBatch(b, b.casters.size() + b.others.size());
      }
    }
    glDisable(GL_CULL_FACE);

    // Particles.
    particleCount = static_cast<int>(particleData.size());
    if (!particleData.empty()) {
      glUseProgram(particleProg);
      glUniformMatrix4fv(glGetUniformLocation(particleProg, "uViewProj"), 1, GL_FALSE, viewProj.m);
      glUniform3f(glGetUniformLocation(particleProg, "uCamRight"), camRight.x, camRight.y, camRight.z);
      glUniform3f(glGetUniformLocation(particleProg, "uCamUp"), camUp.x, camUp.y, camUp.z);
      glUniform3f(glGetUniformLocation(particleProg, "uCameraPos"), camPos.x, camPos.y, camPos.z);
      glBindVertexArray(particleVao);
      glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(ParticleInstance)),
                   particleData.data(), GL_STREAM_DRAW);
      glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(particleData.size()));
      ++drawCalls;
    }

    // World-space UI: depth tested, drawn over what it lies on.
    worldVerts.clear();
    for (const auto& it : worldUi) DrawUi(worldVerts, it, false);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    DrawUiBuffer(worldVerts, viewProj);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Resolve, then the screen UI on top at full resolution.
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    auto byOrder = [](const UiItem& a, const UiItem& b) { return a.order < b.order; };
    // Canvases rarely differ in order; sorting (which may allocate) only when they do.
    if (!std::is_sorted(screenUi.begin(), screenUi.end(), byOrder))
      std::stable_sort(screenUi.begin(), screenUi.end(), byOrder);
    screenVerts.clear();
    for (const auto& it : screenUi) {
      canvasScale = it.canvas->ScaleFactor(screen);
      DrawUi(screenVerts, it, true);
    }
    for (Joystick* j : joysticks) DrawJoystick(screenVerts, *j);
    DrawUiBuffer(screenVerts, Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1));
    glDisable(GL_BLEND);

    // To the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);

    cpuMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

  bool Read(std::vector<std::uint8_t>& px) {
    if (!ready || !resolveFbo) return false;
    px.resize(static_cast<std::size_t>(targetW) * targetH * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, targetW, targetH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return true;
  }

  bool Screenshot(const std::string& path) {
    std::vector<std::uint8_t> px;
    if (!Read(px)) return false;
    const int width = targetW, height = targetH;
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4) != 0;
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) { impl_->lighting = &lighting; }
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(const RendererOptions& options, std::string* error) {
  impl_->options = options;
  return impl_->Init(error);
}

void GlRenderer::SetFramebufferSize(int width, int height) {
  impl_->width = width;
  impl_->height = height;
}

void GlRenderer::Render(Scene& scene) { impl_->Render(scene); }
bool GlRenderer::Screenshot(const std::string& pngPath) { return impl_->Screenshot(pngPath); }
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  width = impl_->targetW;
  height = impl_->targetH;
  return impl_->Read(rgba);
}
int GlRenderer::DrawCallsLastFrame() const { return impl_->drawCalls; }
double GlRenderer::CpuMillisLastFrame() const { return impl_->cpuMillis; }
int GlRenderer::InstancesLastFrame() const { return impl_->instances; }
int GlRenderer::ParticlesLastFrame() const { return impl_->particleCount; }

}  // namespace platform::gl
