#include "money/money_block_element.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/signals/signals.h"
#include "money/money_block.h"
#include "platform/core/whole_numbers.h"
#include "platform/random/random.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/tweens/tweens.h"
#include "player/player_component.h"

void MoneyBlockElement::Awake() {
  startPos = transform().localPosition();
  startRotation = transform().localEulerAngles();
}

void MoneyBlockElement::ResetPos() {
  // A turn left over from an earlier flight must not carry into the new one.
  platform::Tweens::Kill(transform());
  transform().SetLocalPosition(startPos);
  transform().SetLocalRotation(platform::Quaternion::Euler(startRotation));
}

void MoneyBlockElement::MoveToPlayer() {
  if (moving) StopCoroutine(moving);
  moving = StartCoroutine(Move());
}

platform::Routine MoneyBlockElement::Move() {
  platform::Transform& target = Velbrook::Bootstrap::Instance->GameData()->PlayerComponent->cloudView->transform();
  platform::Tweens::LocalRotate(transform(), target.eulerAngles(), kTurnSeconds).Cosmetic();
  const float speed = static_cast<float>(platform::Random::Range(kMinSpeed, kMaxSpeedExclusive));
  for (;;) {
    // The piece chases the cloud wherever it goes.
    const platform::Vector3 goal = target.position();
    const platform::Vector3 now =
        platform::Vector3::MoveTowards(transform().position(), goal, platform::Time::deltaTime() * speed);
    transform().SetPosition(now);
    if (platform::Vector3::Distance(now, goal) < kArrivalDistance) {
      moving = {};
      CompletedMoving();
      co_return;
    }
    co_await platform::NextFrame{};
  }
}

void MoneyBlockElement::CompletedMoving() {
  transform().SetLocalPosition(kParked);
  if (last) {
    // The value leaves the money waiting at the barn as it joins the balance, in one step.
    if (Velbrook::PlayerData* p = Velbrook::Bootstrap::CurrentPlayerData())
      p->UncollectedMoney = platform::SubSaturated(p->UncollectedMoney, cost);
    platform::Signals::Get<GetMoneySignal>().Dispatch(cost);
  }
  if (MoneyBlock* owner = block.Get()) owner->PieceArrived();
}
