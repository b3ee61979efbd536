// The web program: the game on a WebGL 2 canvas that fills the page, driven by the browser's
// animation frames at 60 game frames a second whatever the display's rate. It takes its few
// options from the page's address:
//   ?seed=N           seed of the one random generator (default 1, as natively)
//   ?skipTutorial=1   mark the first-run tutorial done before the start (designers and tests; a
//                     new player starts in the tutorial)
//   ?autopilot=1      let the built-in player play
// The save lives in localStorage (WebPreferences). A few functions are exported for the page and
// its browser test: the cloud's position and water, the flask, the money, the garden beds, whether
// the tutorial is done, the frame count, a save, whether the last save was refused, the buttons
// on the screen (where and how large), the sound and haptics switches, the state of the page's
// audio, and the time away (played out now, what it did, its sheet and its panel).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/catch_up.h"
#include "app/options.h"
#include "app/session.h"
#include "feedback/settings_screen.h"
#include "feedback/sound_system.h"
#include "feedback/vibration_system.h"
#include "feedback/welcome_back_screen.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/ui/catch_up_progress.h"
#include "framework/ui/save_notice.h"
#include "garden/garden_bed_component.h"
#include "platform/audio/openal_audio.h"
#include "platform/loop/frame_pacer.h"
#include "platform/loop/wall_clock.h"
#include "platform/render/button.h"
#include "platform/render/canvas.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/scene/game_object.h"
#include "player/player_component.h"
#include "player/water_flask_component.h"

namespace {

// Copies the value of the address's query parameter `name` into buf; returns its length in bytes,
// or -1 when the parameter is absent (or does not fit).
// clang-format off
// (EM_JS bodies are JavaScript, kept as written: formatted as C++ they would not parse.)
EM_JS(int, cloudacre_query_param, (const char* name, char* buf, int cap), {
  var v = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  if (v === null) return -1;
  var n = lengthBytesUTF8(v);
  if (n + 1 > cap) return -1;
  stringToUTF8(v, buf, cap);
  return n;
});

// Tells the page that the game runs (first frame drawn), or that it cannot.
EM_JS(void, cloudacre_page_ready, (), {
  window.cloudacreReady = true;
  var loading = document.getElementById('loading');
  if (loading) loading.style.display = 'none';
  if (typeof Module.onCloudacreReady === 'function') Module.onCloudacreReady();
});
EM_JS(void, cloudacre_page_failed, (const char* message), {
  var text = UTF8ToString(message);
  window.cloudacreError = text;
  var loading = document.getElementById('loading');
  if (loading) { loading.style.display = 'flex'; loading.textContent = text; }
  console.error(text);
});
// clang-format on

bool QueryParam(const char* name, std::string& out) {
  char buf[64];
  int n = cloudacre_query_param(name, buf, sizeof buf);
  if (n < 0) return false;
  out.assign(buf, static_cast<std::size_t>(n));
  return true;
}

bool QueryFlag(const char* name) {
  std::string v;
  return QueryParam(name, v) && (v.empty() || v == "1" || v == "true" || v == "yes");
}

app::Options OptionsFromAddress() {
  app::Options o;  // seed 1 unless the page asks for another: the same address, the same farm
  std::string v;
  if (QueryParam("seed", v)) {
    char* end = nullptr;
    unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
    if (end && *end == '\0' && !v.empty()) {
      o.seed = seed;
      o.seedGiven = true;
    } else {
      std::fprintf(stderr, "cloudacre: ignoring ?seed=%s (not a whole number)\n", v.c_str());
    }
  }
  o.skipTutorial = QueryFlag("skipTutorial");
  o.autopilot = QueryFlag("autopilot");
  return o;
}

struct WebGame {
  std::unique_ptr<app::Session> session;
  platform::gl::Window window;
  platform::gl::GlRenderer renderer;
  platform::UiPointerRouter router;
  // The browser's animation frames come at the display's rate (90 or 120 Hz on many phones); the
  // game runs 1/60 s frames, 60 a second. A tab back from the background does not race: the time
  // it was hidden is played out as the time away instead.
  platform::FramePacer pacer;
  long long frames = 0;
  bool drawnOnce = false;
  double hiddenAt = -1;  // wall clock when the page was hidden

