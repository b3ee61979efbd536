// Tests of the scene: the life cycle of components, deferred destroys, running counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/loop/engine.h"

using namespace platform;

namespace {

// Shared by every Probe, so the lines of different components stand in the order their hooks ran.
// SetUp empties it, so that no test sees lines left by the one before.
std::vector<std::string> g_log;

// Writes its tag and the hook's name for each call, which lets a test compare a whole life cycle
// with one list of strings.
class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { g_log.push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag_ + ".OnEnable"); }
  void Start() override { g_log.push_back(tag_ + ".Start"); }
  void Update() override { g_log.push_back(tag_ + ".Update"); }
  void OnDisable() override { g_log.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag_ + ".OnDestroy"); }

 private:
  std::string tag_;
};

class Marker : public Component {};
class OtherMarker : public Component {};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  Engine engine;
  // Refers into the engine, so it has to be declared after it.
  Scene& scene = engine.scene;
};

TEST_F(SceneTest, ComponentsOfABuildWakeTogetherThenStartBeforeTheirFirstFrame) {
  {
    // Holds back the waking of what is created until the inner block closes; the log is therefore
    // checked once inside the block and once after it.
    Scene::BuildScope build(scene);
    auto* a = scene.CreateObject("a");
    a->AddComponent<Probe>("a");
    auto* b = scene.CreateObject("b", a);
    b->AddComponent<Probe>("b");
    EXPECT_TRUE(g_log.empty()) << "nothing wakes while the build is open";
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  g_log.clear();
  engine.Frame(1.0f / 60);
  // Both Starts come before either Update, so a component's first Update can count on its
  // neighbours having started.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(SceneTest, InactiveSubtreeWakesOnlyWhenShown) {
  auto* parent = scene.CreateObject("parent");
  parent->SetActive(false);
  auto* child = scene.CreateObject("child", parent);
  // The child itself was never switched off; its inactive parent alone keeps it from waking, and
  // the frame below does not change that.
  child->AddComponent<Probe>("c");
  EXPECT_FALSE(child->activeInHierarchy());
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(g_log.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  g_log.clear();
  // Hiding and showing with no frame between them gives exactly one OnDisable and one OnEnable. No
  // Start is logged, since Start waits for a frame.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})) << "Awake runs once only";
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndExpiresRefs) {
  auto* go = scene.CreateObject("doomed");
  auto* child = scene.CreateObject("child", go);
  Probe& p = child->AddComponent<Probe>("p");
  Ref<Probe> ref = &p;
  Ref<GameObject> goRef = go;
  engine.Frame(1.0f / 60);
  // Drops the lines of waking, starting and the first Update, so the final check sees just what
  // follows the destroy request.
  g_log.clear();
  scene.Destroy(go);
  EXPECT_TRUE(goRef) << "still there until the frame ends";
  // The object counts as destroyed from the request on, although references to it hold until the
  // frame ends. Code that must tell a doomed object from a living one has to ask destroyed(), not
  // the Ref.
  EXPECT_TRUE(go->destroyed());
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.ObjectCount(), 0u);
  // The destroyed object's Update still ran in the frame (it is destroyed at the end).
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Update", "p.OnDisable", "p.OnDestroy"}));
}

// The scene's running counts: one object made and one gone in a frame leave the live count as it
// was, but not the counts of objects made and gone; a component started counts in the frame its
// Start runs.
TEST_F(SceneTest, TheRunningCountsTellAFrameThatMadeAndLostAnObjectFromOneThatDidNeither) {
  auto* first = scene.CreateObject("first");
  first->AddComponent<Probe>("first");
  engine.Frame(1.0f / 60);
  EXPECT_EQ(scene.ObjectsMade(), 1u);
  EXPECT_EQ(scene.ComponentsStarted(), 1u);
  // One object is alive here and one after the next frame, since "first" goes as "second" comes.
  // Only the made count, from 1 to 2, and the gone count, now 1, show the exchange.
  const std::size_t live = scene.ObjectCount();
  scene.Destroy(first);
  scene.CreateObject("second")->AddComponent<Probe>("second");
  engine.Frame(1.0f / 60);
  EXPECT_EQ(scene.ObjectCount(), live) << "as many objects as before";
  EXPECT_EQ(scene.ObjectsMade(), 2u);
  EXPECT_EQ(scene.ObjectsGone(), 1u);
  EXPECT_EQ(scene.ComponentsStarted(), 2u) << "the new one started in this frame";
  engine.Frame(1.0f / 60);
  EXPECT_EQ(scene.ObjectsMade(), 2u);
  EXPECT_EQ(scene.ObjectsGone(), 1u);
  EXPECT_EQ(scene.ComponentsStarted(), 2u) << "nothing new: the counts stand";
}

TEST_F(SceneTest, FindByClassFollowsHierarchyOrderAndSkipsInactive) {
  auto* r1 = scene.CreateObject("r1");
  auto* r1c = scene.CreateObject("r1c", r1);
  auto* r2 = scene.CreateObject("r2");
  auto* hidden = scene.CreateObject("hidden");
  // The markers are added in the order r2, r1c, r1, the reverse of the expected result, so a
  // search that followed the order of adding would fail.
  auto& m2 = r2->AddComponent<Marker>();
  auto& m1c = r1c->AddComponent<Marker>();
  auto& m1 = r1->AddComponent<Marker>();
  hidden->AddComponent<Marker>();
  hidden->SetActive(false);
  auto found = scene.FindObjectsOfType<Marker>();
  EXPECT_EQ(found, (std::vector<Marker*>{&m1, &m1c, &m2}));
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), &m1);
  // Passing true takes in the marker on the hidden object as well: three active ones and one
  // inactive make 4.
  EXPECT_EQ(scene.FindObjectsOfType<Marker>(true).size(), 4u);
  EXPECT_EQ(scene.FindObjectOfType<OtherMarker>(), nullptr);
}

