// Atlas: one RGBA texture image holding the procedural sprites and the font glyphs, filled once at
// start with a simple shelf packer.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::gl {

struct AtlasRect {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates, v down (row 0 at v = 0)
  int x = 0, y = 0, w = 0, h = 0;        // pixels
};

class Atlas {
 public:
  explicit Atlas(int size = 1024) : size_(size), pixels_(static_cast<std::size_t>(size) * size * 4, 0) {}
  int size() const { return size_; }
  const std::uint8_t* pixels() const { return pixels_.data(); }
  // Reserves a w x h area (with a 1 px gap); false when full.
  bool Allocate(int w, int h, AtlasRect& out);
  std::uint8_t* Pixel(int x, int y) { return &pixels_[(static_cast<std::size_t>(y) * size_ + x) * 4]; }

 private:
  int size_;
  std::vector<std::uint8_t> pixels_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
};

// Draws the built-in sprites into the atlas; `Find` returns false for unknown names.
class SpriteSheet {
 public:
  static constexpr int kSpriteSize = 128;
  void Build(Atlas& atlas);
  bool Find(const char* name, std::size_t len, AtlasRect& out) const;

 private:
  struct Entry {
    const char* name;
    AtlasRect rect;
  };
  std::vector<Entry> entries_;
};

// The cloud's face sheet: five square cells of `cell` pixels stacked upwards (bottom row first, as
// GL textures are laid out), each a cartoon face: sleepy, thirsty, content, happy, overjoyed. A
// texture offset of (0, 0.2 k) with a vertical tiling of 0.2 shows cell k.
void PaintFaceSheet(std::vector<std::uint8_t>& rgba, int cell);

}  // namespace platform::gl
