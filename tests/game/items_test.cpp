// Items and the inventory: capped and uncapped arithmetic, the error lines, saving and
// initialising against changed definitions, and reading definition files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/save_extension.h"
#include "framework/framework_fixture.h"
#include "items/item.h"
#include "items/item_config.h"
#include "items/item_loading_system.h"
#include "items/items_inventory.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/memory_preferences.h"
#include "support/temp_dir.h"

namespace {

// Each call builds a new object, so two calls with one id give definitions that are equal by id
// but differ by pointer. Later tests lean on that to tell a match by id from a match by object.
std::shared_ptr<ItemConfig> Config(const char* id, bool capped = false, float max = 0) {
  auto c = std::make_shared<ItemConfig>();
  c->name = id;
  c->hasMaxValue = capped;
  c->maxValue = max;
  return c;
}

// Compared whole with EXPECT_EQ, so it has to match the logged message character for character,
// spelling included. The id "stone" is part of the text, which is why the table test below builds
// its item under that id.
const char* kSubtractError =
    "You are trying to Subtract count that is bigger than count of this item. Consider using CompareCount() method "
    "before any Subtract operations. This ussue adressed to the item with id: <color=orange>stone</color>";

// Keeps the error lines in the order they were logged. Comparing the whole result therefore also
// proves that no further error was raised.
std::vector<std::string> Errors(const platform::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& l : log.Lines())
    if (l.level == platform::LogLevel::Error) out.push_back(l.text);
  return out;
}