TEST_F(SceneTest, WorldTransformsComposeThroughParents) {
  auto* parent = scene.CreateObject("p");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  auto* child = scene.CreateObject("c", parent);
  child->transform().SetLocalPosition({1, 0, 0});
  // The parent's scale turns the local (1, 0, 0) into (2, 0, 0), its quarter turn about y makes
  // that (0, 0, -2), and its position moves it to (10, 0, -2).
  Vector3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, -2, 1e-4);
  // A world position has to be converted back through the parent's position, turn and scale into a
  // local one; reading it again checks that both directions agree.
  child->transform().SetPosition({0, 5, 0});
  Vector3 back = child->transform().position();
  EXPECT_NEAR(back.x, 0, 1e-4);
  EXPECT_NEAR(back.y, 5, 1e-4);
  // Re-parenting keeps the world position.
  child->SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().y, 5, 1e-4);
  // The child's own scale was 1 under a parent scaled by 2. Keeping its size in the world without
  // that parent means the factor 2 moves into its local scale.
  EXPECT_NEAR(child->transform().localScale().x, 2, 1e-4);
}

TEST_F(SceneTest, TemplatesBuildCopiesThatWakeWhenComplete) {
  Template t{"Crate", [](GameObject& root) {
               root.AddComponent<Probe>("crate");
               auto* lid = root.scene().CreateObject("Lid", &root);
               lid->AddComponent<Marker>();
             }};
  GameObject* a = scene.Instantiate(t, Vector3{1, 2, 3}, Quaternion::Identity());
  EXPECT_EQ(a->name, "Crate");
  EXPECT_EQ(a->transform().position(), (Vector3{1, 2, 3}));
  ASSERT_NE(a->GetComponentInChildren<Marker>(), nullptr);
  // Only the root carries a Probe, so the log holds its two lines; the Lid is checked through its
  // Marker instead.
  EXPECT_EQ(g_log, (std::vector<std::string>{"crate.Awake", "crate.OnEnable"}));
}

