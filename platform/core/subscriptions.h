// Subscriptions that end with their owner. A listener subscribed to an Event (or a signal) with an
// owner that holds Subscriptions (every scene component does: Component::subscriptions()) is
// linked into that owner's chain; when the owner ends (the scene destroys the component), every
// one of its listeners leaves its list at once, in constant time each, without looking at any
// other list. An owner of any other type is only a tag that UnsubscribeOwner can name.
#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>

namespace platform {

class ListenerList;
class Subscriptions;

// One listener's place in its list and in its owner's chain.
struct ListenerLink {
  ListenerList* list = nullptr;
  Subscriptions* owner = nullptr;  // null: in no chain
  ListenerLink* previousOfOwner = nullptr;
  ListenerLink* nextOfOwner = nullptr;
  bool alive = true;
};

// What every Event is to the subscriptions in it, whatever its arguments.
class ListenerList {
 protected:
  ListenerList() = default;
  ~ListenerList() = default;
  // The listener's owner has ended: the listener is skipped from now on and freed by the list's
  // next compaction.
  void OwnerEnded(ListenerLink& link) {
    if (!link.alive) return;
    link.alive = false;
    ++dead_;
  }
  std::size_t dead_ = 0;

 private:
  friend class Subscriptions;
};

// The listeners one owner has subscribed, as a chain through their links.
class Subscriptions {
 public:
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;
  ~Subscriptions() { EndAll(); }

  // Every listener subscribed with this owner leaves its list, and later subscriptions with this
  // owner are refused. The scene calls it when it destroys a component.
  void EndAll() {
    ended_ = true;
    while (ListenerLink* link = first_) {
      first_ = link->nextOfOwner;
      link->owner = nullptr;
      link->previousOfOwner = link->nextOfOwner = nullptr;
      link->list->OwnerEnded(*link);
    }
  }
  bool Ended() const { return ended_; }
  // The listeners this owner has now (a walk of its chain; for tests and diagnostics).
  std::size_t Count() const {
    std::size_t n = 0;
    for (const ListenerLink* link = first_; link; link = link->nextOfOwner) ++n;
    return n;
  }

 private:
  template <class... Args>
  friend class Event;
  void Link(ListenerLink& link) {
    link.owner = this;
    link.previousOfOwner = nullptr;
    link.nextOfOwner = first_;
    if (first_) first_->previousOfOwner = &link;
    first_ = &link;
  }
  void Unlink(ListenerLink& link) {
    if (link.previousOfOwner)
      link.previousOfOwner->nextOfOwner = link.nextOfOwner;
    else
      first_ = link.nextOfOwner;
    if (link.nextOfOwner) link.nextOfOwner->previousOfOwner = link.previousOfOwner;
    link.owner = nullptr;
    link.previousOfOwner = link.nextOfOwner = nullptr;
  }

  ListenerLink* first_ = nullptr;
  bool ended_ = false;
};

// An owner whose listeners end with it.
template <class T>
concept HoldsSubscriptions = requires(T& owner) {
  { owner.subscriptions() } -> std::same_as<Subscriptions&>;
};

// The owner argument of Subscribe: none, a scene component (or anything else with a
// `Subscriptions& subscriptions()`), whose listeners then end with it, or the address of anything
// else, a tag for UnsubscribeOwner.
class ListenerOwner {
 public:
  ListenerOwner() = default;
  ListenerOwner(std::nullptr_t) {}  // NOLINT: implicit, "no owner"
  template <class T>
  ListenerOwner(T* owner) : tag_(owner) {  // NOLINT: implicit, like passing the pointer
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_class_v<U>) {
      // Whether the owner holds subscriptions must be known: a class only declared does not do.
      static_assert(sizeof(U) > 0, "the owner's class must be complete here");
      if constexpr (HoldsSubscriptions<U>)
        if (owner) chain_ = &const_cast<U*>(owner)->subscriptions();
    }
  }
  // Subscribe takes (listener, owner, order): a number where the owner goes does not compile.
  ListenerOwner(int) = delete;

  const void* tag() const { return tag_; }
  Subscriptions* chain() const { return chain_; }

 private:
  const void* tag_ = nullptr;
  Subscriptions* chain_ = nullptr;
};

}  // namespace platform
