// Renderer: draws a scene after each frame. The window build uses the OpenGL ES renderer;
// headless runs use NullRenderer, which draws nothing.
#pragma once

#include <string>

namespace platform {

class Scene;

class Renderer {
 public:
  virtual ~Renderer();
  virtual void Render(Scene& scene) = 0;
  // Writes the last drawn frame as a PNG; false when there is nothing to write.
  virtual bool Screenshot(const std::string& pngPath) { return false; }
  virtual int DrawCallsLastFrame() const { return 0; }
  // CPU time of the last Render call, milliseconds.
  virtual double CpuMillisLastFrame() const { return 0; }
};

class NullRenderer : public Renderer {
 public:
  void Render(Scene&) override {}
};

}  // namespace platform
