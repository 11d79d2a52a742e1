#pragma once
// Where a scene object keeps an optional component: like std::optional, but the component
// lives apart, so that an object without it stays small and thousands of objects stay in
// cache while the engine walks them every frame.
#include <memory>
#include <utility>

namespace pw {

template <class T>
class ComponentSlot {
 public:
  ComponentSlot() = default;
  ComponentSlot(const ComponentSlot& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  ComponentSlot& operator=(const ComponentSlot& o) {
    if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
    return *this;
  }
  ComponentSlot(ComponentSlot&&) noexcept = default;
  ComponentSlot& operator=(ComponentSlot&&) noexcept = default;

  ComponentSlot& operator=(const T& v) {
    if (p_)
      *p_ = v;
    else
      p_ = std::make_unique<T>(v);
    return *this;
  }
  ComponentSlot& operator=(T&& v) {
    if (p_)
      *p_ = std::move(v);
    else
      p_ = std::make_unique<T>(std::move(v));
    return *this;
  }
  template <class... Args>
  T& emplace(Args&&... args) {
    p_ = std::make_unique<T>(std::forward<Args>(args)...);
    return *p_;
  }
  void reset() { p_.reset(); }

  bool has_value() const { return p_ != nullptr; }
  explicit operator bool() const { return p_ != nullptr; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }

 private:
  std::unique_ptr<T> p_;
};

// A slot whose owner hears whenever its component comes, goes or is replaced, so that the
// engine can keep lists of the objects that have one instead of looking through them all.
template <class T, class Owner>
class WatchedSlot : public ComponentSlot<T> {
  using Base = ComponentSlot<T>;

 public:
  explicit WatchedSlot(Owner& owner) : owner_(owner) {}
  WatchedSlot(const WatchedSlot&) = delete;
  WatchedSlot& operator=(const WatchedSlot& o) {
    Base::operator=(o);
    return changed();
  }
  WatchedSlot& operator=(const T& v) {
    Base::operator=(v);
    return changed();
  }
  WatchedSlot& operator=(T&& v) {
    Base::operator=(std::move(v));
    return changed();
  }
  template <class... Args>
  T& emplace(Args&&... args) {
    Base::emplace(std::forward<Args>(args)...);
    changed();
    return **this;
  }
  void reset() {
    Base::reset();
    changed();
  }

 private:
  WatchedSlot& changed() {
    owner_.componentChanged();
    return *this;
  }
  Owner& owner_;
};

}  // namespace pw
