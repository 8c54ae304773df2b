#pragma once

#include <stdexcept>

namespace eng {

// The save store cannot be opened or created; the message says why and names the path.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Another running game holds the save; the message names its directory.
class StoreInUse : public StoreError {
 public:
  using StoreError::StoreError;
};

}  // namespace eng
