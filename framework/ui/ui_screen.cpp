/*
 * Switches a panel on and off together with its companion elements, and opens it for the states in
 * its set.
 */
#include "framework/ui/ui_screen.h"

#include <stdexcept>

#include "platform/scene/game_object.h"

namespace Velbrook {

void UIScreen::Awake() {
  if (getScreenFromChild) {
    screen = gameObject()->child(0);
    if (!screen)
      throw std::runtime_error("the screen " + gameObject()->name + " takes its panel from a child but has none");
  }
  // The set is copied from the list here, so a later edit of statesToOpenWith has no effect until
  // Awake runs again.
  statesMap.clear();
  statesMap.insert(statesToOpenWith.begin(), statesToOpenWith.end());
}

void UIScreen::Open() {
  for (auto* e : elementsToHideOnOpen)
    if (e) e->SetActive(false);
  if (screen) screen->SetActive(true);
}

void UIScreen::Close() {
  for (auto* e : elementsToShowOnHide)
    if (e) e->SetActive(true);
  if (screen) screen->SetActive(false);
}

void UIScreen::TryOpenWithState(GameStateID id) {
  if (shouldOpenWithState && statesMap.count(id)) Open();
}

}  // namespace Velbrook
