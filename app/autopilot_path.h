// AutopilotPath: a grid path planner for the autopilot. The farm is cut into small cells; cells
// where the cloud would touch a trigger it must not brush against (another garden bed, a zone
// that acts on its own) or a wall are blocked, and the shortest path of free cells is found with
// A*. All storage is kept between plans, so planning costs no allocations once warmed up.
//
// Planning is cheap where nothing changed: each cell counts the obstacles that block it, and a
// new set of obstacles only paints the boxes that came and rubs out the ones that went (most
// plans keep every box of the plan before, or all but one or two). A plan touches only the cells
// it reaches (no clearing of the whole grid). The path found is the same as a search that looks
// at every obstacle for every cell it meets and scans its open list for the best cell.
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

  // How many obstacles the last plan had to paint or rub out (0: the same boxes as the plan before).
  std::size_t obstaclesChangedLastPlan() const { return changed_; }

 private:
  // The grid has a border of blocked cells one cell wide round the area, so that a step never
  // leaves it. Index of the inner cell (x, z):
  int Index(int x, int z) const { return (z + 1) * stride_ + (x + 1); }
  platform::Vector3 Centre(int x, int z, float y) const;
  // Adds `delta` to the count of every cell the box blocks: whose centre brings the cloud within
  // the margin of the box on both axes.
  void Paint(const platform::Bounds& b, int delta);
  // Brings the counts from the boxes of the last plan to those of this one.
  void UpdateCounts();

  struct Node {
    float cost;          // of the best way found to the cell
    float score;         // cost + distance to the goal
    int from;            // the cell before it on that way
    int openAt;          // its place in open_, while open
    int heapAt;          // its place in heap_, while open
    std::uint32_t mark;  // plan number × 4 + search state (0 new, 1 open, 2 closed, 3 blocked)
  };
  // The open cells, lowest (score, place in open_) first; each entry carries its cell's key.
  struct Entry {
    float score;
    int openAt;
    int cell;
    int x, z;  // the cell's place on the grid (inner cells from 0)
  };
  static bool Before(const Entry& a, const Entry& b) {
    return a.score < b.score || (a.score == b.score && a.openAt < b.openAt);
  }
  void HeapPlace(std::size_t i, const Entry& e) {
    heap_[i] = e;
    nodes_[static_cast<std::size_t>(e.cell)].heapAt = static_cast<int>(i);
  }
  void HeapUp(std::size_t i);
  // Takes the first entry out.
  void HeapPop();

  platform::Vector2 min_{}, max_{}, half_{};
  float cell_ = 0.4f;
  int width_ = 0, height_ = 0, stride_ = 0;
  std::vector<platform::Bounds> obstacles_;
  std::vector<platform::Bounds> planned_;         // the obstacles the counts belong to
  std::vector<std::uint32_t> blockers_;           // by cell: obstacles blocking it (the border: one)
  std::vector<std::uint8_t> columnHit_, rowHit_;  // scratch of Paint
  std::uint32_t plan_ = 0;
  std::vector<Node> nodes_;
  std::vector<int> open_;
  std::vector<Entry> heap_;
  std::vector<platform::Vector3> path_;
  std::vector<int> cells_;
  std::size_t changed_ = 0;
};

}  // namespace app
