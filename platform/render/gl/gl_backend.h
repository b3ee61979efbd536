// GlBackend: the window renderer's back end. It owns the GL objects (programs, meshes, instance
// and UI buffers, textures, render targets) and draws one frame's FrameLists as they are: the
// sun's shadow map where it changed (the still casters around the movers again, then the
// movers), then the opaque meshes (one instanced draw per batch; soil, lit, cloud, the backdrop
// last), the sky where nothing hides it, the blended meshes, the particles, the world-space UI
// and the screen-space UI, straight into the window; or, with edge smoothing, the 3D part into a
// target of its own, smoothed into the frame's target under the UI, which is copied to the window
// and kept for reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/gl/frame_lists.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_programs.h"
#include "platform/render/gl/render_settings.h"

namespace platform::gl {

class Atlas;

class GlBackend {
 public:
  // Programs and buffers; needs a current GL context. False with a message when it fails.
  bool Init(const RendererOptions& options, std::string* error);
  // The textures: the UI atlas (painted by then), the cloud's face sheet and the shadow map. Drops
  // the shadows (shadowMapSize() becomes 0) when the driver cannot render into such a map.
  void CreateTextures(const Atlas& atlas);

  void Draw(const FrameLists& lists, const Lighting& lighting);
  // The last frame's pixels, RGBA rows from the bottom up; false before the first frame. Drawn
  // straight into the window, they are there until the window's buffers are swapped.
  bool Read(std::vector<std::uint8_t>& rgba);

  int drawCalls() const { return drawCalls_; }
  int shadowMapSize() const { return options_.shadowMapSize; }
  int targetWidth() const { return targetW_; }
  int targetHeight() const { return targetH_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    bool built = false;
  };
  GpuMesh& Mesh(int id, int lod);
  bool ShadowTarget(GLuint& tex, GLuint& fbo, int size);
  void EnsureTargets(int width, int height);
  void SetMeshUniforms(const MeshProgram& p, const FrameView& view, const Lighting& lighting);
  void BindInstances(std::size_t offset);
  void DrawBatch(int mesh, int lod, std::size_t offset, std::size_t count);
  void DrawMeshes(const FrameLists& lists, const Lighting& lighting, bool transparent, bool backdrop);
  void DrawUi(const std::vector<UiVertex>& v, const Mat4& matrix);
  void DrawWorldUi(const std::vector<UiVertex>& v, const Mat4& viewProj);

  RendererOptions options_;
  GlPrograms programs_;
  std::vector<GpuMesh> meshes_;
  GLuint instanceVbo_ = 0;
  GLuint particleVao_ = 0, particleQuadVbo_ = 0, particleVbo_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  GLuint emptyVao_ = 0;
  GLuint atlasTex_ = 0, faceTex_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  // With edge smoothing: the 3D scene's target (a texture that the smoothing reads) and the
  // frame's (the smoothed scene and the UI), which shares the scene's depth for the world-space
  // UI. Without: neither, all is drawn into the window (framebuffer 0).
  GLuint sceneFbo_ = 0, sceneTex_ = 0, depth_ = 0;
  GLuint resolveFbo_ = 0, resolveTex_ = 0;
  bool smooth_ = false, sized_ = false, drawn_ = false;
  int targetW_ = 0, targetH_ = 0;

  std::vector<MeshInstance> upload_;  // every batch's instances, one after the other
  std::vector<std::size_t> offsets_;  // byte offset of each batch in the instance buffer
  std::size_t stillOffset_ = 0;       // byte offset of the still casters drawn again
  std::size_t clearOffset_ = 0;       // and of the rectangles of the shadow map to clear
  int quadMesh_ = 0;
  std::vector<std::size_t> order_;  // the batches of one kind in drawing order
  int drawCalls_ = 0;
};

}  // namespace platform::gl
