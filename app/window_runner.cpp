#include "app/window_runner.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "app/session.h"
#include "framework/ui/catch_up_progress.h"
#include "platform/log/log.h"
#include "platform/loop/frame_pacer.h"
#include "platform/loop/wall_clock.h"
#include "platform/render/button.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"

namespace app {

int RunWindow(const Options& o) {
  if (o.clock) platform::WallClock::StartAt(*o.clock);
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
  session.engine().SetDrawn(true);
  platform::UiPointerRouter router;
  platform::Engine& engine = session.engine();

  // The time away is played before the first drawn frame. When it takes a moment the screen
  // shows a sheet with its progress, and the farm is not drawn until it is played. A window closed
  // meanwhile writes nothing: the next start plays the same absence again.
  // CLOUDACRE_CATCHUP_SCREENSHOT=1 with --screenshot takes the picture of that sheet half way.
  const bool shootProgress = o.screenshot && std::getenv("CLOUDACRE_CATCHUP_SCREENSHOT");
  if (CatchUp* catchUp = session.catchUp()) {
    Velbrook::CatchUpProgress* progress = session.farm().away.progress;
    while (!catchUp->done()) {
      catchUp->Play(CatchUp::kSliceSeconds);
      window.PollEvents(engine.input);
      if (window.ShouldClose()) return 0;
      const bool halfWay = shootProgress && catchUp->progress() >= 0.5;
      if (!progress || catchUp->done() || (!catchUp->showsProgress() && !halfWay)) continue;
      progress->Show(catchUp->progress());
      renderer.SetFramebufferSize(window.framebufferWidth(), window.framebufferHeight());
      renderer.RenderScreenOnly(engine.scene);
      if (halfWay) {
        const bool ok = renderer.Screenshot(*o.screenshot);
        std::cout << "{\"screenshot\":\"" << *o.screenshot << "\",\"progress\":" << catchUp->progress() << "}"
                  << std::endl;
        return ok ? 0 : 2;
      }
      window.SwapBuffers();
    }
  }

  const long long screenshotFrames = o.screenshot ? std::llround(*o.seconds * 60.0) : -1;
  long long frames = 0;
  double renderMs = 0;
  // The game runs 1/60 s frames, 60 a second whatever the display's rate.
  platform::FramePacer pacer;
  const auto start = std::chrono::steady_clock::now();
  while (!window.ShouldClose()) {
    // A screenshot run plays its frames one per drawing, as fast as it can.
    const int due =
        o.screenshot ? 1
                     : pacer.FramesDue(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (due == 0) {
      // A display faster than 60 Hz: nothing new to draw yet, so wait instead of drawing again.
      window.PollEvents(engine.input);
      std::this_thread::sleep_for(std::chrono::duration<double>(pacer.SecondsUntilNextFrame()));
      continue;
    }
    for (int i = 0; i < due; ++i) {
      window.PollEvents(engine.input);
      router.Process(engine.scene, engine.input);
      session.Frame(platform::FramePacer::FrameSeconds());
      ++frames;
    }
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
