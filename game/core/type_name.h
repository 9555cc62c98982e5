// The plain class name of a type ("GameManager"), for the settings assets
// that list managers by name and for log lines.
#pragma once

#include <string>
#include <typeinfo>

std::string DemangledTypeName(const std::type_info& type);

template <typename T>
const std::string& TypeNameOf() {
  static const std::string name = DemangledTypeName(typeid(T));
  return name;
}
