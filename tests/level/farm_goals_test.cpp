// The shipped farm's next goals in view: played by the autopilot, after every bed bought each
// closed field's sign tells the beds still to buy before it opens, each zone of the water worker
// chain that has shown up tells its beds to go, and until every field is open and every zone's
// worker bought there is always such a count in view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garden/culture_garden.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "support/farm_session.h"
#include "waterworkers/water_worker_zone.h"

namespace {

using test_support::FarmSession;

bool Shown(const platform::GameObject* go) { return go && go->activeInHierarchy(); }

TEST(FarmGoalsTest, ClosedFieldsAndZonesCountTheBedsToGoUntilEverythingIsOpen) {
  FarmSession s(level::LoadLevelFile(test_support::ShippedLevelPath()), {}, true, 1);
  s.Frames(1);
  const std::vector<CultureGarden*> fields = s.engine->scene.FindObjectsOfType<CultureGarden>(true);
  const std::vector<WaterWorkerZone*> zones = s.engine->scene.FindObjectsOfType<WaterWorkerZone>(true);
  ASSERT_GE(fields.size(), 7u);
  ASSERT_EQ(zones.size(), 3u);
  int lastBeds = -1, looks = 0, zoneCounts = 0;
  bool everythingOpen = false;
  // Seventy-five minutes: the last zone's worker is bought at about 50 and the last field opens at
  // about 63 (the timeline in docs/pacing.md).
  for (int second = 0; second < 75 * 60 && !everythingOpen; ++second) {
    s.Seconds(1);
    const int beds = s.player().totalBoughtGardens;
    if (beds == lastBeds) continue;
    lastBeds = beds;
    ++looks;
    int inView = 0;
    for (const CultureGarden* f : fields) {
      const bool closed = Shown(f->closeCover);
      EXPECT_EQ(closed, beds < f->buyGardensToOpen) << f->gameObject()->name << " at " << beds << " beds";
      if (!closed) continue;
      const int left = f->buyGardensToOpen - beds;
      EXPECT_EQ(f->leftToBuyText->text(), "Buy " + std::to_string(left) + (left == 1 ? " garden bed" : " garden beds"));
      ++inView;
    }
    bool allWorkers = true;
    for (const WaterWorkerZone* z : zones) {
      allWorkers = allWorkers && z->data->bought == 1;
      if (!Shown(z->globalView)) continue;
      if (Shown(z->buyView)) ++inView;  // its worker's price is in view
      if (!Shown(z->closedView)) continue;
      EXPECT_EQ(std::stoi(z->gardensBeforeUnlock->text()), z->gardensToOpen - beds) << "zone " << z->index;
      ++inView;
      ++zoneCounts;
    }
    everythingOpen = allWorkers && inView == 0;
    if (!everythingOpen) {
      EXPECT_GE(inView, 1) << "nothing tells what opens next at " << beds << " beds";
    }
  }
  EXPECT_TRUE(everythingOpen) << "every field opens and every worker of the chain is bought in 75 minutes";
  EXPECT_GE(looks, 25) << "seen after each of the beds bought";
  EXPECT_GE(zoneCounts, 2) << "the zones count down too, not only the fields";
}

}  // namespace
