// GlBackend: GL objects and the passes that draw a frame's lists.
#include "platform/render/gl/gl_backend.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "platform/render/gl/atlas.h"
#include "platform/render/gl/mesh_library.h"
#include "platform/render/mesh_renderer.h"

namespace platform::gl {

// Turns a frame's lists into GL draw calls. Init comes first: it links the programs, creates the
// shared buffers and stores the options that CreateTextures and the render targets depend on. Draw
// uploads the instances into one buffer, fills the shadow map, renders the scene into a
// multisampled target, resolves that into a texture, adds the screen UI there and copies the
// result to the window. Meshes reach the GPU when a batch first needs them, and Read fetches the
// last finished frame from the resolved target.
bool GlBackend::Init(const RendererOptions& options, std::string* error) {
  options_ = options;
  if (!programs_.Link(error)) return false;

  glGenBuffers(1, &instanceVbo_);
  // The sky triangle takes no vertex attributes, so it gets an array object of its own and does
  // not depend on whichever mesh was drawn last.
  glGenVertexArrays(1, &emptyVao_);

  // Particles: one corner quad, instanced.
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  // The corners run around the square's edge, as the triangle fan in Draw needs; a zigzag order
  // would leave part of the quad uncovered.
  const float corners[8] = {-1, -1, -1, 1, 1, 1, 1, -1};
  glGenBuffers(1, &particleQuadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glGenBuffers(1, &particleVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Three groups of four floats cover ParticleSprite: position and size at byte 0, colour at 16,
  // velocity and shape at 32. The divisor of 1 advances them once per particle, while the corner
  // attribute advances per vertex. A change to the struct's layout must be repeated here.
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
  // Colour bytes are normalized on the way to the shader, so 255 arrives as 1.0.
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
    // Two triangles share the diagonal from corner 0 to corner 2: quad 2 starts at vertex 8 and
    // gives 8, 9, 10, 8, 10, 11.
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<std::uint16_t>(b + k));
  }
  glGenBuffers(1, &uiIbo_);
  // The vertex array records this binding, so it has to happen while uiVao_ is bound; DrawUi then
  // gets the indices by binding the array alone.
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
  // The sheet is one cell wide and five high, 256 x 1280 pixels. GL copies the pixels, so the
  // local buffer can go when the function returns.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, cell, cell * 5, 0, GL_RGBA, GL_UNSIGNED_BYTE, faces.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // Sun shadow map.
  if (options_.shadowMapSize > 0) {
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, options_.shadowMapSize, options_.shadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of a depth comparison instead of the depth itself: 1 where the
    // reference is at most the stored depth, otherwise 0. Linear filtering can blend neighbouring
    // results, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    // This framebuffer has depth but no colour attachment, so drawing to and reading from colour
    // are switched off for it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      std::fprintf(stderr, "shadow map unavailable; drawing without shadows\n");
      // A size of 0 is the switch for the rest of the class: Draw skips the shadow pass and
      // SetMeshUniforms sends a texel size of 0.
      options_.shadowMapSize = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

// Render targets sized to the framebuffer.
void GlBackend::EnsureTargets(int width, int height) {
  // Draw calls this each frame, so an unchanged size returns at once. Testing resolveFbo_ as well
  // makes the first call build the targets whatever the stored size is.
  if (targetW_ == width && targetH_ == height && resolveFbo_) return;
  targetW_ = width;
  targetH_ = height;
  if (msaaFbo_) {
    glDeleteFramebuffers(1, &msaaFbo_);
    glDeleteRenderbuffers(1, &msaaColor_);
    glDeleteRenderbuffers(1, &msaaDepth_);
    msaaFbo_ = 0;
  }
  if (resolveFbo_) {
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteTextures(1, &resolveTex_);
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for more samples than the driver supports is a GL error, so a request for 8 on a limit
  // of 4 becomes 4. A result of 1 or less is passed on as 0, which gives single-sampled storage.
  // Colour and depth must use the same count, or the framebuffer is incomplete.
  int samples = std::min(options_.samples, static_cast<int>(maxSamples));
  glGenRenderbuffers(1, &msaaColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &msaaFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);

  glGenTextures(1, &resolveTex_);
  glBindTexture(GL_TEXTURE_2D, resolveTex_);
  // The format matches the multisampled colour buffer, because a resolving blit in OpenGL ES 3.0
  // requires equal formats.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex_, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the GPU copy of a mesh, building it on first use. A negative id means mesh 0, and an id
// past the end grows the table, so don't keep the reference across a call with a higher id.
GlBackend::GpuMesh& GlBackend::Mesh(int id) {
  if (id < 0) id = 0;
  if (static_cast<std::size_t>(id) >= meshes_.size()) meshes_.resize(id + 1);
  GpuMesh& g = meshes_[id];
  if (g.built) return g;
  MeshData data;
  // A name BuildMesh does not accept falls back to the cube, so the batch still draws something.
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
  // The literal offsets mirror MeshVertex: three floats at byte 0, three at 12 and two at 24.
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 2), data.indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Attributes 3 to 8 advance once per instance. Their pointers are left to BindInstances, since
  // each batch starts at a different place in the shared buffer.
  for (int i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribDivisor(3 + i, 1);
  }
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(data.indices.size());
  g.built = true;
  return g;
}

// Uniform values belong to the program in use, so Draw makes `p` current before this call and
// repeats it for each mesh program it switches to. Light colours are multiplied by their strengths
// here, before they reach the shader.
void GlBackend::SetMeshUniforms(const MeshProgram& p, const FrameView& view, const Lighting& L) {
  Color background = view.background;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, view.viewProj.m);
  glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, view.lightViewProj.m);
  glUniform3f(p.cameraPos, view.camPos.x, view.camPos.y, view.camPos.z);
  Vector3 d = L.sunDirection.Normalized();
  glUniform3f(p.sunDir, d.x, d.y, d.z);
  glUniform3f(p.sunColor, L.sun.r * L.sunIntensity, L.sun.g * L.sunIntensity, L.sun.b * L.sunIntensity);
  glUniform3f(p.skyColor, L.sky.r * L.ambient, L.sky.g * L.ambient, L.sky.b * L.ambient);
  glUniform3f(p.groundColor, L.ground.r * L.ambient, L.ground.g * L.ambient, L.ground.b * L.ambient);
  glUniform3f(p.fogColor, background.r, background.g, background.b);
  glUniform2f(p.fog, L.fogStart, L.fogEnd);
  glUniform3f(p.rimColor, L.rim.r * L.rimStrength, L.rim.g * L.rimStrength, L.rim.b * L.rimStrength);
  glUniform1f(p.shadowStrength, L.shadowStrength);
  // One shadow texel in texture coordinates: a map of 2048 gives about 0.00049. The test also
  // avoids dividing by zero when shadows are off.
  glUniform1f(p.shadowTexel, options_.shadowMapSize > 0 ? 1.0f / options_.shadowMapSize : 0.0f);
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

// `count` may be less than the batch holds: the shadow pass gives the number of casters, the scene
// passes give the full size.
void GlBackend::DrawBatch(int mesh, std::size_t offset, std::size_t count) {
  GpuMesh& m = Mesh(mesh);
  glBindVertexArray(m.vao);
  BindInstances(offset);
  glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  ++drawCalls_;
}

// Blending, depth testing and the target are left as the caller set them, which lets the world and
// the screen UI share this code.
void GlBackend::DrawUi(const std::vector<UiVertex>& v, const Mat4& matrix) {
  if (v.empty()) return;
  glUseProgram(programs_.ui.id);
  glUniformMatrix4fv(programs_.ui.matrix, 1, GL_FALSE, matrix.m);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTex_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // Both UI lists of a frame go through this buffer. Respecifying its storage lets the driver keep
  // the earlier quads for pending draws instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data(), GL_STREAM_DRAW);
  // Four vertices become six indices, so 8 vertices draw 12. The index buffer covers
  // kMaxUiVertices, and a list must not exceed that.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(v.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  ++drawCalls_;
}

void GlBackend::Draw(const FrameLists& lists, const Lighting& lighting) {
  const FrameView& view = lists.view;
  const int width = view.width, height = view.height;
  drawCalls_ = 0;
  EnsureTargets(width, height);

  // One upload for every batch: casters first, so the shadow pass draws a prefix.
  upload_.clear();
  offsets_.clear();
  for (const MeshBatch& b : lists.batches) {
    // Empty batches get an offset too, which keeps offsets_[i] in step with lists.batches[i]. If
    // the first batch holds 3 casters and 2 others, the second starts at 5 * 96 = 480 bytes.
    offsets_.push_back(upload_.size() * sizeof(MeshInstance));
    upload_.insert(upload_.end(), b.casters.begin(), b.casters.end());
    upload_.insert(upload_.end(), b.others.begin(), b.others.end());
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(MeshInstance)), upload_.data(),
               GL_STREAM_DRAW);

  // Shadow map.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  if (options_.shadowMapSize > 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, options_.shadowMapSize, options_.shadowMapSize);
    // glClear respects the depth mask: with writes off, the old shadow depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Without culling, open or thin meshes cast a shadow whichever side faces the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the sun, more on steep slopes, so that lit surfaces do
    // not shadow themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(programs_.shadow.id);
    glUniformMatrix4fv(programs_.shadow.lightViewProj, 1, GL_FALSE, view.lightViewProj.m);
    for (std::size_t i = 0; i < lists.batches.size(); ++i) {
      const MeshBatch& b = lists.batches[i];
      // Casters count here whatever the batch's shader or blending, so a transparent batch can
      // still throw a shadow.
      if (!b.casters.empty()) DrawBatch(b.mesh, offsets_[i], b.casters.size());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Scene, multisampled.
  const Color background = view.background;
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Switching off the depth test also stops depth writes, so the sky leaves the cleared depth
  // alone and the meshes drawn later cover it.
  glDisable(GL_DEPTH_TEST);
  glUseProgram(programs_.sky.id);
  // The gradient comes from the background: a red of 0.55 becomes about 0.43 at the top and 0.68
  // at the bottom. The limits of 1 keep bright backgrounds in range.
  glUniform3f(programs_.sky.top, background.r * 0.78f, background.g * 0.88f, std::min(1.0f, background.b * 1.02f));
  glUniform3f(programs_.sky.bottom, std::min(1.0f, background.r * 1.12f + 0.06f),
              std::min(1.0f, background.g * 1.08f + 0.04f), std::min(1.0f, background.b * 1.02f + 0.02f));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  glEnable(GL_DEPTH_TEST);

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the engine's axes are left-handed; the view flips winding
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, faceTex_);
  glActiveTexture(GL_TEXTURE0);
  // Opaque batches go first and fill the depth buffer. Blended ones are then tested against it
  // without writing, so they do not hide one another. Within a pass the order is by shader, then
  // by place in the list, not by distance.
  for (int pass = 0; pass < 2; ++pass) {
    bool transparent = pass == 1;
    if (transparent) {
      glEnable(GL_BLEND);
      // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
      // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75. Blending and the depth
      // mask set here stay in force for the particles and the world UI.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    for (int s = 0; s < kShaderCount; ++s) {
      bool used = false;
      // Looks for work first, so a shader with no instances in this pass costs no program switch
      // or uniform upload.
      for (const MeshBatch& b : lists.batches)
        if (b.shader == s && b.transparent == transparent && b.size() > 0) used = true;
      if (!used) continue;
      glUseProgram(programs_.mesh[s].id);
      SetMeshUniforms(programs_.mesh[s], view, lighting);
      for (std::size_t i = 0; i < lists.batches.size(); ++i) {
        const MeshBatch& b = lists.batches[i];
        if (b.shader == s && b.transparent == transparent && b.size() > 0) DrawBatch(b.mesh, offsets_[i], b.size());
      }
    }
  }
  // The particles and UI quads that follow are flat, and without culling they show from either
  // side.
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

  // World-space UI: depth tested, drawn over what it lies on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The negative offset pulls the quads towards the camera, the reverse of the shadow pass, so
  // they win the depth test against a surface in the same plane.
  glPolygonOffset(-1.0f, -4.0f);
  DrawUi(lists.world, view.viewProj);
  glDisable(GL_POLYGON_OFFSET_FILL);

  // Resolve, then the screen UI on top at full resolution.
  glDepthMask(GL_TRUE);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // Merges the samples of each pixel into one. Source and target rectangles must be identical when
  // the source is multisampled.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  // The resolve target has no depth buffer; where screen quads overlap, the later one in the list
  // lies on top.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Maps pixels to clip space with the origin at the bottom left: on a target 800 wide, x = 400
  // lands at 0.
  DrawUi(lists.screen, Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1));
  glDisable(GL_BLEND);

  // To the window.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The frame reaches the window as a copy, so the finished picture, screen UI included, stays in
  // resolveFbo_ for Read.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
}

// Fills `px` with the last drawn frame as RGBA bytes, bottom row first. Before the first Draw
// there is no target, so it returns false and leaves `px` as it was.
bool GlBackend::Read(std::vector<std::uint8_t>& px) {
  if (!resolveFbo_) return false;
  px.resize(static_cast<std::size_t>(targetW_) * targetH_ * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, targetW_, targetH_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Overwrites the alpha bytes at 3, 7, 11 and so on, so the image is opaque whatever blending
  // left there.
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return true;
}

}  // namespace platform::gl
