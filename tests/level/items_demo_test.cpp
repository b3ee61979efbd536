// The items demonstration screen, built as the program builds it, on the shipped item
// definitions: buttons pressed through the pointer, the craft button's state, the saved inventory,
// damaged saves and broken definition files.
#include "items/items_demo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/save_extension.h"
#include "level/items_demo_builder.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/render/button.h"
#include "platform/render/text_label.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/storage/memory_preferences.h"
#include "support/alloc_counter.h"
#include "support/temp_dir.h"

using Snippets::Items::Demo::ItemsDemo;

namespace {

// Taken from the source directory set at build time, so the tests do not depend on the working
// directory.
const std::filesystem::path kAssets = std::filesystem::path(CLOUDACRE_SOURCE_DIR) / "assets";

// One run of the screen: built like the program does, ended by destroying the scene.
struct DemoRun {
  // The engine has to be declared before demo: members are initialised in declaration order, and
  // demo is built inside the engine's scene. demo is a plain pointer that this struct does not
  // delete.
  std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
  platform::UiPointerRouter router;
  ItemsDemo* demo = &level::BuildItemsDemo(engine->scene);

  // Runs fixed steps of 1/60 s, so 60 frames are one second of game time whatever the speed of the
  // machine.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60);
  }
  // A press and release on the button, as the window delivers them.
  void Tap(platform::Button* button) {
    // The button's position is used directly as the pointer position, so the press lands on the
    // button's own origin.
    platform::Vector3 p = button->transform().position();
    engine->input.PointerDown({p.x, p.y});
    // Press and release each go through the router and get a frame of their own, so what the tap
    // changed has been through a frame before a test reads it.
    router.Process(engine->scene, engine->input);
    Frames(1);
    engine->input.PointerUp({p.x, p.y});
    router.Process(engine->scene, engine->input);
    Frames(1);
  }
  // The amount shown in a row ("Row Stone"...).
  std::string Shown(const char* row) {
    // The row must exist and have a "Count" child with a label, as the chain dereferences each
    // result directly.
    return engine->scene.FindObject(row)->Find("Count")->GetComponent<platform::TextLabel>()->text();
  }
  void End() { engine.reset(); }
};

struct ItemsDemoTest : ::testing::Test {
  // Google Test makes a new fixture for each test, so the preferences start empty, while several
  // DemoRuns within one test share them as successive launches would.
  platform::MemoryPreferences prefs;
  std::filesystem::path previousRoot;
  void SetUp() override {
    platform::Preferences::SetCurrent(&prefs);
    // Remembered before it is replaced, so TearDown can put it back for tests that run later in
    // the same process.
    previousRoot = platform::Resources::Root();
    platform::Resources::SetRoot(kAssets);
  }
  void TearDown() override {
    platform::Resources::SetRoot(previousRoot);
    // A DemoRun local to the test body is destroyed before TearDown runs, so the save made on
    // closing still finds these preferences.
    platform::Preferences::SetCurrent(nullptr);
  }
};

TEST_F(ItemsDemoTest, TheShippedDefinitionsLoadWithoutComplaint) {
  // Capturing starts before the screen is built, so errors raised while building it are counted
  // too.
  platform::LogCapture log;
  DemoRun run;
  run.Frames(2);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
  std::vector<std::string> ids;
  for (const auto& c : run.demo->Configs()) ids.push_back(c->Id());
  EXPECT_EQ(ids, (std::vector<std::string>{"pickaxe", "stone", "wood"}));
  EXPECT_EQ(run.Shown("Row Stone"), "0 / 10");
  EXPECT_EQ(run.Shown("Row Wood"), "0 / 10");
  // The pickaxe shows a bare amount, where stone and wood show theirs against a cap of 10.
  EXPECT_EQ(run.Shown("Row Pickaxe"), "0");
  EXPECT_TRUE(run.demo->getStoneButton->interactable);
  EXPECT_TRUE(run.demo->getWoodButton->interactable);
  EXPECT_FALSE(run.demo->craftPickaxeButton->interactable);
  // Each icon is drawn from its definition's layers.
  auto* icon = run.engine->scene.FindObject("Row Stone")->Find("IconBack")->Find("Icon");
  EXPECT_EQ(icon->childCount(), 4u);
}

