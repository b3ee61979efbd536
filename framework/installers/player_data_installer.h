// PlayerDataInstaller: loads the player record at start-up and writes it on every save event.
//
// Save events raised during a frame are gathered: the record is written once, at the end of that
// frame (after all of its work, before the next frame), however many events the frame raised. A
// save event outside a frame writes at once, and so does the installer when it goes away with a
// write still waiting (a scene reload).
//
// Every write stores the wall-clock time beside the record (saveTimeKey, UNIX seconds as decimal
// text), in the same transaction: the time the player left is the time of the last save, and a
// kill between the two writes cannot leave a record with the time of another. While writes are
// held (the time away being played out) save events only mark a write as waiting; releasing
// them writes once.
// A write the store refuses (a full disk, a file system turned read-only, a browser storage that
// is full, blocked or missing) loses nothing the store held: it keeps the last record it took.
// The game plays on, every later save tries again, and saveRefused() is true from the first
// refused write to the next one that goes through (the screen shows it, SaveNotice); the log says
// so once at each of the two moments.
#pragma once

#include <memory>
#include <string>

#include "framework/bootstrap/installer.h"
#include "framework/data/player_data.h"
#include "framework/data/save_repair.h"

namespace platform {
class Engine;
}

namespace Velbrook {

class PlayerDataInstaller : public Installer {
 public:
  static constexpr const char* saveKey = "saveKey";
  static constexpr const char* saveTimeKey = "saveTime";

  int Order() const override { return 2; }
  void Process() override;

  std::shared_ptr<PlayerData> HandlePlayerData() { return Load(); }
  // The stored record, or a fresh one when there is none. A stored text that cannot be read is
  // kept under a backup key and a fresh record is used, so a damaged save never stops the game;
  // a readable record with values this farm cannot play is repaired (SaveRepair, with `limits`).
  std::shared_ptr<PlayerData> Load();
  // The save event's listener: writes the record now, or at the end of the frame that runs.
  void Save();
  void OnDestroy() override;

  const std::shared_ptr<PlayerData>& data() const { return data_; }
  // Writes of the record the store took, and writes it refused, since the start (the save events
  // of one frame make one write).
  int savesWritten() const { return savesWritten_; }
  int savesFailed() const { return savesFailed_; }
  bool writePending() const { return writePending_; }
  // Holds every write until the hold ends; ending it writes the record (and the time) once,
  // whether or not a save event came meanwhile. True when that write was taken. An installer that
  // goes while holding writes nothing.
  void HoldWrites();
  bool ReleaseWrites();
  bool holdingWrites() const { return holding_; }
  // Whether the last write was refused: progress made since the last good one is not stored.
  bool saveRefused() const { return saveRefused_; }

  // What this farm allows a saved record to hold; set by whoever builds the scene.
  SaveLimits limits;

 private:
  // Writes the record; false (and an error in the log) when the store did not take it.
  bool Write();
  // Follows the outcome of the writes, and says when saving stops and when it works again.
  void NoteWrite(bool kept);

  std::shared_ptr<PlayerData> data_;
  platform::Engine* engine_ = nullptr;  // whose frame end writes a waiting save
  int savesWritten_ = 0;
  int savesFailed_ = 0;
  bool writePending_ = false;
  bool holding_ = false;
  bool saveRefused_ = false;
};

}  // namespace Velbrook
