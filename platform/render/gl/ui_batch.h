// UiBatch: the quads of UI elements (text labels, images, sliders, buttons, the joystick) for the
// UI shader, on a screen canvas (pixels, origin bottom left) or in the world (facing the camera or
// flat on the ground, in world units). Plain CPU work: sprites come from the atlas's sprite sheet,
// glyphs from the text layout, so it runs and is tested without a window.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_registry.h"
#include "platform/render/gl/atlas.h"
#include "platform/render/gl/frame_lists.h"
#include "platform/render/gl/mat4.h"
#include "platform/render/gl/text_renderer.h"

namespace platform {
class Button;
class Component;
class Image;
class Joystick;
class ScreenClamp;
class Slider;
class TextLabel;
}  // namespace platform

namespace platform::gl {

class UiBatch {
 public:
  UiBatch(const SpriteSheet& sprites, const TextRenderer& text);

  // Where the next elements go: a screen canvas of `canvasScale` pixels per reference unit, or
  // the world as a camera with these axes sees it (billboards face it).
  void SetScreen(float canvasScale);
  void SetWorld(Vector3 camRight, Vector3 camUp);
  // The world view's projection and screen size, for label groups kept on the screen; each call
  // starts a new frame of their cached shifts.
  void SetWorldView(const Mat4& viewProj, int width, int height);

  // Appends the quads of a UI element of this kind (text, image, slider; buttons on the screen
  // only); other kinds add nothing. Hidden or empty elements add nothing either.
  void Add(DrawKind kind, const Component& element, std::vector<UiVertex>& out);
  void AddText(const TextLabel& label, std::vector<UiVertex>& out);
  void AddImage(const Image& image, std::vector<UiVertex>& out);
  void AddSlider(const Slider& slider, std::vector<UiVertex>& out);
  void AddButton(const Button& button, std::vector<UiVertex>& out);
  // The joystick's base and knob in screen pixels, while it is pressed and its view is shown.
  void AddJoystick(const Joystick& joystick, std::vector<UiVertex>& out);

 private:
  // Placement of one element: centre, axes per unit of element size, and pixels per unit for the
  // analytic shapes' smooth edges.
  struct Frame {
    Vector3 centre, right, up;
    float pixels = 1;
    bool screen = false;
  };
  Frame Place(const Component& c, bool faceCamera) const;
  // The world shift of a label group kept on the screen (computed once a frame per group).
  Vector3 ClampShift(const ScreenClamp& clamp) const;
  void Quad(std::vector<UiVertex>& out, const Vector3 (&p)[4], float u0, float v0, float u1, float v1, Color c,
            Color outline, float mode, float p1, float p2, float p3, float w, float h) const;
  void Shape(std::vector<UiVertex>& out, const Frame& f, Vector2 size, Color c, float mode, float p1, float p2,
             float p3) const;

  const SpriteSheet& sprites_;
  const TextRenderer& text_;
  bool screen_ = true;
  float canvasScale_ = 1;
  Vector3 camRight_{1, 0, 0}, camUp_{0, 1, 0};
  Mat4 viewProj_;
  Vector2 screenSize_{0, 0};
  unsigned frame_ = 0;
  std::vector<GlyphQuad> glyphs_;  // reused by every label
};

}  // namespace platform::gl
