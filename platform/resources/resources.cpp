/*
 * Finds and reads data files below one root path shared by the whole process. Files joins a folder
 * to that root and lists matches; ReadText takes a path as given, without adding the root, so the
 * paths Files returns can go straight to it. Both report file system errors through return values.
 */
#include "platform/resources/resources.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace platform {

namespace {
std::filesystem::path& RootPath() {
  static std::filesystem::path root = ".";
  return root;
}
}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }
const std::filesystem::path& Resources::Root() { return RootPath(); }

std::vector<std::filesystem::path> Resources::Files(std::string_view folder, std::string_view extension) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  // With ec passed, a folder that cannot be opened yields no exception and the loop does not run.
  std::filesystem::directory_iterator it(Root() / std::filesystem::path(folder), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (it->path().extension().string() == extension) out.push_back(it->path());
  }
  // Directory iteration order is unspecified; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

bool Resources::ReadText(const std::filesystem::path& file, std::string& out, std::string& error,
                         std::size_t maxBytes) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot be read (" + ec.message() + ")";
    return false;
  }
  // Checked before the buffer is sized, so an oversized file costs no allocation.
  if (size > maxBytes) {
    error = "is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  out.assign(static_cast<std::size_t>(size), '\0');
  in.read(out.data(), static_cast<std::streamsize>(size));
  // Keeps only the bytes actually read, should the file have shrunk since it was measured.
  out.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

}  // namespace platform
