// The shadow map kept from frame to frame: still casters are drawn into it once, movers every
// frame, and only the parts of the map that a change or a mover touched are drawn again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/render/gl/shadow_cache.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "support/alloc_counter.h"

using namespace platform;
using namespace platform::gl;

namespace {

constexpr int kMap = 1024;

struct ShadowCacheTest : ::testing::Test {
  Engine engine;
  Lighting lighting;
  ShadowCache cache;
  StillShadows out;
  const MeshShape cube = ShapeOf("cube");
  const int cubeMesh = MeshRenderer::MeshId("cube");

  MeshRenderer* Caster(Vector3 at) {
    GameObject* go = engine.scene.CreateObject("Box");
    go->transform().SetPosition(at);
    return &go->AddComponent<MeshRenderer>("cube");
  }
  // One frame that meets `casters`; what Caster said of each (true: still, in the map).
  const std::vector<char>& Frame(const std::vector<MeshRenderer*>& casters, int mapSize = kMap) {
    cache.Begin(lighting, mapSize);
    still_.clear();
    for (MeshRenderer* r : casters) {
      float m[16];
      r->transform().WorldMatrix(m);
      still_.push_back(cache.Caster(*r, m, cubeMesh, cube) ? 1 : 0);
    }
    cache.End(out);
    return still_;
  }
  std::vector<char> still_;
  // Where a world point falls in the map, in texels.
  void Texel(Vector3 p, int& x, int& y) const {
    const Mat4& m = cache.shadowMatrix();
    x = static_cast<int>((m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3)) * kMap);
    y = static_cast<int>((m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3)) * kMap);
  }
  // Whether this frame clears the map where `p` is.
  bool Cleared(Vector3 p) const {
    int x, y;
    Texel(p, x, y);
    for (const StillRect& r : out.rects)
      if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    return false;
  }
  std::size_t Redrawn() const { return out.instances.size(); }
  // Whether the still casters drawn again this frame include one at `p`.
  bool RedrawnAt(Vector3 p) const {
    for (const MeshInstance& i : out.instances)
      if (Vector3::Distance({i.m[12], i.m[13], i.m[14]}, p) < 1e-4f) return true;
    return false;
  }
};

TEST_F(ShadowCacheTest, ACasterThatStandsStillIsDrawnIntoTheMapOnceAndThenLeftThere) {
  MeshRenderer* box = Caster({0, 1, 0});
  // Its first frame, then kStillFrames - 1 frames standing still.
  for (int f = 0; f < ShadowCache::kStillFrames; ++f) {
    EXPECT_FALSE(Frame({box})[0]) << "a mover until it has stood still long enough, frame " << f;
    if (f > 1) {
      EXPECT_EQ(Redrawn(), 0u) << "nothing still to draw again";
    }
  }
  EXPECT_TRUE(Frame({box})[0]) << "it settles";
  EXPECT_TRUE(Cleared({0, 1, 0})) << "its part of the map is drawn again, with it";
  EXPECT_TRUE(RedrawnAt({0, 1, 0}));
  for (int f = 0; f < 20; ++f) {
    EXPECT_TRUE(Frame({box})[0]);
    EXPECT_TRUE(out.rects.empty()) << "a frame where nothing changed touches the map nowhere";
    EXPECT_EQ(Redrawn(), 0u);
  }
  EXPECT_EQ(cache.still(), 1u);
}

