// Event<Args...>: a callback list. Listeners run in subscription order (then by order value when
// one is given); subscribing or unsubscribing during a call is safe: listeners added during a call
// are not called by it, listeners removed during a call are skipped from then on.
//
// Subscribe(listener, owner, order) is the one form, for event lists and signals alike. A
// listener whose owner is a scene component leaves the list when the component is destroyed
// (subscriptions.h); nothing else needs to unsubscribe it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/inplace_function.h"
#include "platform/core/subscriptions.h"

namespace platform {

// Names one subscription; 0 names none (a subscription that was refused).
using ListenerId = std::uint32_t;

template <class... Args>
class Event final : private ListenerList {
 public:
  using Fn = InplaceFunction<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    for (Slot* s : slots_) {
      if (s->owner) s->owner->Unlink(*s);
      delete s;
    }
    while (Slot* s = spare_) {
      spare_ = s->nextSpare;
      delete s;
    }
  }

  // Adds a listener. A component `owner` takes it away when it is destroyed; any other owner is a
  // tag for UnsubscribeOwner. A component already destroyed subscribes nothing (the result is 0).
  ListenerId Subscribe(Fn fn, ListenerOwner owner = {}, int order = 0) {
    Subscriptions* chain = owner.chain();
    if (chain && chain->Ended()) return 0;
    // Listeners whose owners ended are dropped now and then, so a list that is seldom called
    // does not fill up with them.
    if (depth_ == 0 && dead_ > 0 && dead_ * 2 >= slots_.size()) Compact();
    Slot* s = NewSlot();
    s->fn = std::move(fn);
    s->tag = owner.tag();
    s->id = ++lastId_;
    s->order = order;
    // Keep slots sorted by order value, stable for equal orders.
    auto pos = slots_.size();
    while (pos > 0 && slots_[pos - 1]->order > order) --pos;
    if (pos == slots_.size()) {
      slots_.push_back(s);
    } else {
      slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(pos), s);
      if (depth_ > 0) reordered_ = true;
    }
    if (chain) chain->Link(*s);
    return s->id;
  }
  ListenerId operator+=(Fn fn) { return Subscribe(std::move(fn)); }

  void Unsubscribe(ListenerId id) {
    for (Slot* s : slots_)
      if (s->id == id && s->alive) {
        Kill(*s);
        break;
      }
    CompactWhenIdle();
  }
  // Removes every listener subscribed with this owner (a component or a tag).
  void UnsubscribeOwner(const void* owner) {
    for (Slot* s : slots_)
      if (s->tag == owner && s->alive) Kill(*s);
    CompactWhenIdle();
  }
  void Clear() {
    for (Slot* s : slots_)
      if (s->alive) Kill(*s);
    CompactWhenIdle();
  }

  bool HasListeners() const {
    for (const Slot* s : slots_)
      if (s->alive) return true;
    return false;
  }
  std::size_t ListenerCount() const { return slots_.size() - dead_; }

  // Calls every listener subscribed at this moment, in order.
  void Invoke(Args... args) {
    if (slots_.empty()) return;
    ++depth_;
    // Listeners subscribed during the call get ids above this one and are skipped.
    const ListenerId lastAtStart = lastId_;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      Slot* s = slots_[i];
      if (!s->alive || s->id > lastAtStart) continue;
      // A slot stays where it is in memory until the outermost call is over, so the listener may
      // unsubscribe itself or grow the list meanwhile.
      s->fn(args...);
      if (reordered_) {
        // An insertion moved slots; find where we were.
        reordered_ = false;
        for (std::size_t j = 0; j < slots_.size(); ++j)
          if (slots_[j] == s) {
            i = j;
            break;
          }
      }
    }
    if (--depth_ == 0 && dead_ > 0) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Slot : ListenerLink {
    Fn fn;
    const void* tag = nullptr;
    ListenerId id = 0;
    int order = 0;
    Slot* nextSpare = nullptr;
  };

  Slot* NewSlot() {
    Slot* s = spare_;
    if (s) {
      spare_ = s->nextSpare;
      s->nextSpare = nullptr;
    } else {
      s = new Slot;
    }
    s->list = this;
    s->alive = true;
    return s;
  }
  void Kill(Slot& s) {
    s.alive = false;
    ++dead_;
    if (s.owner) s.owner->Unlink(s);
  }
  void CompactWhenIdle() {
    if (depth_ == 0 && dead_ > 0) Compact();
  }
  // Drops the dead slots; their memory is kept for the next subscriptions.
  void Compact() {
    std::size_t w = 0;
    for (Slot* s : slots_) {
      if (s->alive) {
        slots_[w++] = s;
      } else {
        s->fn.Reset();
        s->nextSpare = spare_;
        spare_ = s;
      }
    }
    slots_.resize(w);
    dead_ = 0;
  }

  std::vector<Slot*> slots_;
  Slot* spare_ = nullptr;
  ListenerId lastId_ = 0;
  int depth_ = 0;
  bool reordered_ = false;
};

}  // namespace platform
