// The UI atlas: every built-in sprite (the settings icons too) and every glyph of both fonts fit
// in it, and the on and off pictures of a switch are told apart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/render/gl/atlas.h"
#include "platform/render/gl/text_renderer.h"

using namespace platform::gl;

namespace {

// Share of the sprite's pixels that are drawn, and a checksum of its colours.
struct Look {
  float covered = 0;
  unsigned long sum = 0;
};

Look LookOf(Atlas& atlas, const AtlasRect& r) {
  Look look;
  long drawn = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const std::uint8_t* p = atlas.Pixel(x, y);
      if (p[3] > 128) ++drawn;
      look.sum = look.sum * 31 + p[0] + p[1] * 7u + p[2] * 13u + p[3] * 17u;
    }
  look.covered = static_cast<float>(drawn) / static_cast<float>(r.w * r.h);
  return look;
}

TEST(AtlasTest, TheSettingsIconsAndEveryGlyphFit) {
  Atlas atlas;
  SpriteSheet sprites;
  sprites.Build(atlas);
  for (const char* name : {"gear", "sound_on", "sound_off", "vibration_on", "vibration_off", "crop_cabbage"}) {
    SCOPED_TRACE(name);
    AtlasRect r;
    ASSERT_TRUE(sprites.Find(name, std::strlen(name), r));
    const Look look = LookOf(atlas, r);
    EXPECT_GT(look.covered, 0.08f) << "something is drawn";
    EXPECT_LT(look.covered, 0.8f) << "a shape, not a block";
  }
  AtlasRect on, off;
  ASSERT_TRUE(sprites.Find("sound_on", 8, on));
  ASSERT_TRUE(sprites.Find("sound_off", 9, off));
  EXPECT_NE(LookOf(atlas, on).sum, LookOf(atlas, off).sum);
  ASSERT_TRUE(sprites.Find("vibration_on", 12, on));
  ASSERT_TRUE(sprites.Find("vibration_off", 13, off));
  EXPECT_NE(LookOf(atlas, on).sum, LookOf(atlas, off).sum);

  // The glyphs come after the sprites: every printable character of both faces still has room.
  TextRenderer text;
  std::string error;
  ASSERT_TRUE(text.Load(atlas, &error)) << error;
  std::string printable;
  for (char c = '!'; c <= '~'; ++c) printable += c;
  std::vector<GlyphQuad> quads;
  for (bool bold : {false, true}) {
    SCOPED_TRACE(bold ? "bold" : "regular");
    EXPECT_EQ(text.Layout(printable, bold, 0, quads), static_cast<int>(printable.size()));
    EXPECT_EQ(text.Layout("Settings Sound Haptics", bold, 0, quads), 20);
  }
}

}  // namespace
