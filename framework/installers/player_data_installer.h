// PlayerDataInstaller: loads the player record at start-up and writes it on every save event.
#pragma once

#include <memory>
#include <string>

#include "framework/data/player_data.h"
#include "framework/data/save_repair.h"
#include "framework/installers/installer.h"

namespace Velbrook {

class PlayerDataInstaller : public Installer {
 public:
  static constexpr const char* saveKey = "saveKey";

  int Order() const override { return 2; }
  void Process() override;

  std::shared_ptr<PlayerData> HandlePlayerData() { return Load(); }
  // The stored record, or a fresh one when there is none. A stored text that cannot be read is
  // kept under a backup key and a fresh record is used, so a damaged save never stops the game;
  // a readable record with values this farm cannot play is repaired (SaveRepair, with `limits`).
  std::shared_ptr<PlayerData> Load();
  // Writes the record; false (and an error in the log) when the store did not take it.
  bool Save();

  const std::shared_ptr<PlayerData>& data() const { return data_; }
  // Saves written, and saves the store refused, since the start.
  int savesWritten() const { return savesWritten_; }
  int savesFailed() const { return savesFailed_; }

  // What this farm allows a saved record to hold; set by whoever builds the scene.
  SaveLimits limits;

 private:
  std::shared_ptr<PlayerData> data_;
  int savesWritten_ = 0;
  int savesFailed_ = 0;
};

}  // namespace Velbrook
