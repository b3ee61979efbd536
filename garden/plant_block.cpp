/*
 * Re-reads the holder's pose on each step, so the flight follows a moving worker until the block
 * is close enough to hand over.
 */
#include "garden/plant_block.h"

#include "platform/scene/game_object.h"
#include "platform/time/time.h"

void PlantBlock::Update() {
  if (moving) MoveToBackpack();
}

void PlantBlock::MoveToBackpack() {
  using platform::Quaternion;
  using platform::Vector3;
  if (!backpack) return;
  const float dt = platform::Time::deltaTime();
  platform::Transform& t = transform();
  platform::Transform& target = backpack->HolderTransform();
  // With a 0.02 s frame the block moves at most 0.2 units and turns 7.2 degrees.
  t.SetPosition(Vector3::MoveTowards(t.position(), target.position(), dt * 10.0f));
  t.SetRotation(Quaternion::RotateTowards(t.rotation(), target.rotation(), dt * 360.0f));
  if (Vector3::Distance(t.position(), target.position()) < 0.01f &&
      Quaternion::Angle(t.rotation(), target.rotation()) <= 1.0f) {
    // Parent first: BlockLanded expects the block to be its child already.
    gameObject()->SetParent(target.gameObject(), true);
    backpack->BlockLanded(gameObject());
    moving = false;
    // Landed for good: its frame step would have nothing more to do.
    SetEnabled(false);
  }
}
