// ShortTypeName: the class name of a type as a person writes it, without its namespaces
// ("GardenBedComponent", not "(anonymous namespace)::GardenBedComponent"). Class templates keep
// their full name.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace platform {

inline std::string ShortTypeName(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  auto pos = name.rfind("::");
  if (pos != std::string::npos && name.find('<') == std::string::npos) name = name.substr(pos + 2);
  return name;
}

}  // namespace platform