  // One slice of the time away (one per animation frame, so that the page stays responsive);
  // false when there is none to play.
  bool CatchUpSlice() {
    app::CatchUp* catchUp = session->catchUp();
    if (!catchUp || catchUp->done()) return false;
    catchUp->Play(app::CatchUp::kSliceSeconds);
    if (catchUp->done()) {
      pacer = platform::FramePacer{};  // the played time is not owed to the clock again
      return true;
    }
    if (Velbrook::CatchUpProgress* progress = session->farm().away.progress; progress && catchUp->showsProgress()) {
      progress->Show(catchUp->progress());
      renderer.SetFramebufferSize(window.framebufferWidth(), window.framebufferHeight());
      renderer.RenderScreenOnly(session->engine().scene);
      window.SwapBuffers();
      Drawn();
    }
    return true;
  }

  void Drawn() {
    if (drawnOnce) return;
    drawnOnce = true;
    cloudacre_page_ready();
  }

  void Step() {
    platform::Engine& engine = session->engine();
    if (CatchUpSlice()) return;
    const int due = pacer.FramesDue(emscripten_get_now() / 1000.0);
    // No game frame due at this animation frame: the canvas keeps showing the last one.
    if (due == 0) return;
    for (int i = 0; i < due; ++i) {
      window.PollEvents(engine.input);
      router.Process(engine.scene, engine.input);
      session->Frame(platform::FramePacer::FrameSeconds());
      ++frames;
    }
    renderer.SetFramebufferSize(window.framebufferWidth(), window.framebufferHeight());
    renderer.Render(engine.scene);
    window.SwapBuffers();
    Drawn();
  }
};

WebGame* g_game = nullptr;

void StepGame() { g_game->Step(); }

// A phone may drop a page in the background at any time: save when the page is hidden. The time
// it stays hidden is played out when it is shown again, as a launch plays the time since the
// last save.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (!g_game || !Velbrook::Bootstrap::Instance) return EM_FALSE;
  if (e->hidden) {
    Velbrook::Bootstrap::SaveGame();
    if (g_game->hiddenAt < 0) g_game->hiddenAt = platform::WallClock::Now();
  } else if (g_game->hiddenAt >= 0) {
    const double away = platform::WallClock::Now() - g_game->hiddenAt;
    g_game->hiddenAt = -1;
    g_game->session->Return(away);
  }
  return EM_FALSE;
}

const Velbrook::PlayerData* Player() { return Velbrook::Bootstrap::CurrentPlayerData(); }

GardenBedComponent* Bed(int i) {
  const Velbrook::GameData* game = Velbrook::Bootstrap::CurrentGameData();
  if (!game || i < 0 || static_cast<std::size_t>(i) >= game->GardenBedComponents.size()) return nullptr;
  return game->GardenBedComponents[static_cast<std::size_t>(i)];
}

// The screen's buttons the page's test presses: 0 the gear, 1 the sound switch, 2 the haptics
// switch, 3 the settings' close button, 4 the welcome-back panel's close button.
const platform::Button* ScreenButton(int which) {
  if (!g_game) return nullptr;
  const level::SettingsParts& s = g_game->session->farm().settings;
  switch (which) {
    case 0:
      return s.gear;
    case 1:
      return s.soundButton;
    case 2:
      return s.hapticButton;
    case 3:
      return s.closeButton;
    case 4:
      return g_game->session->farm().away.closeButton;
    default:
      return nullptr;
  }
}

