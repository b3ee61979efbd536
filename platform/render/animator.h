// Animator: named parameters (bools, floats, triggers) that gameplay sets and models read.
//
// Besides the plain values each bool and trigger has a clip clock the renderer can pose models
// with: while a bool is true its clock runs by frame time × its speed (the value of the float
// parameter bound with BindSpeed, 1 if none) and a blend weight eases towards 1; when it turns
// false the clock stops and the weight eases back to 0. A trigger's clock restarts at every
// SetTrigger. Everything is plain arithmetic on game time, so it is deterministic.
#pragma once

#include <array>
#include <string_view>

#include "platform/scene/component.h"

namespace platform {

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
  float Weight(std::string_view name) const { return Weight(StringToHash(name)); }

  float speed = 1;           // overall playback speed
  float blendTime = 0.15f;   // seconds for a weight to go from 0 to 1

  void Update() override;

 private:
  enum class Kind : unsigned char { Bool, Float, Trigger };
  struct Param {
    int id = -1;
    Kind kind = Kind::Bool;
    bool on = false;
    float value = 0;
    float clock = 0;
    float weight = 0;
    int speedParam = -1;
  };
  Param* Find(int id);
  const Param* Find(int id) const;
  Param& Get(int id, Kind kind);

  std::array<Param, kMaxParameters> params_{};
  int count_ = 0;
};

}  // namespace platform
