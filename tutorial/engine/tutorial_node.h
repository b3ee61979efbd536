// TutorialNode: one node of a tutorial, an ordered list of steps under a key. The key is what the
// runner saves once every step of the node has completed. A node owns its steps; they are reused
// each time the node runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tutorial/engine/tutorial_step.h"

namespace Snippets::Tutorial {

class TutorialNode {
 public:
  using StepList = std::vector<std::unique_ptr<TutorialStep>>;

  // A node has at least one step: an empty list or a missing step throws std::invalid_argument
  // naming the node.
  TutorialNode(std::string key, StepList steps);

  const std::string& Key() const { return name; }
  const StepList& Steps() const { return steps; }

 private:
  std::string name;
  StepList steps;
};

}  // namespace Snippets::Tutorial