TEST_F(ShadowCacheTest, WhereAStillCasterMovesOrLeavesItsPartOfTheMapIsDrawnAgainWithoutIt) {
  struct Case {
    const char* what;
    bool hide;  // it is not met again (hidden or destroyed); else it moves away
  } cases[] = {{"moves away", false}, {"is hidden", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShadowCache fresh;
    std::swap(cache, fresh);
    MeshRenderer* a = Caster({0, 1, 0});
    MeshRenderer* neighbour = Caster({0.8f, 1, 0});  // its shadow overlaps a's
    MeshRenderer* far = Caster({8, 1, 8});
    MeshRenderer* corner = Caster({-8, 1, -8});  // the box reaches this far
    for (int f = 0; f <= ShadowCache::kStillFrames; ++f) Frame({a, neighbour, far, corner});
    ASSERT_EQ(cache.still(), 4u);

    std::vector<MeshRenderer*> now{neighbour, far, corner};
    if (!c.hide) {
      a->transform().SetPosition({5, 1, 5});  // still inside the box
      now.push_back(a);
    }
    const std::vector<char>& still = Frame(now);
    if (!c.hide) {
      EXPECT_FALSE(still[3]) << "it is a mover again";
    }
    EXPECT_TRUE(Cleared({0, 1, 0})) << "where it was";
    EXPECT_TRUE(RedrawnAt({0.8f, 1, 0})) << "the still neighbour there is drawn again";
    EXPECT_FALSE(RedrawnAt({0, 1, 0})) << "and it is not";
    EXPECT_FALSE(RedrawnAt({8, 1, 8})) << "nor a still caster far away";
    EXPECT_FALSE(Cleared({8, 1, 8}));
    if (!c.hide) {
      // Next frame, moved on: the map is cleared where it was drawn as a mover.
      a->transform().SetPosition({5, 1, 6});
      Frame(now);
      EXPECT_TRUE(Cleared({5, 1, 5})) << "where the mover was last frame";
      EXPECT_FALSE(Cleared({0, 1, 0})) << "its old still place is done with";
    }
  }
}

TEST_F(ShadowCacheTest, ACasterOutsideTheBoxWidensItAndTheWholeMapIsDrawnAgain) {
  MeshRenderer* a = Caster({0, 1, 0});
  for (int f = 0; f <= ShadowCache::kStillFrames + 1; ++f) Frame({a});
  ASSERT_TRUE(out.rects.empty());
  MeshRenderer* b = Caster({30, 1, 25});
  Frame({a, b});
  ASSERT_EQ(out.rects.size(), 1u);
  EXPECT_EQ(out.rects[0].x0, 0);
  EXPECT_EQ(out.rects[0].y0, 0);
  EXPECT_EQ(out.rects[0].x1, kMap);
  EXPECT_EQ(out.rects[0].y1, kMap);
  EXPECT_TRUE(RedrawnAt({0, 1, 0})) << "the still caster, in the new box";
  int x, y;
  Texel({30, 1, 25}, x, y);
  EXPECT_TRUE(x >= 0 && x < kMap && y >= 0 && y < kMap) << "the new caster is in the box: " << x << ", " << y;
}

TEST_F(ShadowCacheTest, WithoutShadowsNothingIsKept) {
  MeshRenderer* a = Caster({0, 1, 0});
  for (int f = 0; f <= ShadowCache::kStillFrames + 1; ++f) EXPECT_FALSE(Frame({a}, 0)[0]) << f;
  EXPECT_TRUE(out.rects.empty());
  EXPECT_EQ(cache.casters(), 0u);
}

TEST_F(ShadowCacheTest, SteadyFramesWithMoversAllocateNothing) {
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 40; ++i) boxes.push_back(Caster({static_cast<float>(i % 8), 1, static_cast<float>(i / 8)}));
  std::vector<MeshRenderer*> odd(boxes.begin() + 1, boxes.end());
  auto step = [&](int f) {
    // A few walk about, one comes and goes.
    for (int i = 0; i < 5; ++i) boxes[i]->transform().SetPosition({static_cast<float>((f + i) % 7), 1, 3});
    Frame(f % 2 ? odd : boxes);
  };
  for (int f = 0; f < 200; ++f) step(f);
  test_support::AllocationCounter counter;
  for (int f = 200; f < 400; ++f) step(f);
  EXPECT_EQ(counter.count(), 0);
  EXPECT_GT(cache.still(), 30u);
}

}  // namespace
