// The scene's drawables in hierarchy order: joining, leaving, moves, canvases, steady frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "support/alloc_counter.h"

using namespace platform;

namespace {

struct DrawRegistryTest : ::testing::Test {
  Engine engine;
  // References into engine, which must therefore stay declared before them.
  Scene& scene = engine.scene;
  DrawRegistry& registry = engine.drawables;

  GameObject* Object(const char* name, GameObject* parent = nullptr) { return scene.CreateObject(name, parent); }
  // The members' object names in drawing order.
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    // An entry's component can be null, so readers of the list must test it before using the
    // entry. An object with two drawables is named twice.
    for (const DrawEntry& e : registry.InDrawOrder())
      if (e.component) names.push_back(e.object->name);
    return names;
  }
  // The same, from a walk of the scene as a renderer that searched it would make.
  std::vector<std::string> Walk() {
    std::vector<std::string> names;
    for (GameObject* r : scene.roots()) Walk(*r, names);
    return names;
  }
  // An inactive object cuts off its whole subtree, while a disabled component drops only itself
  // and the children are still visited. An object's own components come before its children's, in
  // the order they are held.
  void Walk(const GameObject& go, std::vector<std::string>& names) {
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components())
      if (c->enabled() && (dynamic_cast<MeshRenderer*>(c.get()) || dynamic_cast<Graphic*>(c.get()) ||
                           dynamic_cast<ParticleSystem*>(c.get()) || dynamic_cast<Canvas*>(c.get())))
        names.push_back(go.name);
    for (GameObject* ch : go.children()) Walk(*ch, names);
  }
};

using Names = std::vector<std::string>;

// The members join as b, a1, a, a2, so a list kept in joining order would fail the first check.
TEST_F(DrawRegistryTest, MembersComeInHierarchyOrderWhateverOrderTheyJoinIn) {
  GameObject* a = Object("a");
  GameObject* b = Object("b");
  b->AddComponent<Image>();
  GameObject* a1 = Object("a1", a);
  a1->AddComponent<TextLabel>("x");
  a->AddComponent<MeshRenderer>("cube");
  GameObject* a2 = Object("a2", a);  // made last, drawn before b
  a2->AddComponent<ParticleSystem>();
  EXPECT_EQ(Order(), (Names{"a", "a1", "a2", "b"}));

  // A pooled effect shown again takes its place in the hierarchy, not the end of the list.
  a1->SetActive(false);
  EXPECT_EQ(Order(), (Names{"a", "a2", "b"}));
  a1->SetActive(true);
  EXPECT_EQ(Order(), (Names{"a", "a1", "a2", "b"}));
  EXPECT_EQ(registry.size(), 4u);
}

TEST_F(DrawRegistryTest, MembersLeaveWhenDisabledHiddenOrDestroyed) {
  GameObject* a = Object("a");
  auto& mesh = a->AddComponent<MeshRenderer>("cube");
  GameObject* child = Object("child", a);
  child->AddComponent<Image>();
  GameObject* other = Object("other");
  other->AddComponent<TextLabel>("x");
  EXPECT_EQ(Order(), (Names{"a", "child", "other"}));
  // Read after the first Order(), so the work caused by joining is already counted and the steps
  // below only remove members.
  unsigned rebuilds = registry.rebuilds();

  // Only the component leaves: its object stays active, so the child is still drawn.
  mesh.SetEnabled(false);
  EXPECT_EQ(Order(), (Names{"child", "other"}));
  a->SetActive(false);  // hides the child with it
  EXPECT_EQ(Order(), (Names{"other"}));
  scene.Destroy(other);
  // A frame runs before the check, so the test does not rely on Destroy taking effect at once.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(Order(), Names{});
  EXPECT_EQ(registry.size(), 0u);
  EXPECT_EQ(registry.rebuilds(), rebuilds) << "leaving keeps the others' order as it is";
}

