// MoneySystem: applies money earned and spent to the player record, shows the balance, makes a
// "+N" label rise beside the money icon and counts the balance up after every credit, and saves
// the player record every few seconds of play.
#pragma once

#include <memory>

#include "framework/states/game_system.h"
#include "framework/utils/object_pool.h"
#include "money/ui_money.h"
#include "platform/routines/routine.h"
#include "platform/scene/scene.h"

namespace platform {
class Image;
}

class MoneySystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(MoneySystem)

  // Editor-set: the money icon (anchor of the labels, parent of their pool) and the label template.
  platform::Image* moneyScreenPos = nullptr;
  platform::Template uiMoneyPrefab;
  // Made at init.
  std::unique_ptr<ObjectPool<UIMoney>> moneyPool;
  // The running balance count, or none.
  platform::RoutineHandle coinAnimation;
  // Seconds between periodic saves, and the time gathered since the last one.
  float timeToSave = 5;
  float time = 0;

  static constexpr int kLabelPoolSize = 60;
  // A label's place from the anchor: x in -30..199, y in -25..24 (screen units, both inclusive).
  static constexpr int kLabelMinX = -30, kLabelMaxX = 199;
  static constexpr int kLabelMinY = -25, kLabelMaxY = 24;

  void OnInit() override;
  // The periodic save.
  void OnUpdate() override;

  // For buttons wired in the editor: credits `amount` the way earned money is credited.
  void AddMoneyButton(int amount);

  // Counts the balance text up from `before` to the balance in about half a second.
  platform::Routine CoinAnimation(int before);

 private:
  void AddMoney(int amount);
  void TutorialAddMoney(int amount);
  void SpendMoney(int amount);
  void UpdateMoneyText();
};
