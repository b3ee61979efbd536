// Particles move in the frame loop, without any renderer, once something shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"

using namespace platform;

namespace {

// A fountain with no randomness in it: particles rise at `speed` from the object's position.
ParticleSystem& Fountain(GameObject& go, float rate = 60, float speed = 2) {
  // With spread and both random shares at zero, a particle's path follows from its age alone. A
  // lifetime of 10 s outlasts the frames these tests run, so particle counts are emission counts:
  // at a rate of 60, one for each 1/60 s frame.
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.settings.rate = rate;
  ps.settings.speed = speed;
  ps.settings.speedRandom = 0;
  ps.settings.lifetime = 10;
  ps.settings.lifetimeRandom = 0;
  ps.settings.spread = 0;
  ps.settings.direction = {0, 1, 0};
  ps.Play();
  return ps;
}

// Moves its object to `to` in the late step, after everything else of the frame has run.
struct LateMover : Component {
  Vector3 to;
  void LateUpdate() override { transform().SetPosition(to); }
};

struct ParticleSimulationTest : ::testing::Test {
  Engine engine;
  GameObject* go = engine.scene.CreateObject("fx");
  // Switches the simulation on for each test; with it off, no particle is emitted or moved.
  void SetUp() override { engine.particles.SetRunning(true); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
  }
};

TEST_F(ParticleSimulationTest, ParticlesAdvanceInTheFrameLoopWithoutARenderer) {
  go->transform().SetPosition({1, 2, 3});
  auto& ps = Fountain(*go);
  Frames(30);
  const auto& particles = ps.sim().particles;
  ASSERT_EQ(particles.size(), 30u) << "60 a second for half a second";
  for (const auto& p : particles) {
    EXPECT_NEAR(p.position.x, 1, 1e-4f);
    EXPECT_NEAR(p.position.z, 3, 1e-4f);
    // Height is the start at y 2 plus speed times age: a particle 0.25 s old is at 2 + 2 * 0.25 =
    // 2.5.
    EXPECT_NEAR(p.position.y, 2 + 2 * p.age, 1e-3f) << "rising at 2 units a second since it was emitted";
  }
  float oldest = 0;
  for (const auto& p : particles) oldest = std::max(oldest, p.age);
  EXPECT_NEAR(oldest, 0.5f, 1e-4f);
}

TEST_F(ParticleSimulationTest, NothingMovesUntilSomethingShowsParticles) {
  engine.particles.SetRunning(false);
  auto& ps = Fountain(*go);
  // Fountain has already called Play, so the effect is stopped and then started again with the
  // burst set.
  ps.Stop();
  ps.settings.burst = 5;
  ps.Play();
  Frames(30);
  EXPECT_TRUE(ps.sim().particles.empty());
  engine.particles.SetRunning(true);
  Frames(1);
  // Five from the burst plus 60 / 60 = 1 from the rate. The 30 frames before the switch count for
  // nothing; caught up, they would have added 30 more.
  EXPECT_EQ(ps.sim().particles.size(), 6u) << "the burst and one frame's worth";
}

TEST_F(ParticleSimulationTest, EffectsEmitFromWhereTheirObjectEndedTheFrame) {
  auto& mover = go->AddComponent<LateMover>();
  mover.to = {5, 0, 0};
  auto& ps = Fountain(*go);
  Frames(1);
  ASSERT_EQ(ps.sim().particles.size(), 1u);
  EXPECT_NEAR(ps.sim().particles[0].position.x, 5, 1e-5f) << "emitted after the late step moved the object";
}

TEST_F(ParticleSimulationTest, HiddenAndDestroyedEffectsStandStill) {
  auto& shown = Fountain(*go);
  GameObject* hiddenGo = engine.scene.CreateObject("hidden");
  auto& hidden = Fountain(*hiddenGo);
  GameObject* goneGo = engine.scene.CreateObject("gone");
  Fountain(*goneGo);
  Frames(10);
  ASSERT_EQ(hidden.sim().particles.size(), 10u);
  hiddenGo->SetActive(false);
  // Copied before the frames in which the object is hidden, so the later comparison shows that the
  // particle did not age.
  float age = hidden.sim().particles[0].age;
  engine.scene.Destroy(goneGo);  // destroyed at the end of this frame, before particles move
  Frames(10);
  EXPECT_EQ(hidden.sim().particles.size(), 10u);
  EXPECT_EQ(hidden.sim().particles[0].age, age);
  // Ten frames before the hiding and ten after: shown reaches 20 while hidden stays at 10, and one
  // more frame then takes hidden to 11, with no catching up.
  EXPECT_EQ(shown.sim().particles.size(), 20u);
  hiddenGo->SetActive(true);
  Frames(1);
  EXPECT_EQ(hidden.sim().particles.size(), 11u) << "and carries on when shown again";
}

TEST_F(ParticleSimulationTest, ParticlesNeverDrawFromTheGamesRandomNumbers) {
  auto& ps = go->AddComponent<ParticleSystem>();  // the default settings draw random spreads
  ps.settings.rate = 100;
  ps.Play();
  Random::Seed(11);
  // A copy of the generator in its seeded state. If particles drew even one number from the global
  // one, the two would be out of step and their next numbers would differ.
  RandomGenerator expected = Random::Global();
  Frames(60);
  // Rules out an idle effect, which would pass the next check without having drawn anything.
  EXPECT_GT(ps.sim().particles.size(), 50u);
  EXPECT_EQ(Random::Global().NextUInt32(), expected.NextUInt32());

  // And the same effect gives the same particles in another run.
  Engine again;
  again.particles.SetRunning(true);
  auto& twin = again.scene.CreateObject("fx")->AddComponent<ParticleSystem>();
  twin.settings.rate = 100;
  twin.Play();
  for (int i = 0; i < 60; ++i) again.Frame(1.0f / 60);
  ASSERT_EQ(twin.sim().particles.size(), ps.sim().particles.size());
  for (std::size_t i = 0; i < twin.sim().particles.size(); ++i)
    EXPECT_EQ(twin.sim().particles[i].position, ps.sim().particles[i].position) << i;
}

}  // namespace
