// GlBackend: GL objects and the passes that draw a frame's lists.
#include "platform/render/gl/gl_backend.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/log/log.h"
#include "platform/render/gl/atlas.h"
#include "platform/render/gl/mesh_library.h"
#include "platform/render/mesh_renderer.h"

namespace platform::gl {

namespace {
// Where each shader's blended meshes come, in the order they always have.
constexpr int kBlendedOrder[kShaderCount] = {0, 1, 2, 3, 4};  // lit, cloud, face, soil, unlit
#ifdef __EMSCRIPTEN__
// The browser names its real renderer only through this extension (GL_RENDERER says "WebGL").
// clang-format off
// (EM_JS bodies are JavaScript, kept as written: formatted as C++ they would not parse.)
EM_JS(int, SoftwareWebGl, (), {
  var ext = GLctx.getExtension("WEBGL_debug_renderer_info");
  var name = GLctx.getParameter(ext ? ext.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER) || "";
  return /swiftshader|llvmpipe|softpipe|software/i.test(name) ? 1 : 0;
});
// clang-format on
bool SoftwareRenderer() { return SoftwareWebGl() != 0; }
#else
bool SoftwareRenderer() {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  std::string n = name;
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software"})
    if (n.find(soft) != std::string::npos) return true;
  return false;
}
#endif
}  // namespace

bool GlBackend::Init(const RendererOptions& options, std::string* error) {
  options_ = options;
  quadMesh_ = MeshRenderer::MeshId("quad");
  if (options_.smoothEdges == EdgeSmoothing::UnlessSoftware) {
    smooth_ = !SoftwareRenderer();
    if (!smooth_) Log::Info("a software GL renderer: the edges are drawn without smoothing");
  } else {
    smooth_ = options_.smoothEdges == EdgeSmoothing::On;
  }
  if (!programs_.Link(error)) return false;

  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &emptyVao_);

  // Particles: one corner quad, instanced.
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  const float corners[8] = {-1, -1, -1, 1, 1, 1, 1, -1};
  glGenBuffers(1, &particleQuadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glGenBuffers(1, &particleVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  for (int i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(1 + i);
    glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleSprite),
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(i * 16)));
    glVertexAttribDivisor(1 + i, 1);
  }

  // UI: quads with a shared index buffer.
  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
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
  const int maxQuads = static_cast<int>(kMaxUiVertices / 4);
  idx.reserve(static_cast<std::size_t>(maxQuads) * 6);
  for (int q = 0; q < maxQuads; ++q) {
    auto b = static_cast<std::uint16_t>(q * 4);
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<std::uint16_t>(b + k));
  }
  glGenBuffers(1, &uiIbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  return true;
}

