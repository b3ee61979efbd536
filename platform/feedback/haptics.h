// Haptic feedback: a light or medium impact, and stop-all.
//
// Backends: RecordingHaptics (headless runs and tests; the default on native builds) and, in the
// web build, WebHaptics through navigator.vibrate (the default there). Whether the player has
// switched haptics off is the game's business, not the backend's.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

enum class HapticKind { LightImpact, MediumImpact };

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Play(HapticKind kind) = 0;
  virtual void StopAll() = 0;

  // The backend the game plays through. Not owned: the caller keeps it alive while it is
  // current; nullptr puts back the built-in default.
  static Haptics& Current();
  static void SetCurrent(Haptics* haptics);
};

// Counts every call and keeps the first `capacity` calls in order. The record is reserved up
// front, so recording never allocates: a long headless run does not grow. With `log` set, each
// call also writes an info line ("haptics: light impact", "haptics: medium impact",
// "haptics: stop"): the desktop shows what a phone would play.
class RecordingHaptics final : public Haptics {
 public:
  enum class Call { LightImpact, MediumImpact, StopAll };

  explicit RecordingHaptics(std::size_t capacity = 1024) { calls_.reserve(capacity); }

  bool log = false;

  void Play(HapticKind kind) override;
  void StopAll() override;

  const std::vector<Call>& Calls() const { return calls_; }
  std::size_t PlayCount(HapticKind kind) const { return kind == HapticKind::LightImpact ? light_ : medium_; }
  std::size_t StopCount() const { return stops_; }
  void Clear();

 private:
  void Record(Call call);
  std::vector<Call> calls_;
  std::size_t light_ = 0, medium_ = 0, stops_ = 0;
};

#ifdef __EMSCRIPTEN__
// navigator.vibrate: one 15 ms pulse for a light impact, one 35 ms pulse for a medium one (a series
// plays one every 0.15 s, so pulses never run together); StopAll calls navigator.vibrate(0).
// Browsers without vibration (desktop, iOS Safari) ignore the calls.
class WebHaptics final : public Haptics {
 public:
  static constexpr int kLightMs = 15;
  static constexpr int kMediumMs = 35;
  void Play(HapticKind kind) override;
  void StopAll() override;
};
#endif

}  // namespace platform
