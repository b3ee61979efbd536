/*
 * Turns a stretch of absence into a whole number of fixed frames and runs them through the
 * session. The constructor quiets the run (stick held at zero, engine unwatched, saves held) and
 * notes the counters; Play, Step or PlayAll then push frames until played_ reaches frames_. Finish
 * undoes the quieting, turns the counter differences into the report and hands it to the session,
 * and done_ lets that happen only once.
 */
#include "app/catch_up.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/session.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data.h"
#include "framework/installers/player_data_installer.h"
#include "platform/input/joystick.h"
#include "platform/log/log.h"
#include "platform/loop/frame_pacer.h"
#include "platform/render/follow_camera.h"

namespace app {

namespace {

constexpr double kFrameSeconds = platform::FramePacer::kFrameSeconds;

double MachineNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long long Uncollected() {
  const Velbrook::PlayerData* p = Velbrook::Bootstrap::CurrentPlayerData();
  return p ? p->UncollectedMoney : 0;
}

}  // namespace

std::string AwayReport::Json() const {
  char text[192];
  std::snprintf(text, sizeof text,
                "{\"seconds\":%.0f,\"played\":%.2f,\"harvested\":%lld,\"watered\":%lld,\"coinsAtBarn\":%lld}", seconds,
                played, harvested, watered, coinsAtBarn);
  return text;
}

double SecondsToPlay(double awaySeconds, double maxSeconds, std::string* why) {
  char text[160];
  // Written as a negation so that NaN also ends here; NaN and exactly zero leave `why` untouched.
  if (!(awaySeconds > 0)) {
    if (awaySeconds < 0 && why) {
      std::snprintf(text, sizeof text, "the clock reads %.0f s before the time of leaving; nothing to play",
                    -awaySeconds);
      *why = text;
    }
    return 0;
  }
  if (awaySeconds > maxSeconds) {
    if (why) {
      std::snprintf(text, sizeof text, "away %.0f s; the farm plays the first %.0f s of it (away.maxSeconds)",
                    awaySeconds, maxSeconds);
      *why = text;
    }
    // A negative cap plays nothing: away 100 with cap -5 gives 0, while away 7200 with cap 3600
    // gives 3600.
    return std::max(0.0, maxSeconds);
  }
  return awaySeconds;
}

CatchUp::CatchUp(Session& session, double awaySeconds, double seconds) : session_(session) {
  report_.seconds = awaySeconds;
  // The small addend keeps a quotient that rounding left just under a whole number, such as
  // 2.9999999999, at 3 frames; a real part of a frame, as in 2.4, is still dropped.
  frames_ = static_cast<long long>(std::floor(seconds / kFrameSeconds + 1e-6));
  platform::Engine& engine = session_.engine();
  // No player input: the cloud rests where it is.
  if (platform::Joystick* stick = session_.farm().spine.joystick) {
    wasScripted_ = stick->scripted();
    stick->SetScripted(true);
    stick->SetScriptedAxes(0, 0);
  }
  engine.SetWatched(false);
  if (Velbrook::PlayerDataInstaller* saves = session_.farm().spine.playerData) saves->HoldWrites();
  harvestedAtStart_ = session_.harvested();
  wateredAtStart_ = session_.wateredByWaterWorkers();
  uncollectedAtStart_ = -1;  // read once the record is loaded (at the first frame of a launch)
  char text[120];
  std::snprintf(text, sizeof text, "time away: %.0f s away, playing %.0f s (%lld frames)", awaySeconds,
                static_cast<double>(frames_) * kFrameSeconds, frames_);
  platform::Log::Info(text);
  // Under one frame nothing is played, and CatchUpEnded reaches the session before this
  // constructor has returned.
  if (frames_ == 0) Finish();
}

CatchUp::~CatchUp() {
  // A catch-up stopped before its end (the game closes): watching resumes, and the held write is
  // dropped with the record's installer, so the next start plays the absence again.
  if (done_) return;
  session_.engine().SetWatched(true);
  if (platform::Joystick* stick = session_.farm().spine.joystick) stick->SetScripted(wasScripted_);
}

bool CatchUp::Play(double budgetSeconds) {
  if (done_) return true;
  const double start = MachineNow();
  // The clock is read every few frames: a frame is a microsecond or so.
  constexpr int kFramesPerLook = 64;
  do {
    // The last batch is cut short: 100 frames run as 64 and then 36. The budget is checked after
    // each batch, so even a budget of zero plays one.
    const long long last = std::min(frames_, played_ + kFramesPerLook);
    while (played_ < last) PlayFrame();
  } while (played_ < frames_ && MachineNow() - start < budgetSeconds);
  machineSeconds_ += MachineNow() - start;
  if (played_ >= frames_) Finish();
  return done_;
}

// Returns false already on the call that plays the last frame. It adds nothing to machineSeconds_,
// so stepping alone never makes showsProgress true.
bool CatchUp::Step() {
  if (done_) return false;
  if (played_ < frames_) PlayFrame();
  if (played_ >= frames_) Finish();
  return !done_;
}

void CatchUp::PlayFrame() {
  session_.CatchUpFrame();
  ++played_;
  // Read after the frame, since the first frame may be what loads the record; coins that this
  // frame adds belong to the baseline.
  if (uncollectedAtStart_ < 0 && Velbrook::Bootstrap::CurrentPlayerData()) uncollectedAtStart_ = Uncollected();
}

void CatchUp::PlayAll() {
  while (!Play(1e9)) {
  }
}

double CatchUp::progress() const {
  return frames_ > 0 ? static_cast<double>(played_) / static_cast<double>(frames_) : 1;
}

void CatchUp::Finish() {
  if (done_) return;
  // Set before the session is called back, so done() is already true inside CatchUpEnded.
  done_ = true;
  report_.played = static_cast<double>(played_) * kFrameSeconds;
  report_.harvested = session_.harvested() - harvestedAtStart_;
  report_.watered = session_.wateredByWaterWorkers() - wateredAtStart_;
  // A fall from 500 to 420 reports 0, as does a record that never loaded.
  report_.coinsAtBarn = uncollectedAtStart_ < 0 ? 0 : std::max(0LL, Uncollected() - uncollectedAtStart_);
  platform::Engine& engine = session_.engine();
  engine.SetWatched(true);
  // The view stands where the camera would have come to rest over the cloud.
  if (auto* rig = engine.scene.FindObjectOfType<platform::CameraRig>()) rig->SnapNext();
  if (platform::Joystick* stick = session_.farm().spine.joystick) stick->SetScripted(wasScripted_);
  if (Velbrook::PlayerDataInstaller* saves = session_.farm().spine.playerData) saves->ReleaseWrites();
  char text[160];
  std::snprintf(text, sizeof text,
                "time away: played %.0f s in %.3f s: %lld crops harvested, %lld beds watered, %lld coins at the barn",
                report_.played, machineSeconds_, report_.harvested, report_.watered, report_.coinsAtBarn);
  platform::Log::Info(text);
  session_.CatchUpEnded(report_);
}

}  // namespace app