TEST_F(DrawRegistryTest, MovesInTheHierarchyAreSeenAtTheNextFrame) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture and get the case's objects as
    // arguments.
    void (*move)(GameObject* p, GameObject* q, GameObject* x);
    Names order;
  } cases[] = {
      {"an object goes under a later parent",
       [](GameObject*, GameObject* q, GameObject* x) { x->SetParent(q); },
       {"p", "y", "q", "x", "x1"}},
      {"its parent moves",
       [](GameObject* p, GameObject* q, GameObject*) { p->SetParent(q); },
       {"q", "p", "x", "x1", "y"}},
      {"away and back within one frame: now the last child",
       [](GameObject* p, GameObject* q, GameObject* x) {
         // SetParent puts x last among its siblings. The parent ends up the same but x now follows
         // y, so comparing parents alone would miss this move.
         x->SetParent(q);
         x->SetParent(p);
       },
       {"p", "y", "x", "x1", "q"}},
      {"to the roots",
       [](GameObject*, GameObject*, GameObject* x) { x->SetParent(nullptr); },
       {"p", "y", "q", "x", "x1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same tree: p holding x (with x1) and y, then q. Without the clear,
    // objects of earlier cases would add their names.
    scene.Clear();
    GameObject* p = Object("p");
    p->AddComponent<Image>();
    GameObject* x = Object("x", p);
    x->AddComponent<Image>();
    Object("x1", x)->AddComponent<TextLabel>("1");
    Object("y", p)->AddComponent<Image>();
    GameObject* q = Object("q");
    q->AddComponent<Image>();
    EXPECT_EQ(Order(), (Names{"p", "x", "x1", "y", "q"}));
    c.move(p, q, x);
    // No frame runs between the move and this reading, so asking for the order must itself bring
    // it up to date.
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(Order(), Walk());
  }
}

// A member belongs to the nearest enabled canvas met before it, either earlier on its own object
// or on an ancestor. With none it has a null canvas, like the label in the world.
TEST_F(DrawRegistryTest, EachMemberKnowsTheCanvasItIsDrawnOn) {
  GameObject* screen = Object("screen");
  auto& before = screen->AddComponent<Image>();  // comes before the canvas on its object
  auto& outer = screen->AddComponent<Canvas>();
  auto& after = screen->AddComponent<Image>();
  GameObject* panel = Object("panel", screen);
  auto& inner = panel->AddComponent<Canvas>();
  auto& label = Object("label", panel)->AddComponent<TextLabel>("3");
  auto& world = Object("world")->AddComponent<TextLabel>("4");
  // Asks for the order anew on each call, so the checks after SetEnabled see the canvases as they
  // are then.
  auto canvasOf = [&](const Component& c) -> const Canvas* {
    for (const DrawEntry& e : registry.InDrawOrder())
      if (e.component == &c) return e.canvas;
    // Null is also a valid answer, meaning no canvas, so a missing member has to fail the test
    // here.
    ADD_FAILURE() << "not a member";
    return nullptr;
  };
  EXPECT_EQ(canvasOf(before), nullptr);
  EXPECT_EQ(canvasOf(after), &outer);
  EXPECT_EQ(canvasOf(label), &inner);
  EXPECT_EQ(canvasOf(world), nullptr);
  inner.SetEnabled(false);
  EXPECT_EQ(canvasOf(label), &outer) << "a disabled canvas draws nothing; the next one above takes over";
  outer.SetEnabled(false);
  EXPECT_EQ(canvasOf(label), nullptr);
  EXPECT_EQ(canvasOf(after), nullptr);
}

TEST_F(DrawRegistryTest, ASteadyFrameNeitherRebuildsTheOrderNorAllocates) {
  GameObject* canvasGo = Object("canvas");
  canvasGo->AddComponent<Canvas>();
  std::vector<GameObject*> pool;
  for (int i = 0; i < 40; ++i) {
    GameObject* row = Object("row", canvasGo);
    row->AddComponent<Image>();
    Object("coin", row)->AddComponent<TextLabel>("5");
    pool.push_back(row);
    Object("bed")->AddComponent<MeshRenderer>("rounded_box");
  }
  // Warm up: every list grows to the scene's size, pooled rows come and go.
  for (int i = 0; i < 200; ++i) {
    // 40 leaves a remainder of 1 when divided by 3, so a row's five turns go through all
    // remainders and every row is both hidden and shown. Row 0 is hidden at i = 0, shown at 40 and
    // 80, hidden at 120 and shown at 160.
    pool[i % pool.size()]->SetActive(i % 3 != 0);
    engine.Frame(1.0f / 60);
    registry.InDrawOrder();
  }
  // The warm-up leaves some rows hidden. Showing them all and reading the order once settles the
  // pending work before the count is taken.
  for (GameObject* row : pool) row->SetActive(true);
  registry.InDrawOrder();
  unsigned rebuilds = registry.rebuilds();
  {
    // One counter spans both loops, so the steady frames and the rebuilding ones share the same
    // limit of zero.
    test_support::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
      engine.Frame(1.0f / 60);
      registry.InDrawOrder();
    }
    EXPECT_EQ(registry.rebuilds(), rebuilds) << "nothing joined or moved";
    // Rows shown and hidden every frame rebuild the order, still without allocating.
    for (int i = 0; i < 100; ++i) {
      // Frames go in pairs: i = 0 hides row 0 and i = 1 shows it, then i = 2 and 3 do the same to
      // row 1. The loop ends on a show, so every row is visible for the final comparison.
      pool[(i / 2) % pool.size()]->SetActive(i % 2 == 1);
      engine.Frame(1.0f / 60);
      registry.InDrawOrder();
    }
    EXPECT_EQ(counter.count(), 0);
  }
  // Proves that the second loop did rebuild; otherwise its zero allocations would say nothing
  // about rebuilding.
  EXPECT_GT(registry.rebuilds(), rebuilds);
  EXPECT_EQ(Order(), Walk());
}

TEST_F(DrawRegistryTest, WithNoOneReadingTheOrderThePoolsDoNotGrowTheList) {
  // A headless run never asks for the order; hiding and showing must still reuse the places.
  GameObject* fx = Object("fx");
  fx->AddComponent<ParticleSystem>();
  // The last i is odd, so the object ends hidden and the registry must count no members.
  for (int i = 0; i < 10000; ++i) fx->SetActive(i % 2 == 0);
  EXPECT_EQ(registry.size(), 0u);
  fx->SetActive(true);
  EXPECT_EQ(Order(), (Names{"fx"}));
  // The same switching after the order has been read once: if each return took a new place,
  // thousands of them would make the list grow and allocate.
  test_support::AllocationCounter counter;
  for (int i = 0; i < 10000; ++i) fx->SetActive(i % 2 == 0);
  EXPECT_EQ(counter.count(), 0);
}

}  // namespace
