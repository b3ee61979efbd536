// Tests of the particle effects: game time, playing and emitting, headless runs.
#include <gtest/gtest.h>

#include "platform/loop/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"

using namespace platform;

namespace {

struct EffectsTest : ::testing::Test {
  Engine engine;
  GameObject* go = engine.scene.CreateObject("fx");
  // With the default step Frames(3) is 0.3 s of game time.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
};

TEST_F(EffectsTest, ParticleSwitchesFollowGameTime) {
  auto& ps = go->AddComponent<ParticleSystem>();
  // With a duration of 0.5 s the effect still plays after three frames (0.3 s) and has ended after
  // six (0.6 s).
  ps.settings.loop = false;
  ps.settings.duration = 0.5f;
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.emitting());
  Frames(3);
  EXPECT_TRUE(ps.isPlaying());
  Frames(3);
  EXPECT_FALSE(ps.isPlaying()) << "a one-shot effect ends after its duration";
  ps.Play();
  EXPECT_TRUE(ps.isPlaying()) << "and can be played again";
}

TEST_F(EffectsTest, PlayWhilePlayingKeepsTheRunningEffect) {
  auto& ps = go->AddComponent<ParticleSystem>();
  ps.settings.burst = 30;
  ps.Play();
  auto plays = ps.playCount();
  // Had the second Play() started the effect over, this would be back at 30, so the zero shows
  // that the call changed nothing. After Stop() the same call does arm the burst again.
  ps.sim().pendingBurst = 0;  // as if a renderer emitted the burst
  ps.Play();
  EXPECT_EQ(ps.playCount(), plays);
  EXPECT_EQ(ps.sim().pendingBurst, 0);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  EXPECT_EQ(ps.sim().pendingBurst, 30);
}

TEST_F(EffectsTest, EmissionIsIndependentOfPlaying) {
  auto& ps = go->AddComponent<ParticleSystem>();
  ps.Play();
  // Emitting needs both the switch and a playing effect. Neither changes the other: switching
  // emission off leaves the effect playing, and Stop() leaves the switch on.
  ps.SetEmission(false);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_FALSE(ps.emitting());
  ps.SetEmission(true);
  EXPECT_TRUE(ps.emitting());
  ps.Stop();
  EXPECT_TRUE(ps.emissionEnabled());
  EXPECT_FALSE(ps.emitting());
}

TEST_F(EffectsTest, HeadlessRunsNeverSimulate) {
  auto& ps = go->AddComponent<ParticleSystem>();
  // At this rate the 3 s that follow would make about 3000 particles if anything simulated them.
  ps.settings.rate = 1000;
  ps.Play();
  Frames(30);
  EXPECT_TRUE(ps.sim().particles.empty());
}

