/*
 * Turns a compiler's type name into a readable one without its namespaces, keeping the raw name if
 * demangling fails.
 */
#include "engine/core/Ptr.h"

#include <cxxabi.h>

#include <cstdlib>

namespace eng {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  // The demangler allocates with malloc; freeing null is harmless.
  std::free(demangled);
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace eng
