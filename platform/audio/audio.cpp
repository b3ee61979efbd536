// The current sound backend and the null one.
#include "platform/audio/audio.h"

namespace platform {

namespace {

bool Known(int sounds, SoundId id) { return id >= 0 && id < sounds; }

NullAudio& BuiltIn() {
  static NullAudio audio;
  return audio;
}

// Hands out a reference to the pointer itself so that SetCurrent can replace it. It starts at the
// built-in backend, so Current has a target before the first SetCurrent.
Audio*& CurrentAudio() {
  static Audio* current = &BuiltIn();
  return current;
}

}  // namespace

Audio& Audio::Current() { return *CurrentAudio(); }

void Audio::SetCurrent(Audio* audio) { CurrentAudio() = audio ? audio : &BuiltIn(); }

SoundId NullAudio::AddSound(const std::int16_t*, std::size_t count, int sampleRate) {
  // Refuses before an id is used up: ids stay below kMaxSounds, the size of the arrays, and the
  // division below gets a rate above 0.
  if (sounds_ >= kMaxSounds || sampleRate <= 0) return kNoSound;
  const SoundId id = sounds_++;
  // 22050 samples at 44100 a second give 0.5.
  seconds_[static_cast<std::size_t>(id)] = static_cast<float>(count) / static_cast<float>(sampleRate);
  plays_[static_cast<std::size_t>(id)] = 0;
  return id;
}

void NullAudio::Play(SoundId sound, float gain, float pitch) {
  // An unknown id leaves total_ alone too, which keeps it equal to the sum of plays_.
  if (!Known(sounds_, sound)) return;
  const auto i = static_cast<std::size_t>(sound);
  ++plays_[i];
  gains_[i] = gain;
  pitches_[i] = pitch;
  ++total_;
}

void NullAudio::SetLoop(int channel, SoundId sound, float gain) {
  if (channel < 0 || channel >= kLoopChannels) return;
  Loop& loop = loops_[static_cast<std::size_t>(channel)];
  // An unknown id, kNoSound included, empties the channel instead of keeping the old loop.
  if (!Known(sounds_, sound)) {
    loop = Loop{};
    return;
  }
  loop.sound = sound;
  loop.gain = gain;
}

void NullAudio::Reset() {
  // Old ids become unknown at once, so leftover seconds_ cannot be read until AddSound overwrites
  // them; muted_ keeps its value.
  sounds_ = 0;
  loops_.fill(Loop{});
  ClearCounts();
}

float NullAudio::SoundSeconds(SoundId sound) const {
  return Known(sounds_, sound) ? seconds_[static_cast<std::size_t>(sound)] : 0.0f;
}

long NullAudio::PlayCount(SoundId sound) const {
  return Known(sounds_, sound) ? plays_[static_cast<std::size_t>(sound)] : 0;
}

float NullAudio::LastGain(SoundId sound) const {
  return Known(sounds_, sound) ? gains_[static_cast<std::size_t>(sound)] : 0.0f;
}

float NullAudio::LastPitch(SoundId sound) const {
  return Known(sounds_, sound) ? pitches_[static_cast<std::size_t>(sound)] : 0.0f;
}

void NullAudio::ClearCounts() {
  plays_.fill(0);
  gains_.fill(0);
  pitches_.fill(0);
  total_ = 0;
}

}  // namespace platform
