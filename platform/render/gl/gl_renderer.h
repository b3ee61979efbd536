// GlRenderer: the OpenGL ES 3.0 / WebGL 2 renderer of the window and web builds.
//
// A front end and a back end. Each frame the FrameGatherer reads the scene's drawables (kept in
// hierarchy order by the scene's DrawRegistry) into plain FrameLists, and the GlBackend draws
// them, in this order: the sky, a sun shadow map, every active MeshRenderer (instanced: all
// renderers that share a mesh and a shader are one draw call, with their matrices, colours and
// material properties as per-instance data), particles, world-space labels, images and bars, then
// the screen canvases and the joystick. The 3D part is drawn multisampled into an offscreen target
// which is resolved, overlaid with the screen UI and copied to the window; screenshots read that
// target. The renderer only reads the scene: particles are moved by the frame loop
// (ParticleSimulation), which Init switches on for the engine running at that moment.
//
// Shaders: "lit" (base colour x tint, hemisphere ambient, warm sun with soft shadows, rim light,
// fog), "cloud" (puffy white body; "_Saturation" 0.7..1 blends greyish white to bright), "face"
// (the procedural face sheet, "_BaseMap" offset with a vertical tiling of 0.2), "soil" (furrowed
// brown soil multiplied by "_HColor"), "unlit".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl/render_settings.h"
#include "platform/render/renderer.h"

namespace platform::gl {

class GlRenderer : public Renderer {
 public:
  GlRenderer();
  ~GlRenderer() override;

  // Creates the GL resources; needs a current GL context. False with a message when it fails.
  // Also starts the particle step of the engine that is running now (Engine::particles).
  bool Init(const RendererOptions& options, std::string* error);
  // Size of the window's framebuffer in pixels; the render targets follow it.
  void SetFramebufferSize(int width, int height);

  void Render(Scene& scene) override;
  // Draws the screen canvases alone, over the clear colour: a frame of a sheet that covers the
  // screen while the world behind it is not to be drawn (the time away being played out).
  void RenderScreenOnly(Scene& scene);
  bool Screenshot(const std::string& pngPath) override;
  // The last frame's pixels, RGBA rows from the bottom up; false before the first frame.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  int DrawCallsLastFrame() const override;
  double CpuMillisLastFrame() const override;

  // Instances and particles drawn last frame.
  int InstancesLastFrame() const;
  int ParticlesLastFrame() const;

  Lighting lighting;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gl
