/*
 * Opens a GLFW window with an OpenGL ES 3.0 context and turns its events into pointer, key and
 * screen size calls on an InputState. Open stores the Window as GLFW's user pointer, through which
 * the window callbacks find it again; the browser's touch callbacks get it as their user data.
 * PollEvents names the InputState before it polls, and input events arriving before the first poll
 * are dropped. Pointer positions are scaled by the framebuffer size, which RefreshSize keeps
 * current, and flipped to a bottom left origin. During a touch, touchActive_ keeps mouse events
 * from moving the same pointer.
 */
#include "platform/render/gl/window.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "platform/input/input_state.h"

namespace platform::gl {

// Static functions, since GLFW and emscripten take plain C function pointers; Window names this
// struct a friend so that they can reach its private state.
struct WindowCallbacks {
  static Window* Of(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }

  // Cursor coordinates (origin top left) to framebuffer pixels (origin bottom left).
  static Vector2 ToScreen(Window& self, double x, double y) {
#ifdef __EMSCRIPTEN__
    // The browser's GLFW reports the cursor in drawing-buffer pixels of the canvas already (it
    // scales CSS pixels by the buffer's size); its window size is not the buffer's, so scaling by
    // it again would move the pointer away from the finger or mouse at any pixel ratio but 1.
    return {static_cast<float>(x), static_cast<float>(self.fbHeight_) - static_cast<float>(y)};
#endif
    // On high-density displays the window size and framebuffer size differ: with a 540 by 960
    // window and a 1080 by 1920 buffer, cursor (100, 100) becomes (200, 1720). A window size of
    // zero falls back to a ratio of 1.
    int ww = 1, wh = 1;
    glfwGetWindowSize(self.window_, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(self.fbWidth_) / ww : 1.0f;
    float sy = wh > 0 ? static_cast<float>(self.fbHeight_) / wh : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(self.fbHeight_) - static_cast<float>(y) * sy};
  }
  // GLFW's button event carries no position, so MouseButton asks for the cursor here.
  static Vector2 CursorScreen(Window& self) {
    double x = 0, y = 0;
    glfwGetCursorPos(self.window_, &x, &y);
    return ToScreen(self, x, y);
  }

  static void MouseButton(GLFWwindow* w, int button, int action, int) {
    Window* self = Of(w);
    // The right button is passed on even during a touch; only the left one shares the pointer with
    // the finger.
    if (self && self->input_ && button == GLFW_MOUSE_BUTTON_RIGHT)
      self->input_->SetSecondaryButton(action == GLFW_PRESS);
    if (!self || !self->input_ || button != GLFW_MOUSE_BUTTON_LEFT || self->touchActive_) return;
    Vector2 p = CursorScreen(*self);
    if (action == GLFW_PRESS)
      self->input_->PointerDown(p);
    else if (action == GLFW_RELEASE)
      self->input_->PointerUp(p);
  }
  static void CursorPos(GLFWwindow* w, double x, double y) {
    Window* self = Of(w);
    if (!self || !self->input_ || self->touchActive_) return;
    self->input_->PointerMove(ToScreen(*self, x, y));
  }
  static void KeyEvent(GLFWwindow* w, int key, int, int action, int) {
    Window* self = Of(w);
    // Key repeats are dropped, so SetKey hears only real presses and releases.
    if (!self || !self->input_ || action == GLFW_REPEAT) return;
    bool down = action == GLFW_PRESS;
    Key k;
    switch (key) {
      case GLFW_KEY_LEFT:
        k = Key::Left;
        break;
      case GLFW_KEY_RIGHT:
        k = Key::Right;
        break;
      case GLFW_KEY_UP:
        k = Key::Up;
        break;
      case GLFW_KEY_DOWN:
        k = Key::Down;
        break;
      case GLFW_KEY_W:
        k = Key::W;
        break;
      case GLFW_KEY_A:
        k = Key::A;
        break;
      case GLFW_KEY_S:
        k = Key::S;
        break;
      case GLFW_KEY_D:
        k = Key::D;
        break;
      case GLFW_KEY_SPACE:
        k = Key::Space;
        break;
      case GLFW_KEY_ESCAPE:
        k = Key::Escape;
        break;
      case GLFW_KEY_F12:
        k = Key::F12;
        break;
      // Unmapped keys leave here, so k always has a value when SetKey is reached.
      default:
        return;
    }
    self->input_->SetKey(k, down);
  }
  static void FramebufferSize(GLFWwindow* w, int, int) {
    if (Window* self = Of(w)) self->RefreshSize();
  }

#ifdef __EMSCRIPTEN__
  // Touch: the first finger is the pointer. Coordinates are CSS pixels of the canvas.
  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<Window*>(user);
    if (!self->input_ || e->numTouches <= 0) return EM_TRUE;
    const EmscriptenTouchPoint& t = e->touches[0];
    double cssW = 1, cssH = 1;
    // The starting values of 1 avoid a division by zero if the size query fails. On a canvas 400
    // CSS pixels wide with an 800 pixel buffer, a touch at 100 becomes 200.
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    Vector2 p{static_cast<float>(t.targetX / cssW * self->fbWidth_),
              static_cast<float>(self->fbHeight_ - t.targetY / cssH * self->fbHeight_)};
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        // Set before the pointer goes down and cleared only after it goes up, so that mouse events
        // in between are ignored.
        self->touchActive_ = true;
        self->input_->PointerDown(p);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        self->input_->PointerMove(p);
        break;
      // Touch end and touch cancel both release the pointer, so a cancelled touch does not leave
      // it held.
      default:
        self->input_->PointerUp(p);
        self->touchActive_ = false;
        break;
    }
    return EM_TRUE;  // no synthetic mouse events, no scrolling
  }
