#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/engine.h"

using namespace platform;

namespace {

std::vector<std::string> g_log;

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
  Scene& scene = engine.scene;
};

TEST_F(SceneTest, ComponentsOfABuildWakeTogetherThenStartBeforeTheirFirstFrame) {
  {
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
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(SceneTest, InactiveSubtreeWakesOnlyWhenShown) {
  auto* parent = scene.CreateObject("parent");
  parent->SetActive(false);
  auto* child = scene.CreateObject("child", parent);
  child->AddComponent<Probe>("c");
  EXPECT_FALSE(child->activeInHierarchy());
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(g_log.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  g_log.clear();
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
  g_log.clear();
  scene.Destroy(go);
  EXPECT_TRUE(goRef) << "still there until the frame ends";
  EXPECT_TRUE(go->destroyed());
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.ObjectCount(), 0u);
  // The destroyed object's Update still ran in the frame (it is destroyed at the end).
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Update", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(SceneTest, FindByClassFollowsHierarchyOrderAndSkipsInactive) {
  auto* r1 = scene.CreateObject("r1");
  auto* r1c = scene.CreateObject("r1c", r1);
  auto* r2 = scene.CreateObject("r2");
  auto* hidden = scene.CreateObject("hidden");
  auto& m2 = r2->AddComponent<Marker>();
  auto& m1c = r1c->AddComponent<Marker>();
  auto& m1 = r1->AddComponent<Marker>();
  hidden->AddComponent<Marker>();
  hidden->SetActive(false);
  auto found = scene.FindObjectsOfType<Marker>();
  EXPECT_EQ(found, (std::vector<Marker*>{&m1, &m1c, &m2}));
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), &m1);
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
  Vector3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, -2, 1e-4);
  child->transform().SetPosition({0, 5, 0});
  Vector3 back = child->transform().position();
  EXPECT_NEAR(back.x, 0, 1e-4);
  EXPECT_NEAR(back.y, 5, 1e-4);
  // Re-parenting keeps the world position.
  child->SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().y, 5, 1e-4);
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
  EXPECT_EQ(g_log, (std::vector<std::string>{"crate.Awake", "crate.OnEnable"}));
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
