// AutopilotPath: a grid path planner for the autopilot. The farm is cut into small cells; cells
// where the cloud would touch a trigger it must not brush against (another garden bed, a zone
// that acts on its own) or a wall are blocked, and the shortest path of free cells is found with
// A*. All storage is kept between plans, so planning costs no allocations once warmed up.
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

 private:
  int Index(int x, int z) const { return z * width_ + x; }
  bool CellBlocked(int x, int z) const;
  platform::Vector3 Centre(int x, int z, float y) const;

  platform::Vector2 min_{}, max_{}, half_{};
  float cell_ = 0.4f;
  int width_ = 0, height_ = 0;
  std::vector<platform::Bounds> obstacles_;
  std::vector<float> cost_;
  std::vector<int> from_;
  std::vector<std::uint8_t> state_;  // 0 new, 1 open, 2 closed, 3 blocked
  std::vector<int> open_;
  std::vector<platform::Vector3> path_;
  std::vector<int> cells_;
};

}  // namespace app