TEST(ItemTest, AddAndSubtractKeepTheCapAndNeverSubtractBelowZero) {
  enum Op { Add, Subtract };
  // `expected` is the count after the operation and also the value subscribers must hear;
  // `notified` is false just for the refused subtractions. A null `error` means that nothing may
  // be logged at error level.
  struct Case {
    const char* what;
    bool capped;
    float start;
    Op op;
    float amount;
    float expected;
    bool notified;
    const char* error;
  } cases[] = {
      {"capped 8 + 5", true, 8, Add, 5, 10, true, nullptr},
      {"capped 2 - 5 by Add", true, 2, Add, -5, 0, true, nullptr},
      {"capped 10 + 0", true, 10, Add, 0, 10, true, nullptr},
      {"uncapped 8 + 5", false, 8, Add, 5, 13, true, nullptr},
      {"uncapped Add goes below zero", false, 2, Add, -5, -3, true, nullptr},
      {"subtract part", false, 5, Subtract, 3, 2, true, nullptr},
      {"subtract exactly what is held", true, 5, Subtract, 5, 0, true, nullptr},
      {"subtract nothing from nothing", false, 0, Subtract, 0, 0, true, nullptr},
      {"subtract more than is held", true, 5, Subtract, 6, 5, false, kSubtractError},
      {"subtract from an empty item", false, 0, Subtract, 0.5f, 0, false, kSubtractError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::LogCapture log;
    // Uncapped rows get the maximum of 10 as well, which shows that `hasMaxValue` alone decides
    // whether it applies: 8 + 5 ends at 10 when capped and at 13 when not. Likewise 2 - 5 through
    // Add stops at 0 when capped and reaches -3 otherwise.
    Item item(Config("stone", c.capped, 10), c.start);
    std::vector<float> heard;
    item.OnValueChanged.Subscribe([&](float v) { heard.push_back(v); });
    if (c.op == Add)
      item.Add(c.amount);
    else
      item.Subtract(c.amount);
    EXPECT_FLOAT_EQ(item.Count(), c.expected);
    // Exactly one notification is expected per accepted operation, carrying the count after the
    // cap. It comes even when the count stays the same, as in 10 + 0, while a refused subtraction
    // stays silent.
    EXPECT_EQ(heard, c.notified ? std::vector<float>{c.expected} : std::vector<float>{});
    EXPECT_EQ(Errors(log), c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  }
}

TEST(ItemTest, OperationsBetweenItemsNeedTheSameDefinition) {
  platform::LogCapture log;
  auto stoneConfig = Config("stone", true, 10);
  Item stone(stoneConfig, 4);
  // The second definition is uncapped while the first has a cap of 10, so the pair matches by id
  // and by nothing else.
  Item moreStone(Config("stone"), 3);  // another object for the same id
  Item wood(Config("wood"), 2);

  EXPECT_TRUE(stone.IsTheSameItemType(moreStone));
  EXPECT_TRUE(stone.CompareCount(moreStone));
  stone.Add(moreStone);
  EXPECT_FLOAT_EQ(stone.Count(), 7);
  stone.Subtract(moreStone);
  EXPECT_FLOAT_EQ(stone.Count(), 4);
  EXPECT_TRUE(log.Lines().empty());

  // Each of the next three calls must log one mismatch and leave the count at 4. The comparison
  // answers false although 4 is more than the 2 wood.
  stone.Add(wood);
  stone.Subtract(wood);
  EXPECT_FALSE(stone.CompareCount(wood));
  EXPECT_FLOAT_EQ(stone.Count(), 4);
  const std::string mismatch =
      "You are trying to make math operation between two items with different type.<color=orange>stone</color> and "
      "<color=orange>wood</color>";
  // The item that is called comes first in the message and the argument second, so all three lines
  // are identical.
  EXPECT_EQ(Errors(log), (std::vector<std::string>{mismatch, mismatch, mismatch}));

  // Cleared so that the last check covers just the comparisons below, not the mismatches above.
  log.Clear();
  Item lots(Config("stone"), 9);
  EXPECT_FALSE(stone.CompareCount(lots));
  // The limit is inclusive: holding 4 is enough for 4 but not for 4.01.
  EXPECT_TRUE(stone.CompareCount(4));
  EXPECT_FALSE(stone.CompareCount(4.01f));
  EXPECT_TRUE(log.Lines().empty()) << "not having enough is no error";
}

TEST(ItemTest, TheIdFollowsTheDefinitionAndFallsBackToTheSavedOne) {
  Item loaded;
  EXPECT_EQ(loaded.Id(), "");
  auto config = Config("stone");
  Item item(config);
  EXPECT_EQ(item.Id(), "stone");
  // The definition is renamed after the item was built, and Id() has to follow it. The name left
  // once the definition is removed is then "rock", the latest one, not the "stone" of
  // construction.
  config->name = "rock";
  EXPECT_EQ(item.Id(), "rock");
  item.SetConfig(nullptr);
  EXPECT_EQ(item.Id(), "rock") << "the copied id stays when the definition is gone";
}

struct InventoryTest : ::testing::Test {
  platform::MemoryPreferences prefs;
  // Storage is a process-wide pointer to a member of this fixture. TearDown has to clear it, or it
  // would dangle once the fixture is destroyed.
  void SetUp() override { platform::Preferences::SetCurrent(&prefs); }
  void TearDown() override { platform::Preferences::SetCurrent(nullptr); }

  std::shared_ptr<ItemConfig> stone = Config("stone", true, 10);
  std::shared_ptr<ItemConfig> wood = Config("wood", true, 10);
  std::shared_ptr<ItemConfig> pickaxe = Config("pickaxe");

  // A throwaway item that only carries an id and a count into the inventory calls. It is never
  // stored there, as the inventory keeps items of its own.
  static std::shared_ptr<Item> Amount(const std::shared_ptr<ItemConfig>& c, float n) {
    return std::make_shared<Item>(c, n);
  }
  // A round trip through storage stands for a restart of the game. What comes back is not
  // initialised, so the caller must run Init before looking anything up. The key is fixed, so a
  // second call in one test writes over the first save.
  ItemsInventory SavedAndLoaded(const ItemsInventory& inventory) {
    Velbrook::SaveExtension::Save(inventory, "items.demo");
    return Velbrook::SaveExtension::Load("items.demo", ItemsInventory{});
  }
};

TEST_F(InventoryTest, AnUninitialisedInventoryAnswersNoneAndChangesNothing) {
  platform::LogCapture log;
  ItemsInventory inventory;
  EXPECT_FALSE(inventory.IsInitialized());
  EXPECT_EQ(inventory["stone"], nullptr);
  inventory.Add(*Amount(stone, 2));
  // Even a need of zero is refused here, because there is no item to compare with.
  EXPECT_FALSE(inventory.IsEnough(*Amount(stone, 0)));
  EXPECT_FALSE(inventory.itemsToSave.has_value());
  // One line each for the lookup, Add and IsEnough. IsInitialized and reading `itemsToSave` report
  // nothing.
  EXPECT_EQ(Errors(log), std::vector<std::string>(3, "Inventory was not initialized"));
}

TEST_F(InventoryTest, AnUnknownIdIsReportedAndFindsNothing) {
  platform::LogCapture log;
  ItemsInventory inventory;
  inventory.Init({stone});
  EXPECT_EQ(inventory["iron"], nullptr);
  inventory.Add(*Amount(Config("iron"), 1));
  inventory.Subtract(*Amount(Config("iron"), 1));
  EXPECT_FALSE(inventory.IsEnough(*Amount(Config("iron"), 0)));
  // Four lines for four calls: the lookup, Add, Subtract and IsEnough. The known item is looked up
  // only after this.
  EXPECT_EQ(Errors(log), std::vector<std::string>(4, "Item with ID: iron not found. Check your init function"));
  ASSERT_NE(inventory["stone"], nullptr);
  EXPECT_FLOAT_EQ(inventory["stone"]->Count(), 0);
  EXPECT_EQ(inventory.itemsToSave->size(), 1u) << "no item is made for an unknown id";
}

TEST_F(InventoryTest, InitMakesOneEmptyItemPerDefinitionInOrder) {
  ItemsInventory inventory;
  inventory.Init({stone, wood, pickaxe});
  ASSERT_TRUE(inventory.itemsToSave.has_value());
  std::vector<std::string> ids;
  for (const auto& item : *inventory.itemsToSave) ids.push_back(item->Id());
  // The list follows the order of the definitions given to Init, not the alphabet.
  EXPECT_EQ(ids, (std::vector<std::string>{"stone", "wood", "pickaxe"}));
  for (const auto& item : *inventory.itemsToSave) EXPECT_FLOAT_EQ(item->Count(), 0);
  // Compared by address: a count changed through a lookup is the count that gets saved, with no
  // copying back.
  EXPECT_EQ(inventory["wood"], inventory.itemsToSave->at(1).get()) << "the map and the list share the items";
}

TEST_F(InventoryTest, ASavedInventoryComesBackRelinkedWithNewDefinitionsAddedAndOldOnesKept) {
  ItemsInventory inventory;
  inventory.Init({stone, wood});
  inventory.Add(*Amount(stone, 9));
  inventory.Add(*Amount(wood, 4));

  // The next launch: "wood" is no longer defined, "iron" is new.
  auto iron = Config("iron");
  // Same id and cap as before but a different object, so the pointer comparison below can only
  // hold if Init linked the loaded item again.
  auto newStone = Config("stone", true, 10);
  ItemsInventory loaded = SavedAndLoaded(inventory);
  ASSERT_FALSE(loaded.IsInitialized());
  loaded.Init({newStone, iron});

  ASSERT_NE(loaded["iron"], nullptr);
  EXPECT_FLOAT_EQ(loaded["iron"]->Count(), 0);
  ASSERT_NE(loaded["wood"], nullptr) << "an item whose definition is gone stays";
  EXPECT_FLOAT_EQ(loaded["wood"]->Count(), 4);
  // With no definition left, this item is found through the id that was saved with it.
  EXPECT_EQ(loaded["wood"]->Config(), nullptr);
  ASSERT_NE(loaded["stone"], nullptr);
  EXPECT_EQ(loaded["stone"]->Config(), newStone) << "relinked to the definition of this launch";
  // 9 + 5 would be 14; ending at 10 shows that the cap of the newly linked definition is in force.
  loaded.Add(*Amount(newStone, 5));
  EXPECT_FLOAT_EQ(loaded["stone"]->Count(), 10) << "the cap applies to a loaded item";

  std::vector<std::string> ids;
  for (const auto& item : *loaded.itemsToSave) ids.push_back(item->Id());
  // Loaded items keep their places and new definitions are appended, so "iron" comes last although
  // "wood" is no longer defined.
  EXPECT_EQ(ids, (std::vector<std::string>{"stone", "wood", "iron"}));
  // The second round trip shows that an item without a definition is written with its id and count
  // intact, so its amount survives any number of launches without the definition.
  ItemsInventory again = SavedAndLoaded(loaded);
  again.Init({newStone, iron});
  EXPECT_FLOAT_EQ(again["wood"]->Count(), 4) << "and is saved again";
}

TEST_F(InventoryTest, IsEnoughChecksEveryItemAndListsTheMissingOnes) {
  ItemsInventory inventory;
  inventory.Init({stone, wood, pickaxe});
  // The recipe needs 3 stone and 2 wood. The rows cover both short, each one short by a single
  // unit, exactly enough, and more than enough.
  ItemsInventory::ItemList recipe = {Amount(stone, 3), Amount(wood, 2)};
  struct Case {
    float stone, wood;
    bool enough;
    std::vector<std::string> missing;
  } cases[] = {
      {0, 0, false, {"stone", "wood"}},
      {3, 1, false, {"wood"}},
      {2, 2, false, {"stone"}},
      {3, 2, true, {}},
      {10, 9, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stone << " stone, " << c.wood << " wood");
    // Subtracting an item's own count empties it, so each row starts from zero. On the first row
    // this takes 0 from 0, which is allowed.
    inventory["stone"]->Subtract(inventory["stone"]->Count());
    inventory["wood"]->Subtract(inventory["wood"]->Count());
    inventory.Add(*Amount(stone, c.stone));
    inventory.Add(*Amount(wood, c.wood));
    EXPECT_EQ(inventory.IsEnough(recipe), c.enough);
    ItemsInventory::ItemList missing;
    EXPECT_EQ(inventory.IsEnough(recipe, missing), c.enough);
    std::vector<std::string> ids;
    for (const auto& m : missing) ids.push_back(m->Id());
    // The first row expects both ids, so the check must not stop at the first item that falls
    // short. The names come in recipe order.
    EXPECT_EQ(ids, c.missing);
  }
  // The last row left 10 stone and 9 wood, and the comparisons took nothing away. Paying 3 and 2
  // leaves 7 of each.
  inventory.Subtract(recipe);
  EXPECT_FLOAT_EQ(inventory["stone"]->Count(), 7);
  EXPECT_FLOAT_EQ(inventory["wood"]->Count(), 7);
}

TEST_F(InventoryTest, ASaveWithEmptyEntriesOrATwiceSavedIdStillInitialises) {
  ItemsInventory inventory;
  inventory.itemsToSave.emplace();
  inventory.itemsToSave->push_back(nullptr);
  inventory.itemsToSave->push_back(std::make_shared<Item>(Config("stone"), 3));
  inventory.itemsToSave->push_back(std::make_shared<Item>(Config("stone"), 8));
  // Dropping the definitions leaves each item with its copied id alone, the state in which items
  // come out of a save. Init then has to match them by that id.
  for (auto& item : *inventory.itemsToSave)
    if (item) item->SetConfig(nullptr);
  inventory.Init({stone});
  ASSERT_NE(inventory["stone"], nullptr);
  // Lookup gives the entry with 3, neither the later 8 nor a sum of 11, and the duplicate and the
  // null entry stay in the list.
  EXPECT_FLOAT_EQ(inventory["stone"]->Count(), 3) << "the first item of an id counts";
  EXPECT_EQ(inventory.itemsToSave->size(), 3u) << "nothing is thrown away";
}

// Definition files in a resource folder of their own.
struct DefinitionFilesTest : ::testing::Test {
  std::filesystem::path root;
  std::filesystem::path previousRoot;
  void SetUp() override {
    root = test_support::MakeTempDir("cloudacre-items");
    std::filesystem::create_directories(root / "Defs");
    // The resource root is shared by the whole process, so the old one is read before it is
    // replaced and put back in TearDown, ahead of deleting the folder.
    previousRoot = platform::Resources::Root();
    platform::Resources::SetRoot(root);
  }
  void TearDown() override {
    platform::Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a test
  // loads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root / "Defs" / name) << text; }
};

TEST_F(DefinitionFilesTest, ADefinitionFileReadsItsCapAndIconLayers) {
  std::string error;
  auto c = ReadItemConfig("stone", R"({"hasMaxValue": true, "maxValue": 10,
      "icon": [{"sprite": "circle", "color": [0.5, 0.25, 1], "offset": [-10, 20], "size": [60, 40]},
               {"sprite": "star"}]})",
                          error);
  ASSERT_NE(c, nullptr) << error;
  // The id comes from the name passed in, as the JSON holds none.
  EXPECT_EQ(c->Id(), "stone");
  EXPECT_TRUE(c->HasMaxValue());
  EXPECT_FLOAT_EQ(c->MaxValue(), 10);
  ASSERT_EQ(c->Icon().size(), 2u);
  EXPECT_EQ(c->Icon()[0].sprite, "circle");
  EXPECT_FLOAT_EQ(c->Icon()[0].color.b, 1);
  // The colour was given as three numbers, so alpha falls back to 1.
  EXPECT_FLOAT_EQ(c->Icon()[0].color.a, 1);
  EXPECT_FLOAT_EQ(c->Icon()[0].offset.x, -10);
  EXPECT_FLOAT_EQ(c->Icon()[0].size.y, 40);
  EXPECT_EQ(c->Icon()[1].sprite, "star");
  EXPECT_FLOAT_EQ(c->Icon()[1].size.x, 100) << "defaults";

  auto plain = ReadItemConfig("wood", "{}", error);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->HasMaxValue());
  EXPECT_TRUE(plain->Icon().empty());
}

