#include "framework/installers/player_data_installer.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/save_extension.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/storage/preferences.h"

namespace Velbrook {

void PlayerDataInstaller::Process() {
  data_ = HandlePlayerData();
  Bootstrap::Instance->itemsToInject.push_back(data_.get());
  Bootstrap::Instance->SaveEvent.Subscribe([this] { Save(); }, this);
  if (platform::Engine::HasCurrent()) {
    engine_ = &platform::Engine::Current();
    engine_->frameEnd.Subscribe([this] {
      if (writePending_) Write();
    }, this);
  }
}

std::shared_ptr<PlayerData> PlayerDataInstaller::Load() {
  auto record = std::make_shared<PlayerData>();
  std::string error;
  switch (SaveExtension::TryLoad(saveKey, *record, &error)) {
    case SaveExtension::LoadStatus::Missing:
      return std::make_shared<PlayerData>();
    case SaveExtension::LoadStatus::Loaded:
      SaveRepair::Repair(*record, limits);
      return record;
    case SaveExtension::LoadStatus::Damaged: {
      std::string backup = SaveExtension::KeepDamaged(saveKey);
      platform::Log::Error("The saved game could not be read (" + error + "). It was kept under the key \"" +
                           backup + "\" and a new game starts.");
      return std::make_shared<PlayerData>();
    }
  }
  return std::make_shared<PlayerData>();
}

void PlayerDataInstaller::Save() {
  if (engine_ && engine_->InFrame()) {
    writePending_ = true;
    return;
  }
  Write();
}

bool PlayerDataInstaller::Write() {
  writePending_ = false;
  if (!data_) return false;
  if (SaveExtension::Save(*data_, saveKey)) {
    ++savesWritten_;
    NoteWrite(true);
    return true;
  }
  ++savesFailed_;
  NoteWrite(false);
  return false;
}

void PlayerDataInstaller::NoteWrite(bool kept) {
  if (saveRefused_ == !kept) return;
  saveRefused_ = !kept;
  if (saveRefused_)
    platform::Log::Error(
        "Progress cannot be saved on this device: the store refused the saved game. The game plays on, the last "
        "saved game is kept, and every save tries again.");
  else
    platform::Log::Info("The game is saved again.");
}

void PlayerDataInstaller::OnDestroy() {
  if (!engine_) return;
  engine_ = nullptr;
  if (writePending_) Write();
}

}  // namespace Velbrook
