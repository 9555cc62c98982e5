/*
 * Turns the argument list into Options, or into an error text for the first thing found wrong. The
 * table of flags drives both the help text and the parser: it says which names exist and whether a
 * value follows, while the branches in the parse loop check each value and store it. Rules between
 * flags run after that loop, once the whole line is known, so the order of flags does not matter
 * to them. Outside text quoted in an error goes through Shown first.
 */
#include "app/command_line.h"

#include <charconv>
#include <sstream>

namespace swarmway {

namespace {

// The value text steers the parser: null means no value, a leading '[' means the value may be left
// out, and other text marks a required value and is quoted in the error when it is missing.
struct Flag {
  const char* name;
  const char* value;  // null: takes no value
  const char* help;
};

// Rows print in this order in the help. A new row also needs a branch in ParseCommandLine, since a
// flag found here but matched by no branch would be accepted and do nothing.
constexpr Flag kFlags[] = {
    {"--help", nullptr, "show this list and exit"},
    {"--headless", nullptr, "no window: deterministic clock, no rendering, silent audio"},
    {"--frames", "N", "run N frames, then quit as a player would (saves run)"},
    {"--seed", "S", "seed of the game's random draws (a whole number; default: new each launch, see the report)"},
    {"--data-dir", "DIR", "persistent data folder (also SWARMWAY_DATA_DIR)"},
    {"--scene", "preloader|game", "first scene (default preloader)"},
    {"--demo", nullptr, "the engine showcase scene instead of the game"},
    {"--screenshot", "FILE", "write a PNG of the last frame, however the run ends (off-screen when headless)"},
    {"--autoplay", "[STRATEGY]", "the automatic player plays: greedy (default), random, idle or weave"},
    {"--autoplay-input", "pointer|keys", "with --autoplay: drags and taps (default), or Left/Right and Enter only"},
    {"--levels", "N", "with --autoplay: stop after N levels (headless default: 1)"},
    {"--report", "FILE", "write a JSON report of what was played"},
    {"--cheat", "NAME[=VALUE]", "run a debug cheat at start (debug builds and tests)"},
    {"--lang", "PL|EN|DE|FR", "language of the texts for this run (not saved; default: the saved one)"},
    {"--fullscreen", nullptr, "start in borderless fullscreen (Alt+Enter toggles it)"},
    {"--stats", nullptr, "show the stats overlay (F3 toggles it)"},
    {"--ads", "live|ready|none", "simulated ads: live (delays, fill rate; default), ready (always there, rewarded at once), none"},
    {"--record", "FILE", "record the run's input, seed and starting saves to FILE (replay it with --replay)"},
    {"--replay", "FILE", "play a recording back headless, on a copy of its starting saves (yours stay untouched)"},
    {"--check", nullptr, "with --replay: exit non-zero at the first checkpoint whose state differs from the recording"},
};

// The text must be a number from first to last character: from_chars stops at the first other
// character, so "12x" leaves p short of e, and empty or too large input sets ec. Callers apply
// their own upper limit.
bool ParseInt(const std::string& text, long long min, long long& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && out >= min;
}

// Unsigned parsing takes no minus sign, so "-1" fails instead of wrapping round to a huge seed.
bool ParseU64(const std::string& text, uint64_t& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && !text.empty();
}

}  // namespace

std::string Shown(const std::string& text) {
  std::string out;
  // The unsigned type keeps bytes above 127 out of the control range and makes the shift below a
  // valid index: 0x1b splits into 1 and 11 and is shown as \x1b.
  for (unsigned char c : text) {
    if (out.size() >= 80) return out + "...";
    if (c < 0x20 || c == 0x7f) {
      static const char* kHex = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string HelpText() {
  std::ostringstream out;
  out << "usage: swarmway [flags]\n";
  for (const Flag& f : kFlags) {
    std::string left = std::string(f.name) + (f.value ? std::string(" ") + f.value : "");
    out << "  " << left;
    // Pads the left column to 30 characters: "--help" is 6 long and gets 24 spaces. A longer entry
    // would get none and run into its help text.
    for (size_t i = left.size(); i < 30; ++i) out << ' ';
    out << f.help << "\n";
  }
  return out.str();
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // Returns a copy of the result with the error set. Options parsed before the failure are still
  // in it, so a caller has to look at the error first.
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string inlineValue;
    bool hasInline = false;
    // Splits at the first '=' only, so "--cheat=A=5" becomes the flag "--cheat" with the value
    // "A=5", which the cheat branch splits again.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInline = true;
    }
    const Flag* flag = nullptr;
    for (const Flag& f : kFlags)
      if (arg == f.name) flag = &f;
    if (!flag) return fail("swarmway: unknown flag '" + Shown(args[i]) + "' (see --help)");

    bool optionalValue = flag->value && flag->value[0] == '[';
    std::string value;
    // A separate value is the next argument unless that starts with "--"; such a value has to be
    // written with '='. A single dash is taken, so "--frames -1" reaches the number check and
    // fails there.
    if (flag->value) {
      if (hasInline) {
        value = inlineValue;
      } else if (i + 1 < args.size() && (args[i + 1].rfind("--", 0) != 0)) {
        value = args[++i];
      } else if (!optionalValue) {
        return fail("swarmway: " + Shown(arg) + " needs a value: " + flag->value);
      }
    } else if (hasInline) {
      return fail("swarmway: " + Shown(arg) + " takes no value");
    }

    long long n = 0;
    if (arg == "--help") {
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--frames") {
      // The upper limit also keeps the number within int, so the cast below loses nothing.
      if (!ParseInt(value, 1, n) || n > 100000000) return fail("swarmway: --frames needs a positive whole number, got '" + Shown(value) + "'");
      o.frames = static_cast<int>(n);
    } else if (arg == "--seed") {
      if (!ParseU64(value, o.seed)) return fail("swarmway: --seed needs a whole number, got '" + Shown(value) + "'");
      // Zero is a valid seed, so only this flag tells "--seed 0" from no seed at all.
      o.seedGiven = true;
    } else if (arg == "--data-dir") {
      if (value.empty()) return fail("swarmway: --data-dir needs a folder");
      o.dataDir = value;
    } else if (arg == "--scene") {
      if (value != "preloader" && value != "game") return fail("swarmway: --scene must be preloader or game, got '" + Shown(value) + "'");
      o.scene = value;
    } else if (arg == "--demo") {
      o.demo = true;
    } else if (arg == "--screenshot") {
      if (value.empty()) return fail("swarmway: --screenshot needs a file name");
      o.screenshot = value;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
      // Empty when no strategy was named. The name itself is not checked here.
      o.autoplayStrategy = value;
    } else if (arg == "--autoplay-input") {
      if (value != "pointer" && value != "keys")
        return fail("swarmway: --autoplay-input must be pointer or keys, got '" + Shown(value) + "'");
      o.autoplayInput = value;
    } else if (arg == "--levels") {
      if (!ParseInt(value, 1, n) || n > 1000000) return fail("swarmway: --levels needs a positive whole number, got '" + Shown(value) + "'");
      o.levels = static_cast<int>(n);
    } else if (arg == "--report") {
      if (value.empty()) return fail("swarmway: --report needs a file name");
      o.report = value;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--ads") {
      if (value != "live" && value != "ready" && value != "none")
        return fail("swarmway: --ads must be live, ready or none, got '" + Shown(value) + "'");
      o.ads = value;
    } else if (arg == "--record") {
      if (value.empty()) return fail("swarmway: --record needs a file name");
      o.record = value;
    } else if (arg == "--replay") {
      if (value.empty()) return fail("swarmway: --replay needs a file name");
      o.replay = value;
    } else if (arg == "--check") {
      o.check = true;
    } else if (arg == "--cheat") {
      size_t eq = value.find('=');
      std::string name = value.substr(0, eq);
      if (name.empty()) return fail("swarmway: --cheat needs NAME or NAME=VALUE");
      // Repeated cheats add up in the order given, while a repeated single-value flag keeps its
      // last value.
      o.cheats.emplace_back(name, eq == std::string::npos ? "" : value.substr(eq + 1));
    } else if (arg == "--lang") {
      std::string code = value;
      for (char& c : code) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      if (code != "PL" && code != "EN" && code != "DE" && code != "FR")
        return fail("swarmway: --lang must be PL, EN, DE or FR, got '" + Shown(value) + "'");
      o.lang = code;
    }
  }
  // Looks at the raw arguments because autoplayInput has a default and cannot show whether the
  // flag was given. A separate value never starts with "--", so a match here is a real flag.
  for (const std::string& a : args)
    if ((a == "--autoplay-input" || a.rfind("--autoplay-input=", 0) == 0) && !o.autoplay)
      return fail("swarmway: --autoplay-input only works with --autoplay");
  if (o.check && o.replay.empty()) return fail("swarmway: --check only works with --replay");
  // Names must match whole or be followed by '=', so "--autoplay" does not also catch
  // "--autoplay-input".
  if (!o.replay.empty()) {
    // The run's seed, options and saves are the recording's.
    for (const char* taken : {"--record", "--seed", "--data-dir", "--scene", "--demo", "--autoplay", "--autoplay-input", "--levels",
                              "--cheat", "--lang", "--ads"})
      for (const std::string& a : args)
        if (a == taken || a.rfind(std::string(taken) + "=", 0) == 0)
          return fail(std::string("swarmway: ") + taken + " cannot be given with --replay: the recording holds it");
  }
  if (!o.record.empty() && o.demo) return fail("swarmway: --record records the game, not --demo");
  return r;
}

}  // namespace swarmway
