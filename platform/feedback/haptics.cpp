/*
 * Plays haptics through a replaceable current backend, which starts as the browser one in a web
 * build and the recording one elsewhere. The recording backend keeps exact counts beside a call
 * list of limited length, so the counts can exceed the list.
 */
#include "platform/feedback/haptics.h"

#include "platform/log/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
// (EM_JS bodies are JavaScript, kept as written: formatted as C++ they would not parse.)
EM_JS(void, cloudacre_vibrate, (int ms), {
  if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") {
    navigator.vibrate(ms);
  }
});
// clang-format on
#endif

namespace platform {

void RecordingHaptics::Record(Call call) {
  // Calls beyond the reserved capacity are dropped from the list, so push_back never reallocates.
  if (calls_.size() < calls_.capacity()) calls_.push_back(call);
}

void RecordingHaptics::Play(HapticKind kind) {
  if (kind == HapticKind::LightImpact) {
    ++light_;
    Record(Call::LightImpact);
    if (log) Log::Info("haptics: light impact");
  } else {
    ++medium_;
    Record(Call::MediumImpact);
    if (log) Log::Info("haptics: medium impact");
  }
}

void RecordingHaptics::StopAll() {
  ++stops_;
  Record(Call::StopAll);
  if (log) Log::Info("haptics: stop");
}

void RecordingHaptics::Clear() {
  // clear() keeps the capacity, which Record uses as its limit; giving the storage back would
  // leave no room to record later calls.
  calls_.clear();
  light_ = medium_ = stops_ = 0;
}

#ifdef __EMSCRIPTEN__
void WebHaptics::Play(HapticKind kind) { cloudacre_vibrate(kind == HapticKind::LightImpact ? kLightMs : kMediumMs); }

void WebHaptics::StopAll() { cloudacre_vibrate(0); }
#endif

namespace {

Haptics& BuiltInDefault() {
#ifdef __EMSCRIPTEN__
  static WebHaptics haptics;
#else
  static RecordingHaptics haptics;
#endif
  return haptics;
}

Haptics*& CurrentHaptics() {
  static Haptics* current = &BuiltInDefault();
  return current;
}

}  // namespace

Haptics& Haptics::Current() { return *CurrentHaptics(); }
void Haptics::SetCurrent(Haptics* haptics) { CurrentHaptics() = haptics ? haptics : &BuiltInDefault(); }

}  // namespace platform
