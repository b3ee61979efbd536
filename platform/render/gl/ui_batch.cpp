// UiBatch: UI elements to quads for the UI shader.
#include "platform/render/gl/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/joystick.h"
#include "platform/render/button.h"
#include "platform/render/image.h"
#include "platform/render/screen_clamp.h"
#include "platform/render/slider.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"

namespace platform::gl {

namespace {
// Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 128, and 1.0 gives 255.5,
// which is cut to 255. The clamp keeps out-of-range colours from wrapping.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// A rectangle centred at `c` spanning `ax` and `ay` (half extents as vectors); corners bl, tl, tr, br.
void Corners(Vector3 c, Vector3 ax, Vector3 ay, Vector3 (&p)[4]) {
  p[0] = c - ax - ay;
  p[1] = c - ax + ay;
  p[2] = c + ax + ay;
  p[3] = c + ax - ay;
}
}  // namespace

// Both references are kept, not copied, so the sprite sheet and the text renderer must outlive the
// batch. The 256 glyphs are only a head start; the vector still grows for longer labels.
UiBatch::UiBatch(const SpriteSheet& sprites, const TextRenderer& text) : sprites_(sprites), text_(text) {
  glyphs_.reserve(256);
}

void UiBatch::SetScreen(float canvasScale) {
  screen_ = true;
  canvasScale_ = canvasScale;
}

// The axes should have unit length: Place multiplies them by the object's scale to get billboard
// sizes in world units.
void UiBatch::SetWorld(Vector3 camRight, Vector3 camUp) {
  screen_ = false;
  camRight_ = camRight;
  camUp_ = camUp;
}

// ClampShift reuses a shift while its stored frame equals frame_, so call this, and SetWorld for
// the camera axes, before adding the frame's first clamped element. A later change of axes does
// not reach shifts already computed.
void UiBatch::SetWorldView(const Mat4& viewProj, int width, int height) {
  viewProj_ = viewProj;
  screenSize_ = {static_cast<float>(width), static_cast<float>(height)};
  ++frame_;
}

// Works out how far a group must slide to stay on the screen and stores the result in the
// ScreenClamp itself, so all elements sharing it move by the same amount. The shift is set to zero
// first, so each early return below also caches "no shift" for this frame.
Vector3 UiBatch::ClampShift(const ScreenClamp& clamp) const {
  if (clamp.frame == frame_) return clamp.shift;
  clamp.frame = frame_;
  clamp.shift = {0, 0, 0};
  // Projects a world point to pixels with the origin at the bottom left: an x / w of 0 on a 1080
  // pixel wide screen gives 540. The caller gets w as well and must check it before using the
  // result.
  auto project = [&](Vector3 p, float& w) {
    const Mat4& m = viewProj_;
    float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    return Vector2{(x / w + 1) * 0.5f * screenSize_.x, (y / w + 1) * 0.5f * screenSize_.y};
  };
  const Vector3 c = clamp.transform().position();
  float w = 0, w2 = 0;
  const Vector2 centre = project(c, w);
  // A group at or behind the camera plane has no usable projection, and without a screen size
  // there is nothing to clamp against.
  if (w <= 1e-4f || screenSize_.x <= 0) return clamp.shift;
  // Pixels per world unit along the camera's axes at the group's depth (both lie in the image plane).
  const float sx = std::fabs(project(c + camRight_, w2).x - centre.x);
  const float sy = std::fabs(project(c + camUp_, w2).y - centre.y);
  // Both values are divisors below, so an axis that covers almost no pixels ends the work here.
  if (sx <= 1e-6f || sy <= 1e-6f) return clamp.shift;
  const Vector3 scale = clamp.transform().lossyScale();
  // Half the group's size in pixels: a width of 2 at scale 1 and 50 pixels per unit gives 50.
  const Vector2 half{clamp.size.x * 0.5f * scale.x * sx, clamp.size.y * 0.5f * scale.y * sy};
  const Vector2 px = clamp.PixelShift(centre, half, screenSize_);
  // Turns the pixel shift back into world units along the camera's axes: 25 pixels at 50 pixels
  // per unit move the group by 0.5.
  clamp.shift = camRight_ * (px.x / sx) + camUp_ * (px.y / sy);
  return clamp.shift;
}

// The casts are unchecked, so `kind` must match the component's real type. The joystick does not
// come through here; it has its own AddJoystick.
void UiBatch::Add(DrawKind kind, const Component& c, std::vector<UiVertex>& out) {
  switch (kind) {
    case DrawKind::Text:
      AddText(static_cast<const TextLabel&>(c), out);
      break;
    case DrawKind::Image:
      AddImage(static_cast<const Image&>(c), out);
      break;
    case DrawKind::Slider:
      AddSlider(static_cast<const Slider&>(c), out);
      break;
    case DrawKind::Button:
      if (screen_) AddButton(static_cast<const Button&>(c), out);
      break;
    default:
      break;
  }
}

// Corners bl, tl, tr, br.
void UiBatch::Quad(std::vector<UiVertex>& out, const Vector3 (&p)[4], float u0, float v0, float u1, float v1, Color c,
                   Color outline, float mode, float p1, float p2, float p3, float w, float h) const {
  // Checks for room for all four vertices, so a full list drops whole quads and never holds part
  // of one.
  if (out.size() + 4 > kMaxUiVertices) return;
  const float lx[4] = {0, 0, 1, 1}, ly[4] = {0, 1, 1, 0};
  // v0 goes to the two top corners and v1 to the two bottom ones; callers must pass the texture's
  // top edge first.
  const float us[4] = {u0, u0, u1, u1}, vs[4] = {v1, v0, v0, v1};
  for (int k = 0; k < 4; ++k) {
    UiVertex vtx;
    vtx.x = p[k].x, vtx.y = p[k].y, vtx.z = p[k].z;
    vtx.u = us[k], vtx.v = vs[k];
    vtx.lx = lx[k], vtx.ly = ly[k];
    vtx.color[0] = ToByte(c.r), vtx.color[1] = ToByte(c.g), vtx.color[2] = ToByte(c.b), vtx.color[3] = ToByte(c.a);
    vtx.outline[0] = ToByte(outline.r), vtx.outline[1] = ToByte(outline.g), vtx.outline[2] = ToByte(outline.b);
    vtx.outline[3] = ToByte(outline.a);
    vtx.params[0] = mode, vtx.params[1] = p1, vtx.params[2] = p2, vtx.params[3] = p3;
    vtx.sw = w, vtx.sh = h;
    out.push_back(vtx);
  }
}

// Gives the element's centre and the vectors that one unit of its width and height span, with the
// object's scale included. On a screen canvas `faceCamera` and the object's rotation play no part.
UiBatch::Frame UiBatch::Place(const Component& c, bool faceCamera) const {
  Transform& t = c.transform();
  Vector3 s = t.lossyScale();
  Frame f;
  f.screen = screen_;
  if (screen_) {
    // With a canvas scale of 2, position (100, 50) lands on pixel (200, 100). The axes are then
    // already in pixels, hence one pixel per unit.
    Vector3 p = t.position();
    f.centre = {p.x * canvasScale_, p.y * canvasScale_, 0};
    f.right = {s.x * canvasScale_, 0, 0};
    f.up = {0, s.y * canvasScale_, 0};
    f.pixels = 1;
  } else if (faceCamera) {
    f.centre = t.position();
    f.right = camRight_ * s.x;
    f.up = camUp_ * s.y;
    f.pixels = 100;  // shape sizes in world units are scaled for smooth edges
  } else {
    // Lying on the ground, the element's height runs along the object's local z axis, so it takes
    // the z scale and not the y scale.
    Quaternion q = t.rotation();
    f.centre = t.position();
    f.right = q * Vector3{s.x, 0, 0};
    f.up = q * Vector3{0, 0, s.z};
    f.pixels = 100;
  }
  return f;
}

void UiBatch::Shape(std::vector<UiVertex>& out, const Frame& f, Vector2 size, Color c, float mode, float p1, float p2,
                    float p3) const {
  Vector3 p[4];
  Corners(f.centre, f.right * (size.x * 0.5f), f.up * (size.y * 0.5f), p);
  // On the screen the axis lengths carry the canvas and object scale, so they must go into the
  // pixel size: 200 units at a total scale of 2 give 400. In the world only the fixed factor
  // counts: 1.5 units give 150.
  float sx = f.screen ? f.right.Length() : 1.0f, sy = f.screen ? f.up.Length() : 1.0f;
  float w = size.x * sx * f.pixels, h = size.y * sy * f.pixels;
  // In mode 2, p3 is a corner radius and is converted to the same pixels as w and h. Other modes
  // get p3 unchanged, such as the ring's 0.22.
  Quad(out, p, 0, 0, 0, 0, c, c, mode, p1, p2, p3 * (mode == 2 ? sx * f.pixels : 1.0f), w, h);
}

void UiBatch::AddImage(const Image& img, std::vector<UiVertex>& out) {
  Frame f = Place(img, img.faceCamera);
  if (!screen_ && img.screenClamp) f.centre += ClampShift(*img.screenClamp);
  Color c = img.color();
  if (c.a <= 0.001f) return;
  float method = 0;
  switch (img.fillMethod) {
    case Image::FillMethod::None:
      method = 0;
      break;
    case Image::FillMethod::Radial360:
      method = 1;
      break;
    case Image::FillMethod::Horizontal:
      method = 2;
      break;
    case Image::FillMethod::Vertical:
      method = 3;
      break;
  }
  // An empty fill draws nothing. Without a fill method the amount is ignored and the image is
  // drawn whole.
  if (method != 0 && img.fillAmount() <= 0) return;
  const std::string& s = img.sprite;
  if (s == "circle") return Shape(out, f, img.size, c, 3, method, img.fillAmount(), 0);
  if (s == "ring") return Shape(out, f, img.size, c, 4, method, img.fillAmount(), 0.22f);
  if (s == "rounded_rect" || s == "square") {
    if (method == 2 || method == 3) {
      // Bars keep their rounded ends: shrink the shape instead of cutting it.
      Vector2 sz = img.size;
      Frame g = f;
      if (method == 2) {
        sz.x *= img.fillAmount();
        // Moves the centre so that the left edge stays put: at width 200 and fill 0.25 the bar is
        // 50 wide and its centre moves 75 left, covering -100 to -50. The vertical case keeps the
        // bottom edge in the same way.
        g.centre = f.centre - f.right * (img.size.x * 0.5f * (1 - img.fillAmount()));
      } else {
        sz.y *= img.fillAmount();
        g.centre = f.centre - f.up * (img.size.y * 0.5f * (1 - img.fillAmount()));
      }
      // The radius comes from the full size, so it stays the same while the bar fills.
      return Shape(out, g, sz, c, 2, 0, 0, s == "square" ? 0 : std::min(img.size.x, img.size.y) * 0.5f);
    }
    return Shape(out, f, img.size, c, 2, 0, 0, s == "square" ? 0 : std::min(img.size.x, img.size.y) * 0.25f);
  }
  AtlasRect r;
  // A name the sheet does not know falls back to a plain rectangle with sharp corners.
  if (!sprites_.Find(s.data(), s.size(), r)) return Shape(out, f, img.size, c, 2, 0, 0, 0);
  Vector3 p[4];
  Corners(f.centre, f.right * (img.size.x * 0.5f), f.up * (img.size.y * 0.5f), p);
  Quad(out, p, r.u0, r.v0, r.u1, r.v1, c, c, 0, method, img.fillAmount(), 0, img.size.x, img.size.y);
}

void UiBatch::AddSlider(const Slider& sl, std::vector<UiVertex>& out) {
  Frame f = Place(sl, sl.faceCamera);
  // Half the shorter side as radius makes the ends full half circles.
  float r = std::min(sl.size.x, sl.size.y) * 0.5f;
  Shape(out, f, sl.size, sl.back, 2, 0, 0, r);
  float v = sl.normalizedValue();
  // At zero only the back is drawn.
  if (v <= 0) return;
  // The fill sits inside the back with a small margin and keeps its round ends.
  float m = std::min(sl.size.x, sl.size.y) * 0.12f;
  Vector2 inner{(sl.size.x - 2 * m) * v, sl.size.y - 2 * m};
  inner.x = std::max(inner.x, std::min(inner.y, sl.size.x - 2 * m) * v);
  Frame g = f;
  // Keeps the fill's left edge at the margin for every value. For size 200 by 40 at 0.5 the margin
  // is 4.8 and the fill 95.2 wide, so its centre moves 47.6 left and its left edge stays at -95.2.
  g.centre = f.centre - f.right * ((sl.size.x - 2 * m) * 0.5f - inner.x * 0.5f);
  Shape(out, g, inner, sl.fill, 2, 0.6f, 0, inner.y * 0.5f);
}

void UiBatch::AddButton(const Button& b, std::vector<UiVertex>& out) {
  Frame f = Place(b, false);
  Color c = b.interactable ? b.color : b.disabledColor;
  // A held button shrinks by 6% about its centre. Scaling the axes instead of the size makes the
  // lip's offset and the corner radius shrink along: a width of 200 shows as 188.
  float press = b.held() ? 0.94f : 1.0f;
  f.right *= press;
  f.up *= press;
  float r = std::min(b.size.x, b.size.y) * 0.3f;
  // A darker lip below gives the button some depth.
  Frame lip = f;
  // Added before the face, which then covers all but the lowest strip of it.
  lip.centre = f.centre - f.up * (b.size.y * 0.06f);
  Shape(out, lip, b.size, {c.r * 0.7f, c.g * 0.62f, c.b * 0.55f, c.a}, 2, 0, 0, r);
  Shape(out, f, b.size, c, 2, 1.0f, 0, r);
}

void UiBatch::AddText(const TextLabel& label, std::vector<UiVertex>& out) {
  if (label.text().empty() || !text_.loaded()) return;
  Color c = label.color();
  if (c.a <= 0.001f) return;
  // Text in the world faces the camera in every case, unlike images and sliders, which can choose.
  Frame f = Place(label, true);
  if (!screen_ && label.screenClamp) f.centre += ClampShift(*label.screenClamp);
  float fs = label.fontSize;
  int align = label.align == TextLabel::Align::Left ? 0 : label.align == TextLabel::Align::Right ? 2 : 1;
  float height = 0;
  int n = text_.Layout(label.text(), label.bold, align, glyphs_, nullptr, &height);
  if (n == 0) return;
  // Centre the block vertically on the label's position.
  float lineH = height / std::max(1.0f, std::round(height / 1.17f));
  float lines = std::round(height / lineH);
  float shift = (lines - 1) * lineH * 0.5f - TextRenderer::kBaselineDrop;
  Color outline = label.outlineColor;
  // Outline width is given for a 48 px font; the glyph threshold moves with the bake size.
  float ow =
      label.outlineWidth > 0
          ? std::min(0.45f, label.outlineWidth * (TextRenderer::kBakeSize / 48.0f) * TextRenderer::kDistancePerPixel)
          : 0.0f;
  // The plate must be added before the glyphs so that they are drawn over it.
  if (label.plateColor.a > 0.001f) {
    // The plate: the text's ink box (glyph quads less their distance-field padding) plus padding.
    const float pad = static_cast<float>(TextRenderer::kPadding) / TextRenderer::kBakeSize;
    // The bounds start inside out, so the first glyph replaces them. If no ink remains after the
    // padding is taken off, the test below fails and no plate is drawn.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const GlyphQuad& g : glyphs_) {
      x0 = std::min(x0, g.x0 + pad), x1 = std::max(x1, g.x1 - pad);
      y0 = std::min(y0, g.y0 + pad + shift), y1 = std::max(y1, g.y1 - pad + shift);
    }
    if (x1 > x0 && y1 > y0) {
      const float m = label.platePadding;
      Frame plate = f;
      plate.centre = f.centre + f.right * ((x0 + x1) * 0.5f * fs) + f.up * ((y0 + y1) * 0.5f * fs);
      // The padding is in font-size units like the glyph boxes: ink 3 wide with padding 0.2 at
      // font size 40 gives a plate 136 wide.
      const Vector2 size{(x1 - x0 + 2 * m) * fs, (y1 - y0 + 2 * m) * fs};
      Color pc = label.plateColor;
      // The plate fades with its text: plate alpha 0.8 under text alpha 0.5 gives 0.4.
      pc.a *= c.a;
      Shape(out, plate, size, pc, 2, 0, 0, std::min(size.x, size.y) * 0.3f);
    }
  }
  // Glyph boxes are offsets from the label's position in font-size units, not centred on it, so
  // the corners are built here in Quad's order: bottom left, top left, top right, bottom right.
  for (const GlyphQuad& g : glyphs_) {
    Vector3 p[4];
    float y0 = g.y0 + shift, y1 = g.y1 + shift;
    p[0] = f.centre + f.right * (g.x0 * fs) + f.up * (y0 * fs);
    p[1] = f.centre + f.right * (g.x0 * fs) + f.up * (y1 * fs);
    p[2] = f.centre + f.right * (g.x1 * fs) + f.up * (y1 * fs);
    p[3] = f.centre + f.right * (g.x1 * fs) + f.up * (y0 * fs);
    // GlyphQuad's v0 belongs to y0 (the bottom); Quad takes the top's v first.
    Quad(out, p, g.u0, g.v1, g.u1, g.v0, c, outline, 1, 0, 0, ow, 0, 0);
  }
}

