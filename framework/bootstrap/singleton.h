// Singleton<T>: a component that exists once in the scene, reachable as T::Instance.
#pragma once

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace Velbrook {

template <class T>
class Singleton : public platform::Component {
 public:
  static T* Instance;

  // The first instance to be created wins and removes any others before they run.
  void Awake() override {
    std::vector<T*> all;
    scene().FindObjectsOfType(all);
    for (T* other : all) {
      if (other == static_cast<T*>(this)) continue;
      platform::Log::Error("Found duplicate Singleton in scene hierarchy. Type of: " + other->ClassName() +
                           " and GO name: " + other->gameObject()->name + "!");
      scene().DestroyImmediate(other->gameObject());
    }
    Instance = static_cast<T*>(this);
  }
  void OnDestroy() override {
    if (Instance == static_cast<T*>(this)) Instance = nullptr;
  }
};

template <class T>
T* Singleton<T>::Instance = nullptr;

// A singleton that survives scene loads: a later copy removes itself.
template <class T>
class DontDestroySingleton : public Singleton<T> {
 public:
  void Awake() override {
    if (Singleton<T>::Instance) {
      this->scene().DestroyImmediate(this->gameObject());
      return;
    }
    Singleton<T>::Instance = static_cast<T*>(this);
    this->gameObject()->SetParent(nullptr);
  }
};

}  // namespace Velbrook
