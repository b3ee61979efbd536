// TutorialStep: the base of every tutorial step. A step is a plain object with begin, per-frame
// and complete hooks; a game subclasses it and calls Complete() (or subscribes it to a game event)
// when the player has done what the step asks. The runner listens to CompleteEvent while the step
// is current.
//
// A step holds its listeners as a scene component does: subscribed with the step as their owner
// (`Subscribe(listener, this)`), they leave when the step completes, begins again or is destroyed.
#pragma once

#include <optional>
#include <string>

#include "platform/core/event.h"
#include "platform/core/subscriptions.h"

namespace Snippets::Tutorial {

class TutorialSystem;

class TutorialStep {
 public:
  TutorialStep() = default;
  TutorialStep(const TutorialStep&) = delete;
  TutorialStep& operator=(const TutorialStep&) = delete;
  virtual ~TutorialStep() = default;

  // Raised by Complete(), after OnComplete().
  platform::Event<> CompleteEvent;

  virtual void OnUpdate() = 0;

  // Called by the runner: remembers it, writes "Tutorial step <class> begins", then OnBegin().
  virtual void Begin(TutorialSystem* system);

  // The step's class name as the log lines show it.
  std::string ClassName() const;

  // The chain of the listeners the step subscribed with itself as their owner, since it began.
  platform::Subscriptions& subscriptions() { return *listeners_; }

 protected:
  virtual void OnBegin() = 0;
  virtual void OnComplete() = 0;
  // Writes "Tutorial step <class> completed", runs OnComplete() and raises CompleteEvent.
  virtual void Complete();

  TutorialSystem* system = nullptr;  // the runner that began the step

 private:
  // Made afresh at each Begin (an ended chain takes no more listeners), ended at Complete.
  std::optional<platform::Subscriptions> listeners_{std::in_place};
};

}  // namespace Snippets::Tutorial
