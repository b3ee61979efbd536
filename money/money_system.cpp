#include "money/money_system.h"

#include <charconv>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/signals/signals.h"
#include "platform/core/whole_numbers.h"
#include "platform/random/random.h"
#include "platform/render/image.h"
#include "platform/render/text_label.h"
#include "platform/time/time.h"

namespace {

// The count runs at twice the frame time (about half a second) and writes the text at most once
// per this many seconds.
constexpr float kCountSpeed = 2.0f;
constexpr float kCountRefresh = 0.05f;

}  // namespace

void MoneySystem::OnInit() {
  moneyPool =
      std::make_unique<ObjectPool<UIMoney>>(scene(), uiMoneyPrefab, kLabelPoolSize, moneyScreenPos->gameObject());
  platform::Signals::Get<GetMoneySignal>().Subscribe([this](int amount) { AddMoney(amount); }, this);
  platform::Signals::Get<SpendMoneySignal>().Subscribe([this](int amount) { SpendMoney(amount); }, this);
  platform::Signals::Get<UpdateTextSignal>().Subscribe([this] { UpdateMoneyText(); }, this);
  platform::Signals::Get<TutorialSellSignal>().Subscribe([this](int amount) { TutorialAddMoney(amount); }, this);
}

void MoneySystem::OnUpdate() {
  time += platform::Time::deltaTime();
  if (time >= timeToSave) {
    time = 0;
    Velbrook::Bootstrap::SaveGame();
  }
}

void MoneySystem::AddMoneyButton(int amount) { platform::Signals::Get<GetMoneySignal>().Dispatch(amount); }

void MoneySystem::AddMoney(int amount) {
  player->Money = platform::AddSaturated(player->Money, amount);

  UIMoney* label = moneyPool->GetPooledObject();
  const int dx = platform::Random::Range(kLabelMinX, kLabelMaxX + 1);
  const int dy = platform::Random::Range(kLabelMinY, kLabelMaxY + 1);
  label->transform().SetPosition(moneyScreenPos->transform().position() +
                                 platform::Vector3(static_cast<float>(dx), static_cast<float>(dy), 0.0f));
  char buffer[16] = {'+'};
  const auto end = std::to_chars(buffer + 1, buffer + sizeof buffer, amount).ptr;
  label->text->SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
  label->Fade();

  // The count always starts from the balance just before this credit.
  if (coinAnimation) StopCoroutine(coinAnimation);
  coinAnimation = StartCoroutine(CoinAnimation(platform::SubSaturated(player->Money, amount)));
}

void MoneySystem::TutorialAddMoney(int amount) {
  AddMoney(amount);
  Velbrook::Bootstrap::SaveGame();
}

void MoneySystem::SpendMoney(int amount) {
  // Whether the player can pay is the caller's business.
  player->Money = platform::SubSaturated(player->Money, amount);
  UpdateMoneyText();
  Velbrook::Bootstrap::SaveGame();
}

void MoneySystem::UpdateMoneyText() {
  if (game->MoneyText) game->MoneyText->SetNumber(player->Money);
}

platform::Routine MoneySystem::CoinAnimation(int before) {
  float sinceText = 0;
  float t = 0;
  // One count step: the text follows the eased value, at most once per refresh interval. The
  // balance is read afresh, so spending during the count is followed.
  auto step = [&] {
    sinceText += platform::Time::deltaTime();
    const float value = platform::Lerp(static_cast<float>(before), static_cast<float>(player->Money), t * t);
    if (sinceText > kCountRefresh) {
      sinceText = 0;
      if (game->MoneyText) game->MoneyText->SetNumber(static_cast<long long>(value));
    }
  };
  step();
  co_await platform::NextFrame{};
  for (;;) {
    t += kCountSpeed * platform::Time::deltaTime();
    if (!(t < 1.0f)) {
      UpdateMoneyText();
      co_return;
    }
    step();
    co_await platform::NextFrame{};
  }
}
