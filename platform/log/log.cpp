/*
 * Sends each log line to the installed sink, or to stderr when there is none. The sink and the
 * quiet flag live in one function-local static, created on first use, so code that logs during
 * static initialization finds them ready. A capture is itself a sink that swaps itself in and out.
 */
#include "platform/log/log.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {

struct LogState {
  Log::Sink sink;
  bool quiet = false;
};

LogState& State() {
  static LogState state;
  return state;
}

void WriteToStderr(LogLevel level, std::string_view text) {
  // Quiet is tested here and not in Log::Write, so it has no effect on an installed sink.
  if (State().quiet && level != LogLevel::Error) return;
  std::string_view name = LogLevelName(level);
  // One fwrite per piece, no formatting buffer: logging must not allocate.
  std::fputc('[', stderr);
  std::fwrite(name.data(), 1, name.size(), stderr);
  std::fputs("] ", stderr);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  const Sink& sink = State().sink;
  if (sink) {
    sink(level, text);
  } else {
    WriteToStderr(level, text);
  }
}

void Log::SetSink(Sink sink) { State().sink = std::move(sink); }
const Log::Sink& Log::CurrentSink() { return State().sink; }
void Log::SetQuiet(bool quiet) { State().quiet = quiet; }
bool Log::Quiet() { return State().quiet; }

// The old sink is copied before SetSink replaces it. The new one holds this, so the capture must
// stay at its address while installed.
LogCapture::LogCapture() : previous_(Log::CurrentSink()) {
  Log::SetSink([this](LogLevel level, std::string_view text) { lines_.push_back(Line{level, std::string(text)}); });
}

// Restores the saved sink whatever is installed by now, so nested captures must end innermost
// first.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const {
  for (const Line& line : lines_) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const Line& line : lines_) {
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::size_t n = 0;
  for (const Line& line : lines_) n += line.level == level ? 1 : 0;
  return n;
}

}  // namespace platform
