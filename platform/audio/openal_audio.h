// OpenAlAudio: sound through OpenAL (OpenAL Soft on the desktop, emscripten's Web Audio OpenAL in
// the browser). Each sound gets its buffer and kVoicesPerSound sources when it is added, bound once
// (OpenAL Soft allocates whenever a source is given another buffer); a loop channel plays on the
// first voice of its sound. Sources sit on the listener (no 3D placing); muting sets the
// listener's gain to 0.
//
// Without a sound device (no audio hardware, as on CI) it logs one line and plays silently: every
// call still works and does nothing. In the browser the audio context may only start after a
// user gesture: the first touch, click or key press resumes it, and one-shots asked for before
// that are dropped rather than piled up for later.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"

namespace platform {

class OpenAlAudio final : public Audio {
 public:
  OpenAlAudio();
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  bool HasDevice() const override { return context_ != nullptr; }
  SoundId AddSound(const std::int16_t* samples, std::size_t count, int sampleRate) override;
  void Play(SoundId sound, float gain, float pitch) override;
  void SetLoop(int channel, SoundId sound, float gain) override;
  void SetMuted(bool muted) override;
  bool Muted() const override { return muted_; }
  void Reset() override;

  // The browser's audio context: 0 none, 1 waiting for a user gesture, 2 running. Natively 2 with
  // a device, else 0.
  int ContextState() const;

 private:
  struct Sound {
    unsigned buffer = 0;
    std::array<unsigned, kVoicesPerSound> voices{};
    std::array<std::uint64_t, kVoicesPerSound> startedAt{};
    int loopChannel = -1;  // the channel looping it on voice 0, or -1
  };
  void StopLoop(int channel);

  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  std::vector<Sound> sounds_;
  std::array<SoundId, kLoopChannels> loopSound_{};
  std::array<float, kLoopChannels> loopGain_{};
  std::uint64_t plays_ = 0;
  bool muted_ = false;
};

}  // namespace platform
