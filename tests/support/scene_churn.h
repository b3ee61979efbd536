// SceneChurn: whether the scene made, lost or started anything since it was taken. Tests of
// steady frames take one before a frame: a frame that made an object (a crop's plants and blocks,
// a hired worker), lost one or started a new one's components is not plain play, whatever the
// count of live objects says (one made and one gone leave it as it was).
#pragma once

#include <cstdint>

#include "platform/scene/scene.h"

namespace test_support {

class SceneChurn {
 public:
  explicit SceneChurn(const platform::Scene& scene)
      : scene_(scene), made_(scene.ObjectsMade()), gone_(scene.ObjectsGone()), started_(scene.ComponentsStarted()) {}

  bool Changed() const {
    return scene_.ObjectsMade() != made_ || scene_.ObjectsGone() != gone_ || scene_.ComponentsStarted() != started_;
  }

 private:
  const platform::Scene& scene_;
  std::uint64_t made_, gone_, started_;
};

}  // namespace test_support