// A button's centre in drawing-buffer pixels from the top left of the canvas (divide by the
// device pixel ratio for CSS pixels); -1 when it is not shown.
// Axis 2 and 3: its width and height in drawing-buffer pixels.
float ButtonScreen(int which, int axis) {
  const platform::Button* b = ScreenButton(which);
  if (!b || !b->isActiveAndEnabled()) return -1;
  const auto* canvas = b->gameObject()->GetComponentInParent<platform::Canvas>();
  const platform::Vector2 screen = g_game->session->engine().input.screenSize();
  const float k = canvas ? canvas->ScaleFactor(screen) : 1.0f;
  const platform::Vector3 c = b->transform().position();
  switch (axis) {
    case 0:
      return c.x * k;
    case 1:
      return screen.y - c.y * k;
    case 2:
      return b->size.x * k;
    default:
      return b->size.y * k;
  }
}

}  // namespace

extern "C" {

// Test and page hooks; all read the running game, 0 before it runs.
EMSCRIPTEN_KEEPALIVE float cloudacre_cloud_x() {
  return g_game && g_game->session->farm().cloud ? g_game->session->farm().cloud->transform().position().x : 0.0f;
}
EMSCRIPTEN_KEEPALIVE float cloudacre_cloud_z() {
  return g_game && g_game->session->farm().cloud ? g_game->session->farm().cloud->transform().position().z : 0.0f;
}
EMSCRIPTEN_KEEPALIVE int cloudacre_money() {
  const Velbrook::PlayerData* p = Player();
  return p ? p->Money : 0;
}
EMSCRIPTEN_KEEPALIVE int cloudacre_beds_bought() {
  const Velbrook::PlayerData* p = Player();
  return p ? p->totalBoughtGardens : 0;
}
// 1 once the first-run tutorial is done (or skipped), 0 while a new player is in it.
EMSCRIPTEN_KEEPALIVE int cloudacre_tutorial_done() {
  const Velbrook::GameData* game = Velbrook::Bootstrap::CurrentGameData();
  return game && game->completedTutorial ? 1 : 0;
}
// The garden beds: how many, where (world x, z), and what is left to pay for one that is on
// sale (-1 when it is bought or its field is still hidden).
EMSCRIPTEN_KEEPALIVE int cloudacre_bed_count() {
  const Velbrook::GameData* game = Velbrook::Bootstrap::CurrentGameData();
  return game ? static_cast<int>(game->GardenBedComponents.size()) : 0;
}
EMSCRIPTEN_KEEPALIVE float cloudacre_bed_x(int i) { return Bed(i) ? Bed(i)->transform().position().x : 0.0f; }
EMSCRIPTEN_KEEPALIVE float cloudacre_bed_z(int i) { return Bed(i) ? Bed(i)->transform().position().z : 0.0f; }
EMSCRIPTEN_KEEPALIVE int cloudacre_bed_price(int i) {
  GardenBedComponent* bed = Bed(i);
  if (!bed || !bed->GardenBedData || bed->GardenBedData->IsBought || !bed->gameObject()->activeInHierarchy()) return -1;
  return bed->GardenBedData->RemainingPrice();
}
// 1 while the line "Progress cannot be saved on this device" is on the screen (the browser's
// storage refused the last save), else 0.
EMSCRIPTEN_KEEPALIVE int cloudacre_save_refused() {
  return g_game && g_game->session->farm().saveNotice && g_game->session->farm().saveNotice->Shown() ? 1 : 0;
}
// Has the game save now, as it does when the page is hidden; 1 when the game runs, else 0.
EMSCRIPTEN_KEEPALIVE int cloudacre_save() {
  if (!g_game || !Velbrook::Bootstrap::Instance) return 0;
  Velbrook::Bootstrap::SaveGame();
  return 1;
}
EMSCRIPTEN_KEEPALIVE double cloudacre_frames() { return g_game ? static_cast<double>(g_game->frames) : 0.0; }
EMSCRIPTEN_KEEPALIVE float cloudacre_cloud_water() {
  return g_game && g_game->session->farm().cloud ? g_game->session->farm().cloud->WaterAmount() : 0.0f;
}
EMSCRIPTEN_KEEPALIVE float cloudacre_flask_x() {
  const Velbrook::GameData* game = Velbrook::Bootstrap::CurrentGameData();
  return game && game->WaterFlaskComponent ? game->WaterFlaskComponent->transform().position().x : 0.0f;
}
EMSCRIPTEN_KEEPALIVE float cloudacre_flask_z() {
  const Velbrook::GameData* game = Velbrook::Bootstrap::CurrentGameData();
  return game && game->WaterFlaskComponent ? game->WaterFlaskComponent->transform().position().z : 0.0f;
}
EMSCRIPTEN_KEEPALIVE float cloudacre_button_x(int which) { return ButtonScreen(which, 0); }
EMSCRIPTEN_KEEPALIVE float cloudacre_button_y(int which) { return ButtonScreen(which, 1); }
EMSCRIPTEN_KEEPALIVE float cloudacre_button_width(int which) { return ButtonScreen(which, 2); }
EMSCRIPTEN_KEEPALIVE float cloudacre_button_height(int which) { return ButtonScreen(which, 3); }
EMSCRIPTEN_KEEPALIVE int cloudacre_settings_open() {
  return g_game && g_game->session->farm().settings.screen->IsOpen() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int cloudacre_sound_on() {
  return g_game && g_game->session->farm().settings.sound->SoundOn() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int cloudacre_haptics_on() {
  return g_game && g_game->session->farm().settings.vibration->vibrationsEnabled ? 1 : 0;
}
// The page's audio: 0 none, 1 waiting for the first touch, 2 running.
EMSCRIPTEN_KEEPALIVE int cloudacre_audio_state() {
  auto* audio = dynamic_cast<platform::OpenAlAudio*>(&platform::Audio::Current());
  return audio ? audio->ContextState() : 0;
}
// The time away: 1 while it is being played out; the last one's seconds away, seconds played,
// crops harvested and coins at the barn; 1 while the welcome-back panel is open.
EMSCRIPTEN_KEEPALIVE int cloudacre_catching_up() {
  return g_game && g_game->session->catchUp() && !g_game->session->catchUp()->done() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double cloudacre_away_seconds() { return g_game ? g_game->session->away().seconds : 0; }
EMSCRIPTEN_KEEPALIVE double cloudacre_away_played() { return g_game ? g_game->session->away().played : 0; }
EMSCRIPTEN_KEEPALIVE double cloudacre_away_harvested() {
  return g_game ? static_cast<double>(g_game->session->away().harvested) : 0;
}
EMSCRIPTEN_KEEPALIVE double cloudacre_away_coins() {
  return g_game ? static_cast<double>(g_game->session->away().coinsAtBarn) : 0;
}
EMSCRIPTEN_KEEPALIVE int cloudacre_progress_shown() {
  return g_game && g_game->session->farm().away.progress && g_game->session->farm().away.progress->shown() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int cloudacre_welcome_open() {
  return g_game && g_game->session->farm().away.welcome && g_game->session->farm().away.welcome->IsOpen() ? 1 : 0;
}
// 1 while the backend is muted (the sound switch is off).
EMSCRIPTEN_KEEPALIVE int cloudacre_audio_muted() { return platform::Audio::Current().Muted() ? 1 : 0; }

}  // extern "C"

int main() {
  auto* game = new WebGame;  // lives as long as the page
  // The web build does not catch exceptions (emscripten's default, for speed): a start that
  // throws aborts the program, and the page shows that it stopped (Module.onAbort).
  game->session = std::make_unique<app::Session>(OptionsFromAddress());
  std::string error;
  if (!game->window.Open(platform::gl::WindowOptions{}, &error) ||
      !game->renderer.Init(platform::gl::RendererOptions{}, &error)) {
    cloudacre_page_failed(("Cloudacre needs WebGL 2: " + error).c_str());
    return 1;
  }
  game->session->engine().SetDrawn(true);
  g_game = game;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  // The browser's animation frames drive the game; this call does not return.
  emscripten_set_main_loop(StepGame, 0, 1);
  return 0;
}
