/*
 * Carries the shared part of a purchase: spend the current price, raise it, then raise the level
 * and refresh the controls. Price and level live in one record, which UseSavedRecord makes the
 * same object as the player's, so a purchase changes the saved values directly. That sharing has
 * to happen before Init, which draws the controls from the record.
 */
#include "upgrades/upgrade.h"

#include <charconv>
#include <cstring>

#include "framework/bootstrap/bootstrap.h"
#include "framework/signals/signals.h"
#include "platform/core/whole_numbers.h"
#include "platform/render/button.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/tweens/tweens.h"
#include "upgrades/upgrade_ui_refs.h"

namespace {

// Without a bootstrap or game data the tutorial counts as not completed, so Init leaves the finger
// as it is.
bool TutorialCompleted() {
  Velbrook::Bootstrap* boot = Velbrook::Bootstrap::Instance;
  return boot && boot->GameData() && boot->GameData()->completedTutorial;
}

}  // namespace

// The fraction is dropped: a cost of 15 at rate 1.5 gives 22, not 22.5.
int Upgrade::RaisedCost(int cost, float rate) { return platform::ScaleTruncated(cost, rate); }

// The returned text points into `buffer` and has no terminating zero, so it is valid only while
// the buffer lives. The longest int takes 11 characters, 15 with the prefix.
std::string_view Upgrade::LevelLabel(int level, char (&buffer)[24]) {
  std::memcpy(buffer, "LVL ", 4);
  const char* end = std::to_chars(buffer + 4, buffer + sizeof buffer, level).ptr;
  return {buffer, static_cast<std::size_t>(end - buffer)};
}

// A prefix longer than 84 characters is cut, so the level is still written whole.
std::string_view Upgrade::AnalyticsId(std::string_view prefix, int level, char (&buffer)[96]) {
  // Room for the digits of any int is kept at the end.
  const std::size_t n = prefix.size() < sizeof buffer - 12 ? prefix.size() : sizeof buffer - 12;
  std::memcpy(buffer, prefix.data(), n);
  const char* end = std::to_chars(buffer + n, buffer + sizeof buffer, level).ptr;
  return {buffer, static_cast<std::size_t>(end - buffer)};
}

void Upgrade::UseSavedRecord(std::shared_ptr<UpgradeData>& saved) {
  // After both lines the two pointers share one record, whichever side supplied it.
  if (!saved) saved = upgradeData;
  upgradeData = saved;
}

bool Upgrade::AtMaximum() const { return maxLevel || upgradeData->level >= upgradeData->maxLevel; }

void Upgrade::HideTutorialFinger() const {
  if (!upgradeUiRefs) return;
  if (platform::Component* finger = upgradeUiRefs->tutorialFinger.Get()) finger->gameObject()->SetActive(false);
}

void Upgrade::ShowMax() const {
  if (!upgradeUiRefs) return;
  if (upgradeUiRefs->levelText) upgradeUiRefs->levelText->SetText("MAX");
  if (upgradeUiRefs->costText) upgradeUiRefs->costText->SetNumber(upgradeData->upgradeCost);
}

void Upgrade::Init() {
  if (TutorialCompleted()) HideTutorialFinger();
  // Taken before UpdateTextField, which disables the button when the level is already at its
  // maximum.
  button = upgradeUiRefs ? upgradeUiRefs->button : nullptr;
  UpdateTextField();
}

void Upgrade::UpdateTextField() {
  if (upgradeData->level < upgradeData->maxLevel) {
    if (upgradeUiRefs && upgradeUiRefs->costText) upgradeUiRefs->costText->SetNumber(upgradeData->upgradeCost);
    if (upgradeUiRefs && upgradeUiRefs->levelText) {
      char buffer[24];
      upgradeUiRefs->levelText->SetText(LevelLabel(upgradeData->level, buffer));
    }
  } else {
    ShowMax();
    if (button) button->interactable = false;
  }
}

void Upgrade::PopButton() {
  if (!button) return;
  // A second purchase during a punch would otherwise start from a half-changed size.
  pop_.Kill();
  button->transform().SetLocalScale({1, 1, 1});
  pop_ = platform::Tweens::PunchScale(button->transform(), {0.16f, 0.16f, 0}, 0.3f, 6, 0.5f).Cosmetic();
}

void Upgrade::LevelUp(Velbrook::GameSystem* /*upgradeSystem*/) {
  HideTutorialFinger();
  PopButton();
  platform::Signals::Get<VibrationSignal>().Dispatch();
  // The price is sent before it is raised: at cost 100 and rate 1.5 the player pays 100 and the
  // next level costs 150.
  platform::Signals::Get<SpendMoneySignal>().Dispatch(upgradeData->upgradeCost);
  upgradeData->upgradeCost = RaisedCost(upgradeData->upgradeCost, upgradeData->upgradeIncreaseRate);
  if (upgradeData->level < upgradeData->maxLevel) {
    // Going from 4 to a maximum of 5 takes this branch, and UpdateTextField then shows "MAX" and
    // disables the button.
    upgradeData->level += 1;
    UpdateTextField();
  } else {
    // Bought at the maximum already: the money is taken and the effect applied, the level stays.
    maxLevel = true;
    ShowMax();
  }
}
