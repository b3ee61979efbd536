// Tests of materials: named properties, copies, revisions.
#include <gtest/gtest.h>

#include "platform/loop/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

namespace {

// Ids are looked up through static functions, so callers can fetch an id once and use it with any
// material.
TEST(MaterialTest, PropertyIdsAreStablePerName) {
  int sat = Material::PropertyToID("_Saturation");
  EXPECT_EQ(sat, Material::PropertyToID("_Saturation"));
  EXPECT_NE(sat, Material::PropertyToID("_BaseMap"));
  EXPECT_EQ(Material::PropertyName(sat), "_Saturation");
}

// Reading a property that was never set gives a default chosen by its kind, so callers need
// HasProperty to tell a missing number from a stored 0.
TEST(MaterialTest, PropertiesKeepTheirKindAndValue) {
  Material m;
  const int sat = Material::PropertyToID("_Saturation");
  const int map = Material::PropertyToID("_BaseMap");
  const int tint = Material::PropertyToID("_HColor");
  EXPECT_FALSE(m.HasProperty(sat));
  EXPECT_EQ(m.GetFloat(sat), 0.0f) << "missing numbers read as 0";
  EXPECT_EQ(m.GetColor(tint), Color::White()) << "missing colours read as white";
  EXPECT_EQ(m.GetTextureOffset(map), (Vector2{0, 0}));

  m.SetFloat(sat, 0.7f);
  m.SetTextureOffset(map, {0, 0.4f});
  m.SetColor(tint, {0.5f, 0.2f, 0, 1});
  // Four sets on three names leave three properties.
  m.SetFloat(sat, 0.85f);  // overwrites, does not add a slot
  EXPECT_EQ(m.propertyCount(), 3);
  EXPECT_FLOAT_EQ(m.GetFloat(sat), 0.85f);
  EXPECT_EQ(m.GetTextureOffset(map), (Vector2{0, 0.4f}));
  EXPECT_EQ(m.GetColor(tint), (Color{0.5f, 0.2f, 0, 1}));
  EXPECT_FLOAT_EQ(m.GetFloat("_Saturation"), 0.85f) << "name and id address the same property";
}

// The copy replaces the property set instead of merging into it: _Saturation, which only the
// target had, is gone afterwards. The target's name and shader stay its own.
TEST(MaterialTest, CopyPropertiesReplacesColourAndPropertiesButKeepsShader) {
  Material dry("dry", "soil", {0.6f, 0.4f, 0.2f, 1});
  dry.SetColor("_HColor", Color::White());
  Material active("active", "lit");
  active.SetFloat("_Saturation", 3);
  active.CopyPropertiesFromMaterial(dry);
  EXPECT_EQ(active.color, dry.color);
  EXPECT_EQ(active.GetColor("_HColor"), Color::White());
  EXPECT_FALSE(active.HasProperty(Material::PropertyToID("_Saturation")));
  EXPECT_EQ(active.shader, "lit");
  EXPECT_EQ(active.name, "active");
}

// Only the order of revisions is checked, not the size of a step, so a reader should compare them
// for change and not count edits with them.
TEST(MaterialTest, EveryChangeBumpsTheRevision) {
  Material m;
  unsigned r0 = m.revision();
  m.SetFloat("_Saturation", 1);
  unsigned r1 = m.revision();
  m.SetColor("_HColor", Color::White());
  EXPECT_LT(r0, r1);
  EXPECT_LT(r1, m.revision());
}

// Two renderers that start on one shared material, so a change made through one of them would show
// in the other unless it is copied first.
struct MeshRendererTest : ::testing::Test {
  Engine engine;
  GameObject* a = engine.scene.CreateObject("a");
  GameObject* b = engine.scene.CreateObject("b");
  MeshRenderer& ra = a->AddComponent<MeshRenderer>("rounded_box");
  MeshRenderer& rb = b->AddComponent<MeshRenderer>("rounded_box");
  std::shared_ptr<Material> shared = std::make_shared<Material>("dry", "soil", Color{0.6f, 0.4f, 0.2f, 1});
  void SetUp() override {
    ra.SetSharedMaterial(shared);
    rb.SetSharedMaterial(shared);
  }
};

// The first call to material() clones the shared material and puts the clone in sharedMaterial,
// which then holds it. Edits through the returned reference reach neither the original nor the
// other renderer.
TEST_F(MeshRendererTest, MaterialGivesTheRendererItsOwnCopyOnce) {
  Material& own = ra.material();
  EXPECT_NE(&own, shared.get());
  EXPECT_EQ(ra.sharedMaterial.get(), &own) << "the instance becomes the renderer's material";
  EXPECT_EQ(&ra.material(), &own) << "later calls return the same instance";
  EXPECT_EQ(own.color, shared->color);
  own.SetFloat("_Saturation", 1);
  EXPECT_FALSE(shared->HasProperty(Material::PropertyToID("_Saturation")));
  EXPECT_EQ(rb.sharedMaterial, shared);
}

// Owning an instance is a mark on the renderer that made it, not on the material: rb uses the same
// object as ra, but does not count it as its own.
TEST_F(MeshRendererTest, AnInstanceCanBeSharedAndAnotherAssignmentReplacesIt) {
  auto active = ra.materialInstance();
  rb.SetSharedMaterial(active);
  EXPECT_EQ(rb.sharedMaterial, active);
  EXPECT_FALSE(rb.hasOwnMaterial());
  EXPECT_TRUE(ra.hasOwnMaterial());
  // Assigning a material clears the mark, even when it is the one the renderer started with, so
  // the next material() call copies again.
  ra.SetSharedMaterial(shared);
  EXPECT_FALSE(ra.hasOwnMaterial());
  // The local pointer and rb still hold the old instance, so its address cannot be reused and the
  // comparison means what it says.
  EXPECT_NE(&ra.material(), active.get()) << "after re-assignment the next instance is a fresh copy";
}

// Ids and names must convert both ways. A name outside the library is registered by the first
// MeshId call that meets it, after which MeshName can give it back.
TEST(MeshIdTest, LibraryMeshesHaveFixedIdsAndNewNamesAreInterned) {
  EXPECT_EQ(MeshRenderer::MeshId("cube"), 0);
  for (const char* n : {"sphere", "cylinder", "cone", "rounded_box", "plane", "torus"}) {
    int id = MeshRenderer::MeshId(n);
    EXPECT_EQ(MeshRenderer::MeshName(id), n);
    EXPECT_EQ(MeshRenderer::MeshId(n), id);
  }
  int custom = MeshRenderer::MeshId("windmill_blade");
  EXPECT_EQ(MeshRenderer::MeshName(custom), "windmill_blade");
}

}  // namespace
