// CatchUp: the hours the player was away, played out for real. An idle farm keeps working while
// nobody looks: at a launch (and on the web page when it is shown again) the time since the player
// left is played by the game's own fixed-step frame loop, with no player input, before the next
// drawn frame: the same rules, contacts and random draws as play, so what the player finds is what
// an unbroken run would have made, not an estimate.
//
// While it plays nobody watches (Engine::SetWatched): nothing is drawn or heard, the camera and
// the looks-only work stand still, and the saved record is written once, when the time is played
// (PlayerDataInstaller::HoldWrites). Until then the store keeps the record and the time of leaving
// as they were, so a game killed during a catch-up plays the same absence again at its next start.
#pragma once

#include <cstdint>
#include <string>

namespace app {

class Session;

// What a catch-up did: the time away, the time played (at most the level's away.maxSeconds), the
// crops the workers harvested, the beds the water workers watered, and the coins that came to wait
// at the barn (the rise of the money not yet collected). All zero when nothing was played.
struct AwayReport {
  double seconds = 0;
  double played = 0;
  long long harvested = 0;
  long long watered = 0;
  long long coinsAtBarn = 0;

  // The summary line's "away" object.
  std::string Json() const;
};

// The seconds of game time to play for `awaySeconds` away with a cap of `maxSeconds`: none when the
// clock went back or stood still, at most the cap. `why` gets a line for the log when the absence
// is not played as it stands (a clock that went back, an absence beyond the cap).
double SecondsToPlay(double awaySeconds, double maxSeconds, std::string* why);

class CatchUp {
 public:
  // Where someone waits for it (the window, the page), the catch-up is played in slices of this
  // much machine time, with a look at the screen between two; its progress sheet shows once it has
  // taken kQuietSeconds.
  static constexpr double kSliceSeconds = 0.05;
  static constexpr double kQuietSeconds = 0.3;

  // Begins playing `seconds` (already capped) of the `awaySeconds` away on the session's farm.
  CatchUp(Session& session, double awaySeconds, double seconds);
  ~CatchUp();
  CatchUp(const CatchUp&) = delete;
  CatchUp& operator=(const CatchUp&) = delete;

  // Plays frames until `budgetSeconds` of the machine's time have gone (at least one frame), or
  // all of them; then, once all are played, ends the catch-up: watching resumes, the camera
  // stands where it belongs and the record is written once. True when it is done.
  bool Play(double budgetSeconds);
  // Plays all of it at once.
  void PlayAll();
  // Plays one frame (the catch-up ends after its last); false once it is done.
  bool Step();
  bool done() const { return done_; }
  // 0..1 of the frames played.
  double progress() const;
  // Machine seconds spent so far.
  double machineSeconds() const { return machineSeconds_; }
  // Still playing, and long enough for its progress to be shown.
  bool showsProgress() const { return !done_ && machineSeconds_ >= kQuietSeconds; }
  const AwayReport& report() const { return report_; }

 private:
  void PlayFrame();
  void Finish();

  Session& session_;
  AwayReport report_;
  long long frames_ = 0;
  long long played_ = 0;
  long long harvestedAtStart_ = 0;
  long long wateredAtStart_ = 0;
  long long uncollectedAtStart_ = 0;
  double machineSeconds_ = 0;
  bool wasScripted_ = false;
  bool done_ = false;
};

}  // namespace app
