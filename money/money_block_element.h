// MoneyBlockElement: one piece of a money block. When its block is collected it flies to the cloud
// at its own speed; the block's last-listed piece credits the block's value when it arrives.
#pragma once

#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class MoneyBlock;

class MoneyBlockElement : public platform::Component {
 public:
  // The last piece of its block's array: only that one credits money.
  bool last = false;
  // The value of the whole block.
  int cost = 0;
  // The piece's local position and rotation (Euler angles, degrees) when it was created.
  platform::Vector3 startPos{};
  platform::Vector3 startRotation{};

  // The flight speed is a whole number of units per second in 6..11.
  static constexpr int kMinSpeed = 6;
  static constexpr int kMaxSpeedExclusive = 12;
  static constexpr float kArrivalDistance = 0.1f;
  static constexpr float kTurnSeconds = 2.0f;
  static constexpr platform::Vector3 kParked{0, -20, 0};

  void Awake() override;

  // Puts the piece back at its place in the block.
  void ResetPos();
  // Starts the flight to the cloud.
  void MoveToPlayer();

  // The block this piece belongs to; set by the block when it is created.
  platform::Ref<MoneyBlock> block;
  // The running flight, if any.
  platform::RoutineHandle moving;

 private:
  platform::Routine Move();
  void CompletedMoving();
};
