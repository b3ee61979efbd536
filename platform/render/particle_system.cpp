// ParticleSystem: the switches of a particle effect, in game time.
#include "platform/render/particle_system.h"

#include "platform/time/time.h"

namespace platform {

namespace {
double Now() { return Time::Current() ? Time::Current()->time : 0.0; }
}  // namespace

void ParticleSystem::Awake() {
  if (settings.playOnAwake) Play();
}

void ParticleSystem::OnEnable() { drawing_.Join(*this, DrawKind::Particles); }
void ParticleSystem::OnDisable() { drawing_.Leave(); }

void ParticleSystem::Play() {
  // As in common engines, playing an effect that is already playing changes nothing.
  if (isPlaying()) return;
  playing_ = true;
  playStart_ = Now();
  ++playCount_;
  sim_.pendingBurst = settings.burst;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
  sim_.particles.clear();
  sim_.pendingBurst = 0;
  sim_.emitCarry = 0;
}

float ParticleSystem::timeSincePlay() const { return static_cast<float>(Now() - playStart_); }

bool ParticleSystem::isPlaying() const {
  if (!playing_) return false;
  return settings.loop || timeSincePlay() < settings.duration;
}

}  // namespace platform
