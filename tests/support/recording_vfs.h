// A file layer beneath SQLite for tests of what the disk holds: a VFS that hands every call to the
// system's own, logs the steps that change files in a watched folder (writes, truncations, syncs,
// deletions), and can refuse them as a full disk or a file system turned read-only does.
// Registered as the default while it lives, so a store opened meanwhile uses it unchanged.
//
// Disk replays a log of steps into the files a crash would leave: what was written, and what was
// last synced.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

enum class FileStepKind { Write, Truncate, Sync, Delete };

struct FileStep {
  std::string file;  // the file's name in the watched folder
  FileStepKind step;
  sqlite3_int64 offset;  // a write's offset, a truncation's size
  std::string data;      // a write's bytes
};

class RecordingVfs {
 public:
  RecordingVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "cloudacre-test-files";
    vfs_.pNext = nullptr;
    vfs_.xOpen = &Open;
    vfs_.xDelete = &Delete;
    vfs_.xAccess = [](sqlite3_vfs*, const char* n, int f, int* out) { return Real()->xAccess(Real(), n, f, out); };
    vfs_.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
      return Real()->xFullPathname(Real(), n, size, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs*, const char* n) { return Real()->xDlOpen(Real(), n); };
    vfs_.xDlError = [](sqlite3_vfs*, int n, char* out) { Real()->xDlError(Real(), n, out); };
    vfs_.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return Real()->xDlSym(Real(), h, s); };
    vfs_.xDlClose = [](sqlite3_vfs*, void* h) { Real()->xDlClose(Real(), h); };
    vfs_.xRandomness = [](sqlite3_vfs*, int n, char* out) { return Real()->xRandomness(Real(), n, out); };
    vfs_.xSleep = [](sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); };
    vfs_.xCurrentTime = [](sqlite3_vfs*, double* t) { return Real()->xCurrentTime(Real(), t); };
    vfs_.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return Real()->xGetLastError(Real(), n, out); };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return Real()->xCurrentTimeInt64(Real(), t); };
    g_current = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~RecordingVfs() {
    sqlite3_vfs_unregister(&vfs_);
    g_current = nullptr;
  }
  RecordingVfs(const RecordingVfs&) = delete;
  RecordingVfs& operator=(const RecordingVfs&) = delete;

  std::filesystem::path watched;
  // While set, the steps in the watched folder are appended to `steps`, and `onStep` runs before
  // each of them is carried out (it sees the files as they were just before).
  bool recording = false;
  std::vector<FileStep> steps;
  std::function<void()> onStep;
  // While not SQLITE_OK, every write, truncation and sync of a file in the watched folder is
  // refused with this code and changes nothing: SQLITE_FULL is a full disk, SQLITE_IOERR_WRITE
  // what a file system that turned read-only gives.
  int refuse = SQLITE_OK;
  int refused = 0;  // steps refused so far

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    const char* path;  // valid until the file is closed
  };

  static RecordingVfs& Me() { return *g_current; }
  static sqlite3_vfs* Real() { return g_current->real_; }
  static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  bool Watched(const char* path) const { return path && std::filesystem::path(path).parent_path() == watched; }

  // Logs a step; false when the step is to be refused.
  bool Step(const char* path, FileStepKind step, sqlite3_int64 offset, const void* data, int size) {
    if (!Watched(path)) return true;
    if (refuse != SQLITE_OK && step != FileStepKind::Delete) {
      ++refused;
      return false;
    }
    if (!recording) return true;
    if (onStep) onStep();
    steps.push_back({std::filesystem::path(path).filename().string(), step, offset,
                     data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : ""});
    return true;
  }

  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->path = name;
    const int rc = Real()->xOpen(Real(), name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
  }
  static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    Me().Step(name, FileStepKind::Delete, 0, nullptr, 0);
    return Real()->xDelete(Real(), name, syncDir);
  }

  static constexpr sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
      [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return R(f)->pMethods->xRead(R(f), out, n, at); },
      [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        if (!Me().Step(reinterpret_cast<File*>(f)->path, FileStepKind::Write, at, in, n)) return Me().refuse;
        return R(f)->pMethods->xWrite(R(f), in, n, at);
      },
      [](sqlite3_file* f, sqlite3_int64 size) {
        if (!Me().Step(reinterpret_cast<File*>(f)->path, FileStepKind::Truncate, size, nullptr, 0)) return Me().refuse;
        return R(f)->pMethods->xTruncate(R(f), size);
      },
      [](sqlite3_file* f, int flags) {
        if (!Me().Step(reinterpret_cast<File*>(f)->path, FileStepKind::Sync, 0, nullptr, 0)) return Me().refuse;
        return R(f)->pMethods->xSync(R(f), flags);
      },
      [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); },
      [](sqlite3_file* f, int lock) { return R(f)->pMethods->xLock(R(f), lock); },
      [](sqlite3_file* f, int lock) { return R(f)->pMethods->xUnlock(R(f), lock); },
      [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); },
      [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
      [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
      [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), offset, n, flags); },
      [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
      [](sqlite3_file* f, int deleteFlag) { return R(f)->pMethods->xShmUnmap(R(f), deleteFlag); },
      [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        if (R(f)->pMethods->iVersion < 3) return (*out = nullptr, SQLITE_OK);
        return R(f)->pMethods->xFetch(R(f), at, n, out);
      },
      [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        if (R(f)->pMethods->iVersion < 3) return SQLITE_OK;
        return R(f)->pMethods->xUnfetch(R(f), at, p);
      },
  };

  static inline RecordingVfs* g_current = nullptr;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

inline std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The store's files as the disk holds them: what was written, and what was last synced.
struct Disk {
  std::map<std::string, std::optional<std::string>> written, synced;

  // The files of `dir` with these names as they are now, taken as synced.
  static Disk Of(const std::filesystem::path& dir, const std::vector<std::string>& names) {
    Disk d;
    for (const std::string& name : names) d.written[name] = ReadFile(dir / name);
    d.AllSynced();
    return d;
  }

  void Apply(const FileStep& s) {
    std::optional<std::string>& f = written[s.file];
    switch (s.step) {
      case FileStepKind::Write: {
        if (!f) f.emplace();
        const auto end = static_cast<std::size_t>(s.offset) + s.data.size();
        if (f->size() < end) f->resize(end, '\0');
        f->replace(static_cast<std::size_t>(s.offset), s.data.size(), s.data);
        break;
      }
      case FileStepKind::Truncate:
        if (!f) f.emplace();
        f->resize(static_cast<std::size_t>(s.offset), '\0');
        break;
      case FileStepKind::Sync:
        synced[s.file] = f;
        break;
      case FileStepKind::Delete:
        f.reset();
        synced[s.file].reset();
        break;
    }
  }
  void AllSynced() { synced = written; }

  // Writes the files into `dir` as a killed process leaves them: everything written (it is with
  // the system already), synced or not.
  void LayOutKilled(const std::filesystem::path& dir) const {
    for (const auto& [name, content] : written)
      if (content) std::ofstream(dir / name, std::ios::binary) << *content;
  }
};

}  // namespace test_support
