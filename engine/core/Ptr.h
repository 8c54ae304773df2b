#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Checked.h"

namespace eng {

std::string ShortTypeName(const std::type_info& type);

// A reference field to a scene object or component. Reads as null once the target is
// destroyed; using a null one throws MissingReference, which ends the current call.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* p) : p_(p) {
    if (p) life_ = p->LifeToken();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ptr(const Ptr<U>& other)
      : Ptr(static_cast<T*>(other.get())) {}

  T* get() const { return (p_ && !life_.expired()) ? p_ : nullptr; }
  T* operator->() const { return &operator*(); }
  T& operator*() const {
    T* p = get();
    if (!p) throw MissingReference("missing reference: " + ShortTypeName(typeid(T)));
    return *p;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ptr& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* p_ = nullptr;
  std::weak_ptr<const bool> life_;
};

}  // namespace eng
