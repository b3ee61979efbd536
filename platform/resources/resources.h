// Resources: the program's read-only data files (its assets folder), looked up by folder path
// relative to one root, as in "every item definition under ItemsDemo".
//
// The program sets the root at start (the assets folder next to the program, or
// $CLOUDACRE_ASSETS); until then it is the current directory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Resources {
 public:
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  // The regular files directly inside root/folder whose names end in `extension` (".json"),
  // sorted by name. Empty when the folder does not exist.
  static std::vector<std::filesystem::path> Files(std::string_view folder, std::string_view extension);

  // Reads a whole file of at most `maxBytes`. On failure returns false with a reason in `error`
  // ("cannot be opened", "is larger than 65536 bytes").
  static bool ReadText(const std::filesystem::path& file, std::string& out, std::string& error,
                       std::size_t maxBytes = 1 << 20);
};

}  // namespace platform
