#include "platform/storage/sqlite_preferences.h"

#include <sqlite3.h>

#include <ctime>
#include <stdexcept>
#include <system_error>

#include "platform/log/log.h"

namespace platform {

namespace {

constexpr int kKindInt = 0;
constexpr int kKindString = 1;

// Journal settings. WAL with synchronous=NORMAL: a commit appends to the -wal file with write()
// and returns; it is fsynced at checkpoints. SQLite guarantees that a transaction in WAL mode is
// atomic whatever the synchronous level, and a process that dies (even by SIGKILL) loses nothing
// that was committed, because the bytes are already in the OS. Only a power cut or OS crash can
// roll back the last few commits - the file stays consistent and holds an older complete value.
// FULL would add an fsync to every save (several per second while the player is paying for a
// bed), which stalls frames on phones and SD cards for no gain against what the game can suffer.
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT);";

// RAII reset so a statement never stays mid-step (which would hold a read transaction open).
struct StatementScope {
  sqlite3_stmt* s;
  ~StatementScope() { sqlite3_reset(s); }
};

void BindKey(sqlite3_stmt* s, const std::string& key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::filesystem::path file, Mode mode) : path_(std::move(file)), mode_(mode) {
  int code = SQLITE_OK;
  std::string message;
  if (TryOpen(&code, &message)) return;
  if (mode_ == Mode::ReadOnly && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT))
    throw std::runtime_error("preferences file '" + path_.string() + "' cannot be read: " + message);
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
    std::filesystem::path moved = MoveAsideCorruptFile();
    Log::Warning("preferences file '" + path_.string() + "' is not a readable database (" + message +
                 "); moved it to '" + moved.string() + "' and started a new one");
    if (TryOpen(&code, &message)) return;
  }
  throw std::runtime_error("cannot open preferences file '" + path_.string() + "': " + message);
}

SqlitePreferences::~SqlitePreferences() { Close(); }

