// GlRenderer: the window renderer's front end and back end put together.
#include "platform/render/gl/gl_renderer.h"

#include <chrono>
#include <cstdio>

#include "platform/render/gl/atlas.h"
#include "platform/render/gl/frame_gatherer.h"
#include "platform/render/gl/gl_backend.h"
#include "platform/render/gl/text_renderer.h"

#ifndef __EMSCRIPTEN__
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>
#endif

namespace platform::gl {

// Runs a frame from scene to pixels and keeps its figures. Init prepares the backend, then the
// atlas, and sets ready; Render has the gatherer turn the scene into FrameLists and hands them to
// the backend. Reading and screenshots take the pixels back from the backend. The public
// GlRenderer methods only forward here.
struct GlRenderer::Impl {
  Lighting* lighting = nullptr;
  bool ready = false;
  int width = 0, height = 0;

  Atlas atlas{1024};
  SpriteSheet sprites;
  TextRenderer text;
  // Holds on to sprites and text, so it has to be declared after them: members are constructed in
  // declaration order.
  FrameGatherer gatherer{sprites, text};
  GlBackend backend;

  int drawCalls = 0, instances = 0, particles = 0;
  double cpuMillis = 0;

  bool Init(const RendererOptions& options, std::string* error) {
    if (!backend.Init(options, error)) return false;
    // Atlas: sprites and glyphs.
    sprites.Build(atlas);
    std::string fontError;
    // A font that fails to load is reported but does not stop Init.
    if (!text.Load(atlas, &fontError)) std::fprintf(stderr, "text: %s (labels will not show)\n", fontError.c_str());
    // Has to follow the sprites and the text, which paint into the atlas that is turned into a
    // texture here.
    backend.CreateTextures(atlas);
    ready = true;
    return true;
  }

  void Render(Scene& scene, bool world = true) {
    auto t0 = std::chrono::steady_clock::now();
    drawCalls = 0;
    // A skipped frame reports 0 draw calls, while the other figures keep their last values.
    if (!ready || width <= 0 || height <= 0) return;
    // The shadow map size is asked for each frame because CreateTextures may have set it to 0.
    const FrameLists& lists = gatherer.Gather(scene, width, height, *lighting, backend.shadowMapSize(), world);
    backend.Draw(lists, *lighting);
    drawCalls = backend.drawCalls();
    instances = lists.instances;
    particles = static_cast<int>(lists.particles.size());
    // Time spent on gathering and issuing GL calls; the GPU may still be working afterwards.
    cpuMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

  bool Read(std::vector<std::uint8_t>& px) { return ready && backend.Read(px); }

  bool Screenshot(const std::string& path) {
#ifdef __EMSCRIPTEN__
    // The page writes no files: its pictures are the browser's.
    (void)path;
    return false;
#else
    std::vector<std::uint8_t> px;
    if (!Read(px)) return false;
    const int w = backend.targetWidth(), h = backend.targetHeight();
    // The rows come from the bottom up and PNG starts at the top. A row is w * 4 bytes, so 800
    // pixels take 3200.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4) != 0;
#endif
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) { impl_->lighting = &lighting; }
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(const RendererOptions& options, std::string* error) { return impl_->Init(options, error); }

void GlRenderer::SetFramebufferSize(int width, int height) {
  impl_->width = width;
  impl_->height = height;
}

void GlRenderer::Render(Scene& scene) { impl_->Render(scene); }
void GlRenderer::RenderScreenOnly(Scene& scene) { impl_->Render(scene, false); }
bool GlRenderer::Screenshot(const std::string& pngPath) { return impl_->Screenshot(pngPath); }
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  // The size is that of the backend's target, since SetFramebufferSize may have changed the other
  // one after the last frame. It is filled in even when the read returns false.
  width = impl_->backend.targetWidth();
  height = impl_->backend.targetHeight();
  return impl_->Read(rgba);
}
int GlRenderer::DrawCallsLastFrame() const { return impl_->drawCalls; }
double GlRenderer::CpuMillisLastFrame() const { return impl_->cpuMillis; }
int GlRenderer::InstancesLastFrame() const { return impl_->instances; }
int GlRenderer::ParticlesLastFrame() const { return impl_->particles; }

}  // namespace platform::gl
