#include "tutorial/engine/tutorial_system.h"

#include "platform/log/log.h"

namespace Snippets::Tutorial {

void TutorialSystem::Begin() {
  // Beginning again while a step is current starts over: the old step is let go first, so no
  // step is listened to twice, and the node starts from its first step.
  ExitStep();
  stepIndex = 0;
  dataController = std::make_unique<TutorialDataController>();
  if (IsTutorialCompleted()) return;
  SelectNode();
  BeginStep();
}

void TutorialSystem::TestStep(TutorialNode* testNode, TutorialStep* testStep) {
  debugNode = testNode;
  debugStep = testStep;
}

TutorialStep* TutorialSystem::CurrentStep() const {
  if (!shouldUpdate || !node) return nullptr;
  return node->Steps()[static_cast<std::size_t>(stepIndex)].get();
}

void TutorialSystem::Update() {
  if (shouldUpdate && node) node->Steps()[static_cast<std::size_t>(stepIndex)]->OnUpdate();
}

void TutorialSystem::OnDestroy() { ExitStep(); }

int TutorialSystem::NodesLeft() const {
  int left = 0;
  for (const auto& n : nodes)
    if (!dataController || !dataController->HasKey(n->Key())) ++left;
  return left;
}

bool TutorialSystem::IsTutorialCompleted() {
  if (NodesLeft() != 0) return false;
  platform::Log::Info("Tutorial passed");
  return true;
}

void TutorialSystem::SelectNode() {
  for (const auto& n : nodes)
    if (!dataController->HasKey(n->Key())) {
      node = n;
      return;
    }
}

void TutorialSystem::BeginStep() {
  if (IsTutorialCompleted()) return;
  TutorialStep* step = node->Steps()[static_cast<std::size_t>(stepIndex)].get();
  listenedNode_ = node;
  listenedStep_ = step;
  completeListener_ = step->CompleteEvent.Subscribe([this] { CompleteStepAndContinue(); }, this);
  step->Begin(this);
  // A step that completes inside its own OnBegin() has made the runner move on within that call.
  // If that finished the tutorial, no step is current any more: nothing is to be updated or
  // announced.
  if (NodesLeft() == 0) return;
  shouldUpdate = true;
  OnStepBegin.Invoke(node->Steps()[static_cast<std::size_t>(stepIndex)].get());
}

void TutorialSystem::CompleteStepAndContinue() {
  // The completing step is still raising its event: keep its node alive until this call is over.
  std::shared_ptr<TutorialNode> completing = node;
  CompleteStep();
  BeginStep();
}

void TutorialSystem::CompleteStep() {
  ExitStep();
  OnStepComplete.Invoke(node->Steps()[static_cast<std::size_t>(stepIndex)].get());
  ++stepIndex;
  if (stepIndex < static_cast<int>(node->Steps().size())) return;
  dataController->CompleteNode(node->Key());
  stepIndex = 0;
  SelectNode();
}

void TutorialSystem::ExitStep() {
  if (listenedStep_) listenedStep_->CompleteEvent.Unsubscribe(completeListener_);
  listenedStep_ = nullptr;
  listenedNode_.reset();
  completeListener_ = 0;
  shouldUpdate = false;
}

}  // namespace Snippets::Tutorial
