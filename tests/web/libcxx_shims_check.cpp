// The C++ library parts the browser build adds to emscripten's libc++
// (engine/platform/web/libcxx), checked against what the standard asks.
// Built and run under node by web_test.py; prints one line per failure.
#include <algorithm>
#include <bit>
#include <charconv>
#include <coroutine>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Decides the closing line and the exit status of main.
int failures = 0;

// Counts a failure and goes on, so one run lists everything that differs.
void Expect(bool ok, const std::string& what) {
  if (!ok) {
    std::printf("FAIL: %s\n", what.c_str());
    ++failures;
  }
}

// The type of the value matters: 0.1f gives 0.1, but widened to double it would need
// 0.10000000149011612 to read back the same. The result is built from the range up to `end`,
// because to_chars writes no terminating zero.
template <class T>
std::string ToChars(T value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : "<error>";
}

template <class T>
std::string ToChars(T value, std::chars_format fmt) {
  // Enough for the values used here; a very large double in fixed form has over 300 digits and
  // would come back as "<error>".
  char buffer[128];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, fmt);
  return ec == std::errc{} ? std::string(buffer, end) : "<error>";
}

template <class T>
std::string ToChars(T value, std::chars_format fmt, int precision) {
  char buffer[128];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, fmt, precision);
  return ec == std::errc{} ? std::string(buffer, end) : "<error>";
}

// A minimal generator: the coroutine leaves each value in its promise and the holder of the handle
// reads it there. Task has no destructor, so whoever holds it must destroy the handle.
struct Task {
  struct promise_type {
    int value = 0;
    Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    // The body does not start until the first resume.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Stopping at the end keeps the frame alive, so done() may be asked and destroy() called
    // afterwards; without this stop the frame would already be gone.
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(int v) {
      value = v;
      return {};
    }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};

Task Count() {
  for (int i = 1; i <= 3; ++i) co_yield i;
}

}  // namespace