TEST_F(ItemsDemoTest, ThePickaxeButtonIsOnExactlyWhenTheRecipeIsHeld) {
  DemoRun run;
  run.Frames(1);
  enum Press { Stone, Wood, Craft };
  // Each step lists what is shown after its press, and amounts carry over from step to step. With
  // 2 stone and 2 wood crafting stays off; the third stone turns it on, and crafting takes 3 stone
  // and 2 wood, leaving 0 and 0.
  struct Step {
    Press press;
    const char* stone;
    const char* wood;
    const char* pickaxe;
    bool craftOn;
  } steps[] = {
      {Stone, "1 / 10", "0 / 10", "0", false}, {Stone, "2 / 10", "0 / 10", "0", false},
      {Wood, "2 / 10", "1 / 10", "0", false},  {Wood, "2 / 10", "2 / 10", "0", false},
      {Craft, "2 / 10", "2 / 10", "0", false},  // pressed while off: nothing happens
      {Stone, "3 / 10", "2 / 10", "0", true},  {Craft, "0 / 10", "0 / 10", "1", false},
      {Stone, "1 / 10", "0 / 10", "1", false},
  };
  ItemsDemo& d = *run.demo;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i);
    run.Tap(s.press == Stone ? d.getStoneButton : s.press == Wood ? d.getWoodButton : d.craftPickaxeButton);
    EXPECT_EQ(run.Shown("Row Stone"), s.stone);
    EXPECT_EQ(run.Shown("Row Wood"), s.wood);
    EXPECT_EQ(run.Shown("Row Pickaxe"), s.pickaxe);
    EXPECT_EQ(d.craftPickaxeButton->interactable, s.craftOn);
  }
}

TEST_F(ItemsDemoTest, StoneStopsAtItsCap) {
  DemoRun run;
  run.Frames(1);
  // Two taps more than the cap of 10; the stored count is checked below as well, so a label that
  // merely hides the excess would not pass.
  for (int i = 0; i < 12; ++i) run.Tap(run.demo->getStoneButton);
  EXPECT_EQ(run.Shown("Row Stone"), "10 / 10");
  EXPECT_FLOAT_EQ(run.demo->inventory["stone"]->Count(), 10);
}

TEST_F(ItemsDemoTest, TheInventoryIsSavedWhenTheScreenClosesAndComesBackAtTheNextStart) {
  {
    // The inner block matters: the inventory is written when run is destroyed at its closing
    // brace, and the key is checked right after.
    DemoRun run;
    run.Frames(1);
    for (int i = 0; i < 4; ++i) run.Tap(run.demo->getStoneButton);
    run.Tap(run.demo->getWoodButton);
    EXPECT_FALSE(prefs.HasKey("items.demo")) << "nothing is saved while the screen is open";
  }
  ASSERT_TRUE(prefs.HasKey("items.demo"));
  DemoRun next;
  next.Frames(1);
  EXPECT_EQ(next.Shown("Row Stone"), "4 / 10");
  EXPECT_EQ(next.Shown("Row Wood"), "1 / 10");
  EXPECT_EQ(next.Shown("Row Pickaxe"), "0");
}

TEST_F(ItemsDemoTest, AScreenThatNeverStartedLeavesTheSaveAlone) {
  {
    DemoRun run;
    run.Frames(1);
    run.Tap(run.demo->getWoodButton);
  }
  // The stored text is compared whole, so even rewriting the record with different contents would
  // be noticed.
  const std::string saved = prefs.GetString("items.demo");
  { DemoRun closedAtOnce; }  // e.g. the window could not open
  EXPECT_EQ(prefs.GetString("items.demo"), saved);
  DemoRun again;
  again.Frames(1);
  EXPECT_EQ(again.Shown("Row Wood"), "1 / 10");
}

TEST_F(ItemsDemoTest, ADamagedSaveIsKeptAsideAndTheInventoryStartsEmpty) {
  // The percent signs are outside the Base64 alphabet, so decoding fails before any record is
  // read.
  prefs.SetString("items.demo", "%% not base64 %%");
  platform::LogCapture log;
  {
    DemoRun run;
    run.Frames(1);
    EXPECT_EQ(run.Shown("Row Stone"), "0 / 10");
    run.Tap(run.demo->getStoneButton);
  }
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                           "The saved inventory could not be read (the stored text is not valid Base64). It was kept "
                           "under the key \"items.demo.damaged\" and the inventory starts empty."));
  // The unreadable text is kept unchanged, while closing the screen has written a new record under
  // the main key.
  EXPECT_EQ(prefs.GetString("items.demo.damaged"), "%% not base64 %%");
  ItemsInventory saved = Velbrook::SaveExtension::Load("items.demo", ItemsInventory{});
  ASSERT_TRUE(saved.itemsToSave.has_value());
  // Three entries although only stone was tapped: items with nothing collected are saved too.
  EXPECT_EQ(saved.itemsToSave->size(), 3u);
}

