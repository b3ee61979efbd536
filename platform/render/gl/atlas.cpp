/*
 * Packs rectangles into a square texture and paints the built-in sprites and cartoon faces by
 * formula. A picture is a stack of layers, each a colour plus a function giving the signed
 * distance from a point to a shape's edge, negative inside. The Painter turns that distance into
 * coverage and blends the layer over the pixels already there, so the order of layers decides what
 * hides what. SpriteSheet::Build reserves a cell per name, paints it and records its texture
 * coordinates for Find. The faces go to a separate buffer of five stacked cells.
 */
#include "platform/render/gl/atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/math.h"

namespace platform::gl {

// Places rectangles left to right on a shelf as tall as its tallest member, and opens a new shelf
// below when the row is full. Space is never given back. On false, out is untouched, though a new
// shelf may already have been opened.
bool Atlas::Allocate(int w, int h, AtlasRect& out) {
  // The extra 1 keeps an empty pixel between neighbours and at the border. In a 256 atlas, 64-wide
  // rectangles on a shelf start at x = 1, 66 and 131; a fourth would need 196 + 64 + 1 = 261, so
  // it goes to the next shelf, 65 rows further on if the shelf is 64 high.
  if (shelfX_ + w + 1 > size_) {
    shelfX_ = 1;
    shelfY_ += shelfH_ + 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > size_) return false;
  out.x = shelfX_;
  out.y = shelfY_;
  out.w = w;
  out.h = h;
  float s = static_cast<float>(size_);
  out.u0 = out.x / s;
  out.v0 = out.y / s;
  out.u1 = (out.x + w) / s;
  out.v1 = (out.y + h) / s;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

namespace {

// Sprites are painted as layers of signed-distance shapes in a -1..1 square (y up), each layer a
// colour over what is below, with one pixel of anti-aliasing.
struct Rgba {
  float r, g, b, a;
};

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// hw and hh are half sizes that include the rounding: the box is shrunk by round and the distance
// is then reduced by round, so the outer extent stays the same. A point 0.1 to the right of the
// side gives dx = 0.1 + round and so a result of 0.1. The min term supplies the negative distance
// inside.
float Box(float x, float y, float cx, float cy, float hw, float hh, float round) {
  float dx = std::fabs(x - cx) - hw + round, dy = std::fabs(y - cy) - hh + round;
  float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
  return std::hypot(ox, oy) + std::min(std::max(dx, dy), 0.0f) - round;
}
// The point is turned by -angleDeg into the ellipse's own axes, which turns the shape
// counter-clockwise. The result is exactly 0 on the outline but only approximate elsewhere: with
// radii 0.8 and 0.7, a point at twice the long radius gives 0.7, not 0.8. Both radii must be
// non-zero.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry, float angleDeg = 0) {
  float a = angleDeg * kDeg2Rad, c = std::cos(a), s = std::sin(a);
  float px = (x - cx) * c + (y - cy) * s, py = -(x - cx) * s + (y - cy) * c;
  float k = std::hypot(px / rx, py / ry);
  return (k - 1.0f) * std::min(rx, ry);
}
// Triangle with corners a, b, c (any winding).
float Triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  // For one side, returns the squared distance to the nearest point of the segment and a cross
  // product whose sign tells which side of the line the point is on. Clamping t keeps the nearest
  // point between the corners; two equal corners would divide by zero.
  auto edge = [&](float px, float py, float qx, float qy) {
    float ex = qx - px, ey = qy - py, wx = x - px, wy = y - py;
    float t = Clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0, 1);
    float dx = wx - ex * t, dy = wy - ey * t;
    return std::make_pair(dx * dx + dy * dy, ex * wy - ey * wx);
  };
  auto [d0, s0] = edge(ax, ay, bx, by);
  auto [d1, s1] = edge(bx, by, cx, cy);
  auto [d2, s2] = edge(cx, cy, ax, ay);
  float d = std::sqrt(std::min({d0, d1, d2}));
  // The point is inside when it lies on the same side of all three edges. Accepting either sign is
  // what makes the winding irrelevant.
  bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
  return inside ? -d : d;
}
float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }
// A box turned by angleDeg about its centre.
float TurnedBox(float x, float y, float cx, float cy, float hw, float hh, float angleDeg, float round) {
  float a = angleDeg * kDeg2Rad, c = std::cos(a), s = std::sin(a);
  float px = (x - cx) * c + (y - cy) * s, py = -(x - cx) * s + (y - cy) * c;
  return Box(px, py, 0, 0, hw, hh, round);
}
// A band `thick` wide along a circle of radius r about (cx, cy), between the angles mid - half and
// mid + half (radians, 0 = +x, counter-clockwise), with round ends.
float Arc(float x, float y, float cx, float cy, float r, float thick, float mid, float half) {
  float a = std::atan2(y - cy, x - cx);
  // The remainder brings the angle difference into -pi..pi, so a band centred on pi has no gap
  // where atan2 jumps: for a = -3.1 and mid = pi the difference is about 0.04, not -6.24. Outside
  // the span, the nearer of the two end discs gives the distance.
  if (std::fabs(std::remainder(a - mid, 2 * kPi)) <= half)
    return std::fabs(std::hypot(x - cx, y - cy) - r) - thick * 0.5f;
  return std::min(Circle(x, y, cx + r * std::cos(mid - half), cy + r * std::sin(mid - half), thick * 0.5f),
                  Circle(x, y, cx + r * std::cos(mid + half), cy + r * std::sin(mid + half), thick * 0.5f));
}
// The settings icons: a loudspeaker and a phone, drawn in ink when on and greyed when off.
float Speaker(float x, float y) {
  float body = Box(x, y, -0.52f, 0, 0.17f, 0.21f, 0.05f);
  // Two triangles sharing a diagonal form the cone, narrow at the body and wide at the mouth.
  float cone = Union(Triangle(x, y, -0.44f, 0.21f, -0.02f, 0.56f, -0.02f, -0.56f),
                     Triangle(x, y, -0.44f, 0.21f, -0.44f, -0.21f, -0.02f, -0.56f));
  // Both triangles measure 0 along their shared diagonal, which would give only half coverage and
  // a faint line there. Growing the cone by 0.02 raises the coverage along that seam and also
  // softens the corners.
  return Union(body, cone - 0.02f);
}
float Phone(float x, float y) { return Box(x, y, 0, 0, 0.27f, 0.5f, 0.1f); }

