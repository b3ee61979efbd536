/*
 * Stamps each design event with the engine's time, or with 0.0 when there is no current engine to
 * ask.
 */
#include "framework/data/game_data.h"

#include <string>

#include "platform/feedback/analytics.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"

namespace Velbrook {

void GameData::Event(std::string_view value) {
  platform::Log::Info(std::string("+++ GA Event: ").append(value));
  platform::Analytics::Current().DesignEvent(value, platform::Engine::HasCurrent() ? platform::Time::time() : 0.0);
}

}  // namespace Velbrook
