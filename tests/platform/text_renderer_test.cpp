// The text renderer's glyphs: baked from the characters of assets/fonts/glyphs.txt, every one of
// them from both fonts; an unlisted character drawn as '?' and told; a font that lacks a listed
// character or an atlas without room failing the load; the web page's cut-down fonts drawing
// exactly what the full fonts draw. No GL needed: the atlas is memory.
#include "platform/render/gl/text_renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/gl/atlas.h"
#include "support/glyph_list.h"

namespace {

using platform::gl::Atlas;
using platform::gl::GlyphQuad;
using platform::gl::TextRenderer;

// AppendUtf8 appends, so the string starts empty and ends up holding the bytes of this one code
// point.
std::string Utf8(std::uint32_t cp) {
  std::string s;
  test_support::AppendUtf8(s, cp);
  return s;
}

// Every listed character, in one line.
std::string AllListed() {
  std::string s;
  for (std::uint32_t cp : TextRenderer::GlyphSet()) test_support::AppendUtf8(s, cp);
  return s;
}

// Compares bytes, not values: floats must agree to the last bit, with no tolerance. The empty case
// is settled first because data() of an empty vector may be null, which memcmp must not be given
// even for zero bytes.
bool SameQuads(const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(GlyphQuad)) == 0);
}

