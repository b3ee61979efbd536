// TextRenderer: DejaVu Sans (regular and bold) baked at start as signed-distance glyphs into the
// UI atlas with stb_truetype, and the layout of label text into glyph quads. Distance glyphs
// stay sharp at every size and give outlines for free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/gl/atlas.h"

namespace platform::gl {

struct GlyphQuad {
  float x0, y0, x1, y1;  // in font units: 1 = the font size, y up from the baseline
  float u0, v0, u1, v1;
};

class TextRenderer {
 public:
  static constexpr float kBakeSize = 40;  // pixel height the glyphs are baked at
  static constexpr int kPadding = 6;      // distance field reach, pixels
  // Shift of the distance threshold per pixel at bake size (for outlines).
  static constexpr float kDistancePerPixel = 0.5f / kPadding;
  // A line of text is drawn centred on its label's place: its baseline this far below it, in
  // font sizes.
  static constexpr float kBaselineDrop = 0.36f;

  // The characters baked from each font, ascending: those of assets/fonts/glyphs.txt.
  static std::vector<std::uint32_t> GlyphSet();

  // Loads both fonts (from `fontDir` when given, else searching the assets folder next to the
  // program, the working directory and the system font folder) and bakes the glyph set; false
  // with a message when a font is missing, lacks a listed character, or the atlas is full.
  bool Load(Atlas& atlas, std::string* error, const std::string& fontDir = {});
  bool loaded() const { return loaded_; }
  // Characters met in laid-out texts that the glyph set lacks (each drawn as '?' and reported on
  // stderr the first time).
  long long unlistedCount() const { return unlistedCount_; }

  // Lays `text` out with its first baseline at y = 0; lines split at '\n' go downwards. `align`:
  // 0 left, 1 centre, 2 right of x = 0. Returns the number of quads written to `out` (reused).
  // The block's total height in font units is written to `height`.
  int Layout(std::string_view text, bool bold, int align, std::vector<GlyphQuad>& out, float* width = nullptr,
             float* height = nullptr) const;

  float ascent() const { return ascent_; }

 private:
  struct Glyph {
    std::uint32_t codepoint = 0;
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen, font units (y up)
    AtlasRect rect;
    bool visible = false;
  };
  struct Face {
    std::vector<unsigned char> file;
    std::vector<Glyph> glyphs;  // sorted by codepoint
    float scale = 0;
    void* info = nullptr;  // stbtt_fontinfo
    const Glyph* Find(std::uint32_t cp) const;
    ~Face();
  };
  bool LoadFace(Face& face, const std::string& file, Atlas& atlas, std::string* error);
  const Glyph* GlyphFor(const Face& f, std::uint32_t cp, std::string_view text) const;
  float LineWidth(const Face& f, std::string_view line) const;

  Face regular_, bold_;
  std::string fontDir_;
  float ascent_ = 0.76f, lineHeight_ = 1.17f;
  bool loaded_ = false;
  mutable long long unlistedCount_ = 0;
  mutable std::vector<std::uint32_t> reported_;
};

// Finds a file shipped with the program under assets/ (next to the program or its parent
// folders, the working directory, or /assets in the browser's file system).
std::string FindAsset(const std::string& relative);

}  // namespace platform::gl
