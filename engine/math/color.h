// Color: four components from 0 to 1 (red, green, blue, alpha).
#pragma once

#include <algorithm>
#include <cstdint>

namespace sw {

// Holds a colour as four floats, with arithmetic that treats alpha like the other components.
// Results are not clamped, so sums and scaling can pass 1, and LerpUnclamped runs beyond its end
// colours when t is outside 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  // Transparent black, so a Lerp towards it darkens a colour as well as fading it.
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Slightly off pure yellow, so it does not compare equal to Color(1, 1, 0).
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  /// From 0xRRGGBB (alpha 1).
  static constexpr Color FromHex(uint32_t rgb, float alpha = 1.0f) {
    // Masks drop the bits above the low 24. 0xFF8000 gives r = 1, g = 128 / 255 (about 0.502) and
    // b = 0.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  /// Parses "#RRGGBB" or "#RRGGBBAA"; false (and `out` untouched) when malformed.
  static bool TryParseHtml(const char* text, Color& out);
  // Hue is in turns, not degrees: 1/3 is green.
  static Color HSVToRGB(float h, float s, float v);

  static Color LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha too; follow with WithAlpha to keep the opacity.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace sw