// A view of a square inside a larger RGBA buffer; it owns no memory. The stride may be negative,
// as in the face sheet, where the next row down the picture lies earlier in the buffer.
struct Painter {
  std::uint8_t* origin;   // top-left pixel of the square
  int stride;             // bytes per row
  int n;                  // square size in pixels
  // Evaluates the shape at every pixel centre and blends the colour over what is there, so the
  // square must hold meaningful pixels, normally transparent ones, before the first layer.
  template <class Shape>  // float(float x, float y)
  void Layer(const Shape& shape, Rgba c) {
    const float px = 2.0f / n;  // one pixel in shape units
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        // Row 0 is the top, near y = 1. With n = 64 a pixel is 0.03125 wide, and the first centre
        // is at x = -0.984, y = 0.984.
        float x = -1 + (i + 0.5f) * px, y = 1 - (j + 0.5f) * px;
        // A centre on the edge gets half coverage; half a pixel inside gives full and half a pixel
        // outside gives none. Subtracting a constant from a shape's distance therefore grows it,
        // which is how the outlines are made.
        float cover = Clamp(0.5f - shape(x, y) / px, 0, 1) * c.a;
        if (cover <= 0) continue;
        std::uint8_t* p = origin + static_cast<std::ptrdiff_t>(j) * stride + i * 4;
        float da = p[3] / 255.0f;
        // Source-over blending with colours not multiplied by alpha, hence the division by oa.
        // White at half coverage on a transparent pixel stores full white with alpha 0.5, so the
        // edges do not darken.
        float oa = cover + da * (1 - cover);
        auto mix = [&](int k, float src) {
          float dst = p[k] / 255.0f;
          float v = oa > 0 ? (src * cover + dst * da * (1 - cover)) / oa : 0;
          p[k] = static_cast<std::uint8_t>(Clamp(v, 0, 1) * 255 + 0.5f);
        };
        mix(0, c.r);
        mix(1, c.g);
        mix(2, c.b);
        p[3] = static_cast<std::uint8_t>(oa * 255 + 0.5f);
      }
  }
};

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kOutline{0.25f, 0.16f, 0.1f, 1};

