// TestStep1..3: complete while a pointer button or the space key is held.
#include "tutorial/test_steps.h"

#include "platform/input/input_state.h"

void TestStep1::OnUpdate() {
  if (platform::InputState::Current().pointerDown()) Complete();
}

void TestStep2::OnUpdate() {
  if (platform::InputState::Current().secondaryDown()) Complete();
}

void TestStep3::OnUpdate() {
  if (platform::InputState::Current().GetKey(platform::Key::Space)) Complete();
}
