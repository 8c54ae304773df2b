/*
 * Turns an exception from a guarded call into one log line and a false result, and builds the
 * errors thrown by checked lists.
 */
#include "engine/core/Checked.h"

#include "engine/core/Log.h"

namespace eng {

bool RunGuarded(const std::string& context, const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    Log::Write(context + ": " + e.what());
  } catch (...) {
    Log::Write(context + ": unknown error");
  }
  return false;
}

void ThrowOutOfRange(size_t index, size_t size) {
  // List's int subscripts pass this value for any negative index, so the message need not print a
  // huge number.
  if (index == static_cast<size_t>(-1)) {
    throw IndexOutOfRange("index out of range: negative index, list size " + std::to_string(size));
  }
  throw IndexOutOfRange("index out of range: " + std::to_string(index) + ", list size " +
                        std::to_string(size));
}

}  // namespace eng
