// Opening a web link in the player's browser.
//
// Backends: SystemWebLinks (the default: a new browser tab on the web page, `xdg-open` natively)
// and RecordingWebLinks (tests). Only http and https links are opened; anything else (a file
// path, a command-line option, another scheme) is refused with a log line, so a link from a data
// file can never make the desktop run or open something that is not a web page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class WebLinks {
 public:
  virtual ~WebLinks() = default;
  // Opens `url`; false when it was refused or could not be handed on.
  virtual bool Open(std::string_view url) = 0;

  // Whether `url` is an http or https link without spaces or control characters.
  static bool IsWebLink(std::string_view url);

  // The backend the game uses. Not owned; nullptr puts back the built-in SystemWebLinks.
  static WebLinks& Current();
  static void SetCurrent(WebLinks* links);
};

class SystemWebLinks final : public WebLinks {
 public:
  bool Open(std::string_view url) override;
};

// Keeps the links it was asked to open (refused ones are not kept).
class RecordingWebLinks final : public WebLinks {
 public:
  bool Open(std::string_view url) override;
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace platform
