// TutorialDataController: which tutorial nodes are completed, kept in the preferences store under
// "TutorialDataController" as JSON ({"CompletedNodes":["first","second"]}).
//
// A stored text that cannot be read (not JSON, or not that shape) is copied to a backup key
// ("TutorialDataController.damaged", ...), an error line names the problem and the backup, and
// the controller starts as if no node were completed.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "tutorial/engine/tutorial_data.h"

namespace Snippets::Tutorial {

class TutorialDataController {
 public:
  static constexpr const char* saveKey = "TutorialDataController";

  // Loads the stored record, or starts an empty one when there is none.
  TutorialDataController();

  const std::vector<std::string>& CompletedNodes() const { return data.CompletedNodes; }

  // Records the node as completed and saves at once.
  void CompleteNode(const std::string& key);
  bool HasKey(const std::string& key) const;
  // Forgets every completed node; does not save.
  void Reset();

 private:
  void Save();

  TutorialData data;
  std::unordered_set<std::string> nodesMap;
};

}  // namespace Snippets::Tutorial
