// Animator: named parameters (bools, floats, triggers) that gameplay sets and models read.
//
// Besides the plain values each bool and trigger has a clip clock the renderer can pose models
// with: while a bool is true its clock runs by frame time × its speed (the value of the float
// parameter bound with BindSpeed, 1 if none) and a blend weight eases towards 1; when it turns
// false the clock stops and the weight eases back to 0. A trigger's clock restarts at every
// SetTrigger. Everything is plain arithmetic on game time, so it is deterministic.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

class AnimatedPart;
class Collider;
class DrawRegistry;

class Animator : public Component {
 public:
  static constexpr int kMaxParameters = 16;

  // Stable id of a parameter name for the whole run.
  static int StringToHash(std::string_view name);

  void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name)); }

  void SetBool(int id, bool v);
  bool GetBool(int id) const;
  void SetFloat(int id, float v);
  float GetFloat(int id) const;
  void SetTrigger(int id);
  void ResetTrigger(int id);
  bool GetTrigger(int id) const;

  // The clock of `boolParam` runs at the value of `floatParam` (e.g. "Attack" at "AttackSpeed").
  void BindSpeed(std::string_view boolParam, std::string_view floatParam);

  // Seconds of clip time of a bool or trigger parameter (0 if never set).
  float ClipTime(int id) const;
  float ClipTime(std::string_view name) const { return ClipTime(StringToHash(name)); }
  // Blend weight 0..1 of a bool parameter.
  float Weight(int id) const;
  // All of a bool or trigger parameter at once: clip time, weight and whether it is on.
  struct Clip {
    float time = 0, weight = 0;
    bool on = false;
    bool exists = false;
  };
  Clip ClipOf(int id) const {
    const Param* p = Find(id);
    return p ? Clip{p->clock, p->weight, p->on, true} : Clip{};
  }
  float Weight(std::string_view name) const { return Weight(StringToHash(name)); }

  float speed = 1;          // overall playback speed
  float blendTime = 0.15f;  // seconds for a weight to go from 0 to 1

  void Update() override;
  // Poses the AnimatedParts bound to this animator, in the order they started.
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  friend class AnimatedPart;
  void AddPart(AnimatedPart* part);
  void RemovePart(AnimatedPart* part);

  enum class Kind : unsigned char { Bool, Float, Trigger };
  struct Param {
    int id = -1;
    Kind kind = Kind::Bool;
    bool on = false;
    float value = 0;
    float clock = 0;
    float weight = 0;
    int speedParam = -1;  // the place in params_ of the float parameter its clock runs at
  };
  Param* Find(int id);
  const Param* Find(int id) const;
  Param& Get(int id, Kind kind);

  std::array<Param, kMaxParameters> params_{};
  int count_ = 0;
  // Every bool off with its weight at 0 and no trigger since the last Update: the next one has
  // nothing to advance.
  bool resting_ = false;

  // The parts below, and those of them that are on and move a collider that is on: all are
  // posed while frames are drawn, only the second list otherwise. That list is worked out again
  // when the structure or the state below this object changes (its versions count every change
  // under it).
  std::vector<AnimatedPart*> parts_;
  std::vector<AnimatedPart*> colliderParts_;
  std::uint64_t colliderPartsVersion_ = 0;
  std::uint64_t colliderPartsState_ = 0;
  bool colliderPartsKnown_ = false;
  const DrawRegistry* drawing_ = nullptr;  // what says whether frames are drawn
  bool drawingKnown_ = false;
};

// An animator whose parameters only pose its own model: nothing in the game reads its clocks or
// weights, and no collider rides on its parts. While nobody watches it stands still (a cosmetic
// class: the scene does not step it); when watching starts again its clips go on from there.
class ModelAnimator final : public Animator {
 public:
  static constexpr bool kCosmetic = true;
};

// AnimatedPart: moves one part of a model (a leg, an arm, a scythe) by a parameter of the
// nearest Animator above it, in the late step: while the parameter's clip runs, the part swings
// about an axis, bobs along it, spins or squashes, blended by the parameter's weight. It changes
// the part's transform, so colliders on it follow (a swinging scythe hits what it sweeps).
//
// The part binds itself to that Animator when it starts, and the Animator poses its parts in its
// own late step (a model's parts cost one call a frame, not one each): a switched-off animator
// holds its parts as they are, and a part stays bound to the animator it started under (models
// keep their parts below their animator; the list of parts that carry colliders follows the
// structure below the animator). The pose is worked out
// from the clip's time and weight alone, so work that changes nothing is skipped: a part whose
// clip stands still (and whose transform nobody else moved) is left as it is, and a part that
// moves no collider (nothing on it or below it) is posed only while a renderer draws the frames
// (DrawRegistry::drawn()); headless, only the parts that act on the game move, and only while one of
// their colliders is on: a collider that is off touches nothing wherever it stands. (A collider
// switched on before its animator's late step, as a worker's blade is at a swing, is posed in
// that step, before the next contacts.)
class AnimatedPart : public Component {
 public:
  enum class Motion { Swing, Bob, Spin, Squash };

  std::string parameter;  // a bool or trigger parameter, e.g. "Walk" or "Attack"
  Motion motion = Motion::Swing;
  Vector3 axis{1, 0, 0};      // local axis of the motion
  float amplitude = 30;       // Swing: degrees; Bob: units; Spin: degrees per cycle; Squash: fraction
  float cyclesPerSecond = 2;  // per second of clip time
  float phase = 0;            // fraction of a cycle (0.5: the opposite leg)

  void Start() override;
  void OnDestroy() override;

  // Whether a collider rides on this part (on its object or below): its pose is then worked out
  // in every frame, drawn or not.
  bool MovesCollider() {
    if (!collidersKnown_ || StructureVersion() != collidersVersion_) LookForColliders();
    return !colliders_.empty();
  }
  // Whether one of the colliders it moves is on now.
  bool MovesLiveCollider();

 private:
  // The inputs of the pose last written, and the value written (only the one the motion sets),
  // bit for bit: equal inputs give an equal pose, so a part whose clip stands still is left alone
  // unless something else moved it.
  struct Posed {
    std::uint32_t time, weight, motion, amplitude, cyclesPerSecond, phase;
    std::uint32_t axis[3], value[4];
  };
  friend class Animator;
  // One late step's pose (called by the animator while this part is active and enabled).
  void Pose();
  bool StillPosed(const Animator::Clip& clip) const;
  std::uint64_t StructureVersion() const;
  void LookForColliders();
  void Remember(const Animator::Clip& clip);
  Animator* animator_ = nullptr;
  int id_ = -1;
  Vector3 restPosition_;
  Quaternion restRotation_;
  Vector3 restScale_{1, 1, 1};
  Vector3 unitAxis_{1, 0, 0};  // axis, normalized (for axisOf_)
  Vector3 axisOf_{1, 0, 0};
  Posed posed_{};
  bool hasPosed_ = false;
  std::vector<Collider*> colliders_;  // on its object and below it (looked for again in place)
  bool collidersKnown_ = false;
  std::uint64_t collidersVersion_ = 0;  // structure version of the object when they were looked for
};

}  // namespace platform