TEST(TextRendererTest, TheGlyphSetIsTheCheckedList) {
  std::string error;
  auto listed = test_support::ReadGlyphList(std::string(CLOUDACRE_SOURCE_DIR) + "/assets/fonts/glyphs.txt", &error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_EQ(TextRenderer::GlyphSet(), listed);
  // Printable ASCII, from the space at 0x20 to '~' at 0x7E; the loop stops before 0x7F, which is a
  // control character.
  for (std::uint32_t c = 0x20; c < 0x7F; ++c) EXPECT_EQ(test_support::Unlisted(Utf8(c), listed).size(), 0u) << c;
}

TEST(TextRendererTest, EveryListedCharacterIsBakedFromBothFonts) {
  Atlas atlas;
  TextRenderer text;
  std::string error;
  ASSERT_TRUE(text.Load(atlas, &error, CLOUDACRE_FONT_DIR)) << error;
  std::vector<GlyphQuad> quads;
  for (bool bold : {false, true})
    for (std::uint32_t cp : TextRenderer::GlyphSet()) {
      float width = 0;
      int n = text.Layout(Utf8(cp), bold, 0, quads, &width);
      EXPECT_GT(width, 0) << test_support::CodepointName(cp);
      // A space moves the pen but has no ink, so it has a width and no quad; the other listed
      // characters give exactly one quad.
      EXPECT_EQ(n, cp == ' ' ? 0 : 1) << test_support::CodepointName(cp) << (bold ? " bold" : "");
      if (n == 1) {
        EXPECT_LT(quads[0].x0, quads[0].x1);
      }
    }
  // A '?' standing in for a missing character would also give one quad and a width, so the checks
  // above cannot tell the two apart. This count can.
  EXPECT_EQ(text.unlistedCount(), 0);
}

TEST(TextRendererTest, AnUnlistedCharacterIsDrawnAsAQuestionMarkAndToldOnce) {
  Atlas atlas;
  TextRenderer text;
  std::string error;
  ASSERT_TRUE(text.Load(atlas, &error, CLOUDACRE_FONT_DIR)) << error;
  std::vector<GlyphQuad> asked, stand;
  // The reference is the same text with a real '?' in place of the star, laid out before stderr is
  // captured.
  text.Layout("a?b", false, 1, stand);
  testing::internal::CaptureStderr();
  // The literal is split after the star because a hex escape swallows all hex digits that follow
  // it: "\x85b" would be read as one escape.
  int n = text.Layout(
      "a\xE2\x98\x85"
      "b",
      false, 1, asked);  // a, U+2605 (a star), b
  text.Layout(
      "a\xE2\x98\x85"
      "b",
      false, 1, asked);
  std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(SameQuads(asked, stand)) << "the star is drawn as '?'";
  // The count goes up with each drawing of the star, two here, while the message on stderr comes
  // once.
  EXPECT_EQ(text.unlistedCount(), 2);
  EXPECT_NE(told.find("U+2605"), std::string::npos) << told;
  // The first and last places it is found are the same, so there is one mention. With no mention
  // both would be npos and equal too, which the check before this one rules out.
  EXPECT_EQ(told.find("U+2605"), told.rfind("U+2605")) << "told once: " << told;
}

TEST(TextRendererTest, AFontWithoutAListedCharacterDoesNotLoad) {
  // A cut of the regular font that stops at 'P' (U+0050).
  if (std::string(CLOUDACRE_LACKING_FONT_DIR).empty())
    GTEST_SKIP() << "pyftsubset is not installed (apt-get install fonttools)";
  Atlas atlas;
  TextRenderer text;
  std::string error;
  EXPECT_FALSE(text.Load(atlas, &error, CLOUDACRE_LACKING_FONT_DIR));
  EXPECT_FALSE(text.loaded());
  // Q and R are the first characters past the cut, and the message names the missing ones in code
  // point order. More may follow, so a part of the text is searched for.
  EXPECT_NE(error.find("has no glyph for U+0051 U+0052"), std::string::npos) << error;
  EXPECT_NE(error.find("glyphs.txt"), std::string::npos) << error;
}

TEST(TextRendererTest, AnAtlasWithoutRoomFailsTheLoad) {
  Atlas atlas(128);
  TextRenderer text;
  std::string error;
  EXPECT_FALSE(text.Load(atlas, &error, CLOUDACRE_FONT_DIR));
  EXPECT_NE(error.find("atlas is full"), std::string::npos) << error;
}

TEST(TextRendererTest, TheCutDownFontsDrawExactlyWhatTheFullFontsDraw) {
  if (std::string(CLOUDACRE_SUBSET_FONT_DIR).empty())
    GTEST_SKIP() << "pyftsubset is not installed (apt-get install fonttools)";
  Atlas fullAtlas, cutAtlas;
  TextRenderer full, cut;
  std::string error;
  ASSERT_TRUE(full.Load(fullAtlas, &error, CLOUDACRE_FONT_DIR)) << error;
  ASSERT_TRUE(cut.Load(cutAtlas, &error, CLOUDACRE_SUBSET_FONT_DIR)) << error;
  // Four bytes to a pixel, so an atlas of 128 would compare 65536 bytes. The cast comes first to
  // make the whole product a std::size_t.
  EXPECT_EQ(std::memcmp(fullAtlas.pixels(), cutAtlas.pixels(),
                        static_cast<std::size_t>(fullAtlas.size()) * fullAtlas.size() * 4),
            0)
      << "the same glyph images at the same places";
  EXPECT_EQ(full.ascent(), cut.ascent());
  // The listed characters in one long line, then ordinary text on two more lines, so that spacing
  // between letters and the height of several lines are compared as well.
  const std::string sample = AllListed() + "\nBuy 3 garden beds\n+125 MAX";
  for (bool bold : {false, true}) {
    std::vector<GlyphQuad> a, b;
    float wa = 0, wb = 0, ha = 0, hb = 0;
    full.Layout(sample, bold, 1, a, &wa, &ha);
    cut.Layout(sample, bold, 1, b, &wb, &hb);
    EXPECT_TRUE(SameQuads(a, b)) << (bold ? "bold" : "regular");
    EXPECT_EQ(wa, wb);
    EXPECT_EQ(ha, hb);
  }
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    auto fullSize = std::filesystem::file_size(std::string(CLOUDACRE_FONT_DIR) + "/" + name);
    auto cutSize = std::filesystem::file_size(std::string(CLOUDACRE_SUBSET_FONT_DIR) + "/" + name);
    // The cut font must be under a twentieth of the full one: 700000 bytes allow less than 35000.
    // Multiplying avoids the rounding of an integer division.
    EXPECT_LT(cutSize * 20, fullSize) << name << ": " << cutSize << " of " << fullSize << " bytes";
  }
}

}  // namespace