// Paints the sprite of that name into the painter's square, back layer first. A name without a
// branch paints nothing.
void PaintSprite(const char* name, Painter& p) {
  // A std::string makes the comparisons below compare text instead of pointers.
  const std::string n = name;
  if (n == "square") {
    p.Layer([](float x, float y) { return Box(x, y, 0, 0, 0.98f, 0.98f, 0); }, kWhite);
  } else if (n == "soft_circle") {
    // A soft round glow for particles and blob shadows.
    for (int i = 0; i < 12; ++i) {
      // Twelve faint discs shrink from radius 0.95 to 0.125. The rim is covered by one of them,
      // alpha 0.12, and the centre by all twelve, about 1 - 0.88^12 = 0.78, which gives the
      // falloff.
      float r = 0.95f - i * 0.075f;
      p.Layer([r](float x, float y) { return Circle(x, y, 0, 0, r); }, {1, 1, 1, 0.12f});
    }
  } else if (n == "coin") {
    // The dark disc reaches down to -0.98 and the bright one over it only to -0.88, so a rim shows
    // at the bottom and suggests thickness.
    p.Layer([](float x, float y) { return Circle(x, y, 0, -0.04f, 0.94f); }, {0.78f, 0.45f, 0.05f, 1});
    p.Layer([](float x, float y) { return Circle(x, y, 0, 0.04f, 0.92f); }, {1.0f, 0.78f, 0.15f, 1});
    p.Layer([](float x, float y) { return Circle(x, y, 0, 0.04f, 0.68f); }, {0.95f, 0.62f, 0.08f, 1});
    p.Layer([](float x, float y) { return Circle(x, y, 0, 0.06f, 0.62f); }, {1.0f, 0.84f, 0.25f, 1});
    // A star stamped in the middle.
    p.Layer(
        [](float x, float y) {
          // With x as the first argument, atan2 measures from straight up, so one of the five
          // points is on top. The radius runs from 0.2 in the notches to 0.4 at the points; the
          // power narrows the points.
          float a = std::atan2(x, y - 0.04f), r = std::hypot(x, y - 0.04f);
          float k = std::cos(5 * a) * 0.5f + 0.5f;
          return r - (0.2f + 0.2f * std::pow(k, 3.0f));
        },
        {0.93f, 0.55f, 0.05f, 1});
    p.Layer([](float x, float y) { return Ellipse(x, y, -0.42f, 0.5f, 0.18f, 0.1f, 40); }, {1, 1, 0.9f, 0.8f});
  } else if (n == "arrow") {
    // A chunky arrow pointing down, as a tutorial pointer.
    auto shape = [](float x, float y) {
      return Union(Box(x, y, 0, 0.35f, 0.3f, 0.55f, 0.12f), Triangle(x, y, -0.85f, 0.0f, 0.85f, 0.0f, 0, -0.95f));
    };
    // The grown copy has to come first: the shape then covers all but a border about 0.06 wide.
    p.Layer([shape](float x, float y) { return shape(x, y) - 0.06f; }, kOutline);
    p.Layer(shape, kWhite);
  } else if (n == "hand") {
    // A pointing hand: palm, curled fingers and the index finger up.
    auto shape = [](float x, float y) {
      float palm = Box(x, y, 0.05f, -0.4f, 0.42f, 0.42f, 0.22f);
      float index = Box(x, y, -0.2f, 0.25f, 0.14f, 0.55f, 0.14f);
      float curl1 = Circle(x, y, 0.1f, 0.02f, 0.15f);
      float curl2 = Circle(x, y, 0.34f, -0.04f, 0.14f);
      float thumb = Ellipse(x, y, -0.42f, -0.32f, 0.26f, 0.13f, 35);
      return Union(Union(Union(palm, index), Union(curl1, curl2)), thumb);
    };
    p.Layer([shape](float x, float y) { return shape(x, y) - 0.07f; }, kOutline);
    p.Layer(shape, {1.0f, 0.87f, 0.74f, 1});
    // The cuff comes last so that it covers the palm's lower edge and the outline there.
    p.Layer([](float x, float y) { return Box(x, y, 0.05f, -0.86f, 0.36f, 0.1f, 0.05f); }, {0.35f, 0.65f, 0.95f, 1});
  } else if (n == "drop") {
    auto shape = [](float x, float y) {
      // At the height of the triangle's base the circle is about 0.49 wide to each side, and the
      // base reaches 0.48, so its corners stay hidden and the outline runs on smoothly.
      return Union(Circle(x, y, 0, -0.3f, 0.55f), Triangle(x, y, -0.48f, -0.05f, 0.48f, -0.05f, 0, 0.95f));
    };
    p.Layer([shape](float x, float y) { return shape(x, y) - 0.06f; }, {0.1f, 0.35f, 0.7f, 1});
    p.Layer(shape, {0.35f, 0.72f, 1.0f, 1});
    p.Layer([](float x, float y) { return Ellipse(x, y, -0.2f, -0.2f, 0.1f, 0.2f, -20); }, {1, 1, 1, 0.8f});
  } else if (n == "star") {
    auto shape = [](float x, float y) {
      float a = std::atan2(x, y), r = std::hypot(x, y);
      float k = std::cos(5 * a) * 0.5f + 0.5f;
      return r - (0.45f + 0.5f * std::pow(k, 2.5f));
    };
    p.Layer([shape](float x, float y) { return shape(x, y) - 0.05f; }, {0.85f, 0.5f, 0.05f, 1});
    p.Layer(shape, {1.0f, 0.85f, 0.2f, 1});
  } else if (n == "lock") {
    // A full ring is drawn for the shackle; the body painted next reaches up to y = 0.2, the
    // ring's centre, and hides its lower half.
    p.Layer([](float x, float y) { return Subtract(Circle(x, y, 0, 0.2f, 0.5f), Circle(x, y, 0, 0.2f, 0.3f)); },
            {0.55f, 0.58f, 0.65f, 1});
    p.Layer([](float x, float y) { return Box(x, y, 0, -0.35f, 0.7f, 0.55f, 0.15f); }, {0.98f, 0.75f, 0.2f, 1});
    p.Layer(
        [](float x, float y) { return Union(Circle(x, y, 0, -0.25f, 0.14f), Box(x, y, 0, -0.5f, 0.06f, 0.2f, 0.04f)); },
        {0.45f, 0.3f, 0.1f, 1});
  } else if (n == "cloud") {
    auto shape = [](float x, float y) {
      return Union(Union(Circle(x, y, -0.45f, -0.15f, 0.42f), Circle(x, y, 0.1f, 0.15f, 0.55f)),
                   Union(Circle(x, y, 0.55f, -0.15f, 0.38f), Box(x, y, 0.05f, -0.35f, 0.85f, 0.22f, 0.2f)));
    };
    p.Layer(shape, kWhite);
  } else if (n == "heart") {
    auto shape = [](float x, float y) {
      return Union(Union(Circle(x, y, -0.36f, 0.25f, 0.45f), Circle(x, y, 0.36f, 0.25f, 0.45f)),
                   Triangle(x, y, -0.8f, 0.08f, 0.8f, 0.08f, 0, -0.85f));
    };
    p.Layer(shape, kWhite);
  } else if (n == "worker") {
    p.Layer([](float x, float y) { return Circle(x, y, 0, 0.35f, 0.38f); }, {1.0f, 0.82f, 0.66f, 1});
    p.Layer([](float x, float y) { return Box(x, y, 0, -0.5f, 0.55f, 0.4f, 0.3f); }, {0.3f, 0.55f, 0.9f, 1});
    p.Layer([](float x, float y) { return Ellipse(x, y, 0, 0.62f, 0.6f, 0.16f); }, {0.95f, 0.8f, 0.3f, 1});
  } else if (n == "crop_wheat") {
    p.Layer([](float x, float y) { return Box(x, y, 0, -0.3f, 0.05f, 0.65f, 0.05f); }, {0.6f, 0.45f, 0.15f, 1});
    for (int i = 0; i < 4; ++i) {
      // Four pairs of grains at heights -0.1, 0.14, 0.38 and 0.62, mirrored about the stalk.
      float yy = -0.1f + i * 0.24f;
      p.Layer([yy](float x, float y) { return Ellipse(x, y, -0.17f, yy, 0.2f, 0.11f, 35); }, {0.95f, 0.75f, 0.25f, 1});
      p.Layer([yy](float x, float y) { return Ellipse(x, y, 0.17f, yy, 0.2f, 0.11f, -35); }, {0.95f, 0.75f, 0.25f, 1});
    }
    p.Layer([](float x, float y) { return Ellipse(x, y, 0, 0.85f, 0.09f, 0.14f); }, {0.95f, 0.75f, 0.25f, 1});
  } else if (n == "crop_carrot") {
    for (int i = -1; i <= 1; ++i) {
      // The three leaves are painted before the root, whose top edge then covers their lower ends.
      float a = i * 25.0f;
      p.Layer([a, i](float x, float y) { return Ellipse(x, y, i * 0.18f, 0.6f, 0.11f, 0.32f, a); },
              {0.3f, 0.7f, 0.25f, 1});
    }
    p.Layer([](float x, float y) { return Triangle(x, y, -0.38f, 0.32f, 0.38f, 0.32f, 0.0f, -0.95f) - 0.06f; },
            {0.98f, 0.5f, 0.12f, 1});
    p.Layer([](float x, float y) { return Box(x, y, 0.05f, 0.0f, 0.12f, 0.02f, 0.02f); }, {0.8f, 0.35f, 0.05f, 1});
  } else if (n == "crop_tomato") {
    p.Layer([](float x, float y) { return Ellipse(x, y, 0, -0.1f, 0.8f, 0.7f); }, {0.9f, 0.2f, 0.15f, 1});
    p.Layer([](float x, float y) { return Ellipse(x, y, -0.35f, 0.15f, 0.15f, 0.1f, 30); }, {1, 0.7f, 0.65f, 0.9f});
    p.Layer(
        [](float x, float y) {
          // The cosine peaks at 0 and at 144 degrees to either side, giving three points of radius
          // 0.32. It has the same value at +pi and -pi, so there is no step where the angle wraps.
          float a = std::atan2(x, y - 0.55f), r = std::hypot(x, y - 0.55f);
          return r - (0.12f + 0.2f * std::pow(std::cos(2.5f * a) * 0.5f + 0.5f, 2.0f));
        },
        {0.25f, 0.65f, 0.2f, 1});
  } else if (n == "crop_corn") {
    p.Layer([](float x, float y) { return Ellipse(x, y, 0, 0.05f, 0.38f, 0.8f); }, {1.0f, 0.85f, 0.25f, 1});
    p.Layer([](float x, float y) { return Ellipse(x, y, -0.35f, -0.3f, 0.2f, 0.6f, -15); }, {0.35f, 0.7f, 0.25f, 1});
    p.Layer([](float x, float y) { return Ellipse(x, y, 0.35f, -0.3f, 0.2f, 0.6f, 15); }, {0.3f, 0.62f, 0.2f, 1});
  } else if (n == "crop_pumpkin") {
    p.Layer(
        [](float x, float y) {
          return Union(Ellipse(x, y, -0.35f, -0.15f, 0.45f, 0.55f),
                       Union(Ellipse(x, y, 0.35f, -0.15f, 0.45f, 0.55f), Ellipse(x, y, 0, -0.15f, 0.45f, 0.62f)));
        },
        {0.95f, 0.55f, 0.12f, 1});
    p.Layer([](float x, float y) { return Box(x, y, 0.05f, 0.55f, 0.08f, 0.2f, 0.05f); }, {0.35f, 0.5f, 0.2f, 1});
  } else if (n == "crop_cabbage" || n == "crop_red_cabbage") {
    // Three rings of leaves, lighter inwards: green, or purple for the red cabbage.
    const bool red = n == "crop_red_cabbage";
    p.Layer([](float x, float y) { return Circle(x, y, 0, -0.05f, 0.82f); },
            red ? Rgba{0.42f, 0.2f, 0.5f, 1} : Rgba{0.45f, 0.75f, 0.3f, 1});
    p.Layer([](float x, float y) { return Circle(x, y, 0.05f, 0.0f, 0.55f); },
            red ? Rgba{0.6f, 0.3f, 0.66f, 1} : Rgba{0.65f, 0.88f, 0.45f, 1});
    p.Layer([](float x, float y) { return Circle(x, y, 0.08f, 0.05f, 0.3f); },
            red ? Rgba{0.78f, 0.52f, 0.84f, 1} : Rgba{0.8f, 0.95f, 0.6f, 1});
  } else if (n == "gear") {
    // Eight rounded teeth around a ring.
    auto shape = [](float x, float y) {
      float a = std::atan2(y, x), r = std::hypot(x, y);
      // Scaling by 2.2 before clamping flattens the wave: a tooth has its full radius of 0.8
      // wherever cos(8a) is above about 0.45, and the gaps lie flat at 0.6.
      float tooth = Clamp(std::cos(8 * a) * 2.2f, -1, 1) * 0.5f + 0.5f;
      return Subtract(r - (0.6f + 0.2f * tooth), Circle(x, y, 0, 0, 0.25f));
    };
    // Growing the shape also narrows the hole, from 0.25 to 0.18, so the dark border shows inside
    // the ring as well as around the teeth.
    p.Layer([shape](float x, float y) { return shape(x, y) - 0.07f; }, {0.12f, 0.2f, 0.32f, 0.9f});
    p.Layer(shape, kWhite);
  } else if (n == "sound_on" || n == "sound_off") {
    const bool on = n == "sound_on";
    const Rgba ink = on ? Rgba{0.18f, 0.27f, 0.42f, 1} : Rgba{0.6f, 0.63f, 0.69f, 1};
    p.Layer(Speaker, ink);
    if (on) {
      // The waves are centred near the cone's mouth and face right, spanning 0.85 radians, about
      // 49 degrees, to each side.
      p.Layer([](float x, float y) { return Arc(x, y, -0.05f, 0, 0.32f, 0.11f, 0, 0.85f); }, {0.2f, 0.62f, 0.95f, 1});
      p.Layer([](float x, float y) { return Arc(x, y, -0.05f, 0, 0.6f, 0.11f, 0, 0.8f); }, {0.2f, 0.62f, 0.95f, 1});
    } else {
      auto cross = [](float x, float y) {
        return Union(TurnedBox(x, y, 0.5f, 0, 0.36f, 0.1f, 45, 0.08f),
                     TurnedBox(x, y, 0.5f, 0, 0.36f, 0.1f, -45, 0.08f));
      };
      p.Layer(cross, {0.9f, 0.25f, 0.22f, 1});
    }
  } else if (n == "vibration_on" || n == "vibration_off") {
    const bool on = n == "vibration_on";
    const Rgba ink = on ? Rgba{0.18f, 0.27f, 0.42f, 1} : Rgba{0.6f, 0.63f, 0.69f, 1};
    p.Layer(Phone, ink);
    p.Layer([](float x, float y) { return Box(x, y, 0, 0.03f, 0.19f, 0.36f, 0.04f); }, {0.85f, 0.92f, 1.0f, 1});
    if (on) {
      // The same pair of arcs is drawn right (0) and left (pi) of the phone.
      for (float side : {0.0f, kPi}) {
        p.Layer([side](float x, float y) { return Arc(x, y, 0, 0, 0.5f, 0.09f, side, 0.5f); }, {0.2f, 0.62f, 0.95f, 1});
        p.Layer([side](float x, float y) { return Arc(x, y, 0, 0, 0.72f, 0.09f, side, 0.42f); },
                {0.2f, 0.62f, 0.95f, 1});
      }
    } else {
      // A slightly larger white bar under the red one leaves a light border, so the slash stands
      // out from the phone.
      p.Layer([](float x, float y) { return TurnedBox(x, y, 0, 0, 0.8f, 0.17f, 45, 0.1f); }, kWhite);
      p.Layer([](float x, float y) { return TurnedBox(x, y, 0, 0, 0.75f, 0.1f, 45, 0.08f); }, {0.9f, 0.25f, 0.22f, 1});
    }
  }
}