// A template's look is built with the copy while the scene is watched; while nobody watches, the
// copy waits for it: watching again builds the looks of the copies still there, in the order they
// were made and as the copy would have had them, and never that of a copy gone meanwhile.
TEST_F(SceneTest, ALookIsBuiltWithItsCopyWhileWatchedAndOnlyWhenWatchingStartsOtherwise) {
  int looksBuilt = 0;
  // The number in the leaf's name and tag comes from the running count, so the names found later
  // tell in which order the looks were built.
  Template t{"Plant", [](GameObject& root) { root.AddComponent<Marker>(); }, Look([&looksBuilt](GameObject& root) {
               ++looksBuilt;
               GameObject* leaf = root.scene().CreateObject("Leaf" + std::to_string(looksBuilt), &root);
               leaf->transform().SetLocalPosition({0, 1, 0});
               leaf->AddComponent<Probe>("leaf" + std::to_string(looksBuilt));
             })};
  GameObject* bed = scene.CreateObject("Bed");
  GameObject* seen = scene.Instantiate(t, Vector3{1, 0, 0}, Quaternion::Identity(), bed);
  ASSERT_EQ(seen->children().size(), 1u) << "watched: the look comes with the copy";
  EXPECT_EQ(g_log, (std::vector<std::string>{"leaf1.Awake", "leaf1.OnEnable"}));
  // Removes the watched copy and its log lines, so that the unwatched part starts with an empty
  // bed and an empty log, and looksBuilt at 1.
  scene.DestroyImmediate(seen);
  g_log.clear();

  engine.SetWatched(false);
  GameObject* kept = scene.Instantiate(t, Vector3{2, 0, 0}, Quaternion::Identity(), bed);
  GameObject* gone = scene.Instantiate(t, bed);
  GameObject* hidden = scene.Instantiate(t, Vector3{3, 0, 0}, Quaternion::Identity(), bed);
  hidden->SetActive(false);
  // Changed after the copy was made but before its look exists. The leaf, at local (0, 1, 0), must
  // then stand at (2, 2, 0): the copy's place plus the offset doubled.
  kept->transform().SetLocalScale({2, 2, 2});
  EXPECT_NE(kept->GetComponent<Marker>(), nullptr) << "what the game reads is built at once";
  EXPECT_TRUE(kept->children().empty() && gone->children().empty() && hidden->children().empty());
  EXPECT_EQ(looksBuilt, 1);
  EXPECT_EQ(scene.WaitingLooks(), 3u);
  // Deferred, so the copy leaves the waiting list with the frame that follows: 3 waiting looks
  // become 2.
  scene.Destroy(gone);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(scene.WaitingLooks(), 2u);
  EXPECT_EQ(looksBuilt, 1) << "frames while nobody watches build no look";
  EXPECT_TRUE(g_log.empty());

  engine.SetWatched(true);
  EXPECT_EQ(looksBuilt, 3) << "the copies still there, and only those";
  EXPECT_EQ(scene.WaitingLooks(), 0u);
  ASSERT_EQ(kept->children().size(), 1u);
  ASSERT_EQ(hidden->children().size(), 1u);
  EXPECT_EQ(kept->children()[0]->name, "Leaf2") << "in the order the copies were made";
  EXPECT_EQ(hidden->children()[0]->name, "Leaf3");
  EXPECT_EQ(kept->children()[0]->transform().position(), (Vector3{2, 2, 0})) << "placed as its copy is now";
  EXPECT_FALSE(hidden->children()[0]->activeInHierarchy());
  EXPECT_EQ(g_log, (std::vector<std::string>{"leaf2.Awake", "leaf2.OnEnable"})) << "a hidden copy's look sleeps";
  engine.SetWatched(false);
  engine.SetWatched(true);
  EXPECT_EQ(looksBuilt, 3) << "a look is built once";
}

