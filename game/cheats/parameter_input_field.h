// The input fields of a cheat's parameters, one class per parameter type.
// Each holds the text typed so far and the value read from it; the menu
// calls SetValue with the text whenever it changes (the toggle of the
// boolean field passes its state as text). A field never edited gives its
// initial value: 0, 0.0, "" or false.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "game/cheats/input_field_type.h"

/// Separators of a number format. The device's format is the C locale of
/// the process (LC_NUMERIC; "." and no grouping unless the program sets a
/// locale).
struct NumberFormat {
  char decimalSeparator = '.';
  static NumberFormat Device();
};

/// The trimmed text as a 32-bit integer; 0 when it is not one.
int ParseIntField(std::string_view text);
/// The trimmed text as a float in `format`, "." and "," both standing for the
/// decimal separator; 0 when it is not a number.
float ParseFloatField(std::string_view text, NumberFormat format);
/// The same reading; false (and `out` untouched) when the text is not a number.
bool TryParseFloatField(std::string_view text, NumberFormat format, float& out);
/// False exactly when `text` is "false".
bool ParseBoolField(std::string_view text);
std::string TrimField(std::string_view text);

class ParameterInputField : public sw::Component {
 public:
  using InputFieldType = ::InputFieldType;

  std::string inputField;  // the text in the control
  std::string label;       // the parameter's name
  InputFieldType fieldType = InputFieldType::INT;
  CheatValue Value;  // monostate until InitializeValue

  virtual void SetValue(const std::string& text) = 0;
  virtual CheatValue GetValue() const { return Value; }
  virtual void InitializeValue() = 0;
  void SetLabel(const std::string& text) { label = text; }
  /// Draws the control into the open ImGui window.
  virtual void Draw();

 protected:
  void Start() override { InitializeValue(); }
};

class IntInputField : public ParameterInputField {
 public:
  IntInputField() { fieldType = InputFieldType::INT; }
  void SetValue(const std::string& text) override { Value = ParseIntField(text); }
  void InitializeValue() override;
};

class FloatInputField : public ParameterInputField {
 public:
  FloatInputField() { fieldType = InputFieldType::FLOAT; }
  void SetValue(const std::string& text) override { Value = ParseFloatField(text, NumberFormat::Device()); }
  void InitializeValue() override;
};

class StringInputField : public ParameterInputField {
 public:
  StringInputField() { fieldType = InputFieldType::STRING; }
  void SetValue(const std::string& text) override { Value = TrimField(text); }
  void InitializeValue() override;
};

class BooleanInputField : public ParameterInputField {
 public:
  static constexpr const char* kFalseText = "false";
  static constexpr const char* kTrueText = "true";

  bool targetToggle = false;  // the on/off toggle

  BooleanInputField() { fieldType = InputFieldType::BOOL; }
  void SetValue(const std::string& text) override { Value = ParseBoolField(text); }
  void InitializeValue() override;
  void OnToggleChanged(bool isOn) { SetValue(isOn ? kTrueText : kFalseText); }
  void Draw() override;
};
