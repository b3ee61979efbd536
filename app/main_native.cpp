// The native program: a window, or headless runs for tests, bots and benchmarks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/options.h"
#include "app/print_save.h"
#include "app/session.h"
#include "app/window_runner.h"
#include "platform/log/log.h"
#include "platform/loop/wall_clock.h"

namespace {

int RunHeadless(const app::Options& o) {
  platform::Log::SetQuiet(true);
  // A headless run's clock moves with game time, from --clock or from the machine's clock now.
  platform::WallClock::StartManual(o.clock ? *o.clock : platform::WallClock::SystemNow());
  app::Session session(o);
  session.CatchUpAll();
  const long long frames = std::llround(*o.seconds * 60.0);
  for (long long i = 0; i < frames; ++i) session.Frame(1.0f / 60.0f);
  std::cout << session.SummaryJson(static_cast<double>(frames) / 60.0, frames) << std::endl;
  // CLOUDACRE_DUMP_OBJECTS=1 lists the live scene objects by name, most common first (a leak hunt).
  if (std::getenv("CLOUDACRE_DUMP_OBJECTS")) session.DumpObjects(std::cerr);
  // A run whose saves did not all reach the store has lost progress: never report it as a success.
  if (session.saveFailures() > 0) {
    std::cerr << "cloudacre: " << session.saveFailures() << " of " << session.saves() + session.saveFailures()
              << " saves could not be written to " << session.dataDir().string() << " (see the errors above)\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options o;
  std::string error;
  if (!app::ParseOptions(argc, argv, o, error)) {
    std::cerr << "cloudacre: " << error << "\n";
    return 2;
  }
  if (o.help) {
    std::cout << app::HelpText();
    return 0;
  }
  if (o.version) {
    std::cout << app::VersionText() << "\n";
    return 0;
  }
  try {
    if (o.printSave) return app::PrintSave(o.dataDir, std::cout, std::cerr);
    if (o.headless) return RunHeadless(o);
    return app::RunWindow(o);
  } catch (const std::exception& e) {
    std::cerr << "cloudacre: " << e.what() << "\n";
    return 2;
  }
}