// The list of waiting copies squeezes out the ones gone and still knows each copy left.
TEST_F(SceneTest, CopiesGoneWhileTheirLooksWaitLeaveTheOthersWaiting) {
  std::vector<std::string> built;
  // This template has no builder for its objects, just a look. The look records the root's name
  // when it is built, so names given after Instantiate still show up.
  Template t{"Plant", {}, Look([&built](GameObject& root) {
               built.push_back(root.name);
               root.scene().CreateObject("Leaf", &root);
             })};
  engine.SetWatched(false);
  std::vector<GameObject*> copies;
  for (int i = 0; i < 20; ++i) {
    copies.push_back(scene.Instantiate(t));
    copies.back()->name = "p" + std::to_string(i);
  }
  // Keeps copies 1, 5, 9, 13 and 17 and destroys the other fifteen, which leaves gaps all over the
  // list.
  for (int i = 0; i < 20; ++i)
    if (i % 4 != 1) scene.Destroy(copies[static_cast<std::size_t>(i)]);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(scene.WaitingLooks(), 5u);
  // One more goes after the frame has dealt with the others, and a new copy joins behind them: 5
  // less 1 plus 1 is 5 again. This checks that removing and adding still work on the shortened
  // list.
  scene.DestroyImmediate(copies[9]);
  GameObject* late = scene.Instantiate(t);
  late->name = "late";
  EXPECT_EQ(scene.WaitingLooks(), 5u);
  engine.SetWatched(true);
  EXPECT_EQ(built, (std::vector<std::string>{"p1", "p5", "p13", "p17", "late"}));
  for (std::size_t i : {1u, 5u, 13u, 17u}) EXPECT_EQ(copies[i]->children().size(), 1u);
}

TEST_F(SceneTest, RemoveComponentDestroysItAtOnce) {
  auto* go = scene.CreateObject("x");
  auto& p = go->AddComponent<Probe>("p");
  go->AddComponent<Marker>();
  g_log.clear();
  Ref<Probe> ref = &p;
  go->RemoveComponent(&p);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_NE(go->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
  engine.Frame(1.0f / 60);  // no dangling entry in the frame lists
}

}  // namespace