TEST_F(DefinitionFilesTest, ABadDefinitionSaysWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{\"maxValue\": 10", "not valid JSON"},
      {"[1, 2]", "expected an object, found array"},
      {R"({"maxValue": "ten"})", "maxValue: expected number, found string"},
      {R"({"hasMaxValue": 1})", "hasMaxValue: expected bool, found number"},
      {R"({"maxValue": -1})", "maxValue: expected a number from 0 to 1e+09, found -1"},
      {R"({"maxValue": 1e300})", "maxValue: expected a number from 0 to 1e+09, found 1e+300"},
      {R"({"icon": {"sprite": "circle"}})", "icon: expected array, found object"},
      {R"({"icon": [null]})", "icon[0]: expected an object, found null"},
      {R"({"icon": [{"sprite": ""}]})", "icon[0].sprite: expected the name of a sprite"},
      {R"({"icon": [{"color": [1, 1]}]})", "icon[0].color: expected [r, g, b] or [r, g, b, a], each from 0 to 1"},
      {R"({"icon": [{"color": [1, 2, 1]}]})", "icon[0].color: expected [r, g, b] or [r, g, b, a]"},
      {R"({"icon": [{}, {"size": [0, 10]}]})", "icon[1].size: expected [width, height], each above 0"},
      {R"({"icon": [{"offset": [1]}]})", "icon[0].offset: expected [x, y]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(ReadItemConfig("x", c.text, error), nullptr);
    // Only a part of the message has to match, which lets rows quote its start. Paths count layers
    // from zero: the row with `icon[1].size` also shows that an empty first layer is accepted.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(DefinitionFilesTest, AFolderLoadsInNameOrderAndABrokenFileIsLeftOutWithItsName) {
  Write("wood.json", R"({"hasMaxValue": true, "maxValue": 5})");
  Write("broken.json", R"({"maxValue": "lots"})");
  Write("stone.json", "{}");
  Write("notes.txt", "not a definition");
  // A folder whose name ends in .json has to be passed over quietly. The error list below has a
  // single entry, so neither this nor the text file may log an error.
  std::filesystem::create_directories(root / "Defs" / "sub.json");
  platform::LogCapture log;
  auto configs = LoadItemConfigs("Defs");
  std::vector<std::string> ids;
  for (const auto& c : configs) ids.push_back(c->Id());
  EXPECT_EQ(ids, (std::vector<std::string>{"stone", "wood"}));
  EXPECT_EQ(Errors(log), std::vector<std::string>{
                             "The item definition Defs/broken.json is left out: maxValue: expected number, found "
                             "string. Saved amounts of this item are kept."});
  EXPECT_TRUE(LoadItemConfigs("Missing").empty());
}

TEST_F(DefinitionFilesTest, AHugeDefinitionFileIsRefusedWithoutReadingIt) {
  // The padding is 102400 spaces, well over the limit of 65536. Blanks are legal in JSON, so the
  // file would parse and only its size can get it refused.
  Write("big.json", "{\"maxValue\": 1" + std::string(100 * 1024, ' ') + "}");
  platform::LogCapture log;
  EXPECT_TRUE(LoadItemConfigs("Defs").empty());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Defs/big.json is left out: is larger than 65536 bytes"));
}

TEST_F(DefinitionFilesTest, TheLoadingSystemReadsItsFolderAtInit) {
  Write("broken.json", "[");
  testing_support::FrameworkScene s;
  auto& state = s.State(Velbrook::GameStateID::Game);
  auto& system = s.System<ItemLoadingSystem>(state);
  // Has to be set before Start, since the folder is read during init. The log capture also
  // precedes Start to catch the error.
  system.loadingPath = "Defs";
  EXPECT_EQ(system.OverriddenHooks(), static_cast<unsigned>(Velbrook::kOnInit));
  platform::LogCapture log;
  s.Start();
  EXPECT_TRUE(
      log.Contains(platform::LogLevel::Error, "The item definition Defs/broken.json is left out: not valid JSON"));
}

}  // namespace
