/*
 * Turns typed text into cheat values and draws the fields the text is typed in. Draw copies a
 * field's text into an ImGui buffer and, only when the player edits it, stores the new text and
 * hands it to SetValue. The parsers accept a text only as a whole, so trailing characters make it
 * invalid, and the int and float ones then give zero. InitializeValue sets the value and what is
 * shown together, so both agree before the first edit.
 */
#include "game/cheats/parameter_input_field.h"

#include <imgui.h>

#include <charconv>
#include <clocale>

std::string TrimField(std::string_view text) {
  const char* kSpace = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kSpace);
  return std::string(text.substr(first, last - first + 1));
}

NumberFormat NumberFormat::Device() {
  NumberFormat format;
  const std::lconv* conv = std::localeconv();
  // Takes the first character only; with an empty separator the format keeps its default.
  if (conv && conv->decimal_point && conv->decimal_point[0]) format.decimalSeparator = conv->decimal_point[0];
  return format;
}

namespace {

// from_chars reads no leading '+'; a typed number may have one.
std::string_view WithoutPlus(std::string_view s) {
  // The plus stays in front of a minus, so "+-5" is refused instead of being read as -5. A lone
  // "+" stays too and fails to parse.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  return s;
}

}  // namespace

int ParseIntField(std::string_view text) {
  const std::string trimmed = TrimField(text);
  std::string_view s = WithoutPlus(trimmed);
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // "+5" gives 5; "12a" stops early and gives 0; 99999999999 doesn't fit an int and gives 0 as
  // well.
  return ec == std::errc() && end == s.data() + s.size() && !s.empty() ? value : 0;
}

float ParseFloatField(std::string_view text, NumberFormat format) {
  float value = 0.0f;
  return TryParseFloatField(text, format, value) ? value : 0.0f;
}

bool TryParseFloatField(std::string_view text, NumberFormat format, float& out) {
  // Both separators are read as the decimal one, so a player types the point
  // or the comma, whatever the device's format.
  std::string s = TrimField(text);
  // "1,5" becomes "1.5". Grouping isn't understood: "1,234.5" becomes "1.234.5", where parsing
  // stops at the second point and the text is refused.
  for (char& c : s)
    if (c == '.' || c == ',' || c == format.decimalSeparator) c = '.';
  std::string_view digits = WithoutPlus(s);
  float value = 0.0f;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return false;
  // Written only on success, so a caller's value survives a bad text.
  out = value;
  return true;
}

// Only an exact match is false: case and surrounding spaces count, and any other text is true.
bool ParseBoolField(std::string_view text) { return text != BooleanInputField::kFalseText; }

void ParameterInputField::Draw() {
  char buffer[256] = {};
  // At most 255 characters fit; a longer text is shown cut, and the cut is stored only once the
  // player edits it.
  inputField.copy(buffer, sizeof(buffer) - 1);
  // Floats take any text: the comma is a decimal separator too.
  ImGuiInputTextFlags flags =
      fieldType == InputFieldType::INT ? ImGuiInputTextFlags_CharsDecimal : ImGuiInputTextFlags_None;
  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.5f);
  if (ImGui::InputText(label.c_str(), buffer, sizeof(buffer), flags)) {
    inputField = buffer;
    SetValue(inputField);
  }
}

void IntInputField::InitializeValue() {
  Value = 0;
  inputField = "0";
}

void FloatInputField::InitializeValue() {
  Value = 0.0f;
  inputField = "0";
}

void StringInputField::InitializeValue() {
  Value = std::string();
  inputField.clear();
}

void BooleanInputField::InitializeValue() {
  Value = false;
  targetToggle = false;
}

void BooleanInputField::Draw() {
  // ImGui writes to a local copy, so the toggle and the value change together, only on a click.
  bool on = targetToggle;
  if (ImGui::Checkbox(label.c_str(), &on)) {
    targetToggle = on;
    OnToggleChanged(on);
  }
}
