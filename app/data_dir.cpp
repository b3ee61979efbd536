/*
 * Picks the directory for the game's data and keeps a second native process out of it.
 * ResolveDataDir only builds a path and creates nothing, and the lock's open makes no parent
 * directories, so the directory must exist before a DataDirLock is constructed. In a browser build
 * the lock does nothing.
 */
#include "app/data_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace app {

std::filesystem::path ResolveDataDir(const std::optional<std::string>& given) {
  if (given) return std::filesystem::path(*given);
  // A variable set to an empty string counts as unset and falls through to the next choice.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "cloudacre";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "cloudacre";
  return std::filesystem::current_path() / "cloudacre-data";
}

#ifndef __EMSCRIPTEN__
DataDirLock::DataDirLock(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / "cloudacre.lock";
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0)
    throw std::runtime_error("cannot use the data dir " + dir.string() + ": cannot create " + file.string() + ": " +
                             std::strerror(errno));
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // Kept at once, because pread and close below may overwrite errno.
    const int err = errno;
    char pid[32] = {};
    const ssize_t n = ::pread(fd_, pid, sizeof pid - 1, 0);
    ::close(fd_);
    // A constructor that throws gets no destructor call, so the descriptor is closed by hand
    // above.
    fd_ = -1;
    if (err == EWOULDBLOCK) {
      std::string who = n > 0 ? std::string(pid, static_cast<std::size_t>(n)) : std::string();
      while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
      throw std::runtime_error("another cloudacre is playing with the data dir " + dir.string() +
                               (who.empty() ? std::string() : " (process " + who + ")") +
                               "; close it first, or give this one its own --data-dir");
    }
    throw std::runtime_error("cannot lock the data dir " + dir.string() + ": " + std::strerror(err));
  }
  // Who holds it, for the message another game shows.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, or a shorter number would keep the tail of a longer one: "87" over "12345"
  // would leave a stray "45". A failure is ignored, since the lock holds without the text.
  if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}
#else
DataDirLock::DataDirLock(const std::filesystem::path&) {}
DataDirLock::~DataDirLock() = default;
#endif

}  // namespace app
