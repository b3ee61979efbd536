/*
 * Turns each event into one line of JSON appended to a file, or keeps it in memory. The file sink
 * builds its line in one reused string: an event method writes the opening fields and leaves the
 * id's string open, then Finish closes that quote, adds the time, writes and flushes. The current
 * sink is a pointer that starts at a built-in sink which drops events, so reporting works before a
 * sink is installed.
 */
#include "platform/feedback/analytics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/log/log.h"

namespace platform {

void AppendJsonEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, pass
        // the test and be escaped. Byte 0x1F comes out with the digits 001f, one per half byte.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
}

void MemoryAnalytics::DesignEvent(std::string_view id, double t) {
  events_.push_back(Event{Kind::Design, {}, std::string(id), t});
}

void MemoryAnalytics::ProgressionEvent(std::string_view status, std::string_view id, double t) {
  events_.push_back(Event{Kind::Progression, std::string(status), std::string(id), t});
}

std::vector<std::string> MemoryAnalytics::DesignIds() const {
  std::vector<std::string> ids;
  for (const Event& e : events_) {
    if (e.kind == Kind::Design) ids.push_back(e.id);
  }
  return ids;
}

FileAnalytics::FileAnalytics(const std::filesystem::path& file) : path_(file) {
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) {
    throw std::runtime_error("cannot open analytics file '" + path_.string() + "' for appending");
  }
  line_.reserve(256);
}

FileAnalytics::~FileAnalytics() {
  if (file_) std::fclose(file_);
}

void FileAnalytics::DesignEvent(std::string_view id, double t) {
  line_.assign("{\"kind\":\"design\",\"id\":\"");
  AppendJsonEscaped(line_, id);
  Finish(t);
}

void FileAnalytics::ProgressionEvent(std::string_view status, std::string_view id, double t) {
  line_.assign("{\"kind\":\"progression\",\"status\":\"");
  AppendJsonEscaped(line_, status);
  line_ += "\",\"id\":\"";
  AppendJsonEscaped(line_, id);
  Finish(t);
}

void FileAnalytics::Finish(double t) {
  line_ += "\",\"t\":";
  if (std::isfinite(t)) {
    // The shortest form that reads back exactly: "12.5", "0". (snprintf: the web build's libc++
    // has no floating-point std::to_chars.)
    char buf[32];
    // Adds digits until the text parses back to the same double: 12.5 gives 1e+01, then 12, then
    // 12.5 and stops. Seventeen digits are enough for any finite double.
    for (int digits = 1; digits <= 17; ++digits) {
      std::snprintf(buf, sizeof buf, "%.*g", digits, t);
      if (std::strtod(buf, nullptr) == t) break;
    }
    line_ += buf;
  } else {
    line_ += "null";  // JSON has no NaN or infinity
  }
  line_ += "}\n";
  bool ok = std::fwrite(line_.data(), 1, line_.size(), file_) == line_.size();
  // The flush stands before the && so that it runs even after a short write. A full disk may show
  // only here, since fwrite can succeed by filling the buffer.
  ok = std::fflush(file_) == 0 && ok;
  if (!ok && !reportedFailure_) {
    reportedFailure_ = true;  // once, not at every event of a full disk
    Log::Error("analytics: cannot write to '" + path_.string() + "'");
  }
}

namespace {

NullAnalytics& BuiltInNull() {
  static NullAnalytics sink;
  return sink;
}

AnalyticsSink*& CurrentSink() {
  static AnalyticsSink* sink = &BuiltInNull();
  return sink;
}

}  // namespace

AnalyticsSink& Analytics::Current() { return *CurrentSink(); }
void Analytics::SetCurrent(AnalyticsSink* sink) { CurrentSink() = sink ? sink : &BuiltInNull(); }

}  // namespace platform
