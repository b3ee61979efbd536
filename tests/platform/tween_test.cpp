// Tests of tweens: every kind, eases, loops, callbacks, kill and rewind, cosmetic sleep.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/graphic.h"
#include "platform/routines/scheduler.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tweens/tween_manager.h"
#include "platform/tweens/tweens.h"

namespace platform {
namespace {

// Time passes only through calls to Update, so a test decides exactly how long each frame is and
// nothing depends on a real clock.
class TweenTest : public ::testing::Test {
 protected:
  // The object has no parent, so its world and local positions are the same until a test changes
  // that.
  GameObject* Make(Vector3 position = {}) {
    GameObject* go = scene.CreateObject("tweened");
    go->transform().SetPosition(position);
    return go;
  }
  // Runs frames of dt until `seconds` have passed.
  void Run(float seconds, float dt = 1.0f / 60.0f) {
    // Rounded, not cut off: the float quotient of 1 and 1/60 may fall just below 60, and
    // truncating it would lose the last frame.
    int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) tweens.Update(dt);
  }

  // Members are destroyed in reverse order: the tweens first, then the scene, and the scheduler
  // last.
  RoutineScheduler routines;  // the scene stops routines through it when objects go
  Scene scene;
  TweenManager tweens;
};

// For values that pass through a parent's transform or a computed curve. Where a tween must land
// on its target, the tests compare exactly instead.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweenTest, EveryKindEndsExactlyOnItsTargetWhenTheDurationIsUp) {
  using Start = std::function<Tween(TweenManager&, GameObject&)>;
  using Check = std::function<void(GameObject&)>;
  // One row starts one tween of 0.3 s on a new object at (1, 2, 3) with scale 1. A single-axis row
  // also proves that the other two axes stay: MoveX must give (0.3, 2, 3). 0.3f has no exact
  // binary form, so the exact checks demand the target itself and not an interpolation that comes
  // close.
  struct Case {
    const char* name;
    Start start;
    Check check;
  } cases[] = {
      {"Move",
       [](TweenManager& m, GameObject& g) {
         return m.Move(g.transform(), {0.3f, -0.7f, 1.1f}, 0.3f);
       },
       [](GameObject& g) { EXPECT_EQ(g.transform().position(), Vector3(0.3f, -0.7f, 1.1f)); }},
      {"MoveX", [](TweenManager& m, GameObject& g) { return m.MoveX(g.transform(), 0.3f, 0.3f); },
       [](GameObject& g) { EXPECT_EQ(g.transform().position(), Vector3(0.3f, 2, 3)); }},
      {"MoveY", [](TweenManager& m, GameObject& g) { return m.MoveY(g.transform(), 0.3f, 0.3f); },
       [](GameObject& g) { EXPECT_EQ(g.transform().position(), Vector3(1, 0.3f, 3)); }},
      {"MoveZ", [](TweenManager& m, GameObject& g) { return m.MoveZ(g.transform(), 0.3f, 0.3f); },
       [](GameObject& g) { EXPECT_EQ(g.transform().position(), Vector3(1, 2, 0.3f)); }},
      {"LocalMove",
       [](TweenManager& m, GameObject& g) {
         // Without a parent this equals a world move; the difference between the two is tested
         // under a transformed parent further down.
         return m.LocalMove(g.transform(), {0.1f, 0.2f, 0.3f}, 0.3f);
       },
       [](GameObject& g) { EXPECT_EQ(g.transform().localPosition(), Vector3(0.1f, 0.2f, 0.3f)); }},
      {"LocalMoveX", [](TweenManager& m, GameObject& g) { return m.LocalMoveX(g.transform(), 0.3f, 0.3f); },
       [](GameObject& g) { EXPECT_EQ(g.transform().localPosition(), Vector3(0.3f, 2, 3)); }},
      {"LocalMoveY", [](TweenManager& m, GameObject& g) { return m.LocalMoveY(g.transform(), 0.3f, 0.3f); },
       [](GameObject& g) { EXPECT_EQ(g.transform().localPosition(), Vector3(1, 0.3f, 3)); }},
      {"LocalMoveZ", [](TweenManager& m, GameObject& g) { return m.LocalMoveZ(g.transform(), 0.3f, 0.3f); },
       [](GameObject& g) { EXPECT_EQ(g.transform().localPosition(), Vector3(1, 2, 0.3f)); }},
      {"Jump",
       [](TweenManager& m, GameObject& g) {
         // Three hops of height 2. At the end no height may be left over, so y is the target's
         // 0.1.
         return m.Jump(g.transform(), {0.3f, 0.1f, -2}, 2.0f, 3, 0.3f);
       },
       [](GameObject& g) { EXPECT_EQ(g.transform().position(), Vector3(0.3f, 0.1f, -2)); }},
      {"Scale",
       [](TweenManager& m, GameObject& g) {
         return m.Scale(g.transform(), {0.3f, 0.6f, 0.9f}, 0.3f);
       },
       [](GameObject& g) { EXPECT_EQ(g.transform().localScale(), Vector3(0.3f, 0.6f, 0.9f)); }},
      {"ScaleUniform", [](TweenManager& m, GameObject& g) { return m.Scale(g.transform(), 0.3f, 0.3f); },
       [](GameObject& g) { EXPECT_EQ(g.transform().localScale(), Vector3(0.3f, 0.3f, 0.3f)); }},
      {"ScaleX", [](TweenManager& m, GameObject& g) { return m.ScaleX(g.transform(), 0.3f, 0.3f); },
       [](GameObject& g) { EXPECT_EQ(g.transform().localScale(), Vector3(0.3f, 1, 1)); }},
      {"ScaleY", [](TweenManager& m, GameObject& g) { return m.ScaleY(g.transform(), 0.3f, 0.3f); },
       [](GameObject& g) { EXPECT_EQ(g.transform().localScale(), Vector3(1, 0.3f, 1)); }},
      {"ScaleZ", [](TweenManager& m, GameObject& g) { return m.ScaleZ(g.transform(), 0.3f, 0.3f); },
       [](GameObject& g) { EXPECT_EQ(g.transform().localScale(), Vector3(1, 1, 0.3f)); }},
      {"Rotate",
       [](TweenManager& m, GameObject& g) {
         return m.Rotate(g.transform(), {10, 20, 30}, 0.3f);
       },
       [](GameObject& g) { EXPECT_EQ(g.transform().rotation(), Quaternion::Euler(10, 20, 30)); }},
      {"LocalRotate",
       [](TweenManager& m, GameObject& g) {
         return m.LocalRotate(g.transform(), {10, 20, 30}, 0.3f);
       },
       [](GameObject& g) { EXPECT_EQ(g.transform().localRotation(), Quaternion::Euler(10, 20, 30)); }},
      {"PunchScale",
       [](TweenManager& m, GameObject& g) {
         // A punch has no target of its own: it has to end on the scale it began with, here 1 on
         // all axes.
         return m.PunchScale(g.transform(), {0.5f, 0.5f, 0}, 0.3f);
       },
       [](GameObject& g) { EXPECT_EQ(g.transform().localScale(), Vector3(1, 1, 1)); }},
      {"Fade", [](TweenManager& m, GameObject& g) { return m.Fade(*g.GetComponent<Graphic>(), 0.3f, 0.3f); },
       [](GameObject& g) { EXPECT_EQ(g.GetComponent<Graphic>()->color(), Color(0.5f, 0.6f, 0.7f, 0.3f)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Make({1, 2, 3});
    // The alpha of 0.9 gives the fade a distance to cover, and the three different colour parts
    // show whether it disturbs them.
    go->AddComponent<Graphic>().SetColor({0.5f, 0.6f, 0.7f, 0.9f});
    int completed = 0;
    Tween t = c.start(tweens, *go).OnComplete([&completed] { ++completed; });
    // Three 0.1 s frames add up to a hair less than 0.3 s: the tween still ends on the third.
    for (int frame = 0; frame < 2; ++frame) tweens.Update(0.1f);
    // 0.2 s of 0.3 s have passed, so neither the end nor the callback may have come yet.
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed, 0);
    tweens.Update(0.1f);
    c.check(*go);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 1);
    // Nothing is left over for the next row, whose own count would otherwise be wrong.
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // One more frame, to show that a finished tween does not call back again.
    tweens.Update(0.1f);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, FloatTweenReadsItsGetterAndEndsExactly) {
  float value = 0.1f;
  int completed = 0;
  // Both lambdas refer to the local value, which therefore has to outlive the tween.
  tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 0.3f, 1.0f)
      .SetEase(Ease::Linear)
      .OnComplete([&completed] { ++completed; });
  tweens.Update(0.5f);
  // Half way on a straight line: 0.1 + (0.3 - 0.1) * 0.5 = 0.2. This is interpolated, hence the
  // tolerance; the end is compared exactly.
  EXPECT_NEAR(value, 0.2f, 1e-6f);
  tweens.Update(0.5f);
  EXPECT_EQ(value, 0.3f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ZeroDurationFinishesOnTheFirstUpdate) {
  GameObject* go = Make();
  int completed = 0;
  tweens.LocalMoveX(go->transform(), 4.0f, 0.0f).OnComplete([&completed] { ++completed; });
  // Starting a tween writes nothing, even with no duration: the target changes in the next Update.
  EXPECT_EQ(go->transform().localPosition().x, 0.0f);
  tweens.Update(1.0f / 60.0f);
  EXPECT_EQ(go->transform().localPosition().x, 4.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, WorldAndLocalMovesUnderATransformedParent) {
  GameObject* parent = Make({5, 0, 0});
  // The turn, the scale of 2 and the offset make (1, 2, 3) in world space and (1, 2, 3) in the
  // parent's space two different points, so mixing up the two moves would show.
  parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* a = scene.CreateObject("a", parent);
  GameObject* b = scene.CreateObject("b", parent);
  tweens.Move(a->transform(), {1, 2, 3}, 1.0f);
  tweens.LocalMove(b->transform(), {1, 2, 3}, 1.0f);
  Run(1.0f);
  // The world target is reached through the parent's transform, which rounds. The local one is
  // stored as given and is compared exactly.
  ExpectNear(a->transform().position(), {1, 2, 3});
  EXPECT_EQ(b->transform().localPosition(), Vector3(1, 2, 3));
  ExpectNear(b->transform().position(), parent->transform().TransformPoint({1, 2, 3}));
}

TEST_F(TweenTest, StartedBeforeTheUpdateAdvancesByThatWholeFrame) {
  GameObject* go = Make();
  tweens.LocalMoveX(go->transform(), 10.0f, 1.0f).SetEase(Ease::Linear);
  tweens.Update(0.25f);
  // 10 * 0.25 = 2.5. A tween that used its first frame just to get going would still be at 0.
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 2.5f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  GameObject* go = Make();
  tweens.LocalMoveX(go->transform(), 1.0f, 1.0f);
  tweens.Update(0.5f);
  // OutQuad is 1 - (1 - t)^2, so half the time gives 1 - 0.25 = 0.75, where a linear ease would
  // give 0.5.
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 0.75f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsAndTheRestOfThatFrameCounts) {
  GameObject* go = Make();
  Tween t = tweens.LocalMoveX(go->transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  tweens.Update(0.25f);
  EXPECT_EQ(go->transform().localPosition().x, 0.0f);
  // Waiting out a delay counts as playing.
  EXPECT_TRUE(t.IsPlaying());
  go->transform().SetLocalPosition({4, 0, 0});  // moved by someone else while the tween waits
  tweens.Update(0.5f);                          // 0.25 s of delay left, then 0.25 s of moving
  // The start is the 4 found when the delay ran out, so the result is 5.5. A start read at
  // creation would be 0 and give 2.5.
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 4.0f + 6.0f * 0.25f);
}

TEST_F(TweenTest, AxisTweensOnOneObjectCombine) {
  GameObject* go = Make({1, 1, 1});
  tweens.MoveX(go->transform(), 5.0f, 1.0f);
  // Half as long as the move along x, which goes on writing after this one has ended. If that move
  // wrote back a whole vector remembered from its start, y would return to 1 instead of staying at
  // -3.
  tweens.MoveY(go->transform(), -3.0f, 0.5f);
  tweens.ScaleZ(go->transform(), 2.0f, 1.0f);
  tweens.ScaleX(go->transform(), 4.0f, 0.5f);
  Run(1.0f);
  EXPECT_EQ(go->transform().position(), Vector3(5, -3, 1));
  EXPECT_EQ(go->transform().localScale(), Vector3(4, 1, 2));
}

TEST_F(TweenTest, JumpHopsOverAStraightLine) {
  GameObject* go = Make({0, 1, 0});
  // Two hops of height 2 in one second, over a line from x = 0 to x = 8 at y = 1. The ease applies
  // to the way along the line, so x is 8 times the time.
  tweens.Jump(go->transform(), {8, 1, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
  tweens.Update(0.25f);  // top of the first hop
  ExpectNear(go->transform().position(), {2, 3, 0});
  tweens.Update(0.25f);  // touching down between hops
  ExpectNear(go->transform().position(), {4, 1, 0});
  // At 0.625 s the second hop, which runs from 0.5 s to 1 s, is a quarter done. The arc is a half
  // sine: sin(45 degrees) is the root of 0.5, which puts y at about 2.41. A parabola would give
  // 2.5.
  tweens.Update(0.125f);
  ExpectNear(go->transform().position(), {5, 1 + 2 * std::sqrt(0.5f), 0});
  tweens.Update(0.375f);
  EXPECT_EQ(go->transform().position(), Vector3(8, 1, 0));
}

// From 350 to 10 degrees the short way is 20 degrees through zero; interpolating the plain numbers
// would turn 340 degrees back through 180.
TEST_F(TweenTest, RotateTakesTheShortWayThroughZero) {
  struct Case {
    const char* name;
    bool world;
  } cases[] = {{"world", true}, {"local", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = Make();
    // The tilted parent makes the world and the local rotation of the child differ, so a tween
    // working in the wrong space misses the checks.
    parent->transform().SetRotation(Quaternion::Euler(30, 0, 0));
    GameObject* go = scene.CreateObject("spinner", parent);
    Transform& t = go->transform();
    // Reads the rotation afresh at each call, in the space this row is about.
    auto current = [&] { return c.world ? t.rotation() : t.localRotation(); };
    if (c.world)
      t.SetRotation(Quaternion::Euler(0, 350, 0));
    else
      t.SetLocalRotation(Quaternion::Euler(0, 350, 0));
    if (c.world)
      tweens.Rotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    else
      tweens.LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    float widest = 0;
    // Twenty steps of 0.05 s make the full second. Step 5 is a quarter of the way, 350 + 5 = 355
    // degrees, and step 10 is half way, at zero.
    for (int i = 1; i <= 20; ++i) {
      tweens.Update(0.05f);
      widest = std::max(widest, Quaternion::Angle(current(), Quaternion::Identity()));
      if (i == 5) {
        EXPECT_NEAR(Quaternion::Angle(current(), Quaternion::Euler(0, 355, 0)), 0.0f, 0.2f);
      }
      if (i == 10) {
        EXPECT_NEAR(Quaternion::Angle(current(), Quaternion::Identity()), 0.0f, 0.2f);
      }
    }
    // Both ends lie 10 degrees from zero and the short way stays between them; the long way would
    // reach 180. The 0.2 is room for rounding.
    EXPECT_LT(widest, 10.2f);
    EXPECT_NEAR(Quaternion::Angle(current(), Quaternion::Euler(0, 10, 0)), 0.0f, 0.2f);
  }
}

TEST_F(TweenTest, PunchScaleSwingsAndSettlesOnTheStartScale) {
  struct Case {
    float elasticity;
    // Nineteen changes of sign mean twenty swings on alternating sides. Without elasticity the
    // scale swings to the punched side only and comes back, so there are none.
    int expectedCrossings;  // sign changes of (scale - start) along x
  } cases[] = {{1.0f, 19}, {0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elasticity);
    GameObject* go = Make();
    go->transform().SetLocalScale({2, 2, 2});
    // The punch differs by axis: full on x, half on y and none on z, so y must follow x at half
    // the size and z must not move at all.
    tweens.PunchScale(go->transform(), {1, 0.5f, 0}, 1.0f, 10, c.elasticity).SetEase(Ease::Linear);
    float maxX = 2, minX = 2, maxY = 2;
    int crossings = 0, lastSign = 0;
    const int frames = 613;  // an odd frame rate, so no sample lands on a swing's zero
    // Stops one frame short of the end, so that all the samples come from a tween still under way;
    // the last frame is run after the checks.
    for (int i = 0; i < frames - 1; ++i) {
      tweens.Update(1.0f / frames);
      Vector3 s = go->transform().localScale();
      maxX = std::max(maxX, s.x);
      minX = std::min(minX, s.x);
      maxY = std::max(maxY, s.y);
      EXPECT_EQ(s.z, 2.0f);
      float d = s.x - 2.0f;
      // Differences within 1e-5 of the start count as no sign. They are skipped and lastSign keeps
      // the last real side, so passing through the start is counted once however many samples fall
      // there.
      int sign = d > 1e-5f ? 1 : (d < -1e-5f ? -1 : 0);
      if (sign != 0 && lastSign != 0 && sign != lastSign) ++crossings;
      if (sign != 0) lastSign = sign;
    }
    EXPECT_GT(maxX, 2.9f);  // the first swing nearly reaches start + punch
    EXPECT_LT(maxX, 3.0f + 1e-4f);
    // x and y peak in the same sample because one curve drives both. If x gets to 2.96, y gets to
    // 2.48.
    EXPECT_NEAR(maxY - 2.0f, (maxX - 2.0f) * 0.5f, 1e-3f);
    if (c.elasticity == 0.0f) {
      EXPECT_GE(minX, 2.0f);
    } else {
      // With full elasticity the swing back goes nearly as far below the start as the first one
      // went above it.
      EXPECT_LT(minX, 1.2f);
    }
    EXPECT_EQ(crossings, c.expectedCrossings);
    // The 613th frame. The frame times may not add up to exactly one second, yet the tween must
    // end here and put back the exact start scale.
    tweens.Update(1.0f / frames);
    EXPECT_EQ(go->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(tweens.ActiveCount(), 0);
  }
}

TEST_F(TweenTest, FadeChangesOnlyAlpha) {
  GameObject* go = Make();
  Graphic& g = go->AddComponent<Graphic>();
  g.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  tweens.Fade(g, 0.0f, 1.0f).SetEase(Ease::Linear);
  tweens.Update(0.25f);
  // A quarter of the way from 1 to 0 leaves 0.75. The other three parts must be exactly as they
  // were set.
  EXPECT_EQ(g.color(), Color(0.2f, 0.4f, 0.6f, 0.75f));
  tweens.Update(0.75f);
  EXPECT_EQ(g.alpha(), 0.0f);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
  // A loop count of -1 means without end. Going there and back, an odd number of finished loops
  // means the tween is on its way back: at 101.25 s, 101 loops are done and the value is 1 - 0.25
  // = 0.75. With OutQuad the way back at 1.25 s reads the curve at 0.75, 1 - 0.25^2 = 0.9375; a
  // fresh curve from 1 down to 0 would give 0.5625.
  struct Case {
    int loops;
    LoopType type;
    Ease ease;
    float at;  // seconds into a 1 s tween from 0 to 1
    float expected;
    bool finished;
  } cases[] = {
      {1, LoopType::Restart, Ease::Linear, 0.5f, 0.5f, false},
      {2, LoopType::Restart, Ease::Linear, 1.25f, 0.25f, false},
      {2, LoopType::Restart, Ease::Linear, 2.0f, 1.0f, true},
      {2, LoopType::Yoyo, Ease::Linear, 1.25f, 0.75f, false},
      {2, LoopType::Yoyo, Ease::OutQuad, 1.25f, 0.9375f, false},  // the way back mirrors the curve
      {2, LoopType::Yoyo, Ease::Linear, 2.0f, 0.0f, true},        // back where it began
      {3, LoopType::Yoyo, Ease::Linear, 3.0f, 1.0f, true},
      {-1, LoopType::Yoyo, Ease::Linear, 2.25f, 0.25f, false},
      {-1, LoopType::Yoyo, Ease::Linear, 101.25f, 0.75f, false},
      {-1, LoopType::Restart, Ease::Linear, 5.25f, 0.25f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart") << " at " << c.at);
    GameObject* go = Make();
    int completed = 0;
    Tween t = tweens.LocalMoveX(go->transform(), 1.0f, 1.0f)
                  .SetEase(c.ease)
                  .SetLoops(c.loops, c.type)
                  .OnComplete([&completed] { ++completed; });
    // Quarter seconds are exact in binary, so they add up without error and the ends of loops fall
    // precisely on frames; 101.25 s are 405 of them.
    Run(c.at, 0.25f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, c.expected);
    EXPECT_EQ(t.IsActive(), !c.finished);
    // The callback belongs to the whole tween and not to a loop: three loops still give one call.
    EXPECT_EQ(completed, c.finished ? 1 : 0);
    // The rows that loop without end, or were left half way, must not run on into the next row.
    tweens.KillAll();
  }
}

TEST_F(TweenTest, OneLongFrameCrossesSeveralYoyoLoops) {
  GameObject* go = Make();
  Tween t = tweens.LocalMoveX(go->transform(), 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  tweens.Update(3.25f);  // three loops done: on the way back
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 0.75f);
  // The clock now stands at 1003.75 s: 1003 loops are done, an odd number, so the value is 1 -
  // 0.75 = 0.25. A single update has to get across a thousand loops.
  tweens.Update(1000.5f);
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 0.25f);
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, KillTargetWithAndWithoutCompleting) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    GameObject* go = Make();
    GameObject* other = Make();
    Graphic& g = go->AddComponent<Graphic>();
    int completed = 0;
    auto count = [&completed] { ++completed; };
    tweens.LocalMove(go->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(count);
    // Three loops there and back end at the target of 3, since the number is odd; two would end at
    // the start of 1.
    tweens.Scale(go->transform(), 3.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo).OnComplete(count);
    Tween delayed = tweens.PunchScale(go->transform(), {1, 1, 1}, 1.0f).SetDelay(5.0f).OnComplete(count);
    tweens.Fade(g, 0.0f, 1.0f).OnComplete(count);
    Tween unrelated = tweens.LocalMoveX(other->transform(), 1.0f, 1.0f).OnComplete(count);
    // The move is now at 2, the scale at 1 + 2 * 0.5 = 2, and the punch is still in its delay and
    // has not touched the object.
    tweens.Update(0.5f);

    tweens.Kill(go->transform(), complete);
    EXPECT_FALSE(delayed.IsActive());
    EXPECT_TRUE(unrelated.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 2);  // the fade targets the graphic, not the object
    if (complete) {
      // The move, the scale and the waiting punch: a tween that had not begun is completed too.
      EXPECT_EQ(completed, 3);
      EXPECT_EQ(go->transform().position(), Vector3(4, 0, 0));
      // The delayed punch read its start only now, after the scale tween had finished.
      EXPECT_EQ(go->transform().localScale(), Vector3(3, 3, 3));
    } else {
      EXPECT_EQ(completed, 0);
      ExpectNear(go->transform().position(), {2, 0, 0});
      ExpectNear(go->transform().localScale(), {2, 2, 2});
    }
    tweens.Kill(g, complete);
    EXPECT_FLOAT_EQ(g.alpha(), complete ? 0.0f : 0.25f);  // OutQuad half way
    tweens.Update(0.5f);
    // Half a second more must change nothing, because killed tweens no longer write to their
    // target.
    ExpectNear(go->transform().position(), complete ? Vector3(4, 0, 0) : Vector3(2, 0, 0));
    // With completing, the three from the object, the fade and the unrelated tween make 5. Without
    // it, the unrelated one is the single callback.
    EXPECT_EQ(completed, complete ? 5 : 1);  // the unrelated tween finished on its own
    tweens.KillAll();
  }
}

TEST_F(TweenTest, KillWithCompleteSparesTweensItsCallbacksStart) {
  GameObject* go = Make();
  Transform& tr = go->transform();
  // A patrol: each leg's callback starts the next leg on the same object.
  struct Patrol {
    TweenManager* tweens;
    Transform* t;
    int legs = 0;
    void Leg() {
      if (++legs > 100) return;  // a runaway chain would stop here
      // Odd legs go to 1 and even ones back to 0. The callback holds a pointer to this patrol,
      // which must stay where it is while its legs run.
      tweens->LocalMoveX(*t, legs % 2 ? 1.0f : 0.0f, 1.0f).OnComplete([this] { Leg(); });
    }
  } patrol{&tweens, &tr};
  patrol.Leg();
  tweens.Update(0.5f);
  // Completing the first leg runs its callback, which starts the second on the very target being
  // killed. The kill may take just the tweens that were there when it was called, or it would
  // chase the chain up to its limit of 100.
  tweens.Kill(tr, true);
  EXPECT_EQ(patrol.legs, 2);  // the first leg finished, the second one was started and kept
  EXPECT_EQ(tr.localPosition().x, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 1);
  // The second leg runs its full second from 1 to 0, and its end starts the third.
  tweens.Update(1.0f);
  EXPECT_EQ(tr.localPosition().x, 0.0f);
  EXPECT_EQ(patrol.legs, 3);
}

TEST_F(TweenTest, KillingAnEndlessLoopWithCompleteJustStopsIt) {
  GameObject* go = Make();
  int completed = 0;
  Tween t = tweens.LocalMoveX(go->transform(), 1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo)
                .OnComplete([&completed] { ++completed; });
  tweens.Update(0.5f);
  // A loop without end has no final value to jump to, so asking for completion changes nothing:
  // the object stays at 0.5 and the callback is not called.
  t.Kill(true);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 0.5f);
}

TEST_F(TweenTest, StaleHandlesLeaveTheSlotsNextTweenAlone) {
  GameObject* go = Make();
  Tween old = tweens.LocalMoveX(go->transform(), 1.0f, 1.0f);
  old.Kill();
  int completed = 0;
  // Started right after the kill, so that it can take the slot just given up. A handle that went
  // by the slot alone would then reach this tween.
  Tween fresh = tweens.LocalMoveX(go->transform(), 8.0f, 1.0f).SetEase(Ease::Linear);
  // Poke the dead handle every way there is.
  old.SetEase(Ease::InExpo).SetLoops(-1, LoopType::Yoyo).SetDelay(10).OnComplete([&completed] { ++completed; }).Pause();
  // Had this reached the new tween, it would have jumped to 8 and ended at once, and the IsPlaying
  // check below would fail.
  old.Kill(true);
  EXPECT_FALSE(old.IsActive());
  EXPECT_FALSE(old.IsPlaying());
  // A handle made without a tween answers like a dead one.
  EXPECT_FALSE(Tween().IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
  // A delay of 10 s or a pause let through by the old handle would still hold the object at 0
  // after this second.
  Run(1.0f, 0.25f);
  EXPECT_EQ(go->transform().localPosition().x, 8.0f);
  EXPECT_FALSE(fresh.IsActive());
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, RewindRestoresStartAndPausesUntilPlayed) {
  GameObject* go = Make();
  Graphic& g = go->AddComponent<Graphic>();
  Tween move =
      tweens.LocalMoveX(go->transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).SetLoops(2, LoopType::Yoyo);
  Tween fade = tweens.Fade(g, 0.0f, 4.0f).SetEase(Ease::Linear);
  tweens.Update(2.0f);  // 1.5 s of moving: half way back
  // One loop is done and half of the way back from 10, which leaves 5. The fade is 2 s into its 4.
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(g.alpha(), 0.5f);

  // The transform and the graphic are separate targets, so each needs its own call, here and when
  // playing again.
  tweens.Rewind(go->transform());
  tweens.Rewind(g);
  EXPECT_EQ(go->transform().localPosition().x, 0.0f);
  EXPECT_EQ(g.alpha(), 1.0f);
  EXPECT_TRUE(move.IsActive());
  EXPECT_FALSE(move.IsPlaying());
  EXPECT_FALSE(fade.IsPlaying());
  // Longer than either tween still needs, to prove that both are paused and not merely set back.
  tweens.Update(5.0f);
  EXPECT_EQ(go->transform().localPosition().x, 0.0f);
  EXPECT_EQ(g.alpha(), 1.0f);

  tweens.Play(go->transform());
  tweens.Update(0.25f);  // the delay plays again
  EXPECT_EQ(go->transform().localPosition().x, 0.0f);
  tweens.Update(1.25f);  // and the loops start over: at the far end of the first one
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 10.0f);
  // 1.5 s less the delay of 0.5 s is exactly one loop, and the way back is still to come.
  EXPECT_TRUE(move.IsActive());
  EXPECT_FALSE(fade.IsPlaying());
  fade.Play();
  tweens.Update(0.5f);
  // Half a second of 4 is an eighth, so 1 - 0.125 = 0.875: the fade too began again from its
  // start.
  EXPECT_FLOAT_EQ(g.alpha(), 0.875f);
}

TEST_F(TweenTest, RewindBeforeTheDelayEndsKeepsTheTargetAsItIs) {
  GameObject* go = Make({3, 0, 0});
  Tween t = tweens.MoveX(go->transform(), 10.0f, 1.0f).SetDelay(1.0f);
  tweens.Update(0.5f);
  // The start is not read until the delay ends, so there is nothing to put back yet; writing some
  // default such as 0 would pull the object away from 3. Passing the object itself reaches the
  // tweens of its transform.
  tweens.Rewind(*go);
  EXPECT_EQ(go->transform().position().x, 3.0f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  // Had the delay gone on from the half second left, the object would have been moving for 0.25 s
  // by now.
  tweens.Update(0.75f);  // a full delay again, not the half left before
  EXPECT_EQ(go->transform().position().x, 3.0f);
}

TEST_F(TweenTest, DestroyedTargetsEndTheirTweensQuietly) {
  struct Case {
    const char* name;
    bool removeGraphicOnly;
  } cases[] = {{"object destroyed", false}, {"graphic removed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Make();
    Graphic& g = go->AddComponent<Graphic>();
    int completed = 0;
    auto count = [&completed] { ++completed; };
    Tween fade = tweens.Fade(g, 0.0f, 1.0f).OnComplete(count);
    Tween punch = tweens.PunchScale(go->transform(), {1, 1, 1}, 1.0f).OnComplete(count);
    Tween later = tweens.Move(go->transform(), {1, 1, 1}, 1.0f).SetDelay(2.0f).OnComplete(count);
    // Paused tweens are not advanced, yet this one too must end when its target goes.
    Tween paused = tweens.Scale(go->transform(), 2.0f, 1.0f).OnComplete(count).Pause();
    tweens.Update(0.5f);
    if (c.removeGraphicOnly)
      go->RemoveComponent(&g);
    else
      scene.DestroyImmediate(go);
    // The end of a target takes effect on its tweens by the next update, without a value written
    // or a callback run.
    tweens.Update(0.1f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(punch.IsActive(), c.removeGraphicOnly);
    EXPECT_EQ(later.IsActive(), c.removeGraphicOnly);
    EXPECT_EQ(paused.IsActive(), c.removeGraphicOnly);
    if (!c.removeGraphicOnly) {
      EXPECT_EQ(tweens.ActiveCount(), 0);
      later.Kill(true);  // a stale handle after the target went is harmless
    }
    // Long enough for the punch, and for the move with its 2 s of delay and 1 s of moving. The
    // paused one stays, which is why two callbacks are expected when just the graphic went.
    Run(3.0f);
    EXPECT_EQ(completed, c.removeGraphicOnly ? 2 : 0);
    tweens.KillAll();
  }
}

TEST_F(TweenTest, KillWithCompleteOnADestroyedTargetSkipsIt) {
  GameObject* go = Make();
  int completed = 0;
  Tween t = tweens.LocalMoveX(go->transform(), 1.0f, 1.0f).OnComplete([&completed] { ++completed; });
  scene.DestroyImmediate(go);
  // No update has run since the object was destroyed, so the kill has to find out for itself that
  // the target is gone before it writes a final value.
  t.Kill(true);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, CompletionCallbacksChainTweensOnTheSameTarget) {
  GameObject* go = Make();
  Transform& tr = go->transform();
  // The starting values are the opposite of what is expected, so a callback that never ran would
  // fail the checks.
  struct Seen {
    std::vector<int> order;
    int activeInFirstCallback = -1;
    bool firstActiveInItsCallback = true;
  } seen;
  Tween first = tweens.LocalMoveX(tr, 1.0f, 0.5f).SetEase(Ease::Linear);
  // The callback needs the handle of its own tween, so the tween is started first and the callback
  // set in a second statement, with a copy of the handle in it.
  first.OnComplete([this, &tr, &seen, first] {
    seen.order.push_back(1);
    // The finished tween is already gone when its callback runs.
    seen.activeInFirstCallback = tweens.ActiveCount();
    seen.firstActiveInItsCallback = first.IsActive();
    // Sibling on the same target that this pass has not reached yet: the kill stops it at once.
    tweens.Kill(tr);
    tweens.LocalMoveX(tr, 3.0f, 0.5f).SetEase(Ease::Linear).OnComplete([this, &tr, &seen] {
      seen.order.push_back(2);
      // Started from within an update, so even with no duration it has to wait for the next one.
      // That is why x is still 3 when the second callback has been recorded.
      tweens.LocalMoveX(tr, 0.0f, 0.0f).OnComplete([&seen] { seen.order.push_back(3); });
    });
  });
  tweens.ScaleY(tr, 5.0f, 10.0f).SetEase(Ease::Linear);  // started second, updated after the first
  tweens.Update(0.5f);
  EXPECT_EQ(seen.order, std::vector<int>({1}));
  EXPECT_EQ(seen.activeInFirstCallback, 1);  // only the scale tween was left then
  EXPECT_FALSE(seen.firstActiveInItsCallback);
  EXPECT_EQ(tr.localPosition().x, 1.0f);  // the new tween waits for the next frame
  EXPECT_EQ(tr.localScale().y, 1.0f);     // killed before it moved this frame
  EXPECT_EQ(tweens.ActiveCount(), 1);
  tweens.Update(0.25f);
  // Half way from 1 to 3: the start is the 1 that the first tween left behind.
  EXPECT_FLOAT_EQ(tr.localPosition().x, 2.0f);
  tweens.Update(0.25f);
  EXPECT_EQ(seen.order, std::vector<int>({1, 2}));
  EXPECT_EQ(tr.localPosition().x, 3.0f);
  tweens.Update(0.25f);  // the zero-length tween finishes in its first frame
  EXPECT_EQ(seen.order, std::vector<int>({1, 2, 3}));
  EXPECT_EQ(tr.localPosition().x, 0.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayStartManyTweensAndKillAllDuringUpdate) {
  GameObject* go = Make();
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 400; ++i) crowd.push_back(Make());  // more than the pool holds at first
  const int capacity = tweens.Capacity();
  int completed = 0;
  // Its place before the other tweens matters: being started first, it is updated first, so its
  // KillAll comes before the crowd has been moved in that frame.
  tweens.LocalMoveX(go->transform(), 1.0f, 0.15f).OnComplete([this, &completed] {
    ++completed;
    tweens.KillAll();
  });
  // Starting 400 tweens from inside an update makes the pool grow while the manager is going
  // through it, which the update has to survive.
  tweens.LocalMoveZ(go->transform(), 1.0f, 0.1f).OnComplete([this, &crowd] {
    for (GameObject* o : crowd) tweens.LocalMoveY(o->transform(), 2.0f, 0.2f);
  });
  tweens.Update(0.1f);
  // The crowd of 400 and the tween along x; the one along z has just ended.
  EXPECT_EQ(tweens.ActiveCount(), 401);
  EXPECT_GT(tweens.Capacity(), capacity);
  for (GameObject* o : crowd) ASSERT_EQ(o->transform().localPosition().y, 0.0f);
  // The first tween ends first in the next frame and its KillAll stops the crowd before it moves.
  tweens.Update(0.1f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  for (GameObject* o : crowd) ASSERT_EQ(o->transform().localPosition().y, 0.0f);
  // z was finished in the first frame and x in the second, before its callback killed the rest.
  EXPECT_EQ(go->transform().localPosition(), Vector3(1, 0, 1));
}

TEST_F(TweenTest, CapacityOnlyGrows) {
  tweens.SetCapacity(1000, 100);
  // The two numbers add up: room for at least 1000 + 100.
  EXPECT_GE(tweens.Capacity(), 1100);
  const int grown = tweens.Capacity();
  tweens.SetCapacity(10, 0);
  EXPECT_EQ(tweens.Capacity(), grown);
}

TEST_F(TweenTest, CurrentIsTheNewestManagerAndTheFacadeUsesIt) {
  EXPECT_EQ(&TweenManager::Current(), &tweens);
  GameObject* go = Make();
  {
    // Lives until the closing brace, and its destruction must make the outer manager the current
    // one again.
    TweenManager inner;
    EXPECT_EQ(&TweenManager::Current(), &inner);
    // The call names no manager; the counts show that the inner one took the tween and the outer
    // one got nothing.
    Tweens::Scale(go->transform(), 2.0f, 1.0f);
    EXPECT_EQ(inner.ActiveCount(), 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    inner.Update(1.0f);
    EXPECT_EQ(go->transform().localScale(), Vector3(2, 2, 2));
  }
  EXPECT_EQ(&TweenManager::Current(), &tweens);  // the outer one again once the inner one is gone
}

// While nobody watches, cosmetic tweens are not advanced frame by frame: each sleeps until the
// frame its clock ends in. What the game can tell must not change: every callback comes in the
// same frame and in the same order as when they are advanced, and kills and rewinds from callbacks
// and from between frames take the same effect. (What they show may: a tween that starts from
// where another one left an object reads a value nobody wrote in between.)
TEST_F(TweenTest, CosmeticTweensUnwatchedEndInTheSameFramesAndOrderAsWatched) {
  struct Outcome {
    std::vector<std::pair<int, int>> ends;  // (frame, tween) for every callback, in order
  };
  // A random game that the same seed plays again exactly. Its callbacks draw from the same
  // sequence as the frame loop, so one callback too early, too late or out of turn shifts all
  // later draws and the two records part ways.
  struct Run {
    Scene scene;
    RoutineScheduler routines;
    TweenManager tweens;
    std::vector<GameObject*> objects;
    Outcome out;
    int frame = 0, next = 0;
    unsigned state;
    explicit Run(unsigned seed) : state(seed) {
      for (int i = 0; i < 12; ++i) objects.push_back(scene.CreateObject("o"));
    }
    int Draw(int n) {
      // The unsigned arithmetic wraps by definition. The low 8 bits are dropped because in a
      // generator of this kind they repeat after short periods. The result runs from 0 to n - 1.
      state = state * 1664525u + 1013904223u;
      return static_cast<int>((state >> 8) % static_cast<unsigned>(n));
    }
    // The 12 is the number of objects made in the constructor and has to stay in step with it.
    GameObject& Any() { return *objects[static_cast<std::size_t>(Draw(12))]; }
    // A tween on a random object: a random length (some whole frames, some not, some zero), now
    // and then looping or yo-yoing, with a callback that may start another tween or kill the
    // tweens of another object.
    void Start() {
      GameObject& go = Any();
      const int id = next++;
      // One in five has no duration; the others last from 0.05 s to 0.05 + 0.013 * 199 = 2.637 s.
      const float seconds = Draw(5) == 0 ? 0.0f : 0.05f + 0.013f * static_cast<float>(Draw(200));
      Tween t = Draw(3) == 0 ? tweens.PunchScale(go.transform(), {0.2f, 0.2f, 0.2f}, seconds)
                             : tweens.Scale(go.transform(), 0.5f + 0.01f * static_cast<float>(Draw(100)), seconds);
      if (Draw(6) == 0) t.SetLoops(2 + Draw(3), Draw(2) ? LoopType::Yoyo : LoopType::Restart);
      t.Cosmetic().OnComplete([this, id] {
        out.ends.push_back({frame, id});
        // A quarter of the callbacks start another tween, a quarter kill the tweens of some
        // object, possibly the same one, and the rest do nothing more.
        const int then = Draw(4);
        if (then == 0) Start();
        if (then == 1) tweens.Kill(Any());
      });
    }
    Outcome Play(bool watchedThroughout) {
      tweens.SetWatched(watchedThroughout);
      // Counts in the member and not in a local, because the callbacks record it. 2400 frames are
      // 40 s.
      for (frame = 0; frame < 2400; ++frame) {
        if (Draw(8) == 0) Start();
        if (Draw(40) == 0) tweens.Kill(Any());
        // A rewound tween is paused and ends only if a later Play happens to pick its object.
        if (Draw(60) == 0) tweens.Rewind(Any());
        if (Draw(60) == 0) tweens.Play(Any());
        tweens.Update(1.0f / 60.0f);
      }
      tweens.SetWatched(true);
      return out;
    }
  };
  // The temporary lives until the whole expression has been evaluated, so the pointer to it in the
  // callbacks holds during Play, and the record is returned as a copy.
  auto play = [](bool watchedThroughout, unsigned seed) { return Run(seed).Play(watchedThroughout); };
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    const Outcome watched = play(true, seed), unwatched = play(false, seed);
    // Two empty records would be equal as well, so this makes sure that there was something to
    // compare.
    ASSERT_GT(watched.ends.size(), 100u);
    EXPECT_EQ(unwatched.ends, watched.ends);
  }
}

// One tween to an object, of every kind of timing: when watching starts again, each stands where
// its clock stands, as if it had been advanced all along, and goes on from there.
TEST_F(TweenTest, CosmeticTweensShowWhereTheirClocksStandWhenWatchingStartsAgain) {
  auto play = [](bool watchedThroughout) {
    Scene scene;
    RoutineScheduler routines;
    TweenManager tweens;
    std::vector<GameObject*> objects;
    // A new object for each tween, so no start value depends on what another tween left. The
    // transform belongs to the object, so its pointer stays good when the vector grows.
    auto make = [&] {
      objects.push_back(scene.CreateObject("o"));
      return &objects.back()->transform();
    };
    tweens.SetWatched(watchedThroughout);
    tweens.Scale(*make(), 3.0f, 10.0f).Cosmetic();                                // under way
    tweens.Scale(*make(), 3.0f, 0.7f).Cosmetic();                                 // ended
    // After 100 frames, about 1.667 s, four loops of 0.37 s are done and the fifth is half way.
    // The tween below, with five loops of 0.3 s, has ended at 1.5 s.
    tweens.Scale(*make(), 3.0f, 0.37f).SetLoops(-1, LoopType::Yoyo).Cosmetic();   // for ever
    tweens.Scale(*make(), 3.0f, 0.3f).SetLoops(5, LoopType::Restart).Cosmetic();  // loops
    tweens.Scale(*make(), 3.0f, 2.0f).SetDelay(0.55f).Cosmetic();                 // waited
    tweens.PunchScale(*make(), {1, 1, 1}, 4.0f).Cosmetic();
    std::vector<Vector3> out;
    for (int frame = 0; frame < 100; ++frame) tweens.Update(1.0f / 60.0f);
    // The scales are read straight after this call with no update between, so the call itself must
    // bring the sleeping tweens up to where their clocks stand.
    tweens.SetWatched(true);
    for (GameObject* go : objects) out.push_back(go->transform().localScale());
    for (int frame = 0; frame < 100; ++frame) tweens.Update(1.0f / 60.0f);
    for (GameObject* go : objects) out.push_back(go->transform().localScale());
    // The count travels as one more vector, so the same loop compares it. Three are still active
    // after 3.33 s: the scale of 10 s, the endless one and the punch of 4 s.
    out.push_back({static_cast<float>(tweens.ActiveCount()), 0, 0});
    return out;
  };
  const std::vector<Vector3> watched = play(true), unwatched = play(false);
  ASSERT_EQ(unwatched.size(), watched.size());
  for (std::size_t i = 0; i < watched.size(); ++i) {
    SCOPED_TRACE(i);
    // A slept-through stretch and a hundred small steps may round differently, so a little
    // tolerance is allowed.
    ExpectNear(unwatched[i], watched[i], 1e-5f);
  }
}

}  // namespace
}  // namespace platform
