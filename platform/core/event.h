// Event<Args...>: a callback list. Listeners run in subscription order (then by order value when
// one is given); subscribing or unsubscribing during a call is safe: listeners added during a call
// are not called by it, listeners removed during a call are skipped from then on.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/inplace_function.h"

namespace platform {

using ListenerId = std::uint32_t;

template <class... Args>
class Event {
 public:
  using Fn = InplaceFunction<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds a listener. `owner` lets a caller remove all of its listeners at once.
  ListenerId Subscribe(Fn fn, const void* owner = nullptr, int order = 0) {
    Slot s{std::move(fn), owner, ++lastId_, order, true};
    // Keep slots sorted by order value, stable for equal orders.
    auto pos = slots_.size();
    while (pos > 0 && slots_[pos - 1].order > order) --pos;
    if (pos == slots_.size()) {
      slots_.push_back(std::move(s));
    } else {
      slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(s));
      if (depth_ > 0) reordered_ = true;
    }
    return lastId_;
  }
  ListenerId operator+=(Fn fn) { return Subscribe(std::move(fn)); }

  void Unsubscribe(ListenerId id) {
    for (auto& s : slots_)
      if (s.id == id && s.alive) {
        Kill(s);
        return;
      }
  }
  void UnsubscribeOwner(const void* owner) {
    for (auto& s : slots_)
      if (s.owner == owner && s.alive) Kill(s);
  }
  void Clear() {
    for (auto& s : slots_)
      if (s.alive) Kill(s);
  }

  bool HasListeners() const {
    for (auto& s : slots_)
      if (s.alive) return true;
    return false;
  }
  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (auto& s : slots_) n += s.alive ? 1 : 0;
    return n;
  }

  // Calls every listener subscribed at this moment, in order.
  void Invoke(Args... args) {
    if (slots_.empty()) return;
    ++depth_;
    // Listeners subscribed during the call get ids above this one and are skipped.
    const ListenerId lastAtStart = lastId_;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (!slots_[i].alive || slots_[i].id > lastAtStart) continue;
      // Copy the callable: the listener may unsubscribe itself or grow the list.
      ListenerId id = slots_[i].id;
      Fn fn = slots_[i].fn;
      fn(args...);
      if (reordered_) {
        // An insertion moved slots; find where we were.
        reordered_ = false;
        for (std::size_t j = 0; j < slots_.size(); ++j)
          if (slots_[j].id == id) {
            i = j;
            break;
          }
      }
    }
    if (--depth_ == 0 && dead_ > 0) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Slot {
    Fn fn;
    const void* owner;
    ListenerId id;
    int order;
    bool alive;
  };
  void Kill(Slot& s) {
    s.alive = false;
    ++dead_;
    if (depth_ == 0) Compact();
  }
  void Compact() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < slots_.size(); ++r)
      if (slots_[r].alive) {
        if (w != r) slots_[w] = std::move(slots_[r]);
        ++w;
      }
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(w), slots_.end());
    dead_ = 0;
  }

  std::vector<Slot> slots_;
  ListenerId lastId_ = 0;
  int depth_ = 0;
  int dead_ = 0;
  bool reordered_ = false;
};

}  // namespace platform
