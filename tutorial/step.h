// Step: a tutorial step with empty hooks that never completes by itself.
#pragma once

#include "tutorial/engine/tutorial_step.h"

class Step : public Snippets::Tutorial::TutorialStep {
 public:
  void OnUpdate() override {}

 protected:
  void OnBegin() override {}
  void OnComplete() override {}
};