// The shipped definitions with one of them broken.
struct BrokenDefinitionTest : ItemsDemoTest {
  std::filesystem::path root;
  void SetUp() override {
    // The base SetUp must run first, since it points the resource root at the shipped assets and
    // would undo the switch made at the end here.
    ItemsDemoTest::SetUp();
    root = test_support::MakeTempDir("cloudacre-items-demo");
    std::filesystem::copy(kAssets / "ItemsDemo", root / "ItemsDemo");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded. The JSON is well formed; only the type of maxValue is wrong.
    std::ofstream(root / "ItemsDemo" / "wood.json") << R"({"hasMaxValue": true, "maxValue": "ten"})";
    platform::Resources::SetRoot(root);
  }
  void TearDown() override {
    std::filesystem::remove_all(root);
    ItemsDemoTest::TearDown();
  }
};

TEST_F(BrokenDefinitionTest, ItIsNamedAndTheSavedWoodIsKept) {
  // An earlier run saved 4 wood and 2 stone.
  {
    // The earlier run needs the intact definitions to collect wood; the broken folder is put back
    // before the next run is built.
    platform::Resources::SetRoot(kAssets);
    DemoRun earlier;
    earlier.Frames(1);
    for (int i = 0; i < 4; ++i) earlier.Tap(earlier.demo->getWoodButton);
    for (int i = 0; i < 2; ++i) earlier.Tap(earlier.demo->getStoneButton);
    platform::Resources::SetRoot(root);
  }
  // Started after the earlier run, so only messages from the run with the broken definition are
  // captured.
  platform::LogCapture log;
  {
    DemoRun run;
    run.Frames(1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "The item definition ItemsDemo/wood.json is left out: maxValue: expected number, found "
                             "string. Saved amounts of this item are kept."));
    EXPECT_EQ(run.Shown("Row Wood"), "4") << "the saved wood, without its definition's cap";
    EXPECT_EQ(run.Shown("Row Stone"), "2 / 10");
    // Two more stones bring the total to 4 beside 4 saved wood, enough for the recipe.
    run.Tap(run.demo->getStoneButton);
    run.Tap(run.demo->getStoneButton);
    run.Frames(1);
    EXPECT_TRUE(run.demo->craftPickaxeButton->interactable) << "the saved wood still counts";
  }
  ItemsInventory saved = Velbrook::SaveExtension::Load("items.demo", ItemsInventory{});
  // Initialised with no definitions, so the wood found next can only come from the saved record.
  saved.Init({});
  ASSERT_NE(saved["wood"], nullptr);
  EXPECT_FLOAT_EQ(saved["wood"]->Count(), 4);
}

TEST_F(BrokenDefinitionTest, WithoutASaveTheItemIsUnknownAndItsButtonsStayOff) {
  platform::LogCapture log;
  DemoRun run;
  run.Frames(3);
  // With neither a definition nor a saved amount there is no number to show, unlike the test above
  // where the save supplies one.
  EXPECT_EQ(run.Shown("Row Wood"), "?");
  EXPECT_FALSE(run.demo->getWoodButton->interactable);
  EXPECT_FALSE(run.demo->craftPickaxeButton->interactable);
  EXPECT_TRUE(run.demo->getStoneButton->interactable);
  run.Tap(run.demo->getStoneButton);
  EXPECT_EQ(run.Shown("Row Stone"), "1 / 10");
  // The unknown id is reported where it is first looked up, not every frame.
  std::size_t errors = log.Count(platform::LogLevel::Error);
  // The error count is taken after the first lookups, so an error repeated per frame would show up
  // within these 30 frames.
  run.Frames(30);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), errors);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Item with ID: wood not found. Check your init function"));
}

TEST_F(ItemsDemoTest, AFrameOfTheScreenAllocatesNothing) {
  DemoRun run;
  // The first frames and one tap come before counting, so one-time allocations on start and on the
  // first text change are left out.
  run.Frames(5);
  run.Tap(run.demo->getStoneButton);
  long allocations = 0;
  {
    test_support::AllocationCounter counter;
    run.Frames(300);
    // Copied out while the counter is alive and checked after its block, which keeps the
    // assertion's own work out of the count.
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);
}

}  // namespace
