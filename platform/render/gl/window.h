// Window: the game's portrait window (GLFW 3 with an OpenGL ES 3.0 context; in the browser,
// emscripten's GLFW on a WebGL 2 canvas that fills the page). It feeds InputState: the mouse or
// the first touch as the pointer (screen pixels, origin bottom left), WASD and arrow keys, the
// framebuffer size as the screen size.
#pragma once

#include <string>

#include "platform/core/math.h"

struct GLFWwindow;

namespace platform {
class InputState;
}

namespace platform::gl {

struct WindowOptions {
  int width = 540;  // window size in screen coordinates (9:16)
  int height = 960;
  std::string title = "Cloudacre";
  bool visible = true;  // false: a hidden window, for screenshots under Xvfb
  bool vsync = true;
  int samples = 0;  // the renderer multisamples offscreen; the window itself need not
};

class Window {
 public:
  // In the browser, the drawing buffer has at most this many pixels per CSS pixel: a phone's
  // ratio of 3 draws 2.25 times the pixels of 2 (software WebGL several times slower) for a
  // sharpness hardly seen at arm's length.
  static constexpr double kMaxPixelRatio = 2.0;

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Opens the window and makes its GL context current; false (with a message in `error`) if not.
  bool Open(const WindowOptions& options, std::string* error = nullptr);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // Polls window events into `input` (also updates the screen size).
  void PollEvents(InputState& input);
  void SwapBuffers();
  bool ShouldClose() const;

  // Framebuffer size in pixels.
  int framebufferWidth() const { return fbWidth_; }
  int framebufferHeight() const { return fbHeight_; }
  // Seconds since the window opened.
  double Time() const;

  GLFWwindow* handle() const { return window_; }

 private:
  void RefreshSize();
  GLFWwindow* window_ = nullptr;
  InputState* input_ = nullptr;
  int fbWidth_ = 0, fbHeight_ = 0;
  bool touchActive_ = false;
  friend struct WindowCallbacks;
};

}  // namespace platform::gl
