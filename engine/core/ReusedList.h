#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace eng {

// A list whose elements outlive a clear: filled again, it assigns over what it held, strings
// and all, so a list rebuilt for every event allocates nothing once it has been that long.
template <class T>
class ReusedList {
 public:
  ReusedList() = default;
  ReusedList(const ReusedList& other) { *this = other; }
  ReusedList(ReusedList&& other) noexcept { swap(other); }
  ReusedList& operator=(const ReusedList& other) {
    if (this == &other) return *this;
    size_ = 0;
    for (const T& item : other)
      Append() = item;
    return *this;
  }
  ReusedList& operator=(ReusedList&& other) noexcept {
    swap(other);
    other.clear();
    return *this;
  }

  // The next element as it was left: the caller sets all of it.
  T& Append() {
    if (size_ == slots_.size()) slots_.emplace_back();
    return slots_[size_++];
  }
  void clear() { size_ = 0; }
  void swap(ReusedList& other) noexcept {
    slots_.swap(other.slots_);
    std::swap(size_, other.size_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return slots_[i]; }
  const T& operator[](size_t i) const { return slots_[i]; }
  const T& at(size_t i) const {
    if (i >= size_) throw std::out_of_range("ReusedList::at");
    return slots_[i];
  }
  T& front() { return slots_[0]; }
  const T& front() const { return slots_[0]; }
  T* begin() { return slots_.data(); }
  T* end() { return slots_.data() + size_; }
  const T* begin() const { return slots_.data(); }
  const T* end() const { return slots_.data() + size_; }

  friend bool operator==(const ReusedList& a, const ReusedList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::vector<T> slots_;
  size_t size_ = 0;
};

}  // namespace eng
