/*
 * Turns a pointer press and release over one on-screen button into a click. Process() runs once
 * per frame: a fresh press is hit-tested through ButtonAt(), and the button found is kept in
 * pressed_ until a later look finds the pointer up. If that release is still over the button,
 * Press() tells its own listeners first and the shared onAnyClick second.
 */
#include "platform/render/button.h"

#include <cmath>
#include <vector>

#include "platform/input/input_state.h"
#include "platform/render/canvas.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {

void Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.Invoke();
  onAnyClick.Invoke(*this);
}

void Button::OnEnable() { drawing_.Join(*this, DrawKind::Button); }
void Button::OnDisable() { drawing_.Leave(); }

bool Button::Contains(Vector2 p, Vector2 screenSize) const {
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  if (!canvas || !canvas->screenSpace()) return false;
  float s = canvas->ScaleFactor(screenSize);
  Vector3 c = transform().position();
  Vector3 sc = transform().lossyScale();
  // Half sizes in pixels: 300 units at scale 1 on a 540 pixel wide screen with a 1080 unit
  // reference give 0.5 * 300 * 0.5 = 75. Mirrored (negative) scales count by magnitude, and
  // rotation is ignored.
  float hw = 0.5f * size.x * std::fabs(sc.x) * s, hh = 0.5f * size.y * std::fabs(sc.y) * s;
  return std::fabs(p.x - c.x * s) <= hw && std::fabs(p.y - c.y * s) <= hh;
}

namespace {
// Depth first, so later objects (drawn on top) are met last.
void TopmostAt(const GameObject& go, Vector2 p, Vector2 screen, Button*& best) {
  if (!go.activeInHierarchy()) return;
  if (auto* b = go.GetComponent<Button>())
    if (b->enabled() && b->Contains(p, screen)) best = b;
  for (auto* ch : go.children()) TopmostAt(*ch, p, screen, best);
}
}  // namespace

Button* UiPointerRouter::ButtonAt(Scene& scene, Vector2 p, Vector2 screenSize) {
  Button* best = nullptr;
  for (auto* r : scene.roots()) TopmostAt(*r, p, screenSize, best);
  return best;
}

bool UiPointerRouter::Process(Scene& scene, InputState& input) {
  if (input.pointerPressed() && !input.pressConsumed()) {
    if (Button* b = ButtonAt(scene, input.pointerPosition(), input.screenSize())) {
      input.ConsumePress();
      pressed_ = b;
      b->held_ = true;
    }
  }
  Button* held = pressed_.Get();
  if (!held) return false;
  if (!input.pointerDown()) {
    // The press is forgotten before Press() runs, so its listeners already see held() as false.
    held->held_ = false;
    pressed_.Reset();
    if (held->isActiveAndEnabled() && held->Contains(input.pointerPosition(), input.screenSize())) held->Press();
  }
  return true;
}

}  // namespace platform
