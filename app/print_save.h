// --print-save: the saved player record of a data dir, printed as JSON.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace app {

// Prints the saved player record of the data dir as JSON. Returns the exit code: 0 printed,
// 1 no saved game, 2 the saved game cannot be read.
int PrintSave(const std::optional<std::string>& dataDir, std::ostream& out, std::ostream& err);

}  // namespace app