// Build takes the names in this order, so when the atlas runs out of room the later ones are
// missing. A new sprite needs both an entry here and a branch in PaintSprite.
constexpr const char* kSpriteNames[] = {
    "square",      "soft_circle", "coin",      "arrow",        "hand",         "drop",
    "star",        "lock",        "cloud",     "heart",        "worker",       "crop_wheat",
    "crop_carrot", "crop_tomato", "crop_corn", "crop_pumpkin", "crop_cabbage", "crop_red_cabbage",
    "gear",        "sound_on",    "sound_off", "vibration_on", "vibration_off"};

// One cartoon face on a transparent square: eyes, brows, mouth and blush for a mood.
void PaintFace(Painter& p, int mood) {
  const Rgba ink{0.22f, 0.2f, 0.32f, 1}, blush{1.0f, 0.45f, 0.5f, 0.55f}, mouthIn{0.85f, 0.3f, 0.35f, 1};
  // Draws both eyes at height y, r being half their height. The white highlights are shifted 0.03
  // to the right in both eyes, so the light seems to come from one side.
  auto eyes = [&](float y, float r) {
    p.Layer(
        [=](float x, float yy) {
          return Union(Ellipse(x, yy, -0.36f, y, r * 0.8f, r), Ellipse(x, yy, 0.36f, y, r * 0.8f, r));
        },
        ink);
    p.Layer(
        [=](float x, float yy) {
          return Union(Circle(x, yy, -0.33f, y + r * 0.35f, r * 0.3f), Circle(x, yy, 0.39f, y + r * 0.35f, r * 0.3f));
        },
        {1, 1, 1, 1});
  };
  // An arc of a circle, `thick` wide, between angles a0 and a1 (radians, 0 = up, clockwise).
  auto arc = [&](float cx, float cy, float r, float thick, float a0, float a1, Rgba c) {
    p.Layer(
        [=](float x, float y) {
          // Angles here start at up and run clockwise, unlike in Arc, so the end caps take x from
          // the sine and y from the cosine. a1 must not be below a0: a negative half would leave
          // just the caps.
          float a = std::atan2(x - cx, y - cy);
          float mid = (a0 + a1) * 0.5f, half = (a1 - a0) * 0.5f;
          if (std::fabs(std::remainder(a - mid, 2 * kPi)) <= half)
            return std::fabs(std::hypot(x - cx, y - cy) - r) - thick * 0.5f;
          // Round caps at the ends.
          return std::min(Circle(x, y, cx + r * std::sin(a0), cy + r * std::cos(a0), thick * 0.5f),
                          Circle(x, y, cx + r * std::sin(a1), cy + r * std::cos(a1), thick * 0.5f));
        },
        c);
  };
  switch (mood) {
    case 0:  // sleepy: closed eyes, small o
      // A span around pi is the lower part of the circle, so the lids sag; the smiles below use
      // the same trick.
      arc(-0.36f, 0.12f, 0.16f, 0.07f, 1.9f, 4.4f, ink);
      arc(0.36f, 0.12f, 0.16f, 0.07f, 1.9f, 4.4f, ink);
      p.Layer([](float x, float y) { return Ellipse(x, y, 0, -0.35f, 0.09f, 0.07f); }, ink);
      break;
    case 1:  // thirsty: worried brows, little frown
      eyes(0.0f, 0.15f);
      p.Layer(
          [](float x, float y) {
            return Union(Box(x, y, -0.38f, 0.3f, 0.14f, 0.035f, 0.03f), Box(x, y, 0.38f, 0.3f, 0.14f, 0.035f, 0.03f));
          },
          ink);
      // A span around 0 is the upper part of the circle, which makes the mouth curve down at its
      // ends.
      arc(0, -0.62f, 0.22f, 0.07f, -0.9f, 0.9f, ink);
      p.Layer([](float x, float y) { return Ellipse(x, y, 0.62f, 0.18f, 0.05f, 0.09f); }, {0.5f, 0.75f, 1.0f, 0.9f});
      break;
    case 2:  // content: round eyes, gentle mouth
      eyes(0.05f, 0.16f);
      arc(0, -0.12f, 0.2f, 0.07f, 2.2f, 4.1f, ink);
      break;
    case 3:  // happy: smile and blush
      eyes(0.08f, 0.17f);
      arc(0, -0.05f, 0.28f, 0.08f, 2.0f, 4.3f, ink);
      p.Layer(
          [](float x, float y) {
            return Union(Ellipse(x, y, -0.62f, -0.18f, 0.14f, 0.08f), Ellipse(x, y, 0.62f, -0.18f, 0.14f, 0.08f));
          },
          blush);
      break;
    default:  // overjoyed: happy closed eyes and an open grin
      arc(-0.36f, 0.02f, 0.15f, 0.08f, -1.2f, 1.2f, ink);
      arc(0.36f, 0.02f, 0.15f, 0.08f, -1.2f, 1.2f, ink);
      p.Layer(
          [](float x, float y) {
            // The box removes everything above y = -0.18, leaving the lower half of the disc. The
            // next layer repeats this with radius 0.25 and a cut at -0.2, so the dark shape
            // remains as a lip around it.
            return Subtract(Circle(x, y, 0, -0.18f, 0.3f), Box(x, y, 0, 0.1f, 0.5f, 0.28f, 0)) - 0.03f;
          },
          ink);
      p.Layer([](float x,
                 float y) { return Subtract(Circle(x, y, 0, -0.18f, 0.25f), Box(x, y, 0, 0.08f, 0.5f, 0.28f, 0)); },
              mouthIn);
      p.Layer(
          [](float x, float y) {
            return Union(Ellipse(x, y, -0.64f, -0.2f, 0.15f, 0.09f), Ellipse(x, y, 0.64f, -0.2f, 0.15f, 0.09f));
          },
          blush);
      break;
  }
}

}  // namespace

