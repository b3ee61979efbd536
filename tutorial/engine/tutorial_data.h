// TutorialData: the tutorial runner's saved record, the keys of the completed nodes in the order
// they were completed.
#pragma once

#include <string>
#include <vector>

namespace Snippets::Tutorial {

struct TutorialData {
  std::vector<std::string> CompletedNodes;

  template <class V>
  void Fields(V& v) {
    v("CompletedNodes", CompletedNodes);
  }
};

}  // namespace Snippets::Tutorial
