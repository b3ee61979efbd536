/*
 * Takes ownership of a node's steps and rejects an empty list or a null entry, so the runner can
 * index and call steps without checking them.
 */
#include "tutorial/engine/tutorial_node.h"

#include <stdexcept>

namespace Snippets::Tutorial {

TutorialNode::TutorialNode(std::string key, StepList list) : name(std::move(key)), steps(std::move(list)) {
  if (steps.empty()) throw std::invalid_argument("the tutorial node \"" + name + "\" has no steps");
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (!steps[i])
      throw std::invalid_argument("the tutorial node \"" + name + "\" has no step at position " + std::to_string(i));
}

}  // namespace Snippets::Tutorial
