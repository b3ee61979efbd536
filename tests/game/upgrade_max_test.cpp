// An upgrade at its maximum level cannot be bought again: its button stays not pressable and the
// cloud's zone does not fill (upgrade_panels_test.cpp), so no money is taken for an effect a restart would remove.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/economy_fixture.h"

using economy_testing::EconomyOptions;
using economy_testing::EconomyScene;
using economy_testing::Row;

namespace {

struct MaxCase {
  std::string name;
  // Applied to the options before the scene is built, so the scene starts at the maximum and does
  // not get there by buying.
  std::function<void(EconomyOptions&)> atMax;  // puts this upgrade at its maximum
  // The reference points into the scene and is valid only as long as the scene is.
  std::function<const Row&(const EconomyScene&)> row;
  std::function<float(EconomyScene&)> effect;  // what the upgrade gives the farm
  // The worker rows sit on a panel that is opened before each press.
  bool inWorkersPanel;
};

// The price is 50 at level 3 of 3. The player holds 100000, so a button that is off cannot be off
// for lack of money.
constexpr UpgradeData kMaxed{50, 3, 3, 1.5f};

// Each case builds its own scene with one upgrade maxed, reads the effect, presses the button on
// three successive frames and then compares money and effect with their starting values. The
// button is pressed although it is not pressable, so the test covers the press itself as well as
// the look of the button.
TEST(UpgradeMaxTest, AMaxedUpgradeIsNeverPressableAndTakesNoMoney) {
  const MaxCase cases[] = {
      {"count", [](EconomyOptions& o) { o.count = kMaxed; },
       [](const EconomyScene& s) -> const Row& { return s.countRow; },
       [](EconomyScene& s) { return static_cast<float>(s.Workers().size()); }, true},
      {"efficiency", [](EconomyOptions& o) { o.efficiency = kMaxed; },
       [](const EconomyScene& s) -> const Row& { return s.efficiencyRow; },
       [](EconomyScene& s) { return static_cast<float>(s.workers->efficentUpgrade.attackSpeedPercent); }, true},
      {"capacity", [](EconomyOptions& o) { o.stack = kMaxed; },
       [](const EconomyScene& s) -> const Row& { return s.stackRow; },
       [](EconomyScene& s) { return static_cast<float>(s.workers->stackUpgrade.maxStack); }, true},
      {"cloud", [](EconomyOptions& o) { o.cloud = kMaxed; },
       [](const EconomyScene& s) -> const Row& { return s.cloudRow; },
       [](EconomyScene& s) { return s.Cloud()->WaterCapacityAmount; }, false},
      {"refill", [](EconomyOptions& o) { o.gain = kMaxed; },
       [](const EconomyScene& s) -> const Row& { return s.gainRow; },
       [](EconomyScene& s) { return s.Flask()->amountInOneRefill; }, false},
      {"flask", [](EconomyOptions& o) { o.amount = kMaxed; },
       [](const EconomyScene& s) -> const Row& { return s.amountRow; },
       [](EconomyScene& s) { return s.Flask()->maximumCapacity; }, false},
  };
  for (const MaxCase& c : cases) {
    SCOPED_TRACE(c.name);
    EconomyOptions o{.money = 100000};
    c.atMax(o);
    auto scene = std::make_unique<EconomyScene>(std::move(o));
    scene->Start();
    scene->Frames(2);
    const Row& row = c.row(*scene);
    EXPECT_EQ(row.level->text(), "MAX");
    const float effect = c.effect(*scene);
    // More than one frame, because a rule that runs each frame could turn the button back on after
    // start-up.
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_FALSE(row.Pressable()) << "frame " << frame << ": a maxed button stays not pressable, money or not";
      if (c.inWorkersPanel) scene->panel->SetActive(true);
      row.button->Press();
      scene->Frames(1);
    }
    EXPECT_EQ(scene->Player().Money, 100000) << "nothing was paid";
    EXPECT_EQ(c.effect(*scene), effect) << "and nothing changed";
    scene.reset();
  }
}

}  // namespace