int main() {
  // Shortest round trip.
  Expect(ToChars(0.1f) == "0.1", "to_chars(0.1f) " + ToChars(0.1f));
  Expect(ToChars(1.5) == "1.5", "to_chars(1.5) " + ToChars(1.5));
  // With no format given the shorter form wins: 100 has three characters and 1e+02 five. For 1e21
  // it is the other way round, 22 digits against five characters.
  Expect(ToChars(100.0) == "100", "to_chars(100.0) " + ToChars(100.0));
  Expect(ToChars(-2.25f) == "-2.25", "to_chars(-2.25f) " + ToChars(-2.25f));
  Expect(ToChars(1e21) == "1e+21", "to_chars(1e21) " + ToChars(1e21));
  Expect(ToChars(0.3) == "0.3", "to_chars(0.3) " + ToChars(0.3));
  Expect(ToChars(1.0 / 3.0) == "0.3333333333333333", "to_chars(1/3) " + ToChars(1.0 / 3.0));
  Expect(ToChars(2.5f, std::chars_format::fixed) == "2.5", "fixed 2.5f " + ToChars(2.5f, std::chars_format::fixed));
  Expect(ToChars(1234567.0f, std::chars_format::fixed) == "1234567",
         "fixed 1234567 " + ToChars(1234567.0f, std::chars_format::fixed));
  Expect(ToChars(0.001f, std::chars_format::fixed) == "0.001",
         "fixed 0.001f " + ToChars(0.001f, std::chars_format::fixed));
  // The exponent has a sign and at least two digits.
  Expect(ToChars(2.5, std::chars_format::scientific) == "2.5e+00",
         "scientific 2.5 " + ToChars(2.5, std::chars_format::scientific));
  Expect(ToChars(3.14159, std::chars_format::fixed, 2) == "3.14",
         "fixed 2 " + ToChars(3.14159, std::chars_format::fixed, 2));
  Expect(ToChars(-0.0f) == "-0", "to_chars(-0.0f) " + ToChars(-0.0f));
  {
    // 123.5 needs five characters. On failure the returned pointer must be the end of the buffer,
    // and what was written into it is unspecified.
    char tiny[2];
    auto r = std::to_chars(tiny, tiny + 2, 123.5);
    Expect(r.ec == std::errc::value_too_large && r.ptr == tiny + 2, "to_chars into a short buffer");
  }
  // Reading back.
  struct Read {
    const char* text;
    double value;
    // Characters consumed: "-2e3x" stops before the x after 4, and "0x10" reads only the 0, as the
    // general format knows no hex prefix. A leading plus sign or space is refused outright.
    size_t used;
    bool ok;
  } reads[] = {{"1.5", 1.5, 3, true}, {"-2e3x", -2000, 4, true}, {"12abc", 12, 2, true},
               {"+1", 0, 0, false},   {" 1", 0, 0, false},       {"abc", 0, 0, false},
               {"0x10", 0, 1, true},  {".5", 0.5, 2, true},      {"", 0, 0, false}};
  for (const Read& r : reads) {
    // A value no row expects, so a failed read that writes to it is noticed.
    double v = -99;
    const char* end = r.text + std::strlen(r.text);
    auto [ptr, ec] = std::from_chars(r.text, end, v);
    const bool ok = ec == std::errc{};
    Expect(ok == r.ok, std::string("from_chars(\"") + r.text + "\") success");
    if (ok) {
      Expect(v == r.value, std::string("from_chars(\"") + r.text + "\") value");
      Expect(static_cast<size_t>(ptr - r.text) == r.used, std::string("from_chars(\"") + r.text + "\") end");
    } else {
      Expect(ptr == r.text && v == -99, std::string("from_chars(\"") + r.text + "\") leaves the value");
    }
  }
  {
    float f = 0;
    const char* text = "0.1";
    // Read straight into a float, so the result must equal the literal exactly.
    std::from_chars(text, text + 3, f);
    Expect(f == 0.1f, "from_chars float 0.1");
    double big = 0;
    const char* huge = "1e999";
    // Above the largest double, about 1.8e308: well-formed text, so the error is the range and not
    // an invalid argument.
    auto r = std::from_chars(huge, huge + 5, big);
    Expect(r.ec == std::errc::result_out_of_range, "from_chars out of range");
  }
  // bit_cast, ranges::find, ranges::distance.
  Expect(std::bit_cast<unsigned>(1.0f) == 0x3F800000u, "bit_cast");
  std::vector<int> v{3, 1, 4, 1, 5};
  Expect(std::ranges::find(v, 4) == v.begin() + 2, "ranges::find");
  Expect(std::ranges::find(v, 9) == v.end(), "ranges::find missing");
  Expect(std::ranges::distance(v) == 5, "ranges::distance of a vector");
  std::list<int> l{1, 2, 3};
  // List iterators cannot be subtracted, so this takes the path that counts step by step.
  Expect(std::ranges::distance(l.begin(), l.end()) == 3, "ranges::distance of a list");
  // A coroutine.
  Task t = Count();
  std::vector<int> seen;
  while (true) {
    // Resume comes first because the coroutine starts suspended. The fourth resume yields nothing
    // and runs to the end, so done() is asked before the value is taken; otherwise 3 would be
    // stored twice.
    t.handle.resume();
    if (t.handle.done()) break;
    seen.push_back(t.handle.promise().value);
  }
  // The frame is still waiting at its final stop and nothing else releases it.
  t.handle.destroy();
  Expect(seen == std::vector<int>{1, 2, 3}, "coroutine yields 1 2 3");
  Expect(std::noop_coroutine() != nullptr, "noop_coroutine is a handle");
  std::printf("%s\n", failures ? "libcxx shims: FAILED" : "libcxx shims: ok");
  // A plain 1 and not the count, since a count of 256 could reach the caller as 0.
  return failures ? 1 : 0;
}
