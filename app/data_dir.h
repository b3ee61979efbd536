// Where the game keeps its saved game, analytics and screenshots.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// --data-dir when given, else $XDG_DATA_HOME/cloudacre, else ~/.local/share/cloudacre.
std::filesystem::path ResolveDataDir(const std::optional<std::string>& given);

}  // namespace app