void GlBackend::CreateTextures(const Atlas& atlas) {
  glGenTextures(1, &atlasTex_);
  glBindTexture(GL_TEXTURE_2D, atlasTex_);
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
  glGenTextures(1, &faceTex_);
  glBindTexture(GL_TEXTURE_2D, faceTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, cell, cell * 5, 0, GL_RGBA, GL_UNSIGNED_BYTE, faces.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // The sun's shadow map.
  if (options_.shadowMapSize > 0 && !ShadowTarget(shadowTex_, shadowFbo_, options_.shadowMapSize)) {
    std::fprintf(stderr, "shadow map unavailable; drawing without shadows\n");
    options_.shadowMapSize = 0;
  }
}

bool GlBackend::ShadowTarget(GLuint& tex, GLuint& fbo, int size) {
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Nothing casts a shadow yet.
  glViewport(0, 0, size, size);
  glClear(GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

// Render targets sized to the framebuffer.
// Render targets sized to the framebuffer, when the edges are smoothed: the scene's (a texture the
// smoothing reads) and the frame's, which shares its depth for the world-space UI. Otherwise the
// frame is drawn straight into the window (framebuffer 0), with the window's own depth buffer.
void GlBackend::EnsureTargets(int width, int height) {
  if (targetW_ == width && targetH_ == height && sized_) return;
  targetW_ = width;
  targetH_ = height;
  sized_ = true;
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (sceneTex_) glDeleteTextures(1, &sceneTex_);
  if (resolveTex_) glDeleteTextures(1, &resolveTex_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  sceneFbo_ = resolveFbo_ = sceneTex_ = resolveTex_ = depth_ = 0;
  if (!smooth_) return;
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  auto target = [&](GLuint& fbo, GLuint& tex, GLint filter) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  };
  target(sceneFbo_, sceneTex_, GL_LINEAR);  // the smoothing reads between pixels
  target(resolveFbo_, resolveTex_, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlBackend::GpuMesh& GlBackend::Mesh(int id, int lod) {
  if (id < 0) id = 0;
  std::size_t key = static_cast<std::size_t>(id) * kMaxLods + static_cast<std::size_t>(lod);
  if (key >= meshes_.size()) meshes_.resize(key + 1);
  GpuMesh& g = meshes_[key];
  if (g.built) return g;
  MeshData data;
  if (!BuildMesh(MeshRenderer::MeshName(id), data, lod) && !BuildMesh(MeshRenderer::MeshName(id), data))
    BuildMesh("cube", data);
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
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (int i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribDivisor(3 + i, 1);
  }
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(data.indices.size());
  g.built = true;
  return g;
}

void GlBackend::SetMeshUniforms(const MeshProgram& p, const FrameView& view, const Lighting& L) {
  Color background = view.background;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, view.viewProj.m);
  glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, view.shadowMatrix.m);
  // The bias, as deep in world units as it has always been (0.0008 and 0.0025 of 119 units).
  float perUnit = 119.0f / std::max(view.shadowDepth, 1.0f);
  glUniform2f(p.shadowBias, 0.0008f * perUnit, 0.0025f * perUnit);
  glUniform2f(p.shadowOn, options_.shadowMapSize > 0 ? 1.0f : 0.0f, L.shadowStrength);
  glUniform3f(p.cameraPos, view.camPos.x, view.camPos.y, view.camPos.z);
  Vector3 d = L.sunDirection.Normalized();
  glUniform3f(p.sunDir, d.x, d.y, d.z);
  glUniform3f(p.sunColor, L.sun.r * L.sunIntensity, L.sun.g * L.sunIntensity, L.sun.b * L.sunIntensity);
  glUniform3f(p.skyColor, L.sky.r * L.ambient, L.sky.g * L.ambient, L.sky.b * L.ambient);
  glUniform3f(p.groundColor, L.ground.r * L.ambient, L.ground.g * L.ambient, L.ground.b * L.ambient);
  glUniform3f(p.fogColor, background.r, background.g, background.b);
  glUniform2f(p.fog, L.fogStart, L.fogEnd);
  glUniform3f(p.rimColor, L.rim.r * L.rimStrength, L.rim.g * L.rimStrength, L.rim.b * L.rimStrength);
}

// Points the instance attributes at a batch's first instance, `offset` bytes into the shared
// buffer. OpenGL ES 3.0 has no base-instance draw, so the pointers move instead. They are stored
// in the bound vertex array, so the mesh's array must be bound first.
void GlBackend::BindInstances(std::size_t offset) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei st = sizeof(MeshInstance);
  // A 4x4 matrix attribute takes four locations, here 3 to 6, of 16 bytes each. Colour follows at
  // byte 64 and the parameters at 80, making 96 bytes per instance.
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offset + i * 16));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offset + 64));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offset + 80));
}

void GlBackend::DrawBatch(int mesh, int lod, std::size_t offset, std::size_t count) {
  if (count == 0) return;
  GpuMesh& m = Mesh(mesh, lod);
  glBindVertexArray(m.vao);
  BindInstances(offset);
  glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  ++drawCalls_;
}

