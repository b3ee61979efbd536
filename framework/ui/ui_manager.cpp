/*
 * Collects the scene's screens in Start, into a list of all of them and a map keyed by their exact
 * class. The list serves the state events, which open and close in bulk; the map serves lookups by
 * type. Both are static, so OnDestroy empties them.
 */
#include "framework/ui/ui_manager.h"

#include "framework/bootstrap/bootstrap.h"
#include "platform/scene/scene.h"

namespace Velbrook {

std::map<std::type_index, UIScreen*> UIManager::uiScreensByType;
std::vector<UIScreen*> UIManager::uiScreens;

void UIManager::Start() {
  uiScreens.clear();
  uiScreensByType.clear();
  scene().FindObjectsOfType(uiScreens);
  for (UIScreen* s : uiScreens) {
    std::type_index type(typeid(*s));
    // A screen of the plain base class stays in the list and follows the states, but has no class
    // of its own to be looked up by.
    if (type == std::type_index(typeid(UIScreen))) continue;
    if (!uiScreensByType.emplace(type, s).second)
      throw std::runtime_error("two UI screens of the class " + s->ClassName() + " are in the scene");
  }
  for (UIScreen* s : uiScreens) {
    if (std::type_index(typeid(*s)) == std::type_index(typeid(UIScreen))) continue;
    Bootstrap::Instance->itemsToInject.push_back(s);
    s->Subscribe();
  }
  Bootstrap::Instance->StateEnterEvent.Subscribe([this](GameStateID id) { TryOpenScreenWithState(id); }, this);
  Bootstrap::Instance->StateExitEvent.Subscribe([](GameStateID) { CloseAllScreens(); }, this);
  CloseAllScreens();
}

void UIManager::OnDestroy() {
  uiScreens.clear();
  uiScreensByType.clear();
}

void UIManager::CloseAllScreens() {
  for (UIScreen* s : uiScreens) s->Close();
}

void UIManager::TryOpenScreenWithState(GameStateID id) {
  for (UIScreen* s : uiScreens) s->TryOpenWithState(id);
}

void UIManager::OpenScreen(std::type_index type) {
  auto it = uiScreensByType.find(type);
  if (it != uiScreensByType.end()) it->second->Open();
}

void UIManager::CloseScreen(std::type_index type) {
  auto it = uiScreensByType.find(type);
  if (it != uiScreensByType.end()) it->second->Close();
}

}  // namespace Velbrook
