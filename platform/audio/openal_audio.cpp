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

ALuint MakeSource(bool looping) {
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0, 0, 0);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0);
  alSourcei(s, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
  return s;
}

}  // namespace

OpenAlAudio::OpenAlAudio() {
  loopSound_.fill(kNoSound);
  loopGain_.fill(-1);
  buffers_.reserve(kMaxSounds);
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
  for (auto& v : voices_) v = MakeSource(false);
  for (auto& l : loops_) l = MakeSource(true);
  alListenerf(AL_GAIN, 1.0f);
#ifdef __EMSCRIPTEN__
  cloudacre_audio_watch_gestures();
#endif
}

OpenAlAudio::~OpenAlAudio() {
  if (!context_) return;
  Reset();
  for (auto v : voices_)
    if (v) alDeleteSources(1, &v);
  for (auto l : loops_)
    if (l) alDeleteSources(1, &l);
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
  if (static_cast<int>(buffers_.size()) >= kMaxSounds || sampleRate <= 0) return kNoSound;
  ALuint buffer = 0;
  if (context_) {
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples, static_cast<ALsizei>(count * sizeof(std::int16_t)), sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      if (buffer) alDeleteBuffers(1, &buffer);
      return kNoSound;
    }
  }
  buffers_.push_back(buffer);  // without a device the id still counts, so callers need no special case
  return static_cast<SoundId>(buffers_.size() - 1);
}

void OpenAlAudio::Play(SoundId sound, float gain, float pitch) {
  if (!context_ || sound < 0 || sound >= static_cast<SoundId>(buffers_.size())) return;
  // A browser context still waiting for a gesture would keep every one-shot for later and play
  // them all at once at the first touch.
  if (ContextState() != 2) return;
  int pick = -1;
  for (int i = 0; i < kVoices; ++i) {
    if (!voices_[static_cast<std::size_t>(i)]) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[static_cast<std::size_t>(i)], AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      pick = i;
      break;
    }
    if (pick < 0 || startedAt_[static_cast<std::size_t>(i)] < startedAt_[static_cast<std::size_t>(pick)]) pick = i;
  }
  if (pick < 0) return;
  const ALuint v = voices_[static_cast<std::size_t>(pick)];
  alSourceStop(v);
  alSourcei(v, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<std::size_t>(sound)]));
  alSourcef(v, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  alSourcef(v, AL_PITCH, std::clamp(pitch, 0.5f, 2.0f));
  alSourcePlay(v);
  startedAt_[static_cast<std::size_t>(pick)] = ++plays_;
}

void OpenAlAudio::SetLoop(int channel, SoundId sound, float gain) {
  if (!context_ || channel < 0 || channel >= kLoopChannels) return;
  const auto c = static_cast<std::size_t>(channel);
  const ALuint s = loops_[c];
  if (!s) return;
  if (sound < 0 || sound >= static_cast<SoundId>(buffers_.size())) {
    if (loopSound_[c] != kNoSound) {
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, 0);
    }
    loopSound_[c] = kNoSound;
    loopGain_[c] = -1;
    return;
  }
  gain = std::clamp(gain, 0.0f, 1.0f);
  if (loopSound_[c] != sound) {
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<std::size_t>(sound)]));
    alSourcef(s, AL_GAIN, gain);
    alSourcePlay(s);
    loopSound_[c] = sound;
    loopGain_[c] = gain;
    return;
  }
  if (gain != loopGain_[c]) {
    alSourcef(s, AL_GAIN, gain);
    loopGain_[c] = gain;
  }
}

void OpenAlAudio::SetMuted(bool muted) {
  muted_ = muted;
  if (context_) alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

void OpenAlAudio::Reset() {
  if (context_) {
    for (auto v : voices_)
      if (v) {
        alSourceStop(v);
        alSourcei(v, AL_BUFFER, 0);
      }
    for (auto l : loops_)
      if (l) {
        alSourceStop(l);
        alSourcei(l, AL_BUFFER, 0);
      }
    for (auto b : buffers_)
      if (b) alDeleteBuffers(1, &b);
  }
  buffers_.clear();
  loopSound_.fill(kNoSound);
  loopGain_.fill(-1);
  startedAt_.fill(0);
}

}  // namespace platform