void UiBatch::AddJoystick(const Joystick& j, std::vector<UiVertex>& out) {
  GameObject* view = j.gameObject()->child(0);
  // A joystick without a view object is still drawn; an inactive view hides it.
  if (!j.pressed() || (view && !view->activeInHierarchy())) return;
  Vector2 b = j.basePosition(), h = j.handlePosition();
  float r = j.handleRange;
  // The frame is built by hand with unit axes, because the positions are already screen pixels.
  // Neither the canvas scale nor the current screen or world mode affects it.
  Frame f;
  f.screen = true;
  f.right = {1, 0, 0};
  f.up = {0, 1, 0};
  f.centre = {b.x, b.y, 0};
  // The base spans the drag range; the knob travels inside it.
  Shape(out, f, {r * 2, r * 2}, {0.1f, 0.15f, 0.3f, 0.16f}, 3, 0, 0, 0);
  Shape(out, f, {r * 2, r * 2}, {1, 1, 1, 0.65f}, 4, 0, 0, 0.05f);
  // A slightly larger dark disc, added before the knob and a little lower, shows as a rim beneath
  // it: for a range of 100 it is 78 across and 5 pixels down, against the knob's 72.
  f.centre = {h.x, h.y - r * 0.05f, 0};
  Shape(out, f, {r * 0.78f, r * 0.78f}, {0.1f, 0.2f, 0.4f, 0.22f}, 3, 0, 0, 0);
  f.centre = {h.x, h.y, 0};
  Shape(out, f, {r * 0.72f, r * 0.72f}, {1, 1, 1, 0.92f}, 3, 0, 0, 0);
}

}  // namespace platform::gl