namespace {

// World values worked out from the local ones along the parent chain, the way the engine defines
// them (the cache must give exactly these, bit for bit: runs repeat only if it does).
struct World {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};
// Works from the root down by recursion: an object without a parent has its local values as world
// values, and each child is then placed by its parent's result. The order of the operations
// matters, since regrouping float products can change the last bits and the comparison below is
// exact.
World Fresh(const GameObject* o) {
  const Transform& t = o->transform();
  if (!o->parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  World p = Fresh(o->parent());
  return {p.position + p.rotation * Vector3::Scale(p.scale, t.localPosition()), p.rotation * t.localRotation(),
          Vector3::Scale(p.scale, t.localScale())};
}

struct CountingWatcher : TransformWatcher {
  int told = 0;
  void OnWorldTransformChanged() override { ++told; }
};

// Makes random changes in a tree of twelve objects and compares the cached values with Fresh. The
// seed is fixed, so the generator gives the same numbers again when a failing round has to be
// repeated.
TEST_F(SceneTest, CachedWorldTransformsFollowEveryChangeOfTheChain) {
  std::vector<GameObject*> objects;
  objects.push_back(scene.CreateObject("root"));
  // Object i hangs below object (i - 1) / 2: 1 and 2 below the root, 3 and 4 below 1, and so on.
  // Object 11 ends up three levels below the root, by way of 5 and 2.
  for (int i = 1; i < 12; ++i)
    objects.push_back(scene.CreateObject("o", objects[static_cast<std::size_t>((i - 1) / 2)]));
  unsigned seed = 3;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after a short run, so they are dropped before the
    // remainder is taken.
    return (seed >> 8) % n;
  };
  // Gives steps of 0.01 from -10 up to 9.99.
  auto value = [&] { return static_cast<float>(next(2000)) / 100.0f - 10.0f; };
  for (int round = 0; round < 3000; ++round) {
    GameObject* o = objects[next(static_cast<unsigned>(objects.size()))];
    Transform& t = o->transform();
    switch (next(8)) {
      case 0:
        t.SetLocalPosition({value(), value(), value()});
        break;
      case 1:
        t.SetLocalRotation(Quaternion::Euler(value() * 10, value() * 10, value() * 10));
        break;
      case 2:
        // Keeps each factor between 0.5 and about 1.5. A zero scale could not be undone when a
        // world position is set on a child.
        t.SetLocalScale({1 + value() / 20, 1 + value() / 20, 1 + value() / 20});
        break;
      case 3:
        t.SetPosition({value(), value(), value()});
        break;
      case 4:
        t.SetRotation(Quaternion::Euler(0, value() * 10, 0));
        break;
      case 5: {  // a new parent, never one of its own children
        GameObject* p = objects[next(static_cast<unsigned>(objects.size()))];
        bool below = false;
        // Walks from the chosen parent up to its root. Meeting o on the way means p is o itself or
        // lies below it, and hanging o there would close a loop that no walk up the parents could
        // leave.
        for (GameObject* q = p; q; q = q->parent()) below = below || q == o;
        if (!below) o->SetParent(next(3) == 0 ? nullptr : p, next(2) == 0);
        break;
      }
      default:
        break;  // reads only
    }
    // Read some of them now and then, so that cached and stale transforms mix.
    for (GameObject* r : objects) {
      // About a third of the objects are read in each round; the others keep whatever stale state
      // the changes have left them in.
      if (next(3) != 0) continue;
      const World w = Fresh(r);
      ASSERT_EQ(r->transform().position(), w.position) << "round " << round;
      ASSERT_EQ(r->transform().rotation(), w.rotation) << "round " << round;
      ASSERT_EQ(r->transform().lossyScale(), w.scale) << "round " << round;
      float m[16];
      r->transform().WorldMatrix(m);
      // The matrix holds the translation in elements 12 to 14, so these must equal the world
      // position exactly.
      ASSERT_EQ(m[12], w.position.x);
      ASSERT_EQ(m[14], w.position.z);
    }
  }
}

TEST_F(SceneTest, WatchersHearOfChangesToTheirTransformAndItsParents) {
  auto* grand = scene.CreateObject("grand");
  auto* parent = scene.CreateObject("parent", grand);
  auto* child = scene.CreateObject("child", parent);
  auto* other = scene.CreateObject("other");
  CountingWatcher w;
  // The read that follows brings the child's world values up to date. A watcher is told when they
  // go from fresh to stale, so without a read between two changes the second would go unheard.
  child->transform().AddWatcher(&w);
  (void)child->transform().position();
  grand->transform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(w.told, 1);
  grand->transform().SetLocalPosition({2, 0, 0});
  EXPECT_EQ(w.told, 1) << "still stale: told once until someone reads it";
  (void)child->transform().position();
  parent->transform().SetLocalRotation(Quaternion::Euler(0, 30, 0));
  EXPECT_EQ(w.told, 2);
  (void)child->transform().position();
  parent->transform().SetLocalRotation(Quaternion::Euler(0, 30, 0));
  other->transform().SetLocalPosition({5, 5, 5});
  EXPECT_EQ(w.told, 2) << "the same value, or another object, changes nothing";
  // The child was last read before the two changes that told nothing, so its values are still
  // fresh and the new parent can be heard.
  child->SetParent(other);
  EXPECT_EQ(w.told, 3) << "a new parent moves it";
  // The watcher is a local of this test while the scene belongs to the fixture and outlives it, so
  // it must be taken off before the test ends. The read and the move below would raise the count
  // if it were still listed.
  child->transform().RemoveWatcher(&w);
  (void)child->transform().position();
  other->transform().SetLocalPosition({0, 0, 0});
  EXPECT_EQ(w.told, 3);
}

// Per-hook lists: the scene calls a hook only on components whose class declares it.
struct UpdateOnly : Component {
  void Update() override {}
};
struct LateOnly : Component {
  void LateUpdate() override {}
};
// Declares one hook itself and inherits the other, to check that a hook overridden in a base class
// counts for the derived class too.
struct LateAndFixed : LateOnly {
  void FixedUpdate() override {}
};
// Checked while compiling: a component that overrides no hook has an empty mask.
static_assert(Component::HooksOf<Marker>() == 0);
static_assert(Component::HooksOf<UpdateOnly>() == Component::kUpdateHook);
static_assert(Component::HooksOf<LateAndFixed>() == (Component::kLateUpdateHook | Component::kFixedUpdateHook));

// Counts its Update calls into a shared log; may destroy others or add components while updating.
struct Ticker : Component {
  std::vector<int>* log;
  int id;
  std::vector<GameObject*> destroyOnUpdate;
  bool addOnUpdate = false;
  Ticker(std::vector<int>* l, int i) : log(l), id(i) {}
  void Update() override {
    log->push_back(id);
    for (GameObject* g : destroyOnUpdate) scene().DestroyImmediate(g);
    // The objects are gone by now, so the pointers must not be used again in the next Update.
    destroyOnUpdate.clear();
    if (addOnUpdate) {
      // Cleared first, so each request adds one component. The new one gets an id from 1000 up,
      // apart from the ids 0 to 299 of the test.
      addOnUpdate = false;
      gameObject()->AddComponent<Ticker>(log, 1000 + id);
    }
  }
};

TEST_F(SceneTest, UpdatesRunInCreationOrderThroughAddsAndRemovals) {
  std::vector<int> log;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 300; ++i) {
    objects.push_back(scene.CreateObject("t"));
    objects.back()->AddComponent<Ticker>(&log, i);
    // Has no Update hook and sits beside each ticker, so the frame lists have to pick one
    // component of an object and leave out the other.
    objects.back()->AddComponent<Marker>();
  }
  engine.Frame(1.0f / 60);  // starts
  std::vector<bool> alive(objects.size(), true);
  unsigned seed = 9;
  for (int round = 0; round < 40; ++round) {
    // Remove a handful: deferred (still updated this frame), at once (not updated), and from
    // inside the pass by the first ticker (not updated: its turn comes later).
    std::vector<bool> calledNow = alive;
    // The first living ticker is never chosen for removal, so it stays object 0 throughout. Each
    // ticker it destroys from inside its Update therefore still has its turn ahead.
    std::size_t first = 0;
    while (!alive[first]) ++first;
    for (int k = 0; k < 6; ++k) {
      seed = seed * 1103515245u + 12345u;
      std::size_t i = (seed >> 8) % objects.size();
      // Skips objects already gone and the one doing the destroying, so a round may remove fewer
      // than six. Forty rounds remove at most 240 of the 300.
      if (!alive[i] || i == first) continue;
      alive[i] = false;
      // k values 0 and 3 defer the destroy, 1 and 4 do it at once, and 2 and 5 leave it to the
      // first ticker.
      if (k % 3 == 0) {
        scene.Destroy(objects[i]);
      } else {
        calledNow[i] = false;
        if (k % 3 == 1)
          scene.DestroyImmediate(objects[i]);
        else
          objects[first]->GetComponent<Ticker>()->destroyOnUpdate.push_back(objects[i]);
      }
    }
    log.clear();
    engine.Frame(1.0f / 60);
    std::vector<int> expected;
    for (std::size_t i = 0; i < objects.size(); ++i)
      if (calledNow[i]) expected.push_back(static_cast<int>(i));
    ASSERT_EQ(log, expected) << "round " << round;
  }
  // A component added during the pass is called from the next frame on.
  std::size_t first = 0;
  while (!alive[first]) ++first;
  // Adds a second Ticker to object 0, with id 1000, which the counts below look for: none in the
  // frame that adds it, one in the next.
  objects[first]->GetComponent<Ticker>()->addOnUpdate = true;
  log.clear();
  engine.Frame(1.0f / 60);
  EXPECT_EQ(std::count(log.begin(), log.end(), 1000 + static_cast<int>(first)), 0);
  log.clear();
  engine.Frame(1.0f / 60);
  EXPECT_EQ(std::count(log.begin(), log.end(), 1000 + static_cast<int>(first)), 1);
}

}  // namespace
