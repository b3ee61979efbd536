// ParticleSystem: an effect described by its settings and switched by Play / Stop / emission.
//
// The component keeps the switches and its particles; ParticleSimulation moves them once per
// frame (while something shows particles) with a random generator of its own, never the game's,
// so headless runs cost nothing and a run plays the same game with or without a window.
// `isPlaying()` is derived from game time, so it reads the same everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_registry.h"
#include "platform/scene/component.h"

namespace platform {

class ParticleSystem : public Component {
 public:
  enum class Shape : unsigned char { Quad, Sphere, Cube, Drop, Star, Coin };

  struct Settings {
    float rate = 10;              // particles per second while emitting
    int burst = 0;                // particles emitted at once by Play()
    float lifetime = 1;           // seconds
    float lifetimeRandom = 0.2f;  // +- fraction of the lifetime
    float speed = 1;              // units per second along the direction
    float speedRandom = 0.3f;     // +- fraction of the speed
    Vector3 direction{0, 1, 0};
    float spread = 30;  // degrees around the direction (180: every way)
    float gravity = 0;  // units per second squared, downwards
    float drag = 0;     // per second
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float startSize = 0.2f;
    float endSize = 0.1f;
    Vector3 emitBox{0, 0, 0};  // emission volume around the object (local axes)
    bool loop = true;
    float duration = 1;  // seconds of emission when not looping
    int maxParticles = 256;
    bool worldSpace = true;  // particles stay where they were emitted when the object moves
    bool stretch = false;    // draw as streaks along the velocity (rain)
    Shape shape = Shape::Quad;
    bool playOnAwake = false;
  } settings;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Starts the effect (and its burst); does nothing while it is already playing.
  void Play();
  // Stops emitting; particles already out finish their life.
  void Stop();
  // Removes every particle at once.
  void Clear();
  bool isPlaying() const;
  void SetEmission(bool on) { emission_ = on; }
  bool emissionEnabled() const { return emission_; }

  // --- simulation side ---------------------------------------------------------------------------
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float life = 1;
    float spin = 0;
  };
  // Simulation state, filled only while ParticleSimulation runs.
  struct SimState {
    std::vector<Particle> particles;
    float emitCarry = 0;
    int pendingBurst = 0;
    Vector3 lastOrigin;
    bool initialised = false;
  };
  SimState& sim() { return sim_; }
  const SimState& sim() const { return sim_; }
  // Counts Play() calls, so a renderer notices a restart (new burst) even within one frame.
  std::uint32_t playCount() const { return playCount_; }
  // Seconds since the last Play(), in game time.
  float timeSincePlay() const;
  // Whether new particles may be emitted right now.
  bool emitting() const { return isPlaying() && emission_; }

 private:
  double playStart_ = 0;
  std::uint32_t playCount_ = 0;
  bool playing_ = false;
  bool emission_ = true;
  SimState sim_;
  DrawHandle drawing_;
};

}  // namespace platform