TEST_F(EffectsTest, AnimatorParametersAndClipClocks) {
  auto& anim = go->AddComponent<Animator>();
  // Ties the clip's speed to a float parameter: at 2, the two frames of 0.1 s further down move
  // its clock by 0.4 s.
  anim.BindSpeed("Attack", "AttackSpeed");
  anim.SetFloat("AttackSpeed", 2);
  anim.SetBool("Walk", true);
  Frames(5);  // 0.5 s
  EXPECT_TRUE(anim.GetBool("Walk"));
  EXPECT_NEAR(anim.ClipTime("Walk"), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(anim.Weight("Walk"), 1);
  EXPECT_EQ(anim.ClipTime("Attack"), 0);

  anim.SetBool("Attack", true);
  // Walk is still on during these frames, so its clock goes from 0.5 to 0.7 s, the time it is
  // later expected to keep.
  Frames(2);
  EXPECT_NEAR(anim.ClipTime("Attack"), 0.4f, 1e-5f) << "runs at AttackSpeed";
  anim.SetBool("Walk", false);
  Frames(1);
  EXPECT_NEAR(anim.ClipTime("Walk"), 0.7f, 1e-5f) << "a stopped clip keeps its time";
  // One frame of 0.1 s takes the weight from 1 to a third, which fits a linear blend over 0.15 s.
  EXPECT_FLOAT_EQ(anim.Weight("Walk"), 0.3333333f) << "and blends out";
  anim.SetBool("Walk", true);
  // Read without a frame in between: SetBool itself sets the clock back when the clip goes from
  // off to on.
  EXPECT_EQ(anim.ClipTime("Walk"), 0) << "restarting a clip starts it over";

  anim.SetTrigger("Hit");
  EXPECT_TRUE(anim.GetTrigger("Hit"));
  Frames(1);
  EXPECT_NEAR(anim.ClipTime("Hit"), 0.1f, 1e-5f);
  anim.ResetTrigger("Hit");
  EXPECT_FALSE(anim.GetTrigger("Hit"));
}

// A model with a swinging arm and a bobbing body. Drawn, both follow their clips; headless, only
// a part that carries a collider (here a box on the arm's hand) is posed, since nothing else
// reads the others.
struct PartsCase {
  bool drawn;
  bool armCarriesCollider;
  // Expected results rather than settings: which of the two parts should leave its rest pose.
  bool armMoves, bodyMoves;
};

class AnimatedPartsTest : public EffectsTest, public ::testing::WithParamInterface<PartsCase> {};

TEST_P(AnimatedPartsTest, FollowTheirClipWhenSeenOrWhenTheyMoveACollider) {
  const PartsCase c = GetParam();
  engine.SetDrawn(c.drawn);
  auto& anim = go->AddComponent<Animator>();
  anim.blendTime = 0;
  GameObject* arm = engine.scene.CreateObject("Arm", go);
  arm->transform().SetLocalPosition({0.5f, 1, 0});
  auto& swing = arm->AddComponent<AnimatedPart>();
  swing.parameter = "Attack";
  swing.amplitude = 30;
  swing.cyclesPerSecond = 2;
  if (c.armCarriesCollider) engine.scene.CreateObject("Hand", arm)->AddComponent<BoxCollider>().isTrigger = true;
  GameObject* body = engine.scene.CreateObject("Body", go);
  auto& bob = body->AddComponent<AnimatedPart>();
  bob.parameter = "Walk";
  bob.motion = AnimatedPart::Motion::Bob;
  bob.axis = {0, 2, 0};  // normalized by the part
  bob.amplitude = 0.2f;
  engine.Frame(0.125f);  // parts take their rest pose before moving

  const struct {
    bool attack, walk;
    float armAngle, bodyY;
  } steps[] = {
      {true, false, 30, 0},  // a quarter cycle in: the swing is at its peak
      {false, true, 0, 0.2f},
      {false, false, 0, 0},  // back to the rest pose
  };
  for (auto& s : steps) {
    anim.SetBool("Attack", s.attack);
    anim.SetBool("Walk", s.walk);
    engine.Frame(0.125f);
    EXPECT_NEAR(Quaternion::Angle(arm->transform().localRotation(), Quaternion::Identity()),
                c.armMoves ? s.armAngle : 0, 0.05f);
    EXPECT_NEAR(body->transform().localPosition().y, c.bodyMoves ? s.bodyY : 0, 1e-4f);
    EXPECT_EQ(arm->transform().localPosition(), (Vector3{0.5f, 1, 0})) << "a swing only turns the part";
  }
}

// The third case tells the two reasons for posing apart: headless, the arm moves for its collider
// while the body stays still.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatedPartsTest,
                         ::testing::Values(PartsCase{true, false, true, true}, PartsCase{true, true, true, true},
                                           PartsCase{false, true, true, false}, PartsCase{false, false, false, false}));

TEST_F(EffectsTest, AStillClipLeavesItsPartAloneUnlessSomethingElseMovedIt) {
  auto& anim = go->AddComponent<Animator>();
  anim.blendTime = 0;
  GameObject* arm = engine.scene.CreateObject("Arm", go);
  auto& swing = arm->AddComponent<AnimatedPart>();
  swing.parameter = "Attack";
  swing.amplitude = 30;
  // The engine is not set as drawn here, so this collider is what gets the arm posed.
  engine.scene.CreateObject("Blade", arm)->AddComponent<BoxCollider>();
  anim.SetBool("Attack", true);
  engine.Frame(0.125f);
  anim.SetBool("Attack", false);  // the clip stops where it is, its weight drops to 0
  engine.Frame(0.125f);
  const Quaternion rest = arm->transform().localRotation();
  EXPECT_NEAR(Quaternion::Angle(rest, Quaternion::Identity()), 0, 1e-3f);
  // Turned by something else while its clip stands still, the part takes its pose again.
  arm->transform().SetLocalRotation(Quaternion::Euler(0, 40, 0));
  engine.Frame(0.125f);
  EXPECT_EQ(arm->transform().localRotation(), rest);
  // Changed settings count too.
  swing.amplitude = 60;
  // Off to on restarts the clip at 0. The rate is left at its default, and the peak falls at 0.125
  // s only if that is 2 cycles per second.
  anim.SetBool("Attack", true);
  engine.Frame(0.125f);
  EXPECT_NEAR(Quaternion::Angle(arm->transform().localRotation(), Quaternion::Identity()), 60, 0.05f)
      << "a quarter cycle in, at the new amplitude";
}

