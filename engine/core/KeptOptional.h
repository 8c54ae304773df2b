#pragma once

#include <concepts>
#include <optional>
#include <ostream>
#include <type_traits>
#include <utility>

namespace eng {

// An optional whose value keeps its storage while empty, so setting it again reuses the
// string or list it held instead of allocating one.
template <class T>
class KeptOptional {
 public:
  KeptOptional() = default;
  KeptOptional(std::nullopt_t) {}
  KeptOptional(const KeptOptional& other) { *this = other; }
  KeptOptional& operator=(const KeptOptional& other) {
    if (this == &other) return *this;
    if (other.has_) value_ = other.value_;
    has_ = other.has_;
    return *this;
  }
  KeptOptional& operator=(std::nullopt_t) {
    reset();
    return *this;
  }
  template <class U>
  requires(!std::same_as<std::remove_cvref_t<U>, KeptOptional> &&
           !std::same_as<std::remove_cvref_t<U>, std::nullopt_t> &&
           std::assignable_from<T&, U>) KeptOptional&
  operator=(U&& value) {
    value_ = std::forward<U>(value);
    has_ = true;
    return *this;
  }

  // The value, present from now on, as it was last left: the caller sets all of it.
  T& Reuse() {
    has_ = true;
    return value_;
  }
  void reset() { has_ = false; }

  bool has_value() const { return has_; }
  explicit operator bool() const { return has_; }
  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  template <class U>
  T value_or(U&& fallback) const {
    return has_ ? value_ : static_cast<T>(std::forward<U>(fallback));
  }

  friend bool operator==(const KeptOptional& a, const KeptOptional& b) {
    return a.has_ == b.has_ && (!a.has_ || a.value_ == b.value_);
  }
  friend bool operator==(const KeptOptional& a, std::nullopt_t) { return !a.has_; }
  template <class U>
  requires(!std::same_as<U, KeptOptional> && !std::same_as<U, std::nullopt_t> &&
           requires(const T& t, const U& u) { t == u; }) friend bool
  operator==(const KeptOptional& a, const U& b) {
    return a.has_ && a.value_ == b;
  }
  friend std::ostream& operator<<(std::ostream& out, const KeptOptional& o) requires
      requires(std::ostream& s, const T& t) {
    s << t;
  }
  { return o.has_ ? out << o.value_ : out << "(nullopt)"; }

 private:
  T value_{};
  bool has_ = false;
};

}  // namespace eng
