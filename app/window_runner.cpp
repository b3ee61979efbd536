#include "app/window_runner.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <iostream>

#include "app/session.h"
#include "platform/log/log.h"
#include "platform/render/button.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"

namespace app {

int RunWindow(const Options& o) {
  Session session(o);
  platform::gl::Window window;
  platform::gl::WindowOptions wo;
  wo.visible = true;
  // A screenshot run draws frames as fast as it can, not at the display's rate.
  wo.vsync = !o.screenshot;
  std::string error;
  if (!window.Open(wo, &error)) {
    std::cerr << "cloudacre: cannot open a window: " << error << "\n";
    return 2;
  }
  platform::gl::GlRenderer renderer;
  platform::gl::RendererOptions ro;
  // CLOUDACRE_SHADOWS=0 turns the shadow map off (slow software renderers).
  if (const char* sh = std::getenv("CLOUDACRE_SHADOWS"); sh && std::string(sh) == "0") ro.shadowMapSize = 0;
  if (!renderer.Init(ro, &error)) {
    std::cerr << "cloudacre: cannot draw in the window: " << error << "\n";
    return 2;
  }
  platform::UiPointerRouter router;
  platform::Engine& engine = session.engine();

  const long long screenshotFrames = o.screenshot ? std::llround(*o.seconds * 60.0) : -1;
  long long frames = 0;
  double renderMs = 0;
  auto last = std::chrono::steady_clock::now();
  while (!window.ShouldClose()) {
    window.PollEvents(engine.input);
    router.Process(engine.scene, engine.input);
    float dt = 1.0f / 60.0f;
    if (!o.screenshot) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    session.Frame(dt);
    ++frames;
    renderer.SetFramebufferSize(window.framebufferWidth(), window.framebufferHeight());
    renderer.Render(engine.scene);
    renderMs += renderer.CpuMillisLastFrame();
    if (screenshotFrames >= 0 && frames >= screenshotFrames) {
      if (!renderer.Screenshot(*o.screenshot)) {
        std::cerr << "cloudacre: cannot write the screenshot " << *o.screenshot << "\n";
        return 2;
      }
      std::cout << "{\"screenshot\":\"" << *o.screenshot << "\",\"frames\":" << frames
                << ",\"drawCalls\":" << renderer.DrawCallsLastFrame()
                << ",\"renderMsPerFrame\":" << (frames ? renderMs / static_cast<double>(frames) : 0.0) << "}"
                << std::endl;
      return 0;
    }
    window.SwapBuffers();
  }
  return 0;
}

}  // namespace app
