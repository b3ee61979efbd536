// The preferences store: string keys mapped to an int or a string, kept between launches.
//
// A key holds one kind at a time; setting the other kind replaces it. Reading a key as the kind
// it does not hold gives the default, as if it were missing (HasKey still reports it).
// Backends: MemoryPreferences (tests), SqlitePreferences (native), WebPreferences (browser).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Preferences {
 public:
  virtual ~Preferences() = default;

  // The setters return false when the store could not keep the value (the backend logs why).
  virtual int GetInt(const std::string& key, int def = 0) = 0;
  virtual bool SetInt(const std::string& key, int value) = 0;

  // The string under key, or def when the key is missing or holds an int.
  virtual std::string GetString(const std::string& key, std::string_view def = "") {
    std::string out;
    if (GetString(key, out)) return out;
    return std::string(def);
  }
  // Copies the string under key into out, reusing its capacity, and returns true; returns false
  // and leaves out untouched when the key is missing or holds an int.
  virtual bool GetString(const std::string& key, std::string& out) = 0;
  virtual bool SetString(const std::string& key, std::string_view value) = 0;

  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Every key, in ascending byte order.
  virtual std::vector<std::string> Keys() = 0;

  // Keeps several writes together: `writes` (returning bool) runs as one change of the store,
  // which keeps every write it made when it returns true, and none of them when it returns false
  // or the store cannot commit; a process killed before the end leaves the store as it was.
  // Returns whether the writes were kept. Not nested. On a store that applies each write at once
  // and cannot stop between two of them (memory, the browser's), the writes simply run.
  template <class Writes>
  bool WriteAtomically(Writes&& writes) {
    if (!BeginWrites()) return false;
    if (!writes()) {
      CancelWrites();
      return false;
    }
    return CommitWrites();
  }

  // The store the game reads and writes. Not owned; set by the program (or a test) at start.
  static Preferences& Current();
  static void SetCurrent(Preferences* store);

 protected:
  // The backend's transaction around WriteAtomically; CommitWrites undoes everything itself when
  // it cannot commit.
  virtual bool BeginWrites() { return true; }
  virtual bool CommitWrites() { return true; }
  virtual void CancelWrites() {}

  // A backend reports every write it made here. A refused write logs `why` as an error only when
  // it starts a run of refusals, so a store that refuses every write (a full disk, a storage the
  // browser keeps closed) says so once rather than at every save; the next write it keeps ends
  // the run.
  void WriteRefused(std::string_view why);
  void WriteKept() { refusing_ = false; }

 private:
  bool refusing_ = false;
};

}  // namespace platform
