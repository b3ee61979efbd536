/*
 * Turns two DejaVu fonts into distance-field glyphs in a shared atlas, then turns strings into
 * positioned glyph quads. Load has to succeed before Layout yields anything. It runs LoadFace for
 * each font, which checks the character list against the font, copies each glyph's field into
 * atlas pixels and stores its metrics divided by kBakeSize, so later work is in units of the font
 * size. Layout measures a line through LineWidth for its alignment, then walks it again to place
 * quads. Glyph lookups are binary searches, so they depend on the ascending order that GlyphSet
 * produces.
 */
#include "platform/render/gl/text_renderer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace platform::gl {

namespace {

bool FileExists(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return f.good();
}

std::string ProgramDir() {
#ifndef __EMSCRIPTEN__
  char buf[4096];
  // readlink writes no terminating zero, so the string is built from the returned length. A failed
  // call returns -1 and falls through to ".".
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    std::string p(buf, static_cast<std::size_t>(n));
    auto slash = p.rfind('/');
    if (slash != std::string::npos) return p.substr(0, slash);
  }
#endif
  return ".";
}

// Decodes one UTF-8 code point; bad bytes read as '?'.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte tells how many bytes follow. A stray continuation byte (0x80 to 0xBF) gives -1
  // and uses up just itself, so decoding resumes at the next byte.
  int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
  if (extra < 0) return '?';
  // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F,
  // leaving 2; the next bytes make it 130, then 8364, which is U+20AC.
  std::uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

// The characters the game's texts use, as listed in assets/fonts/glyphs.txt (ranges, first and
// last included).
constexpr std::uint32_t kGlyphRanges[][2] = {
#include "platform/render/gl/glyph_set.inc"
};

}  // namespace

std::vector<std::uint32_t> TextRenderer::GlyphSet() {
  std::vector<std::uint32_t> cps;
  for (const auto& r : kGlyphRanges)
    for (std::uint32_t c = r[0]; c <= r[1]; ++c) cps.push_back(c);
  // Ranges may overlap. Without removing duplicates a character would be baked twice and take
  // atlas room twice.
  std::sort(cps.begin(), cps.end());
  cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
  return cps;
}

std::string FindAsset(const std::string& relative) {
  std::vector<std::string> roots;
  std::string dir = ProgramDir();
  roots.push_back(dir + "/assets/");
  roots.push_back(dir + "/../assets/");
  roots.push_back("assets/");
  roots.push_back("/assets/");
  // The first root holding the file wins, so a copy beside the program hides one in the working
  // directory. An empty result means not found.
  for (const auto& r : roots)
    if (FileExists(r + relative)) return r + relative;
  return {};
}

// The pointer is kept as void*, so it must be cast back before delete; a face that was never
// loaded holds null, which delete accepts.
TextRenderer::Face::~Face() { delete static_cast<stbtt_fontinfo*>(info); }

const TextRenderer::Glyph* TextRenderer::Face::Find(std::uint32_t cp) const {
  auto it = std::lower_bound(glyphs.begin(), glyphs.end(), cp,
                             [](const Glyph& g, std::uint32_t c) { return g.codepoint < c; });
  return it != glyphs.end() && it->codepoint == cp ? &*it : nullptr;
}

