// Tweens::Move(...) and friends: shorthands for the engine's TweenManager::Current().
#pragma once

#include "platform/tweens/tween_manager.h"

namespace platform::Tweens {

// Forwards calls to whichever TweenManager is current at the moment of the call. No manager is
// remembered here, so a later call can reach a different one after another has been constructed or
// the latest destroyed. The starting functions return the manager's Tween handle as it is, ready
// for chaining SetEase, SetDelay or OnComplete. Kill, Rewind and Play pick tweens by target, and
// only within the current manager.
inline TweenManager& Manager() { return TweenManager::Current(); }

inline Tween Move(Transform& t, Vector3 worldTo, float d) { return Manager().Move(t, worldTo, d); }
inline Tween MoveX(Transform& t, float to, float d) { return Manager().MoveX(t, to, d); }
inline Tween MoveY(Transform& t, float to, float d) { return Manager().MoveY(t, to, d); }
inline Tween MoveZ(Transform& t, float to, float d) { return Manager().MoveZ(t, to, d); }
inline Tween LocalMove(Transform& t, Vector3 to, float d) { return Manager().LocalMove(t, to, d); }
inline Tween LocalMoveX(Transform& t, float to, float d) { return Manager().LocalMoveX(t, to, d); }
inline Tween LocalMoveY(Transform& t, float to, float d) { return Manager().LocalMoveY(t, to, d); }
inline Tween LocalMoveZ(Transform& t, float to, float d) { return Manager().LocalMoveZ(t, to, d); }
inline Tween Jump(Transform& t, Vector3 worldTo, float jumpPower, int numJumps, float d) {
  return Manager().Jump(t, worldTo, jumpPower, numJumps, d);
}
inline Tween Rotate(Transform& t, Vector3 eulerTo, float d) { return Manager().Rotate(t, eulerTo, d); }
inline Tween LocalRotate(Transform& t, Vector3 eulerTo, float d) { return Manager().LocalRotate(t, eulerTo, d); }
inline Tween Scale(Transform& t, Vector3 to, float d) { return Manager().Scale(t, to, d); }
inline Tween Scale(Transform& t, float uniformTo, float d) { return Manager().Scale(t, uniformTo, d); }
inline Tween ScaleX(Transform& t, float to, float d) { return Manager().ScaleX(t, to, d); }
inline Tween ScaleY(Transform& t, float to, float d) { return Manager().ScaleY(t, to, d); }
inline Tween ScaleZ(Transform& t, float to, float d) { return Manager().ScaleZ(t, to, d); }
// The defaults repeat those of TweenManager::PunchScale and are passed on explicitly, so a change
// there has to be made here too.
inline Tween PunchScale(Transform& t, Vector3 punch, float d, int vibrato = 10, float elasticity = 1.0f) {
  return Manager().PunchScale(t, punch, d, vibrato, elasticity);
}
inline Tween Fade(Graphic& g, float alphaTo, float d) { return Manager().Fade(g, alphaTo, d); }
// No target is named, so the Kill, Rewind and Play overloads have nothing to match this tween by:
// keep its handle to stop it alone. Whatever the two callables point to must outlive it.
inline Tween To(InplaceFunction<float()> getter, InplaceFunction<void(float)> setter, float to, float d) {
  return Manager().To(std::move(getter), std::move(setter), to, d);
}

// By default the target stays at the value it had reached and completion callbacks do not run.
inline void Kill(Transform& t, bool complete = false) { Manager().Kill(t, complete); }
inline void Kill(GameObject& go, bool complete = false) { Manager().Kill(go, complete); }
inline void Kill(Graphic& g, bool complete = false) { Manager().Kill(g, complete); }
inline void Rewind(Transform& t) { Manager().Rewind(t); }
inline void Rewind(GameObject& go) { Manager().Rewind(go); }
inline void Rewind(Graphic& g) { Manager().Rewind(g); }
inline void Play(Transform& t) { Manager().Play(t); }
inline void Play(GameObject& go) { Manager().Play(go); }
inline void Play(Graphic& g) { Manager().Play(g); }
inline void KillAll() { Manager().KillAll(); }

}  // namespace platform::Tweens
