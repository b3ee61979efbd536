// Upgrade: the base of every purchasable upgrade. It owns the price, the level and the level
// display, takes the money when the upgrade is bought and raises the price by a fixed factor; each
// subclass turns the level into its effect on the game.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/data/upgrade_data.h"
#include "platform/tweens/tween_manager.h"

namespace platform {
class Button;
}
namespace Velbrook {
class GameSystem;
}

class UpgradeUiRefs;

class Upgrade {
 public:
  Upgrade() = default;
  Upgrade(const Upgrade&) = delete;
  Upgrade& operator=(const Upgrade&) = delete;
  virtual ~Upgrade() = default;

  // Prefix of the analytics event of a purchase; the level is appended.
  std::string analyticsName;
  // Editor-set controls.
  UpgradeUiRefs* upgradeUiRefs = nullptr;
  // The buy button, copied from the controls in Init.
  platform::Button* button = nullptr;
  // The level record: editor-set starting values, replaced by the saved record at start-up.
  std::shared_ptr<UpgradeData> upgradeData = std::make_shared<UpgradeData>();
  // Set once the upgrade has been bought while already at its maximum level. Not saved.
  bool maxLevel = false;

  // Prepares the upgrade once its saved record is in place.
  virtual void Init();
  // Shows the price and the level on the controls.
  virtual void UpdateTextField();
  // Buys one level; `upgradeSystem` is the owning system.
  virtual void LevelUp(Velbrook::GameSystem* upgradeSystem);

  // Shares the player record's `saved` record from now on. A record that is missing although the
  // player record says it was stored (a damaged save) is replaced by this upgrade's own record.
  void UseSavedRecord(std::shared_ptr<UpgradeData>& saved);
  // At its maximum level (or bought past it): nothing more can be bought. Its owner keeps the
  // button not pressable, so no money is taken for an effect that a restart would remove.
  bool AtMaximum() const;
  // Hides the tutorial finger of the controls, when there is one.
  void HideTutorialFinger() const;
  // Shows "MAX" as the level and the current price.
  void ShowMax() const;
  // The buy button pops (a short punch of its size): the purchase has landed.
  void PopButton();

  // The price after `cost` with the factor `rate`: multiplied in single precision, truncated.
  static int RaisedCost(int cost, float rate);
  // Writes "LVL " followed by `level` into a caller's buffer; returns the text.
  static std::string_view LevelLabel(int level, char (&buffer)[24]);
  // Writes `prefix` followed directly by `level` into a caller's buffer; returns the text.
  static std::string_view AnalyticsId(std::string_view prefix, int level, char (&buffer)[96]);

 private:
  platform::Tween pop_;
};
