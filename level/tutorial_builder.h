// Builds the first-run tutorial from the level file: the runner with its one node of steps, the
// arrow (the view's camera for the sale step under it), its places and caption positions, and the
// caption.
#pragma once

#include <string_view>
#include <vector>

#include "level/level_data.h"
#include "platform/scene/scene.h"

namespace platform {
class Transform;
}

namespace level {

// The step classes a level's tutorial may list, by name, in the order they usually run.
const std::vector<std::string_view>& TutorialStepNames();

// Call inside an open build of the scene; `data` has a tutorial (checked by the level reader).
// `cloud` is the player's cloud, which the guide to out-of-view places floats beside.
void BuildTutorial(platform::Scene& scene, platform::GameObject* world, const LevelData& data,
                   platform::Transform* cloud);

}  // namespace level