// The batches of one kind (opaque or blended; backdrop or not). Opaque ones go from the smallest
// meshes to the largest (crops and workers before the beds they stand on, beds before the frames
// under them), so that the depth test spares the pixels of what they hide; blended ones shader
// by shader, each in the order its batches began.
void GlBackend::DrawMeshes(const FrameLists& lists, const Lighting& lighting, bool transparent, bool backdrop) {
  order_.clear();
  for (std::size_t i = 0; i < lists.batches.size(); ++i) {
    const MeshBatch& b = lists.batches[i];
    if (b.transparent == transparent && b.backdrop == backdrop && b.size() > 0) order_.push_back(i);
  }
  auto before = [&](std::size_t a, std::size_t c) {
    const MeshBatch &p = lists.batches[a], &q = lists.batches[c];
    if (transparent) return kBlendedOrder[p.shader] < kBlendedOrder[q.shader];
    return p.radii / static_cast<float>(p.size()) < q.radii / static_cast<float>(q.size());
  };
  for (std::size_t i = 1; i < order_.size(); ++i)
    for (std::size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);
  int current = -1;
  for (std::size_t i : order_) {
    const MeshBatch& b = lists.batches[i];
    if (b.shader != current) {
      current = b.shader;
      glUseProgram(programs_.mesh[current].id);
      SetMeshUniforms(programs_.mesh[current], lists.view, lighting);
    }
    DrawBatch(b.mesh, b.lod, offsets_[i] + b.hidden.size() * sizeof(MeshInstance), b.size());
  }
}

// The quads in order, in runs: those that are plain sprites or glyphs with the cheaper program.
void GlBackend::DrawUi(const std::vector<UiVertex>& v, const Mat4& matrix) {
  if (v.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTex_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data(), GL_STREAM_DRAW);
  auto plain = [&](std::size_t quad) {
    const float* p = v[quad * 4].params;
    return p[0] < 1.5f && p[1] < 0.5f;
  };
  const std::size_t quads = v.size() / 4;
  for (std::size_t first = 0; first < quads;) {
    const bool cheap = plain(first);
    std::size_t end = first + 1;
    while (end < quads && plain(end) == cheap) ++end;
    const UiProgram& p = cheap ? programs_.uiPlain : programs_.ui;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.matrix, 1, GL_FALSE, matrix.m);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(first * 6 * sizeof(std::uint16_t)));
    ++drawCalls_;
    first = end;
  }
}

