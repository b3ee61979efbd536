// The signal hub: one instance per signal type for the whole run. A signal type derives from
// Signal<> or Signal<Payload>; listeners run synchronously, in subscription order (then by order
// value), and a listener may dispatch further signals: the nested dispatch completes first.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/core/event.h"

namespace platform {

class SignalBase {
 public:
  virtual ~SignalBase() = default;
};

template <class... Payload>
class Signal : public SignalBase {
 public:
  using Listener = typename Event<Payload...>::Fn;
  // The same form as Event::Subscribe: (listener, owner, order). A component owner's listener
  // leaves the signal when the component is destroyed.
  ListenerId Subscribe(Listener fn, ListenerOwner owner = {}, int order = 0) {
    return event_.Subscribe(std::move(fn), owner, order);
  }
  void Unsubscribe(ListenerId id) { event_.Unsubscribe(id); }
  void UnsubscribeOwner(const void* owner) { event_.UnsubscribeOwner(owner); }
  void Dispatch(Payload... p) { event_.Invoke(p...); }
  std::size_t ListenerCount() const { return event_.ListenerCount(); }

 private:
  Event<Payload...> event_;
};

class SignalHub {
 public:
  SignalHub();
  ~SignalHub();
  template <class T>
  T& Get() {
    auto it = signals_.find(std::type_index(typeid(T)));
    if (it == signals_.end()) it = signals_.emplace(std::type_index(typeid(T)), std::make_unique<T>()).first;
    return static_cast<T&>(*it->second);
  }
  static SignalHub& Current();

 private:
  std::unordered_map<std::type_index, std::unique_ptr<SignalBase>> signals_;
  SignalHub* previous_ = nullptr;
};

// Shorthand: Signals::Get<BoughtGardenSignal>().Dispatch();
struct Signals {
  template <class T>
  static T& Get() {
    return SignalHub::Current().Get<T>();
  }
};

}  // namespace platform
