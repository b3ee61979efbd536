// Preferences in one SQLite file (the native builds' store, "prefs.sqlite3" in the data dir).
//
// Every Set is one autocommit statement, so each write is atomic and durable against the
// process being killed at any instant: a reader afterwards sees the old value or the new one,
// never a mix; WriteAtomically makes several writes one transaction in the same way. Statements
// are prepared once and reused.
//
// Opening throws std::runtime_error naming the path when the file cannot be opened or created.
// A file that is not a readable database is not thrown away: it is renamed to
// "<name>.corrupt-<unix time>" (with its -wal file), a warning is logged, and a fresh store is
// started in its place. Write failures after opening (disk full, a file system turned read-only)
// are reported by the setters' results and logged as an error once per run of them (see
// Preferences::WriteRefused); the file keeps what it held before the refused write.
//
// Opened ReadOnly (for tools that only look, such as --print-save) the store changes nothing on
// disk: a damaged file throws instead of being moved aside, a file without the table reads as an
// empty store, and every write is refused.
#pragma once

#include <filesystem>
#include <string>

#include "platform/storage/preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePreferences final : public Preferences {
 public:
  static constexpr const char* kDefaultFileName = "prefs.sqlite3";

  enum class Mode { ReadWrite, ReadOnly };

  explicit SqlitePreferences(std::filesystem::path file, Mode mode = Mode::ReadWrite);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  using Preferences::GetString;

  int GetInt(const std::string& key, int def = 0) override;
  bool SetInt(const std::string& key, int value) override;
  bool GetString(const std::string& key, std::string& out) override;
  bool SetString(const std::string& key, std::string_view value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() override;

  const std::filesystem::path& Path() const { return path_; }

 protected:
  bool BeginWrites() override;
  bool CommitWrites() override;
  void CancelWrites() override;

 private:
  bool TryOpen(int* code, std::string* message);
  void Close();
  std::filesystem::path MoveAsideCorruptFile();
  bool Run(sqlite3_stmt* statement, const char* what);

  std::filesystem::path path_;
  Mode mode_ = Mode::ReadWrite;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* setString_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* keys_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace platform