TEST_F(EffectsTest, APartThatGainsACollidingChildIsPosedHeadlessFromThenOn) {
  auto& anim = go->AddComponent<Animator>();
  anim.blendTime = 0;
  GameObject* arm = engine.scene.CreateObject("Arm", go);
  auto& swing = arm->AddComponent<AnimatedPart>();
  swing.parameter = "Attack";
  swing.amplitude = 30;
  swing.cyclesPerSecond = 2;
  anim.SetBool("Attack", true);
  engine.Frame(0.125f);
  EXPECT_EQ(arm->transform().localRotation(), Quaternion::Identity()) << "nothing reads it headless";
  // Made as a root and given its collider first, so the arm has to notice a collider that arrives
  // by a change of parent.
  GameObject* hand = engine.scene.CreateObject("Hand");
  hand->AddComponent<BoxCollider>();
  hand->SetParent(arm);  // a scythe put in its hand
  // The clip's clock ran on while the arm was not posed: 0.25 cycle before, 0.5 now. That pose
  // equals the rest pose, so it is the next frame, at 0.75, that shows the arm following. Angle()
  // has no sign, so the opposite peak also reads as 30.
  engine.Frame(0.125f);
  EXPECT_NEAR(Quaternion::Angle(arm->transform().localRotation(), Quaternion::Identity()), 0, 0.05f)
      << "half a cycle in: back through the rest pose";
  engine.Frame(0.125f);
  EXPECT_NEAR(Quaternion::Angle(arm->transform().localRotation(), Quaternion::Identity()), 30, 0.05f)
      << "three quarters: the other peak";
}

// The animator poses its parts: a part hidden, switched off or destroyed is left out, a part that
// outlives its animator stands still, and none of it touches freed memory (the sanitizer build
// runs this too).
TEST_F(EffectsTest, PartsComeAndGoUnderTheirAnimator) {
  engine.SetDrawn(true);
  auto& anim = go->AddComponent<Animator>();
  anim.blendTime = 0;
  auto addArm = [&](const char* name) {
    GameObject* arm = engine.scene.CreateObject(name, go);
    auto& swing = arm->AddComponent<AnimatedPart>();
    swing.parameter = "Attack";
    swing.amplitude = 30;
    swing.cyclesPerSecond = 2;
    return arm;
  };
  GameObject* shown = addArm("Shown");
  GameObject* hidden = addArm("Hidden");
  GameObject* off = addArm("Off");
  GameObject* gone = addArm("Gone");
  engine.Frame(0.125f);
  hidden->SetActive(false);
  off->GetComponent<AnimatedPart>()->SetEnabled(false);
  engine.scene.Destroy(gone);
  anim.SetBool("Attack", true);
  engine.Frame(0.125f);  // a quarter cycle in: the peak
  auto angle = [](GameObject* o) { return Quaternion::Angle(o->transform().localRotation(), Quaternion::Identity()); };
  EXPECT_NEAR(angle(shown), 30, 0.05f);
  EXPECT_NEAR(angle(hidden), 0, 1e-3f);
  EXPECT_NEAR(angle(off), 0, 1e-3f);
  hidden->SetActive(true);
  engine.Frame(0.125f);  // half a cycle: back through the rest pose
  engine.Frame(0.125f);  // three quarters: the other peak
  EXPECT_NEAR(angle(hidden), 30, 0.05f) << "shown again, it follows the clip";
  // A part moved under another object keeps the animator it started with; when that animator
  // goes, the part stands still.
  GameObject* other = engine.scene.CreateObject("Other");
  shown->SetParent(other);
  engine.scene.Destroy(go);
  Frames(3);
  const Quaternion still = shown->transform().localRotation();
  Frames(3);
  EXPECT_EQ(shown->transform().localRotation(), still);
  engine.scene.Destroy(other);
  Frames(1);
}

}  // namespace
