/*
 * Keeps the enabled cameras in one process-wide list and picks the one with the lowest depth as
 * main; on a tie the earliest enabled wins.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> all;
  return all;
}
}  // namespace

void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() {
  auto& all = Cameras();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : Cameras())
    if (!best || c->depth < best->depth) best = c;
  return best;
}

}  // namespace platform
