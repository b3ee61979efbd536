// Where the game keeps its saved game, analytics and screenshots.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// --data-dir when given, else $XDG_DATA_HOME/cloudacre, else ~/.local/share/cloudacre.
std::filesystem::path ResolveDataDir(const std::optional<std::string>& given);

// One game per data dir: holds an exclusive lock on "cloudacre.lock" in the dir for as long as it
// lives (the system drops it when the process ends, however it ends). Two games on one store would
// overwrite each other's saves, or fail them with "database is locked".
class DataDirLock {
 public:
  // Throws std::runtime_error with a clear message when another game holds the dir, or when the
  // lock file cannot be made.
  explicit DataDirLock(const std::filesystem::path& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  [[maybe_unused]] int fd_ = -1;  // a browser has no data dir to lock: unused there
};

}  // namespace app
