// GlRenderer: the OpenGL ES 3.0 / WebGL 2 renderer of the window and web builds.
//
// A front end and a back end. Each frame the FrameGatherer reads the scene's drawables (kept in
// hierarchy order by the scene's DrawRegistry) into plain FrameLists, and the GlBackend draws
// them. Every active MeshRenderer the camera sees is drawn instanced: all renderers that share a
// mesh, a level of detail (fewer triangles for what is small on the screen) and a shader are one
// draw call, with their matrices, colours and material properties as per-instance data. The sun's
// shadow map is kept from frame to frame (ShadowCache): meshes that stand still are drawn into it
// once, and each frame only the movers and the still meshes around them are drawn again. Then the
// opaque meshes (the ground last, so that the depth test spares what the rest hides), the sky
// where it shows, the blended meshes, particles, world-space labels, images and bars, the screen
// canvases and the joystick. Without multisampling (the default) the frame is drawn straight
// into the window, or, with edge smoothing (on unless the GL driver is a software renderer), into
// an offscreen target whose edges are smoothed into a second one under the UI; screenshots read
// the frame before the window shows it. The renderer only reads the scene: particles are moved by
// the frame loop (ParticleSimulation), which runs once the program that opened the window has
// told its engine that the frames are drawn (Engine::SetDrawn).
//
// Shaders: "lit" (base colour x tint, hemisphere ambient, warm sun with shadows, rim light, fog;
// lit per vertex), "cloud" (puffy white body; "_Saturation" 0.7..1 blends greyish white to
// bright; lit per pixel), "face" (the procedural face sheet, "_BaseMap" offset with a vertical
// tiling of 0.2), "soil" (furrowed brown soil multiplied by "_HColor"; its furrows bumped per
// pixel), "unlit".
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
