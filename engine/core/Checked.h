#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

// Thrown by checked access; the engine catches it around every hook, routine step and
// delayed call, logs one line and ends only that call.
class CallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MissingReference : public CallError {
 public:
  using CallError::CallError;
};

class IndexOutOfRange : public CallError {
 public:
  using CallError::CallError;
};

// Runs one call; an exception ends only that call, with one log line naming `context`.
// Returns false when the call ended that way.
bool RunGuarded(const std::string& context, const std::function<void()>& call);

[[noreturn]] void ThrowOutOfRange(size_t index, size_t size);

// A scene list: a vector whose subscript is checked.
template <class T>
class List : public std::vector<T> {
 public:
  using std::vector<T>::vector;

  T& operator[](size_t i) {
    if (i >= this->size()) ThrowOutOfRange(i, this->size());
    return std::vector<T>::operator[](i);
  }
  const T& operator[](size_t i) const {
    if (i >= this->size()) ThrowOutOfRange(i, this->size());
    return std::vector<T>::operator[](i);
  }
  // Negative indices come from level arithmetic; they are out of range, not huge.
  T& operator[](int i) {
    if (i < 0) ThrowOutOfRange(static_cast<size_t>(-1), this->size());
    return (*this)[static_cast<size_t>(i)];
  }
  const T& operator[](int i) const {
    if (i < 0) ThrowOutOfRange(static_cast<size_t>(-1), this->size());
    return (*this)[static_cast<size_t>(i)];
  }
};

template <class T>
T& Deref(T* p, const char* what) {
  if (!p) throw MissingReference(std::string("missing reference: ") + what);
  return *p;
}

}  // namespace eng
