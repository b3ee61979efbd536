// OpenAL backend: device and context, a fixed pool of sources, buffers made at start.
#include "platform/audio/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdio>

#include "platform/log/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Browsers start an audio context suspended until the page is touched, clicked or typed at
// (Chrome counts only some events as a gesture: pointerdown, pointerup, touchend, keydown, ...).
// Every such event resumes the contexts that are not running, until all of them run.
// clang-format off
// (EM_JS bodies are JavaScript, kept as written: formatted as C++ they would not parse.)
EM_JS(void, cloudacre_audio_watch_gestures, (), {
  if (Module.cloudacreAudioWatching) return;
  Module.cloudacreAudioWatching = true;
  var events = ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'mouseup', 'keydown', 'click'];
  var resume = function() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    var waiting = false;
    for (var id in AL.contexts) {
      var ac = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (ac && ac.state !== 'running') {
        waiting = true;
        ac.resume();
      }
    }
    if (!waiting) events.forEach(function(e) { document.removeEventListener(e, resume, true); });
  };
  events.forEach(function(e) { document.addEventListener(e, resume, true); });
});

EM_JS(int, cloudacre_audio_context_state, (), {
  if (typeof AL === 'undefined' || !AL.currentCtx || !AL.currentCtx.audioCtx) return 0;
  return AL.currentCtx.audioCtx.state === 'running' ? 2 : 1;
});
// clang-format on
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

ALCdevice* Device(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Context(void* p) { return static_cast<ALCcontext*>(p); }

// Opens the default device. Natively, the sound libraries below OpenAL write their own complaints
// to stderr while they look for hardware that is not there (ALSA's "cannot find card" and the
// like); the game says it in one line of its own instead, so stderr is muted for this one call.
ALCdevice* OpenDefaultDevice() {
#ifdef __EMSCRIPTEN__
  return alcOpenDevice(nullptr);
#else
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
  ALCdevice* device = alcOpenDevice(nullptr);
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (sink >= 0) close(sink);
  return device;
#endif
}

ALuint MakeVoice(ALuint buffer) {
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0, 0, 0);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0);
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
  return s;
}

}  // namespace

OpenAlAudio::OpenAlAudio() {
  loopSound_.fill(kNoSound);
  loopGain_.fill(-1);
  sounds_.reserve(kMaxSounds);
  ALCdevice* device = OpenDefaultDevice();
  if (!device) {
    Log::Warning("sound: no audio device, the game plays silently");
    return;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    Log::Warning("sound: the audio device cannot play, the game plays silently");
    return;
  }
  device_ = device;
  context_ = context;
  alGetError();
  alListenerf(AL_GAIN, 1.0f);
#ifdef __EMSCRIPTEN__
  cloudacre_audio_watch_gestures();
#endif
}

OpenAlAudio::~OpenAlAudio() {
  if (!context_) return;
  Reset();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Context(context_));
  alcCloseDevice(Device(device_));
}

int OpenAlAudio::ContextState() const {
  if (!context_) return 0;
#ifdef __EMSCRIPTEN__
  return cloudacre_audio_context_state();
#else
  return 2;
#endif
}

SoundId OpenAlAudio::AddSound(const std::int16_t* samples, std::size_t count, int sampleRate) {
  if (static_cast<int>(sounds_.size()) >= kMaxSounds || sampleRate <= 0) return kNoSound;
  Sound sound;
  if (context_) {
    alGetError();
    alGenBuffers(1, &sound.buffer);
    alBufferData(sound.buffer, AL_FORMAT_MONO16, samples, static_cast<ALsizei>(count * sizeof(std::int16_t)),
                 sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      if (sound.buffer) alDeleteBuffers(1, &sound.buffer);
      return kNoSound;
    }
    for (auto& v : sound.voices) v = MakeVoice(sound.buffer);
  }
  sounds_.push_back(sound);  // without a device the id still counts, so callers need no special case
  return static_cast<SoundId>(sounds_.size() - 1);
}

void OpenAlAudio::Play(SoundId id, float gain, float pitch) {
  if (!context_ || id < 0 || id >= static_cast<SoundId>(sounds_.size())) return;
  // A browser context still waiting for a gesture would keep every one-shot for later and play
  // them all at once at the first touch.
  if (ContextState() != 2) return;
  Sound& sound = sounds_[static_cast<std::size_t>(id)];
  int pick = -1;
  for (int i = sound.loopChannel >= 0 ? 1 : 0; i < kVoicesPerSound; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!sound.voices[k]) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(sound.voices[k], AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      pick = i;
      break;
    }
    if (pick < 0 || sound.startedAt[k] < sound.startedAt[static_cast<std::size_t>(pick)]) pick = i;
  }
  if (pick < 0) return;
  const ALuint v = sound.voices[static_cast<std::size_t>(pick)];
  alSourceStop(v);
  alSourcef(v, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  alSourcef(v, AL_PITCH, std::clamp(pitch, 0.5f, 2.0f));
  alSourcePlay(v);
  sound.startedAt[static_cast<std::size_t>(pick)] = ++plays_;
}

void OpenAlAudio::StopLoop(int channel) {
  const auto c = static_cast<std::size_t>(channel);
  if (loopSound_[c] != kNoSound) {
    Sound& sound = sounds_[static_cast<std::size_t>(loopSound_[c])];
    if (sound.voices[0]) {
      alSourceStop(sound.voices[0]);
      alSourcei(sound.voices[0], AL_LOOPING, AL_FALSE);
    }
    sound.loopChannel = -1;
  }
  loopSound_[c] = kNoSound;
  loopGain_[c] = -1;
}

void OpenAlAudio::SetLoop(int channel, SoundId id, float gain) {
  if (!context_ || channel < 0 || channel >= kLoopChannels) return;
  const auto c = static_cast<std::size_t>(channel);
  const bool known = id >= 0 && id < static_cast<SoundId>(sounds_.size());
  if (!known || loopSound_[c] != id) StopLoop(channel);
  if (!known) return;
  Sound& sound = sounds_[static_cast<std::size_t>(id)];
  const ALuint v = sound.voices[0];
  if (!v) return;
  gain = std::clamp(gain, 0.0f, 1.0f);
  if (loopSound_[c] != id) {
    if (sound.loopChannel >= 0) StopLoop(sound.loopChannel);  // one loop of a sound at a time
    alSourceStop(v);
    alSourcei(v, AL_LOOPING, AL_TRUE);
    alSourcef(v, AL_PITCH, 1.0f);
    alSourcef(v, AL_GAIN, gain);
    alSourcePlay(v);
    sound.loopChannel = channel;
    loopSound_[c] = id;
    loopGain_[c] = gain;
    return;
  }
  if (gain != loopGain_[c]) {
    alSourcef(v, AL_GAIN, gain);
    loopGain_[c] = gain;
  }
}

void OpenAlAudio::SetMuted(bool muted) {
  muted_ = muted;
  if (context_) alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

void OpenAlAudio::Reset() {
  if (context_) {
    for (Sound& sound : sounds_) {
      for (auto v : sound.voices)
        if (v) {
          alSourceStop(v);
          alDeleteSources(1, &v);
        }
      if (sound.buffer) alDeleteBuffers(1, &sound.buffer);
    }
  }
  sounds_.clear();
  loopSound_.fill(kNoSound);
  loopGain_.fill(-1);
}

}  // namespace platform
