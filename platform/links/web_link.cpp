// Web links: the check, the system opener and the recording one.
#include "platform/links/web_link.h"

#include <string>

#include "platform/log/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
// (EM_JS bodies are JavaScript, kept as written: formatted as C++ they would not parse.)
EM_JS(void, cloudacre_open_link, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener');
});
// clang-format on
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace platform {

bool WebLinks::IsWebLink(std::string_view url) {
  const bool http = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!http) return false;
  const std::size_t scheme = url[4] == 's' ? 8 : 7;
  if (url.size() <= scheme) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  return true;
}

namespace {

SystemWebLinks& BuiltIn() {
  static SystemWebLinks links;
  return links;
}

WebLinks*& CurrentLinks() {
  static WebLinks* current = &BuiltIn();
  return current;
}

bool Refuse(std::string_view url) {
  std::string line = "links: not a web link, not opened: ";
  line.append(url.substr(0, 200));
  Log::Warning(line);
  return false;
}

}  // namespace

WebLinks& WebLinks::Current() { return *CurrentLinks(); }

void WebLinks::SetCurrent(WebLinks* links) { CurrentLinks() = links ? links : &BuiltIn(); }

bool SystemWebLinks::Open(std::string_view url) {
  if (!IsWebLink(url)) return Refuse(url);
  const std::string link(url);
#ifdef __EMSCRIPTEN__
  cloudacre_open_link(link.c_str());
  return true;
#else
  // The link goes to xdg-open as one argument, with no shell in between.
  char program[] = "xdg-open";
  char* argv[] = {program, const_cast<char*>(link.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("links: xdg-open is not available to open a web link");
    return false;
  }
  // xdg-open may stay until the browser it started ends: it is reaped aside, not waited for.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

bool RecordingWebLinks::Open(std::string_view url) {
  if (!IsWebLink(url)) return Refuse(url);
  opened_.emplace_back(url);
  return true;
}

}  // namespace platform
