/*
 * Loads the saved player record straight from the store in the data dir, without building an
 * engine or a scene, and writes it as indented JSON to one stream and failures to the other.
 */
#include "app/print_save.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <ostream>

#include "app/data_dir.h"
#include "framework/data/player_data.h"
#include "framework/data/save_extension.h"
#include "framework/installers/player_data_installer.h"
#include "platform/serialization/record_io.h"
#include "platform/storage/sqlite_preferences.h"

namespace app {

int PrintSave(const std::optional<std::string>& given, std::ostream& out, std::ostream& err) {
  std::filesystem::path dir = ResolveDataDir(given);
  std::filesystem::path file = dir / platform::SqlitePreferences::kDefaultFileName;
  // Checked before opening, so that a dir with no store gives 1 and not the 2 of a failed open.
  if (!std::filesystem::exists(file)) {
    err << "cloudacre: there is no saved game in " << dir.string() << "\n";
    return 1;
  }
  // Read-only: printing never changes the data dir, not even a damaged store (a game would move
  // that aside and start a new one).
  std::unique_ptr<platform::SqlitePreferences> opened;
  try {
    opened = std::make_unique<platform::SqlitePreferences>(file, platform::SqlitePreferences::Mode::ReadOnly);
  } catch (const std::exception& e) {
    err << "cloudacre: the saved game in " << dir.string() << " cannot be read: " << e.what() << "\n";
    return 2;
  }
  platform::SqlitePreferences& prefs = *opened;
  // TryLoad is handed a key but no store, so the store has to be the current one during the call.
  platform::Preferences::SetCurrent(&prefs);
  Velbrook::PlayerData record;
  std::string error;
  auto status = Velbrook::SaveExtension::TryLoad(Velbrook::PlayerDataInstaller::saveKey, record, &error);
  // Cleared before any return below, since the store dies with this function and the global
  // pointer would dangle.
  platform::Preferences::SetCurrent(nullptr);
  switch (status) {
    // The store can exist without holding a record under this key.
    case Velbrook::SaveExtension::LoadStatus::Missing:
      err << "cloudacre: there is no saved game in " << dir.string() << "\n";
      return 1;
    case Velbrook::SaveExtension::LoadStatus::Damaged:
      err << "cloudacre: the saved game in " << dir.string() << " cannot be read: " << error << "\n";
      return 2;
    case Velbrook::SaveExtension::LoadStatus::Loaded:
      out << platform::ToJson(record).dump(2) << "\n";
      return 0;
  }
  return 2;
}

}  // namespace app
