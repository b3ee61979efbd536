/*
 * Keeps one player record in memory and mirrors it to the preferences store. Process loads it,
 * lists it for injection and subscribes to the save event. Save either calls Write or sets
 * writePending_, which the frame-end handler or OnDestroy picks up later.
 */
#include "framework/installers/player_data_installer.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/save_extension.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/wall_clock.h"
#include "platform/storage/preferences.h"

namespace Velbrook {

void PlayerDataInstaller::Process() {
  data_ = HandlePlayerData();
  // The list holds a bare pointer; data_ keeps the record alive behind it.
  Bootstrap::Instance->itemsToInject.push_back(data_.get());
  Bootstrap::Instance->SaveEvent.Subscribe([this] { Save(); }, this);
  if (platform::Engine::HasCurrent()) {
    engine_ = &platform::Engine::Current();
    engine_->frameEnd.Subscribe(
        [this] {
          // A held write stays pending here, so frames ending during a hold leave it waiting.
          if (writePending_ && !holding_) Write();
        },
        this);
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
      // The copy comes first: if it fails, the exception leaves Load before a fresh record exists
      // that could overwrite the damaged text.
      std::string backup = SaveExtension::KeepDamaged(saveKey);
      platform::Log::Error("The saved game could not be read (" + error + "). It was kept under the key \"" + backup +
                           "\" and a new game starts.");
      return std::make_shared<PlayerData>();
    }
  }
  return std::make_shared<PlayerData>();
}

void PlayerDataInstaller::Save() {
  if (holding_ || (engine_ && engine_->InFrame())) {
    writePending_ = true;
    return;
  }
  Write();
}

void PlayerDataInstaller::HoldWrites() { holding_ = true; }

bool PlayerDataInstaller::ReleaseWrites() {
  // Without a hold there is nothing to release, so this reports success without writing.
  if (!holding_) return true;
  holding_ = false;
  return Write();
}

bool PlayerDataInstaller::Write() {
  // Cleared before the attempt, so a refused write is not repeated each frame; the next save event
  // tries again.
  writePending_ = false;
  if (!data_) return false;
  char time[24];
  const double now = std::floor(platform::WallClock::Now());
  const auto end = std::to_chars(time, time + sizeof time, static_cast<long long>(now)).ptr;
  auto& prefs = platform::Preferences::Current();
  // The record goes first, and a refusal skips the time, so the transaction reports failure as a
  // whole.
  if (prefs.WriteAtomically([&] {
        return SaveExtension::Save(*data_, saveKey) &&
               prefs.SetString(saveTimeKey, std::string_view(time, static_cast<std::size_t>(end - time)));
      })) {
    ++savesWritten_;
    NoteWrite(true);
    return true;
  }
  ++savesFailed_;
  NoteWrite(false);
  return false;
}

void PlayerDataInstaller::NoteWrite(bool kept) {
  // Logs changes only: refused, refused, taken gives one error and one info line.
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
  // Without an engine, Save writes at once unless held, so no write that should be kept can be
  // waiting.
  if (!engine_) return;
  engine_ = nullptr;
  // Held writes are dropped: the store keeps the record and the time it had, so a game closed
  // while the time away is played out plays that time again at the next start.
  if (writePending_ && !holding_) Write();
}

}  // namespace Velbrook
