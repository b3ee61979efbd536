// TestStep1, TestStep2, TestStep3: steps for trying the tutorial runner by hand, not part of the
// tutorial. Each completes from its per-frame hook while, in turn, the primary touch or mouse
// button, the secondary mouse button or the space key is held.
#pragma once

#include "tutorial/engine/tutorial_step.h"

class TestStep1 : public Snippets::Tutorial::TutorialStep {
 public:
  void OnUpdate() override;

 protected:
  void OnBegin() override {}
  void OnComplete() override {}
};

class TestStep2 : public Snippets::Tutorial::TutorialStep {
 public:
  void OnUpdate() override;

 protected:
  void OnBegin() override {}
  void OnComplete() override {}
};

class TestStep3 : public Snippets::Tutorial::TutorialStep {
 public:
  void OnUpdate() override;

 protected:
  void OnBegin() override {}
  void OnComplete() override {}
};
