/*
 * Turns numbers, durations and colours into display text, repairs and cuts UTF-8 strings, and
 * reads numbers back from text. The helpers in the unnamed namespace do the work and the public
 * functions choose among them: a score goes by size to ScaledNumber or GroupDigits, and a duration
 * becomes calendar fields in SpanFrom1900, which ToTimeFormatt prints one pattern run at a time
 * through FormatField. Nothing is kept between calls, so they need no particular order. Input that
 * cannot be read gives a plain fallback such as 0 or an empty text.
 */
#include "game/util/utils_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>  // Required for: std::to_chars, std::from_chars (locale-independent)
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// --- helpers ------------------------------------------------------------------

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\n\r\v\f") == std::string_view::npos; }

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\n\r\v\f");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t\n\r\v\f");
  return text.substr(first, last - first + 1);
}

// `from` must not be empty: an empty text is found at `pos` itself, `pos` would not advance and
// the loop would not end. Replaced text is not searched again, since the search goes on behind the
// hit in the source.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  result.reserve(text.size());
  size_t pos = 0;
  for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    result.append(text.substr(pos, hit - pos));
    result.append(to);
  }
  result.append(text.substr(pos));
  return result;
}

/// Length in bytes of the UTF-8 sequence starting with `lead` (1 for a stray byte).
size_t Utf8Length(unsigned char lead) {
  // Lead bytes tell the length: 0xF0..0xF7 start four bytes, 0xE0..0xEF three, 0xC0..0xDF two.
  // Continuation bytes (0x80..0xBF) and 0xF8 upwards count as one, so a caller stepping through
  // damaged text still moves forward.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

/// Upper case of a lower-case Latin letter (ASCII, Latin-1, Latin Extended-A);
/// any other code point is returned as it is.
char32_t LatinUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  // 0xF7 is the division sign, which sits among the letters but has no upper case.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Upper and lower case are neighbours here, but which one is odd depends on the stretch: 0x105
    // becomes 0x104 in the first kind, 0x142 becomes 0x141 in the second. 0x138, 0x149 and 0x178
    // lie outside both and stay as they are.
    bool oddIsLower = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    bool evenIsLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddIsLower && (c & 1)) return c - 1;
    if (evenIsLower && !(c & 1)) return c - 1;
    if (c == 0x17F) return U'S';  // long s
  }
  return c;
}

// Writes one to three bytes, which covers code points up to 0xFFFF; there is no four-byte form.
// UppercaseFirst stays below 0x800.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

/// "#,0": the integer with a comma between groups of three digits.
std::string GroupDigits(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string result;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the number of digits still to come is a multiple of three: with 1234567
    // that is before index 1 (six left) and index 4 (three left), giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) result += ',';
    result += digits[i];
  }
  return value < 0 ? "-" + result : result;
}

/// `num` / `unit` with `decimals` (1 or 2) optional decimals, rounded half
/// up (num is positive here), trailing zeros dropped, then `suffix`.
/// Integer arithmetic keeps the rounding exact in decimal.
std::string ScaledNumber(int64_t num, int64_t unit, int decimals, char suffix) {
  int64_t scale = decimals == 1 ? 10 : 100;
  // Work is done in steps of the last decimal shown. For 12345 with unit 1000 and two decimals a
  // step is 10, (12345 + 5) / 10 is 1235 steps, and that splits into 12 and 35: "12.35k". `unit`
  // must be a multiple of the scale.
  int64_t step = unit / scale;
  int64_t steps = (num + step / 2) / step;
  std::string result = std::to_string(steps / scale);
  int64_t fraction = steps % scale;
  if (fraction != 0) {
    char buffer[4];
    // The zero padding keeps the decimal place: 10050 leaves fraction 5, which has to read "05"
    // for "10.05k" and not "10.5k". Only after that may zeros at the end be dropped.
    std::snprintf(buffer, sizeof buffer, decimals == 1 ? "%01d" : "%02d", static_cast<int>(fraction));
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    result += '.';
    result += text;
  }
  result += suffix;
  return result;
}

uint8_t ToByte(float f) {
  if (!(f > 0.0f)) return 0;  // NaN reads as 0
  // Clamped before the cast, because converting a float that does not fit the integer type is
  // undefined.
  if (f > 1.0f) f = 1.0f;
  return static_cast<uint8_t>(f * 255.0f);
}