// World-space UI: depth tested (not written), blended, drawn over what it lies on.
void GlBackend::DrawWorldUi(const std::vector<UiVertex>& v, const Mat4& viewProj) {
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  DrawUi(v, viewProj);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlBackend::Draw(const FrameLists& lists, const Lighting& lighting) {
  const FrameView& view = lists.view;
  const int width = view.width, height = view.height;
  drawCalls_ = 0;
  EnsureTargets(width, height);

  // One upload for every batch (the movers' shadow pass draws a prefix of each, the view a
  // suffix), then the still map's instances.
  upload_.clear();
  offsets_.clear();
  for (const MeshBatch& b : lists.batches) {
    offsets_.push_back(upload_.size() * sizeof(MeshInstance));
    upload_.insert(upload_.end(), b.hidden.begin(), b.hidden.end());
    upload_.insert(upload_.end(), b.casters.begin(), b.casters.end());
    upload_.insert(upload_.end(), b.others.begin(), b.others.end());
  }
  stillOffset_ = upload_.size() * sizeof(MeshInstance);
  upload_.insert(upload_.end(), lists.still.instances.begin(), lists.still.instances.end());
  // The parts of the shadow map to clear, as rectangles of the map's -1..1.
  clearOffset_ = upload_.size() * sizeof(MeshInstance);
  const float toMap = options_.shadowMapSize > 0 ? 1.0f / options_.shadowMapSize : 0.0f;
  for (const StillRect& r : lists.still.rects) {
    MeshInstance q{};
    q.m[0] = (r.x0 + r.x1) * toMap - 1, q.m[1] = (r.y0 + r.y1) * toMap - 1;
    q.m[2] = (r.x1 - r.x0) * toMap, q.m[3] = (r.y1 - r.y0) * toMap;
    upload_.push_back(q);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(MeshInstance)), upload_.data(),
               GL_STREAM_DRAW);

  // The shadow map: the parts that changed or held movers cleared, the still casters there drawn
  // again, then the movers where they are now.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  if (options_.shadowMapSize > 0 && (!lists.still.rects.empty() || lists.movers > 0)) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, options_.shadowMapSize, options_.shadowMapSize);
    glDisable(GL_CULL_FACE);
    if (!lists.still.rects.empty()) {
      glDepthFunc(GL_ALWAYS);
      glUseProgram(programs_.shadowClear);
      DrawBatch(quadMesh_, 0, clearOffset_, lists.still.rects.size());
      glDepthFunc(GL_LEQUAL);
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(programs_.shadow.id);
    glUniformMatrix4fv(programs_.shadow.lightViewProj, 1, GL_FALSE, view.lightViewProj.m);
    for (const StillDraw& d : lists.still.draws)
      DrawBatch(d.mesh, d.lod, stillOffset_ + d.first * sizeof(MeshInstance), d.count);
    for (std::size_t i = 0; i < lists.batches.size(); ++i) {
      const MeshBatch& b = lists.batches[i];
      DrawBatch(b.mesh, b.lod, offsets_[i], b.hidden.size() + b.casters.size());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // The scene.
  const Color background = view.background;
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glViewport(0, 0, width, height);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the engine's axes are left-handed; the view flips winding
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, faceTex_);
  glActiveTexture(GL_TEXTURE0);
  // Opaque meshes, the backdrop last: the depth test then spares the pixels hidden by the rest.
  DrawMeshes(lists, lighting, false, false);
  DrawMeshes(lists, lighting, false, true);

  // The sky, only where no mesh is (its depth is the farthest), unless the ground fills the view.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  if (!lists.skyHidden) {
    glUseProgram(programs_.sky.id);
    glUniform3f(programs_.sky.top, background.r * 0.78f, background.g * 0.88f, std::min(1.0f, background.b * 1.02f));
    glUniform3f(programs_.sky.bottom, std::min(1.0f, background.r * 1.12f + 0.06f),
                std::min(1.0f, background.g * 1.08f + 0.04f), std::min(1.0f, background.b * 1.02f + 0.02f));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
  }

  // Blended meshes.
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawMeshes(lists, lighting, true, false);
  glDisable(GL_CULL_FACE);

  // Particles.
  if (!lists.particles.empty()) {
    const ParticleProgram& p = programs_.particle;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, view.viewProj.m);
    glUniform3f(p.camRight, view.camRight.x, view.camRight.y, view.camRight.z);
    glUniform3f(p.camUp, view.camUp.x, view.camUp.y, view.camUp.z);
    glUniform3f(p.cameraPos, view.camPos.x, view.camPos.y, view.camPos.z);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lists.particles.size() * sizeof(ParticleSprite)),
                 lists.particles.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(lists.particles.size()));
    ++drawCalls_;
  }

  // The edges smoothed into the frame's target (unless the scene was drawn straight into it).
  if (sceneFbo_ != resolveFbo_) {
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(programs_.smooth.id);
    glUniform2f(programs_.smooth.texel, 1.0f / width, 1.0f / height);
    glBindTexture(GL_TEXTURE_2D, sceneTex_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
  }
  // The world-space UI over it, depth tested against the scene (whose depth this target shares).
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  DrawWorldUi(lists.world, view.viewProj);

  // The screen UI on top.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawUi(lists.screen, Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1));
  glDisable(GL_BLEND);

  // To the window (unless drawn there).
  if (resolveFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  drawn_ = true;
}

bool GlBackend::Read(std::vector<std::uint8_t>& px) {
  if (!drawn_) return false;
  px.resize(static_cast<std::size_t>(targetW_) * targetH_ * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);  // 0: the window's back buffer, not swapped yet
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, targetW_, targetH_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return true;
}

}  // namespace platform::gl
