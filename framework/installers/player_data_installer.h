// PlayerDataInstaller: loads the player record at start-up and writes it on every save event.
#pragma once

#include <memory>
#include <string>

#include "framework/data/player_data.h"
#include "framework/installers/installer.h"

namespace Velbrook {

class PlayerDataInstaller : public Installer {
 public:
  static constexpr const char* saveKey = "saveKey";

  int Order() const override { return 2; }
  void Process() override;

  std::shared_ptr<PlayerData> HandlePlayerData() { return Load(); }
  // The stored record, or a fresh one when there is none. A stored text that cannot be read is
  // kept under a backup key and a fresh record is used, so a damaged save never stops the game.
  std::shared_ptr<PlayerData> Load();
  void Save();

  const std::shared_ptr<PlayerData>& data() const { return data_; }

 private:
  std::shared_ptr<PlayerData> data_;
};

}  // namespace Velbrook