#endif
};

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& o, std::string* error) {
  glfwSetErrorCallback([](int code, const char* msg) { std::fprintf(stderr, "glfw error %d: %s\n", code, msg); });
  if (!glfwInit()) {
    if (error) *error = "could not start GLFW (no display?)";
    return false;
  }
  // Hints persist between window creations, so earlier ones are cleared first.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SAMPLES, o.samples);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  window_ = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
#ifndef __EMSCRIPTEN__
  if (!window_) {
    // Some drivers only offer OpenGL ES through EGL.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    window_ = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
  }
  // The last try gives up multisampling. The EGL hint from the try before is still in force here.
  if (!window_) {
    glfwWindowHint(GLFW_SAMPLES, 0);
    window_ = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
  }
#endif
  if (!window_) {
    if (error) *error = "could not open an OpenGL ES 3.0 window";
    // Undoes glfwInit, leaving window_ null, so a failed Open needs no Close.
    glfwTerminate();
    return false;
  }
  glfwSetWindowUserPointer(window_, this);
  // The context must be current before the swap interval is set, as that applies to the current
  // context.
  glfwMakeContextCurrent(window_);
  glfwSwapInterval(o.vsync ? 1 : 0);
  glfwSetMouseButtonCallback(window_, WindowCallbacks::MouseButton);
  glfwSetCursorPosCallback(window_, WindowCallbacks::CursorPos);
  glfwSetKeyCallback(window_, WindowCallbacks::KeyEvent);
  glfwSetFramebufferSizeCallback(window_, WindowCallbacks::FramebufferSize);
#ifdef __EMSCRIPTEN__
  emscripten_set_touchstart_callback("#canvas", this, EM_TRUE, WindowCallbacks::Touch);
  emscripten_set_touchmove_callback("#canvas", this, EM_TRUE, WindowCallbacks::Touch);
  emscripten_set_touchend_callback("#canvas", this, EM_TRUE, WindowCallbacks::Touch);
  emscripten_set_touchcancel_callback("#canvas", this, EM_TRUE, WindowCallbacks::Touch);
#endif
  // Makes the framebuffer size valid before the first poll.
  RefreshSize();
  return true;
}

void Window::Close() {
  // Makes a second call harmless, as when the destructor runs after an explicit Close.
  if (!window_) return;
  glfwDestroyWindow(window_);
  window_ = nullptr;
  // Shuts down the whole GLFW library, including any other window, so only one Window can be open
  // at a time.
  glfwTerminate();
}

void Window::RefreshSize() {
#ifdef __EMSCRIPTEN__
  // The canvas fills the page; its drawing buffer follows the CSS size times the pixel ratio, at
  // most kMaxPixelRatio (the browser scales the buffer up to the CSS size).
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  // With 400 CSS pixels and a device ratio of 3, the cap of 2 gives a buffer 800 pixels wide.
  double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  int w = static_cast<int>(cssW * ratio + 0.5), h = static_cast<int>(cssH * ratio + 0.5);
  // Setting a canvas size clears its contents even if the size is the same, so it is done only on
  // a change.
  if (w > 0 && h > 0 && (w != fbWidth_ || h != fbHeight_)) emscripten_set_canvas_element_size("#canvas", w, h);
  fbWidth_ = w;
  fbHeight_ = h;
#else
  glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
#endif
  // A minimised window can report zero; InputState then keeps its last usable size.
  if (input_ && fbWidth_ > 0 && fbHeight_ > 0)
    input_->SetScreenSize({static_cast<float>(fbWidth_), static_cast<float>(fbHeight_)});
}

void Window::PollEvents(InputState& input) {
  // The pointer is kept after this call, and browser touch events can arrive between polls, so the
  // InputState must outlive its use by this window.
  input_ = &input;
  glfwPollEvents();
  RefreshSize();
}

void Window::SwapBuffers() {
#ifndef __EMSCRIPTEN__
  // The browser shows the canvas by itself once the frame's callback returns, so there is nothing
  // to swap there.
  glfwSwapBuffers(window_);
#endif
}

// Without a window this is true, so a loop testing it also ends after Close or a failed Open.
bool Window::ShouldClose() const { return !window_ || glfwWindowShouldClose(window_); }

double Window::Time() const { return glfwGetTime(); }

}  // namespace platform::gl
