#include "app/data_dir.h"

#include <cstdlib>

namespace app {

std::filesystem::path ResolveDataDir(const std::optional<std::string>& given) {
  if (given) return std::filesystem::path(*given);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "cloudacre";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "cloudacre";
  return std::filesystem::current_path() / "cloudacre-data";
}

}  // namespace app
