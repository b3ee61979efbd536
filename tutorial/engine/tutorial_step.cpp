/*
 * Carries a step from Begin() to Complete(), logging both ends; the listeners it owns live only in
 * between.
 */
#include "tutorial/engine/tutorial_step.h"

#include <typeinfo>

#include "platform/core/type_name.h"
#include "platform/log/log.h"

namespace Snippets::Tutorial {

std::string TutorialStep::ClassName() const { return platform::ShortTypeName(typeid(*this)); }

void TutorialStep::Begin(TutorialSystem* runner) {
  system = runner;
  listeners_.emplace();
  platform::Log::Info("Tutorial step " + ClassName() + " " + "begins");
  OnBegin();
}

void TutorialStep::Complete() {
  platform::Log::Info("Tutorial step " + ClassName() + " " + "completed");
  // Ended before OnComplete() and CompleteEvent, so a game event raised during either cannot
  // complete the step again.
  listeners_->EndAll();
  OnComplete();
  if (CompleteEvent.HasListeners()) CompleteEvent.Invoke();
}

}  // namespace Snippets::Tutorial
