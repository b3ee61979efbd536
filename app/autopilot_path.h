// AutopilotPath: a grid path planner for the autopilot. The farm is cut into small cells; cells
// where the cloud would touch a trigger it must not brush against (another garden bed, a zone
// that acts on its own) or a wall are blocked, and the shortest path of free cells is found with
// A*. All storage is kept between plans, so planning costs no allocations once warmed up.
//
// Planning is cheap where nothing changed: which cells are blocked is worked out once per set of
// obstacles (the same boxes as for the last plan keep the answers of the last plan), and a plan
// touches only the cells it reaches (no clearing of the whole grid). The path found is the same
// as a search that looks at every obstacle for every cell it meets.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace app {

class AutopilotPath {
 public:
  // The area to plan in (x, z) and the cloud's half size on the ground.
  void Setup(platform::Vector2 min, platform::Vector2 max, platform::Vector2 cloudHalf, float cell = 0.4f);

  // Obstacles for the next plan: boxes (world bounds) the cloud must not overlap.
  void ClearObstacles() { obstacles_.clear(); }
  void AddObstacle(const platform::Bounds& b) { obstacles_.push_back(b); }

  // Plans from `from` to `to`; false when no path exists. The way points are cell centres from
  // the first step to the goal, with the goal itself last.
  bool Plan(platform::Vector3 from, platform::Vector3 to);
  const std::vector<platform::Vector3>& waypoints() const { return path_; }

  bool Blocked(platform::Vector3 p) const;

  // How many cells the last plan had to test against the obstacles (the rest were known).
  std::size_t cellsTestedLastPlan() const { return cellsTested_; }

 private:
  int Index(int x, int z) const { return z * width_ + x; }
  bool CellBlocked(int x, int z);
  platform::Vector3 Centre(int x, int z, float y) const;
  // A cell's search state in the current plan: 0 new, 1 open, 2 closed, 3 blocked.
  std::uint8_t StateOf(int c) const { return stamp_[static_cast<std::size_t>(c)] == plan_ ? state_[static_cast<std::size_t>(c)] : 0; }
  void SetState(int c, std::uint8_t s) {
    stamp_[static_cast<std::size_t>(c)] = plan_;
    state_[static_cast<std::size_t>(c)] = s;
  }

  platform::Vector2 min_{}, max_{}, half_{};
  float cell_ = 0.4f;
  int width_ = 0, height_ = 0;
  std::vector<platform::Bounds> obstacles_;
  std::vector<platform::Bounds> planned_;  // the obstacles the blocked cells were worked out for
  std::uint32_t obstacleSet_ = 0;          // bumped when they change
  std::vector<std::uint32_t> blockedFor_;  // by cell: the obstacle set its answer belongs to
  std::vector<std::uint8_t> blocked_;
  std::uint32_t plan_ = 0;
  std::vector<std::uint32_t> stamp_;  // by cell: the plan its state belongs to
  std::vector<std::uint8_t> state_;
  std::vector<float> cost_;
  std::vector<float> score_;  // cost + distance to the goal
  std::vector<int> from_;
  std::vector<int> openAt_;  // by cell: its place in open_, while open
  std::vector<int> open_;
  std::vector<int> heapAt_;  // by cell: its place in heap_, while open
  std::vector<int> heap_;    // the open cells, lowest (score, place in open_) first
  std::vector<platform::Vector3> path_;
  std::vector<int> cells_;
  std::size_t cellsTested_ = 0;
};

}  // namespace app