// --- date-time pattern -----------------------------------------------------------

struct DateTimeParts {
  int64_t year = 1900;
  int month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  int weekday = 1;  // 0 = Sunday; 1900-01-01 was a Monday
};

// Days since 1970-01-01 to a civil date (proleptic Gregorian), valid for negatives.
void CivilFromDays(int64_t z, DateTimeParts& out) {
  // Moves day 0 to 0000-03-01. With years starting in March the leap day comes last, so it does
  // not shift the months before it. The calendar repeats after 400 years, or 146097 days, called
  // an era here.
  z += 719468;
  // Integer division rounds towards zero; the offset for negative values makes it round down, so
  // `doe` stays within 0..146096.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months counted from March (0) to February (11). January and February therefore belong to the
  // next civil year, which the last line adds. Day 0 gives mp 10 and comes out as 1970-01-01.
  int64_t mp = (5 * doy + 2) / 153;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = yoe + era * 400 + (out.month <= 2 ? 1 : 0);
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
constexpr int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr int64_t kMsPerDay = 86'400'000;
constexpr int64_t kDays1900To1970 = -25567;
// Ties the constant to the function at compile time, so neither can change without the other.
static_assert(DaysFromCivil(1900, 1, 1) == kDays1900To1970);
// The span a date-time can show: 0001-01-01 00:00:00.000 to 9999-12-31
// 23:59:59.999. A larger value shows the nearest end instead of overflowing.
constexpr double kFirstMs = static_cast<double>((DaysFromCivil(1, 1, 1) - kDays1900To1970) * kMsPerDay);
// One millisecond before year 10000 starts. Both ends are far below 2^53, so a double holds them
// exactly.
constexpr double kLastMs = static_cast<double>((DaysFromCivil(10000, 1, 1) - kDays1900To1970) * kMsPerDay - 1);

DateTimeParts SpanFrom1900(float milliseconds) {
  double ms = std::isnan(milliseconds) ? 0.0 : std::round(static_cast<double>(milliseconds));
  // Must come before the cast: an infinity or a huge value does not fit an int64_t. NaN was
  // already replaced by 0, as clamp cannot order it.
  ms = std::clamp(ms, kFirstMs, kLastMs);
  auto total = static_cast<int64_t>(ms);
  // Rounds down for negative spans too, so `inDay` is never negative: -1 ms is day -1 with
  // 86399999 ms in it, that is 1899-12-31 23:59:59.999.
  int64_t days = total >= 0 ? total / kMsPerDay : -((-total + kMsPerDay - 1) / kMsPerDay);
  int64_t inDay = total - days * kMsPerDay;
  DateTimeParts parts;
  CivilFromDays(kDays1900To1970 + days, parts);
  // Day 0 is a Monday (1). The second modulo brings negative remainders back into 0..6.
  parts.weekday = static_cast<int>(((days + 1) % 7 + 7) % 7);
  parts.hour = static_cast<int>(inDay / 3'600'000);
  parts.minute = static_cast<int>(inDay / 60'000 % 60);
  parts.second = static_cast<int>(inDay / 1000 % 60);
  parts.millisecond = static_cast<int>(inDay % 1000);
  return parts;
}

std::string Padded(int64_t value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
  return text;
}

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string FormatField(char letter, int count, const DateTimeParts& t) {
  switch (letter) {
    case 'y':
      // One or two letters show the year within its century, so 2005 is "5" or "05"; three or more
      // show it whole, padded to the count.
      return count <= 2 ? Padded(t.year % 100, count) : Padded(t.year, count);
    case 'M':
      if (count >= 4) return kMonths[t.month - 1];
      if (count == 3) return std::string(kMonths[t.month - 1], 3);
      return Padded(t.month, count);
    case 'd':
      if (count >= 4) return kDays[t.weekday];
      if (count == 3) return std::string(kDays[t.weekday], 3);
      return Padded(t.day, count);
    case 'H':
      return Padded(t.hour, std::min(count, 2));
    case 'h':
      // Hours 0 and 12 both read 12 on a twelve-hour clock.
      return Padded(t.hour % 12 == 0 ? 12 : t.hour % 12, std::min(count, 2));
    case 'm':
      return Padded(t.minute, std::min(count, 2));
    case 's':
      return Padded(t.second, std::min(count, 2));
    case 'f':
    case 'F': {
      // Milliseconds become seven decimals and are cut, not rounded: 45 ms is "0450000", and "ff"
      // shows "04". With F, 120 ms under "FFF" shows "12", and a whole second shows nothing.
      std::string digits = Padded(t.millisecond, 3) + "0000";
      digits.resize(static_cast<size_t>(std::min(count, 7)));
      if (letter == 'F') {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
      }
      return digits;
    }
    case 't':
      return count == 1 ? (t.hour < 12 ? "A" : "P") : (t.hour < 12 ? "AM" : "PM");
    default:
      return std::string(static_cast<size_t>(count), letter);
  }
}

}  // namespace

// --- numbers ------------------------------------------------------------------------

std::string ToStringKiloFormat(int num) {
  // Larger limits must be tested first. Numbers below 10,000 fall through to plain grouping, and
  // so do all negative ones, which keeps ScaledNumber's input positive: -50000 reads "-50,000".
  if (num >= 100'000'000) return ScaledNumber(num, 1'000'000, 1, 'M');
  if (num >= 1'000'000) return ScaledNumber(num, 1'000'000, 2, 'M');
  if (num >= 100'000) return ScaledNumber(num, 1'000, 1, 'k');
  if (num >= 10'000) return ScaledNumber(num, 1'000, 2, 'k');
  return GroupDigits(num);
}

std::string ToShortDecimal(float value, int minDecimal) {
  std::string text;
  if (std::isnan(value)) {
    text = "NaN";
  } else if (std::isinf(value)) {
    text = value > 0 ? "Infinity" : "-Infinity";
  } else {
    // Fixed notation of the largest float has 39 digits and the tiniest ones need about fifty
    // characters, so 64 are enough.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    text = error == std::errc{} ? std::string(buffer, end) : std::string();
  }
  if (IsBlank(text)) return "0.00";

  std::string result;
  bool afterSeparator = false;
  bool significant = false;
  int count = 0;
  for (char c : text) {
    if (!afterSeparator && (c == '.' || c == ',')) {
      if (minDecimal <= 0) break;  // the integer part is all that is asked for
      afterSeparator = true;
      result += '.';
      continue;
    }
    result += c;
    if (afterSeparator) {
      if (c != '0') significant = true;
      // Counting starts at the first nonzero decimal: (1.0567, 2) passes the 0, counts 5 and 6 and
      // stops at "1.056". Missing decimals are not filled up, so 12 stays "12". "NaN" and
      // "Infinity" have no separator and pass through whole.
      if (significant) ++count;
      if (count == minDecimal) break;
    }
  }
  return result;
}

std::string ToTimeFormatt(float value, std::string_view format) {
  DateTimeParts time = SpanFrom1900(value);
  std::string result;
  for (size_t i = 0; i < format.size();) {
    char c = format[i];
    if (c == '\'' || c == '"') {
      size_t close = format.find(c, i + 1);
      // Without a closing quote the rest of the pattern is copied literally.
      if (close == std::string_view::npos) close = format.size();
      result.append(format.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (c == '\\') {
      if (i + 1 < format.size()) result += format[i + 1];
      i += 2;
    } else if (c == '%') {
      ++i;  // marks a single-letter pattern; the letter follows
    } else if (std::string_view("yMdHhmsfFt").find(c) != std::string_view::npos) {
      // A run of the same letter is one field and its length picks the form, so "mm:ss" with 90000
      // ms gives "01:30".
      size_t run = i;
      while (run < format.size() && format[run] == c) ++run;
      result += FormatField(c, static_cast<int>(run - i), time);
      i = run;
    } else {
      result += c;
      ++i;
    }
  }
  return result;
}

// --- colours ------------------------------------------------------------------------

std::string ToRGBHex(sw::Color c) {
  // Exactly "#", six digits and the terminator; ToByte keeps each channel to two digits.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b));
  return buffer;
}

std::string SetColor(std::string_view text, sw::Color color) {
  std::string result = "<color=" + ToRGBHex(color) + ">";
  result.append(text);
  result += "</color>";
  return result;
}

// --- texts ---------------------------------------------------------------------------

std::string UppercaseFirst(std::string_view text) {
  if (text.empty()) return {};
  auto lead = static_cast<unsigned char>(text[0]);
  size_t length = Utf8Length(lead);
  char32_t code = 0;
  if (length == 1) {
    if (lead >= 0x80) return std::string(text);  // not a letter's first byte
    code = lead;
  } else if (length == 2 && text.size() >= 2 && (static_cast<unsigned char>(text[1]) & 0xC0) == 0x80) {
    // Five bits from the lead and six from the next byte: C5 82 is 0x142, whose upper case 0x141
    // is written as C5 81.
    code = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[1]) & 0x3F);
  } else {
    return std::string(text);  // beyond the Latin letters: nothing to upper-case
  }
  std::string result;
  AppendUtf8(result, LatinUpper(code));
  // Skips the source letter's length, as the new one can be shorter: the two-byte long s becomes a
  // one-byte S.
  result.append(text.substr(length));
  return result;
}

std::string ReplaceDolarCodes(std::string_view text) { return std::string(text); }

std::string FixCommaUnicode(std::string_view text) {
  if (text.empty()) return {};
  return ReplaceAll(text, "\\u002C", ",");
}

std::string FixNewlineUnicode(std::string_view text) {
  if (text.empty()) return {};
  return ReplaceAll(text, "\\n", "\n");
}

std::string Truncate(std::string_view text, int charLimit) {
  // Comes before the limit check, so a blank text is returned whole even for a negative limit.
  if (IsBlank(text)) return std::string(text);
  if (charLimit < 0) return {};
  size_t bytes = 0;
  for (int chars = 0; chars < charLimit; ++chars) {
    if (bytes >= text.size()) return std::string(text);
    bytes += Utf8Length(static_cast<unsigned char>(text[bytes]));
  }
  // A sequence cut off at the end of the text can push `bytes` past its size, hence the min.
  return std::string(text.substr(0, std::min(bytes, text.size())));
}

std::string GetElementWithTags(const std::vector<std::string>& data, std::string_view tag0, std::string_view tag1) {
  for (const std::string& element : data) {
    // An empty tag is found in any string, so it puts no condition on the element.
    if (element.find(tag0) != std::string::npos && element.find(tag1) != std::string::npos) return element;
  }
  return {};
}

std::vector<std::string> ToStringArray(const std::vector<int>& array) {
  std::vector<std::string> texts;
  texts.reserve(array.size());
  for (int value : array) texts.push_back(std::to_string(value));
  return texts;
}

// --- parsing ---------------------------------------------------------------------------

int ParseToInt(std::string_view text) {
  std::string_view trimmed = Trim(text);
  // std::from_chars reads a minus but refuses a plus, so the plus is removed here.
  if (!trimmed.empty() && trimmed[0] == '+') {
    trimmed.remove_prefix(1);
    if (!trimmed.empty() && trimmed[0] == '-') return 0;  // "+-1" is not a number
  }
  int value = 0;
  auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // The whole text must be used up: "12abc" stops at "a" and gives 0.
  if (error != std::errc{} || end != trimmed.data() + trimmed.size()) return 0;
  return value;
}

float ParseToFloat(std::string_view text) {
  // A copy, because commas are rewritten to points in place below.
  std::string number(Trim(text));
  if (!number.empty() && number[0] == '+') {
    number.erase(0, 1);
    if (!number.empty() && number[0] == '-') return 0.0f;
  }
  // One decimal separator at most, written as either "." or ",".
  int separators = 0;
  for (char& c : number) {
    if (c == ',' || c == '.') {
      c = '.';
      ++separators;
    } else if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == 'e' || c == 'E' || c == '+')) {
      return 0.0f;  // also keeps out "inf", "nan" and hexadecimal forms
    }
  }
  // "1.234,5" has two separators and gives 0, while "1,000" has one and reads as 1.
  if (separators > 1) return 0.0f;
  float value = 0.0f;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc{} || end != number.data() + number.size() || !std::isfinite(value)) return 0.0f;
  return value;
}
