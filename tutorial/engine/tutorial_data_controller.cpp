#include "tutorial/engine/tutorial_data_controller.h"

#include <nlohmann/json.hpp>

#include "framework/data/save_extension.h"
#include "platform/log/log.h"
#include "platform/serialization/record_io.h"
#include "platform/storage/preferences.h"

namespace Snippets::Tutorial {

namespace {

// Reads the stored text into `out`; on failure says why and leaves `out` as it was.
bool Parse(const std::string& text, TutorialData& out, std::string& why) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    why = "the stored text is not JSON";
    return false;
  }
  if (!platform::FromJson(j, out, &why)) return false;
  return true;
}

}  // namespace

TutorialDataController::TutorialDataController() {
  auto& prefs = platform::Preferences::Current();
  if (prefs.HasKey(saveKey)) {
    std::string text;
    std::string why;
    if (!prefs.GetString(saveKey, text)) {
      why = "the key holds a number, not text";
    } else if (Parse(text, data, why)) {
      why.clear();
    }
    if (!why.empty()) {
      data = TutorialData{};
      std::string backup = Velbrook::SaveExtension::KeepDamaged(saveKey);
      platform::Log::Error(std::string("The saved tutorial progress could not be read (") + why +
                           "). It was kept under the key \"" + backup +
                           "\" and the tutorial starts from its first node.");
    }
  }
  nodesMap.insert(data.CompletedNodes.begin(), data.CompletedNodes.end());
}

void TutorialDataController::CompleteNode(const std::string& key) {
  platform::Log::Info("Node with key: " + key + " completed");
  data.CompletedNodes.push_back(key);
  nodesMap.insert(key);
  Save();
}

bool TutorialDataController::HasKey(const std::string& key) const { return nodesMap.count(key) != 0; }

void TutorialDataController::Reset() {
  data.CompletedNodes.clear();
  nodesMap.clear();
}

void TutorialDataController::Save() {
  // Keys are the node names the designers chose; text that is not UTF-8 is written with
  // replacement characters rather than failing the save.
  platform::Preferences::Current().SetString(
      saveKey, platform::ToJson(data).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace Snippets::Tutorial
