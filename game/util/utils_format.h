// Text and number formatting for the UI and for coloured log lines, and the
// small text fixes and parsers the data loaders use.
//
// Texts are UTF-8. "Characters" (UppercaseFirst, Truncate) are code points,
// so a cut never splits a letter. Number formats use English separators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

/// Compact number for score lists: 9,999 / 12.34k / 123.5k / 1.5M / 250M.
std::string ToStringKiloFormat(int num);

/// The value's shortest text with its decimal part cut (not rounded) after
/// `minDecimal` significant decimals: (0.000123, 2) gives "0.00012". Zeros
/// right behind the point do not count. `minDecimal` <= 0 gives the integer part.
std::string ToShortDecimal(float value, int minDecimal);

/// 1900-01-01 00:00:00 plus `value` milliseconds, in the date-time pattern
/// `format` ("mm:ss" gives minutes and seconds of the span). Pattern letters:
/// yyyy yy MM M MMM MMMM dd d ddd dddd HH H hh h mm m ss s f..fffffff F..FFFFFFF
/// tt t; text in '...' or "..." and a character after \ are copied as they are.
/// Values beyond the dates it can show (years 1 to 9999) show the nearest end;
/// infinities too, and NaN shows the start (0).
std::string ToTimeFormatt(float value, std::string_view format);

/// "#RRGGBB" of the colour's red, green and blue (each clamped to 0..1, times
/// 255, truncated: 0.5 gives 7F); alpha is ignored.
std::string ToRGBHex(sw::Color c);

/// "<color=#RRGGBB>text</color>": the colour tag every coloured log line uses.
std::string SetColor(std::string_view text, sw::Color color);

/// The text with its first letter upper-cased (Latin letters with accents
/// included); empty for empty input.
std::string UppercaseFirst(std::string_view text);

/// Returns the text unchanged (kept for the callers that route texts through it).
std::string ReplaceDolarCodes(std::string_view text);

/// Every literal "\u002C" (six characters) replaced by ",".
std::string FixCommaUnicode(std::string_view text);

/// Every literal "\n" (backslash, n) replaced by a line feed.
std::string FixNewlineUnicode(std::string_view text);

/// The first `charLimit` characters; the text itself when it is blank or not
/// longer than the limit. A negative limit gives an empty text.
std::string Truncate(std::string_view text, int charLimit);

/// The first element containing both tags, or an empty string.
std::string GetElementWithTags(const std::vector<std::string>& data, std::string_view tag0, std::string_view tag1);

/// Decimal text of each element (empty for an empty array).
std::vector<std::string> ToStringArray(const std::vector<int>& array);

/// The trimmed text as a decimal integer ("+" or "-" allowed); 0 when it is
/// not one or does not fit in an int.
int ParseToInt(std::string_view text);

/// The trimmed text as a finite number. Both "." and "," are read as the
/// decimal separator (the data is written with either), so "1.5" and "1,5"
/// are 1.5; thousands separators are not accepted. 0 when it does not parse.
float ParseToFloat(std::string_view text);
