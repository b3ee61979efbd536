// The screen's own layer on the upright phone (390x844 CSS pixels), laid out from the canvas as it
// stands on the shipped farm: the money counter's box is clear of every other element (the gear,
// the line that progress cannot be saved, and the "+N" labels of money coming in wherever the
// money system's draws put them and however far they rise); every button a finger presses is at
// least 48x48 CSS pixels; and every panel that stops the game dims the whole world behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/ui/save_notice.h"
#include "money/money_system.h"
#include "money/ui_money.h"
#include "platform/render/button.h"
#include "platform/render/canvas.h"
#include "platform/render/gl/atlas.h"
#include "platform/render/gl/text_renderer.h"
#include "platform/render/image.h"
#include "platform/render/text_label.h"
#include "support/farm_on_screen.h"

using namespace platform;
using farm_on_screen::Farm;
using farm_on_screen::kPhone;
using farm_on_screen::Rect;

namespace {

struct Text {
  gl::Atlas atlas{1024};
  gl::TextRenderer renderer;
  std::vector<gl::GlyphQuad> glyphs;
  Text() {
    std::string error;
    EXPECT_TRUE(renderer.Load(atlas, &error)) << error;
  }
  // The box of a one-line screen label showing `text` (reference units), as the renderer lays
  // it out around the label's place (a line is centred on it; a plate adds its padding).
  Rect Box(const TextLabel& label, const std::string& text) {
    float width = 0, height = 0;
    renderer.Layout(text, label.bold, 1, glyphs, &width, &height);
    const float f = label.fontSize * std::fabs(label.transform().lossyScale().x);
    const float pad = label.plateColor.a > 0 ? label.platePadding : 0;
    const Vector3 p = label.transform().position();
    const float w = (width + 2 * pad) * f, h = (height + 2 * pad) * f;
    const float x0 = label.align == TextLabel::Align::Left    ? p.x - pad * f
                     : label.align == TextLabel::Align::Right ? p.x - w + pad * f
                                                              : p.x - w / 2;
    return {x0, p.y - h / 2, x0 + w, p.y + h / 2};
  }
};

Rect BoxOf(const Image& image) {
  const Vector3 p = image.transform().position(), s = image.transform().lossyScale();
  const float hw = image.size.x * std::fabs(s.x) / 2, hh = image.size.y * std::fabs(s.y) / 2;
  return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}
Rect BoxOf(const Button& button) {
  const Vector3 p = button.transform().position(), s = button.transform().lossyScale();
  const float hw = button.size.x * std::fabs(s.x) / 2, hh = button.size.y * std::fabs(s.y) / 2;
  return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

std::string Describe(const Rect& r) {
  char line[96];
  std::snprintf(line, sizeof line, "(%.0f, %.0f)-(%.0f, %.0f)", r.x0, r.y0, r.x1, r.y1);
  return line;
}

TEST(HudLayoutTest, TheMoneyCounterIsClearOfTheGearTheSaveLineAndEveryMoneyLabel) {
  Farm farm(kPhone);
  Text text;
  Scene& scene = farm.engine->scene;
  const Vector2 canvas = scene.FindObjectOfType<Canvas>()->SizeInReferenceUnits(
      {static_cast<float>(kPhone.width), static_cast<float>(kPhone.height)});
  const Rect screen{0, 0, canvas.x, canvas.y};

  GameObject* pill = scene.FindObject("Pill");
  GameObject* digits = scene.FindObject("MoneyText");
  ASSERT_TRUE(pill && digits);
  const Rect counter = BoxOf(*pill->GetComponent<Image>());
  // The counter's digits, six of them, lie on its pill.
  const Rect sixDigits = text.Box(*digits->GetComponent<TextLabel>(), "999999");
  EXPECT_TRUE(sixDigits.Inside(counter)) << Describe(sixDigits) << " on " << Describe(counter);

  struct Element {
    std::string what;
    Rect box;
  };
  std::vector<Element> others;
  others.push_back({"the gear", BoxOf(*farm.farm.settings.gear)});
  // The save line (shown only while saves fail), taken as shown.
  GameObject* line = farm.farm.saveNotice->line;
  line->SetActive(true);
  farm.engine->Frame(1.0f / 60);
  others.push_back(
      {"the save line", text.Box(*line->GetComponent<TextLabel>(), line->GetComponent<TextLabel>()->text())});
  line->SetActive(false);

  // The "+N" labels: from each corner of the money system's draws, a six-digit credit with its
  // coin, over the whole of its rise.
  MoneySystem* money = scene.FindObjectOfType<MoneySystem>(true);
  ASSERT_TRUE(money && money->moneyScreenPos);
  const Vector3 anchor = money->moneyScreenPos->transform().position();
  GameObject* probe =
      scene.Instantiate(money->uiMoneyPrefab, anchor, Quaternion::Identity(), money->moneyScreenPos->gameObject());
  UIMoney* label = probe->GetComponent<UIMoney>();
  ASSERT_TRUE(label && label->text && label->coinImage);
  Rect popUps{1e9f, 1e9f, -1e9f, -1e9f};
  for (int dx : {MoneySystem::kLabelMinX, MoneySystem::kLabelMaxX})
    for (int dy : {MoneySystem::kLabelMinY, MoneySystem::kLabelMaxY})
      for (float rise : {0.0f, UIMoney::kMaxRise}) {
        probe->transform().SetPosition(anchor + Vector3{static_cast<float>(dx), static_cast<float>(dy) + rise, 0});
        const Rect at = text.Box(*label->text, "+999999").Union(BoxOf(*label->coinImage));
        EXPECT_TRUE(at.Inside(screen)) << "a money label at " << Describe(at);
        popUps = popUps.Union(at);
      }
  others.push_back({"the money labels", popUps});

  for (const Element& e : others) {
    EXPECT_FALSE(e.box.Overlaps(counter))
        << e.what << " " << Describe(e.box) << " over the counter " << Describe(counter);
    EXPECT_TRUE(e.box.Inside(screen)) << e.what << " " << Describe(e.box);
    for (const Element& o : others)
      if (&o != &e) {
        EXPECT_FALSE(e.box.Overlaps(o.box)) << e.what << " over " << o.what;
      }
  }
  std::printf("[ phone ] counter %s, money labels %s (reference units of a %.0fx%.0f canvas)\n",
              Describe(counter).c_str(), Describe(popUps).c_str(), canvas.x, canvas.y);
}

TEST(HudLayoutTest, EveryButtonAFingerPressesIsAtLeast48CssPixelsOnThePhone) {
  Farm farm(kPhone);
  Scene& scene = farm.engine->scene;
  const float cssPerUnit = kPhone.cssWidth() / scene.FindObjectOfType<Canvas>()->referenceResolution.x;
  std::vector<Button*> buttons;
  scene.FindObjectsOfType(buttons, true);
  std::vector<std::string> measured;
  float smallest = 1e9f;
  for (Button* b : buttons) {
    const Rect r = BoxOf(*b);
    const float w = (r.x1 - r.x0) * cssPerUnit, h = (r.y1 - r.y0) * cssPerUnit;
    // The backdrops behind panels and the catchers of taps on a sheet are no targets.
    if (w > 1000 || (!b->interactable && b->color.a == 0)) continue;
    std::string what = b->gameObject()->name;
    if (const GameObject* p = b->gameObject()->parent()) what = p->name + "/" + what;
    measured.push_back(what);
    smallest = std::min({smallest, w, h});
    EXPECT_GE(w, 48.0f) << what;
    EXPECT_GE(h, 48.0f) << what;
    std::printf("[ phone ] %-24s %3.0f x %3.0f CSS px\n", what.c_str(), w, h);
  }
  // The gear, the settings panel's two switches and its close, the six buttons of the upgrades
  // panel and its close, and the welcome-back panel's close.
  for (const char* name : {"SettingsButton", "SoundSwitch", "HapticsSwitch"})
    EXPECT_NE(std::find_if(measured.begin(), measured.end(),
                           [&](const std::string& m) { return m.find(name) != std::string::npos; }),
              measured.end())
        << name;
  EXPECT_EQ(std::count_if(measured.begin(), measured.end(),
                          [](const std::string& m) { return m.find("/Buy") != std::string::npos; }),
            6);
  EXPECT_EQ(std::count_if(measured.begin(), measured.end(),
                          [](const std::string& m) { return m.find("/Close") != std::string::npos; }),
            3);
  EXPECT_GE(smallest, 48.0f);
}

TEST(HudLayoutTest, EveryPanelThatStopsTheGameDimsTheWholeWorldBehindItsSheet) {
  Farm farm(kPhone);
  Scene& scene = farm.engine->scene;
  const Vector2 canvas = scene.FindObjectOfType<Canvas>()->SizeInReferenceUnits(
      {static_cast<float>(kPhone.width), static_cast<float>(kPhone.height)});
  int panels = 0;
  for (const char* name : {"SettingsScreen", "UpgradesPanel", "WelcomeBackScreen"}) {
    SCOPED_TRACE(name);
    GameObject* panel = scene.FindObject(name);
    ASSERT_NE(panel, nullptr);
    GameObject* backdrop = nullptr;
    std::vector<Button*> buttons;
    panel->GetComponentsInChildren(buttons, true);
    for (Button* b : buttons)
      if (b->gameObject()->name == "Backdrop") backdrop = b->gameObject();
    ASSERT_NE(backdrop, nullptr);
    const Button& dim = *backdrop->GetComponent<Button>();
    EXPECT_GE(dim.color.a, 0.85f) << "a world label shows through a backdrop of less";
    EXPECT_GE(dim.size.x, canvas.x * 2);
    EXPECT_GE(dim.size.y, canvas.y * 2);
    // The sheet is drawn after the backdrop (a later sibling) and is opaque.
    GameObject* parent = backdrop->parent();
    const auto& siblings = parent->children();
    const auto at = std::find(siblings.begin(), siblings.end(), backdrop);
    ASSERT_NE(at, siblings.end());
    bool sheetAfter = false;
    for (auto it = at + 1; it != siblings.end(); ++it)
      if (const Image* img = (*it)->GetComponent<Image>()) {
        sheetAfter = true;
        EXPECT_GE(img->color().a, 1.0f) << (*it)->name;
      }
    EXPECT_TRUE(sheetAfter);
    ++panels;
  }
  EXPECT_EQ(panels, 3);
}

}  // namespace