bool TextRenderer::LoadFace(Face& face, const std::string& name, Atlas& atlas, std::string* error) {
  std::string path = fontDir_.empty() ? FindAsset("fonts/" + name) : fontDir_ + "/" + name;
  // Only a failed asset search leaves the path empty, so a given font folder never falls back to
  // the system fonts.
  if (path.empty() && FileExists("/usr/share/fonts/truetype/dejavu/" + name))
    path = "/usr/share/fonts/truetype/dejavu/" + name;
  std::ifstream f(path, std::ios::binary);
  if (path.empty() || !f) {
    if (error) *error = "font not found: fonts/" + name;
    return false;
  }
  // stb_truetype keeps pointing into these bytes, so they must stay unchanged for as long as info
  // is used.
  face.file.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  auto* info = new stbtt_fontinfo;
  // Stored before the font is initialised, so the early returns below leave it to the destructor.
  face.info = info;
  if (!stbtt_InitFont(info, face.file.data(), stbtt_GetFontOffsetForIndex(face.file.data(), 0))) {
    if (error) *error = "bad font file: " + path;
    return false;
  }
  face.scale = stbtt_ScaleForPixelHeight(info, kBakeSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
  ascent_ = asc * face.scale / kBakeSize;
  // desc is negative below the baseline, hence the subtraction. Both faces write these members, so
  // after a full Load they hold the bold font's values.
  lineHeight_ = (asc - desc + gap) * face.scale / kBakeSize;
  // The outline sits at 128 and the field loses 128 / 6, about 21.3, per pixel outwards: 3 pixels
  // outside reads 64, and 6 pixels outside reads 0.
  const float onedge = 128, distScale = 128.0f / kPadding;
  const std::vector<std::uint32_t> glyphSet = GlyphSet();
  if (!std::binary_search(glyphSet.begin(), glyphSet.end(), std::uint32_t{'?'})) {
    if (error) *error = "assets/fonts/glyphs.txt must list '?', the glyph drawn for unlisted characters";
    return false;
  }
  // Every listed character must come out of the font: one it lacks would show nothing.
  std::string lacking;
  for (std::uint32_t cp : glyphSet)
    if (stbtt_FindGlyphIndex(info, static_cast<int>(cp)) == 0) {
      char hex[16];
      std::snprintf(hex, sizeof hex, " U+%04X", static_cast<unsigned>(cp));
      lacking += hex;
    }
  if (!lacking.empty()) {
    if (error) *error = path + " has no glyph for" + lacking + " (listed in assets/fonts/glyphs.txt)";
    return false;
  }
  for (std::uint32_t cp : glyphSet) {
    Glyph g;
    g.codepoint = cp;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info, static_cast<int>(cp), &adv, &lsb);
    g.advance = adv * face.scale / kBakeSize;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(info, face.scale, static_cast<int>(cp), kPadding,
                                               static_cast<unsigned char>(onedge), distScale, &w, &h, &xoff, &yoff);
    // A character without ink, such as a space, gets no bitmap and takes no atlas room, but is
    // still stored below for its advance.
    if (sdf && w > 0 && h > 0 && !atlas.Allocate(w, h, g.rect)) {
      stbtt_FreeSDF(sdf, nullptr);
      if (error) *error = "the UI atlas is full: no room for the glyphs of " + path;
      return false;
    }
    if (sdf && w > 0 && h > 0) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          std::uint8_t* p = atlas.Pixel(g.rect.x + x, g.rect.y + y);
          p[0] = p[1] = p[2] = 255;
          // The distance goes into alpha alone; the colour channels stay white.
          p[3] = sdf[y * w + x];
        }
      g.visible = true;
      g.x0 = xoff / kBakeSize;
      g.x1 = (xoff + w) / kBakeSize;
      // With yoff -30 and h 36 at bake size 40, the quad runs from -0.15 to 0.75 around the
      // baseline.
      g.y0 = -(yoff + h) / kBakeSize;  // stb's y grows downwards
      g.y1 = -yoff / kBakeSize;
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    face.glyphs.push_back(g);
  }
  return true;
}

bool TextRenderer::Load(Atlas& atlas, std::string* error, const std::string& fontDir) {
  fontDir_ = fontDir;
  loaded_ = LoadFace(regular_, "DejaVuSans.ttf", atlas, error) && LoadFace(bold_, "DejaVuSans-Bold.ttf", atlas, error);
  return loaded_;
}

const TextRenderer::Glyph* TextRenderer::GlyphFor(const Face& f, std::uint32_t cp, std::string_view text) const {
  if (const Glyph* g = f.Find(cp)) return g;
  // A character outside the glyph list: drawn as '?' (Load made sure it is there), and told once.
  ++unlistedCount_;
  // The count above rises at each occurrence, while the message is printed once per character for
  // the life of this object.
  if (std::find(reported_.begin(), reported_.end(), cp) == reported_.end()) {
    reported_.push_back(cp);
    std::fprintf(stderr, "text: U+%04X in \"%.*s\" is not in assets/fonts/glyphs.txt; drawn as '?'\n",
                 static_cast<unsigned>(cp), static_cast<int>(text.size()), text.data());
  }
  return f.Find('?');
}

float TextRenderer::LineWidth(const Face& f, std::string_view line) const {
  float w = 0;
  for (std::size_t i = 0; i < line.size();) {
    const Glyph* g = GlyphFor(f, NextCodepoint(line, i), line);
    if (g) w += g->advance;
  }
  return w;
}

int TextRenderer::Layout(std::string_view text, bool bold, int align, std::vector<GlyphQuad>& out, float* width,
                         float* height) const {
  out.clear();
  // Here width and height are left unwritten, so callers must not read them before a successful
  // Load.
  if (!loaded_) return 0;
  const Face& f = bold ? bold_ : regular_;
  float y = 0, maxW = 0;
  int lines = 0;
  std::size_t start = 0;
  // The <= lets a trailing newline count as an empty last line: "A\n" has two lines, and an empty
  // text has one.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    float lw = LineWidth(f, line);
    maxW = std::max(maxW, lw);
    float x = align == 0 ? 0 : align == 1 ? -lw * 0.5f : -lw;
    for (std::size_t i = 0; i < line.size();) {
      const Glyph* g = f.Find(NextCodepoint(line, i));
      if (!g) g = f.Find('?');  // LineWidth has told about it
      if (!g) continue;
      if (g->visible)
        out.push_back({x + g->x0, y + g->y0, x + g->x1, y + g->y1, g->rect.u0, g->rect.v1, g->rect.u1, g->rect.v0});
      x += g->advance;
    }
    ++lines;
    y -= lineHeight_;
    if (end == text.size()) break;
    start = end + 1;
  }
  if (width) *width = maxW;
  if (height) *height = lines * lineHeight_;
  // Text made only of spaces returns 0 although its width and height are set.
  return static_cast<int>(out.size());
}

}  // namespace platform::gl