void PaintFaceSheet(std::vector<std::uint8_t>& rgba, int cell) {
  // The buffer is resized and cleared to transparent, which the blending in Layer relies on.
  rgba.assign(static_cast<std::size_t>(cell) * cell * 5 * 4, 0);
  // Row 0 of the buffer is the bottom of the texture: cell k covers v in [0.2 k, 0.2 k + 0.2].
  // The painter writes top-down, so each cell starts at its top row and walks down.
  const int stride = cell * 4;
  for (int k = 0; k < 5; ++k) {
    // With cell = 64, face 0 starts at row 63 and is painted down to row 0, and face 4 runs from
    // row 319 to row 256.
    std::uint8_t* top = rgba.data() + static_cast<std::ptrdiff_t>((k + 1) * cell - 1) * stride;
    Painter p{top, -stride, cell};
    PaintFace(p, k);
  }
}

// Starts the list afresh but takes new space from the atlas on each call. At the first sprite that
// does not fit it stops, keeping those already painted.
void SpriteSheet::Build(Atlas& atlas) {
  entries_.clear();
  for (const char* name : kSpriteNames) {
    AtlasRect r;
    if (!atlas.Allocate(kSpriteSize, kSpriteSize, r)) break;
    // The stride is a whole atlas row, so the painter steps over the other cells. The sprite's top
    // row is at v0 here, whereas v grows upwards in the face sheet.
    Painter p{atlas.Pixel(r.x, r.y), atlas.size() * 4, r.w};
    PaintSprite(name, p);
    // Sample half a pixel inside so that bilinear filtering never reads the neighbours.
    float h = 0.5f / atlas.size();
    r.u0 += h;
    r.v0 += h;
    r.u1 -= h;
    r.v1 -= h;
    // The entry keeps the pointer to the name, which stays valid because the names are string
    // literals.
    entries_.push_back({name, r});
  }
}

// The name is given with its length and need not end in a null. Comparing lengths first stops a
// prefix such as "crop" from matching and keeps memcmp within both strings. When nothing matches,
// out is left as it was.
bool SpriteSheet::Find(const char* name, std::size_t len, AtlasRect& out) const {
  for (const auto& e : entries_)
    if (std::strlen(e.name) == len && std::memcmp(e.name, name, len) == 0) {
      out = e.rect;
      return true;
    }
  return false;
}

}  // namespace platform::gl