bool SqlitePreferences::TryOpen(int* code, std::string* message) {
  auto fail = [&](int c) {
    *code = c & 0xFF;
    *message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(c);
    Close();
    return false;
  };
  const bool readOnly = mode_ == Mode::ReadOnly;
  int rc = sqlite3_open_v2(path_.c_str(), &db_,
                           readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  // Another process (a second game, --print-save) may hold the write lock for a moment.
  sqlite3_busy_timeout(db_, 2000);
  rc = sqlite3_exec(db_, readOnly ? "SELECT count(*) FROM sqlite_schema;" : kSetup, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  // A damaged page deeper in the file would only show up at some later read; the store is small,
  // so check it all now while it can still be set aside.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(check);
  bool healthy =
      rc == SQLITE_ROW && std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  std::string detail =
      rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : sqlite3_errmsg(db_);
  sqlite3_finalize(check);
  if (!healthy) {
    // The report lists every bad page; its start is enough for the log.
    for (char& c : detail) c = c == '\n' ? ' ' : c;
    if (detail.size() > 120) detail = detail.substr(0, 120) + "...";
    *code = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? SQLITE_CORRUPT : (rc & 0xFF);
    *message = "integrity check failed: " + detail;
    Close();
    return false;
  }

  struct {
    sqlite3_stmt** statement;
    const char* sql;
  } const statements[] = {
      {&get_, "SELECT kind, ivalue, svalue FROM prefs WHERE key = ?1"},
      {&setInt_, "INSERT OR REPLACE INTO prefs(key, kind, ivalue, svalue) VALUES(?1, 0, ?2, NULL)"},
      {&setString_, "INSERT OR REPLACE INTO prefs(key, kind, ivalue, svalue) VALUES(?1, 1, NULL, ?2)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
      {&keys_, "SELECT key FROM prefs ORDER BY key"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  if (readOnly) {
    // Only the reading statements; a file that never held the table is an empty store.
    sqlite3_stmt* table = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1, &table,
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    const bool hasTable = sqlite3_step(table) == SQLITE_ROW;
    sqlite3_finalize(table);
    if (!hasTable) return true;
  }
  for (const auto& s : statements) {
    if (readOnly && s.statement != &get_ && s.statement != &keys_) continue;
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  return true;
}

void SqlitePreferences::Close() {
  for (sqlite3_stmt** s :
       {&get_, &setInt_, &setString_, &delete_, &deleteAll_, &keys_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

std::filesystem::path SqlitePreferences::MoveAsideCorruptFile() {
  namespace fs = std::filesystem;
  const std::string base = path_.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  fs::path target = base;
  for (int n = 1; fs::exists(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path_, target, ec);
  if (ec) {
    throw std::runtime_error("cannot open preferences file '" + path_.string() +
                             "': it is damaged and could not be moved aside: " + ec.message());
  }
  // The journal belongs to the damaged file; left in place it would be replayed into the new one.
  const fs::path wal = path_.string() + "-wal";
  if (fs::exists(wal, ec)) fs::rename(wal, target.string() + "-wal", ec);
  fs::remove(path_.string() + "-shm", ec);
  fs::remove(path_.string() + "-journal", ec);
  return target;
}

bool SqlitePreferences::Run(sqlite3_stmt* statement, const char* what) {
  if (!statement) {
    WriteRefused(std::string("preferences '") + path_.string() + "': " + what +
                 " refused: the store is open read-only");
    return false;
  }
  StatementScope scope{statement};
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) {
    WriteRefused(std::string("preferences '") + path_.string() + "': " + what + " failed: " + sqlite3_errmsg(db_));
    return false;
  }
  // A write is kept once it is committed: a statement inside a transaction is not yet, and a
  // rollback keeps nothing.
  if (statement != rollback_ && sqlite3_get_autocommit(db_)) WriteKept();
  return true;
}

int SqlitePreferences::GetInt(const std::string& key, int def) {
  if (!get_) return def;
  StatementScope scope{get_};
  BindKey(get_, key);
  if (sqlite3_step(get_) != SQLITE_ROW || sqlite3_column_int(get_, 0) != kKindInt) return def;
  return sqlite3_column_int(get_, 1);
}

bool SqlitePreferences::SetInt(const std::string& key, int value) {
  if (!setInt_) return Run(nullptr, "writing an int");
  BindKey(setInt_, key);
  sqlite3_bind_int(setInt_, 2, value);
  return Run(setInt_, "writing an int");
}

bool SqlitePreferences::GetString(const std::string& key, std::string& out) {
  if (!get_) return false;
  StatementScope scope{get_};
  BindKey(get_, key);
  if (sqlite3_step(get_) != SQLITE_ROW || sqlite3_column_int(get_, 0) != kKindString) return false;
  const unsigned char* text = sqlite3_column_text(get_, 2);
  const int size = sqlite3_column_bytes(get_, 2);
  out.assign(reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>("")),
             static_cast<std::size_t>(size));
  return true;
}

bool SqlitePreferences::SetString(const std::string& key, std::string_view value) {
  if (!setString_) return Run(nullptr, "writing a string");
  BindKey(setString_, key);
  // An empty string_view may have a null data pointer, which SQLite would store as NULL.
  sqlite3_bind_text(setString_, 2, value.empty() ? "" : value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  return Run(setString_, "writing a string");
}

bool SqlitePreferences::HasKey(const std::string& key) {
  if (!get_) return false;
  StatementScope scope{get_};
  BindKey(get_, key);
  return sqlite3_step(get_) == SQLITE_ROW;
}

void SqlitePreferences::DeleteKey(const std::string& key) {
  if (!delete_) return (void)Run(nullptr, "deleting a key");
  BindKey(delete_, key);
  Run(delete_, "deleting a key");
}

void SqlitePreferences::DeleteAll() { Run(deleteAll_, "deleting all keys"); }

std::vector<std::string> SqlitePreferences::Keys() {
  std::vector<std::string> keys;
  if (!keys_) return keys;
  StatementScope scope{keys_};
  while (sqlite3_step(keys_) == SQLITE_ROW) {
    keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(keys_, 0)),
                      static_cast<std::size_t>(sqlite3_column_bytes(keys_, 0)));
  }
  return keys;
}

bool SqlitePreferences::BeginWrites() { return Run(begin_, "starting a transaction"); }

bool SqlitePreferences::CommitWrites() {
  if (Run(commit_, "committing a transaction")) return true;
  // A commit that failed (disk full, ...) may leave the transaction open: undo it, so the store
  // keeps what it held before and the next write starts afresh.
  if (db_ && !sqlite3_get_autocommit(db_)) CancelWrites();
  return false;
}

void SqlitePreferences::CancelWrites() {
  if (db_ && !sqlite3_get_autocommit(db_)) Run(rollback_, "rolling back a transaction");
}

}  // namespace platform
