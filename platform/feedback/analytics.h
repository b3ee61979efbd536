// Analytics events: design events (an id) and progression events (a status and an id), each
// with the game time in seconds at which it was sent.
//
// Backends: NullAnalytics (the default), MemoryAnalytics (tests) and FileAnalytics, which
// appends one JSON object per line ("analytics.jsonl" in the data dir):
//   {"kind":"design","id":"buy_gardenbed_1","t":12.5}
//   {"kind":"progression","status":"start","id":"session_0","t":0}
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void DesignEvent(std::string_view id, double t) = 0;
  virtual void ProgressionEvent(std::string_view status, std::string_view id, double t) = 0;
};

class NullAnalytics final : public AnalyticsSink {
 public:
  void DesignEvent(std::string_view, double) override {}
  void ProgressionEvent(std::string_view, std::string_view, double) override {}
};

class MemoryAnalytics final : public AnalyticsSink {
 public:
  enum class Kind { Design, Progression };
  struct Event {
    Kind kind;
    std::string status;  // empty for design events
    std::string id;
    double t;
  };

  void DesignEvent(std::string_view id, double t) override;
  void ProgressionEvent(std::string_view status, std::string_view id, double t) override;

  const std::vector<Event>& Events() const { return events_; }
  // The ids of the design events, in order.
  std::vector<std::string> DesignIds() const;
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

// Appends to the file (created when missing), one flushed line per event, so that a killed
// process loses at most the event being written. Throws std::runtime_error naming the path when
// the file cannot be opened.
class FileAnalytics final : public AnalyticsSink {
 public:
  explicit FileAnalytics(const std::filesystem::path& file);
  ~FileAnalytics() override;
  FileAnalytics(const FileAnalytics&) = delete;
  FileAnalytics& operator=(const FileAnalytics&) = delete;

  void DesignEvent(std::string_view id, double t) override;
  void ProgressionEvent(std::string_view status, std::string_view id, double t) override;

 private:
  void Finish(double t);
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::string line_;  // reused for every event
  bool reportedFailure_ = false;
};

// The sink the game reports to. Not owned: the caller keeps the sink alive while it is current.
// nullptr puts back the built-in NullAnalytics.
class Analytics {
 public:
  static AnalyticsSink& Current();
  static void SetCurrent(AnalyticsSink* sink);
};

// Appends text to out as the inside of a JSON string (quotes, backslashes and control
// characters escaped; other bytes, UTF-8 included, copied as they are).
void AppendJsonEscaped(std::string& out, std::string_view text);

}  // namespace platform
