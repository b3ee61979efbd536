// TutorialSystem: the tutorial runner, a scene component. Begin() starts the first step of the
// first node that is not yet saved as completed; each time the current step completes, the runner
// begins the next one within the same call, and when a node's last step completes it saves the
// node's key (TutorialDataController) and goes on with the next unsaved node. Only whole nodes are
// saved: a node left halfway starts again from its first step at the next Begin().
//
// When a step completes: the step's log line and OnComplete(), the runner stops listening to it,
// OnStepComplete, the node bookkeeping, then the next step's log line, OnBegin() and OnStepBegin.
// After the last node: "Tutorial passed", and nothing more runs.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "tutorial/engine/tutorial_data_controller.h"
#include "tutorial/engine/tutorial_node.h"
#include "tutorial/engine/tutorial_step.h"

namespace Snippets::Tutorial {

class TutorialSystem : public platform::Component {
 public:
  // The tutorial, in order. Set before Begin().
  std::vector<std::shared_ptr<TutorialNode>> nodes;

  // Raised after a step has begun, and after a step has completed.
  platform::Event<TutorialStep*> OnStepBegin;
  platform::Event<TutorialStep*> OnStepComplete;

  // Starts the tutorial: loads the saved nodes and begins the first step not yet done.
  void Begin();

  // Editor aid: remembers a node and a step to try; does nothing else.
  void TestStep(TutorialNode* node, TutorialStep* step);

  // The current node (none before the first selection) and the index of its current step.
  TutorialNode* CurrentNode() const { return node.get(); }
  int StepIndex() const { return stepIndex; }
  // The step that receives OnUpdate every frame, or none.
  TutorialStep* CurrentStep() const;
  bool ShouldUpdate() const { return shouldUpdate; }
  // Created by Begin(); none before.
  TutorialDataController* DataController() const { return dataController.get(); }
  TutorialNode* DebugNode() const { return debugNode; }
  TutorialStep* DebugStep() const { return debugStep; }

  void Update() override;
  void OnDestroy() override;

 private:
  // Editor buttons; nothing to do outside an editor.
  void TestStep() {}
  void VerifyNodes() {}

  void SelectNode();
  void BeginStep();
  void CompleteStepAndContinue();
  void CompleteStep();
  void ExitStep();
  bool IsTutorialCompleted();
  int NodesLeft() const;

  // Held, not borrowed: the current node and its steps stay alive even if `nodes` is replaced.
  std::shared_ptr<TutorialNode> node;
  int stepIndex = 0;
  TutorialNode* debugNode = nullptr;
  TutorialStep* debugStep = nullptr;
  std::unique_ptr<TutorialDataController> dataController;
  bool shouldUpdate = false;

  // The step whose CompleteEvent the runner listens to (its node held with it), and the listener.
  std::shared_ptr<TutorialNode> listenedNode_;
  TutorialStep* listenedStep_ = nullptr;
  platform::ListenerId completeListener_ = 0;
};

}  // namespace Snippets::Tutorial
