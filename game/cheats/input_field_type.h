// The parameter types a cheat may take, one input field class each.
#pragma once

#include <string>
#include <variant>

enum class InputFieldType {
  INT = 0,     // 32-bit integer, IntInputField
  FLOAT = 1,   // 32-bit float, FloatInputField
  STRING = 2,  // string, StringInputField
  BOOL = 3,    // bool, BooleanInputField
};

/// A parameter value as the fields hold it; empty (monostate) until a field
/// is initialised.
using CheatValue = std::variant<std::monostate, int, float, std::string, bool>;
