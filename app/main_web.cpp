// The web program: the game on a WebGL 2 canvas that fills the page, driven by the browser's
// animation frames. It takes its few options from the page's address:
//   ?seed=N           seed of the one random generator (default 1, as natively)
//   ?tutorial=1       play the first-run rules (the cloud waters only after the tutorial's water step);
//                     by default the page starts with the tutorial marked done
//   ?skipTutorial=1   mark the first-run tutorial done before the start (the default)
//   ?autopilot=1      let the built-in player play
// The save lives in localStorage (WebPreferences). A few functions are exported for the page and
// its browser test: the cloud's position, the money, the garden beds, the frame count, a save.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "garden/garden_bed_component.h"
#include "platform/core/whole_numbers.h"
#include "platform/render/button.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/scene/game_object.h"
#include "player/player_component.h"

namespace {

// Copies the value of the address's query parameter `name` into buf; returns its length in bytes,
// or -1 when the parameter is absent (or does not fit).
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
  // Until the guided tutorial is part of the game, a page without ?tutorial=1 starts past it.
  o.skipTutorial = QueryFlag("skipTutorial") || !QueryFlag("tutorial");
  o.autopilot = QueryFlag("autopilot");
  return o;
}

// Frames longer than this (a tab in the background, a debugger stop) count as this long.
constexpr double kMaxFrameSeconds = 0.1;

struct WebGame {
  std::unique_ptr<app::Session> session;
  platform::gl::Window window;
  platform::gl::GlRenderer renderer;
  platform::UiPointerRouter router;
  double lastMs = 0;
  long long frames = 0;

  void Step() {
    platform::Engine& engine = session->engine();
    window.PollEvents(engine.input);
    router.Process(engine.scene, engine.input);
    double now = emscripten_get_now();
    double dt = std::clamp((now - lastMs) / 1000.0, 0.0, kMaxFrameSeconds);
    lastMs = now;
    session->Frame(static_cast<float>(dt));
    renderer.SetFramebufferSize(window.framebufferWidth(), window.framebufferHeight());
    renderer.Render(engine.scene);
    window.SwapBuffers();
    if (++frames == 1) cloudacre_page_ready();
  }
};

WebGame* g_game = nullptr;

void StepGame() { g_game->Step(); }

// A phone may drop a page in the background at any time: save when the page is hidden.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (e->hidden && g_game && Velbrook::Bootstrap::Instance) Velbrook::Bootstrap::SaveGame();
  return EM_FALSE;
}

const Velbrook::PlayerData* Player() {
  return Velbrook::Bootstrap::Instance ? Velbrook::Bootstrap::Instance->PlayerData() : nullptr;
}

GardenBedComponent* Bed(int i) {
  const Velbrook::GameData* game = Velbrook::Bootstrap::Instance ? Velbrook::Bootstrap::Instance->GameData() : nullptr;
  if (!game || i < 0 || static_cast<std::size_t>(i) >= game->GardenBedComponents.size()) return nullptr;
  return game->GardenBedComponents[static_cast<std::size_t>(i)];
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
// The garden beds: how many, where (world x, z), and what is left to pay for one that is on
// sale (-1 when it is bought or its field is still hidden).
EMSCRIPTEN_KEEPALIVE int cloudacre_bed_count() {
  const Velbrook::GameData* game = Velbrook::Bootstrap::Instance ? Velbrook::Bootstrap::Instance->GameData() : nullptr;
  return game ? static_cast<int>(game->GardenBedComponents.size()) : 0;
}
EMSCRIPTEN_KEEPALIVE float cloudacre_bed_x(int i) { return Bed(i) ? Bed(i)->transform().position().x : 0.0f; }
EMSCRIPTEN_KEEPALIVE float cloudacre_bed_z(int i) { return Bed(i) ? Bed(i)->transform().position().z : 0.0f; }
EMSCRIPTEN_KEEPALIVE int cloudacre_bed_price(int i) {
  GardenBedComponent* bed = Bed(i);
  if (!bed || !bed->GardenBedData || bed->GardenBedData->IsBought || !bed->gameObject()->activeInHierarchy()) return -1;
  return platform::SubSaturated(bed->GardenBedData->Cost, bed->GardenBedData->CurrentSpendMoney);
}
// Has the game save now, as it does when the page is hidden; 1 when the game runs, else 0.
EMSCRIPTEN_KEEPALIVE int cloudacre_save() {
  if (!g_game || !Velbrook::Bootstrap::Instance) return 0;
  Velbrook::Bootstrap::SaveGame();
  return 1;
}
EMSCRIPTEN_KEEPALIVE double cloudacre_frames() { return g_game ? static_cast<double>(g_game->frames) : 0.0; }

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
  g_game = game;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  game->lastMs = emscripten_get_now();
  // The browser's animation frames drive the game; this call does not return.
  emscripten_set_main_loop(StepGame, 0, 1);
  return 0;
}
