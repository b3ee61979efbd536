// Lifetime tokens and Ref<T>: a reference that can tell whether its object still exists.
// Every scene object and component owns one token, made when it is created; a Ref copies a weak
// view of it, so checking a Ref never allocates.
#pragma once

#include <memory>

namespace platform {

class LifeToken {
 public:
  LifeToken() : token_(std::make_shared<char>(0)) {}
  LifeToken(const LifeToken&) = delete;
  LifeToken& operator=(const LifeToken&) = delete;
  // Ends the lifetime: every Ref to the owner reads as gone from now on.
  void Expire() { token_.reset(); }
  bool Alive() const { return token_ != nullptr; }
  std::weak_ptr<char> Watch() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: implicit, like assigning a reference
    if (p) {
      ptr_ = p;
      life_ = p->Life().Watch();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.Raw()), life_(o.Watch()) {}

  // The object, or null once it has been destroyed.
  T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

  T* Raw() const { return ptr_; }
  const std::weak_ptr<char>& Watch() const { return life_; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace platform
