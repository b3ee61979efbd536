#include "platform/render/canvas.h"

#include "platform/input/input_state.h"
#include "platform/scene/game_object.h"

namespace platform {

float Canvas::ScaleFactor(Vector2 screen) const {
  return referenceResolution.x > 0 ? screen.x / referenceResolution.x : 1.0f;
}

Vector2 Canvas::SizeInReferenceUnits(Vector2 screen) const {
  float s = ScaleFactor(screen);
  return {referenceResolution.x, s > 0 ? screen.y / s : referenceResolution.y};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen, Vector2 screenSize) const {
  float s = ScaleFactor(screenSize);
  return s > 0 ? screen * (1.0f / s) : screen;
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas, Vector2 screenSize) const { return canvas * ScaleFactor(screenSize); }

void Canvas::OnEnable() { drawing_.Join(*this, DrawKind::Canvas); }
void Canvas::OnDisable() { drawing_.Leave(); }

Canvas* UIAnchor::FindCanvas() {
  // Whatever changes which canvas is nearest (a canvas added or removed between here and it, this
  // object or a parent moved) changes the structure version of the canvas's object (or of the
  // root, when there is no canvas).
  if (const GameObject* top = canvasTop_.Get(); top && top->structureVersion() == canvasTopVersion_) return canvas_;
  canvas_ = gameObject()->GetComponentInParent<Canvas>();
  GameObject* top = canvas_ ? canvas_->gameObject() : gameObject();
  if (!canvas_)
    while (top->parent()) top = top->parent();
  canvasTop_ = top;
  canvasTopVersion_ = top->structureVersion();
  return canvas_;
}

void UIAnchor::Apply(Vector2 screen) {
  Canvas* canvas = FindCanvas();
  Vector2 size = canvas ? canvas->SizeInReferenceUnits(screen) : screen;
  Vector3 p = transform().localPosition();
  transform().SetLocalPosition({anchor.x * size.x + offset.x, anchor.y * size.y + offset.y, p.z});
}

void UIAnchor::Awake() {
  if (InputState::HasCurrent()) Apply(InputState::Current().screenSize());
}
void UIAnchor::LateUpdate() { Apply(InputState::Current().screenSize()); }

}  // namespace platform
