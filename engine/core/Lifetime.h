#pragma once

#include <memory>

namespace eng {

// A token that expires when the owner is destroyed, so weak references read as missing
// instead of dangling. Copies get a token of their own.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) : alive_(std::make_shared<const bool>(true)) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() = default;

  std::weak_ptr<const bool> LifeToken() const { return alive_; }
  bool Alive() const { return alive_ != nullptr; }

 protected:
  void EndLife() { alive_.reset(); }

 private:
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace eng
