// Log lines for the engine and the game: three levels, one pluggable sink.
//
// The default sink writes "[info] ", "[warning] " or "[error] " and the text to stderr. Quiet mode
// makes the default sink drop everything but errors (headless runs and tests); a sink installed
// with SetSink always receives every line. Logging is meant for the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Replaces the sink; an empty sink puts the default stderr sink back.
  static void SetSink(Sink sink);
  // The installed sink (empty while the default one is in use).
  static const Sink& CurrentSink();

  static void SetQuiet(bool quiet);
  static bool Quiet();
};

// Records every log line while it lives, instead of the sink that was installed before, and puts
// that sink back when it goes out of scope. Captures nest.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  // True when some line of that level (any level when none is given) contains the text.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};

}  // namespace platform
