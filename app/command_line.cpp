/*
 * Turns the program's arguments into an Options value, driven by one table, kFlags.
 * ParseCommandLine splits an argument, finds its row, decides where the value comes from and hands
 * it to the row's apply function, which either stores into Options or returns an error line. The
 * first error line ends the parse. HelpText and ARecordingHolds read the same table, so one new
 * row changes parsing, help and the --replay rule together.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <sstream>

#include "game/localization/language.h"

namespace swarmway {

namespace {

// Declared ahead because the two types need each other: Apply takes a Flag, and Flag stores an
// Apply.
struct Flag;
// Reads the flag's value into the options; one error line, or empty.
using Apply = std::string (*)(Options& o, const Flag& flag, const std::string& value);

// One row of the table. The apply member is a plain function pointer, so the lambdas in kFlags
// cannot capture anything: what they need has to come in through the options, the row or the
// value.
struct Flag {
  const char* name;
  const char* value;  // null: takes no value; "[...]": the value may be left out
  const char* help;
  Apply apply;
  // Rows that end without a trailing true keep false here; ARecordingHolds hands this on.
  bool recorded = false;  // a recording holds what it sets: not with --replay
};

std::string Refuse(const Flag& flag, const std::string& why) {
  return std::string("swarmway: ") + flag.name + " " + why;
}

// A whole number from 1 to `most`.
std::string Count(const Flag& flag, const std::string& value, long long most, int& out) {
  // The result goes through a long long so that a number above `most` can still be read and
  // reported as too big. `out` is written on success alone, and `most` has to fit an int for the
  // cast at the end to hold.
  long long n = 0;
  const char* b = value.data();
  const char* e = b + value.size();
  auto [p, ec] = std::from_chars(b, e, n);
  // Tells a number that is too big from text that is no number. With most = 1000000, "2000000" and
  // a string of thirty nines both get the "at most" line, the second through result_out_of_range.
  // "-5", "0", "12abc" and an empty value fall to the "positive whole number" line below.
  const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
  if (digits && (ec == std::errc::result_out_of_range || (ec == std::errc() && n > most)))
    return Refuse(flag, "must be at most " + std::to_string(most) + ", got '" + Shown(value) + "'");
  // Reading stops at the first character that is not part of the number, so p != e catches a tail:
  // "12abc" reads 12 and stops at the 'a'.
  if (ec != std::errc() || p != e || n < 1)
    return Refuse(flag, "needs a positive whole number, got '" + Shown(value) + "'");
  out = static_cast<int>(n);
  return "";
}

// Takes any text but an empty one, which an argument such as "--report=" brings here. `what`
// finishes the sentence "needs ...".
std::string Named(const Flag& flag, const std::string& value, const char* what, std::string& out) {
  if (value.empty()) return Refuse(flag, "needs " + std::string(what));
  out = value;
  return "";
}

// One of a few words, as given.
std::string OneOf(const Flag& flag, const std::string& value, std::initializer_list<const char*> words,
                  std::string& out) {
  // The comparison is exact, capitals included, and `out` keeps its old content when no word
  // matches.
  for (const char* word : words)
    if (value == word) {
      out = value;
      return "";
    }
  std::string list;
  size_t i = 0;
  // Joins the words as a sentence would: for live, ready and none, i = 1 adds ", " and i = 2, the
  // last, adds " or ", giving "live, ready or none".
  for (const char* word : words) {
    if (i > 0) list += i + 1 == words.size() ? " or " : ", ";
    list += word;
    ++i;
  }
  return Refuse(flag, "must be " + list + ", got '" + Shown(value) + "'");
}

// The rows stand in the order the help prints them. An apply function returns an empty string for
// success and a full error line otherwise; ParseCommandLine adds nothing to that line.
const Flag kFlags[] = {
    {"--help", nullptr, "show this list and exit",
     [](Options& o, const Flag&, const std::string&) {
       o.help = true;
       return std::string();
     }},
    {"--headless", nullptr, "no window: deterministic clock, no rendering, silent audio",
     [](Options& o, const Flag&, const std::string&) {
       o.headless = true;
       return std::string();
     }},
    {"--frames", "N", "run N frames, then quit as a player would (saves run)",
     [](Options& o, const Flag& f, const std::string& v) { return Count(f, v, kMostFrames, o.frames); }},
    {"--seed", "S", "seed of the game's random draws (a whole number; default: new each launch, see the report)",
     [](Options& o, const Flag& f, const std::string& v) {
       // The target is unsigned, so from_chars refuses a minus sign, and a number past 64 bits
       // comes back as an error instead of wrapping. Zero is a valid seed, which is why seedGiven
       // is kept apart from the value.
       const char* e = v.data() + v.size();
       auto [p, ec] = std::from_chars(v.data(), e, o.seed);
       if (ec != std::errc() || p != e || v.empty()) return Refuse(f, "needs a whole number, got '" + Shown(v) + "'");
       o.seedGiven = true;
       return std::string();
     },
     true},
    {"--data-dir", "DIR", "persistent data folder (also SWARMWAY_DATA_DIR)",
     [](Options& o, const Flag& f, const std::string& v) { return Named(f, v, "a folder", o.dataDir); }, true},
    {"--scene", "preloader|game", "first scene (default preloader)",
     [](Options& o, const Flag& f, const std::string& v) {
       return OneOf(f, v, {"preloader", "game"}, o.scene);
     },
     true},
    {"--demo", nullptr, "the engine showcase scene instead of the game",
     [](Options& o, const Flag&, const std::string&) {
       o.demo = true;
       return std::string();
     },
     true},
    {"--screenshot", "FILE", "write a PNG of the last frame, however the run ends (off-screen when headless)",
     [](Options& o, const Flag& f, const std::string& v) { return Named(f, v, "a file name", o.screenshot); }},
    {"--autoplay", "[STRATEGY]", "the automatic player plays: greedy (default), casual, random, idle or weave",
     [](Options& o, const Flag&, const std::string& v) {
       o.autoplay = true;
       // The name is stored unchecked, and is empty when the value was left out.
       o.autoplayStrategy = v;
       return std::string();
     },
     true},
    {"--autoplay-input", "pointer|keys", "with --autoplay: drags and taps (default), or Left/Right and Enter only",
     [](Options& o, const Flag& f, const std::string& v) {
       return OneOf(f, v, {"pointer", "keys"}, o.autoplayInput);
     },
     true},
    {"--levels", "N", "with --autoplay: stop after N levels (headless default: 1)",
     [](Options& o, const Flag& f, const std::string& v) { return Count(f, v, kMostLevels, o.levels); }, true},
    {"--report", "FILE", "write a JSON report of what was played",
     [](Options& o, const Flag& f, const std::string& v) { return Named(f, v, "a file name", o.report); }},
    {"--cheat", "NAME[=VALUE]", "run a debug cheat at start (debug builds and tests)",
     [](Options& o, const Flag& f, const std::string& v) {
       // Splits at the first '=', so "a=b=c" gives the name "a" and the value "b=c"; without one
       // the whole text is the name and the value is empty. Repeating the flag adds another entry,
       // where other flags overwrite what they set before.
       const size_t eq = v.find('=');
       std::string name = v.substr(0, eq);
       if (name.empty()) return Refuse(f, "needs NAME or NAME=VALUE");
       o.cheats.emplace_back(name, eq == std::string::npos ? "" : v.substr(eq + 1));
       return std::string();
     },
     true},
    {"--lang", "PL|EN|DE|FR", "language of the texts for this run (not saved; default: the saved one)",
     [](Options& o, const Flag& f, const std::string& v) {
       // The names the settings save, exactly: what a saved choice may hold, --lang may name.
       if (!LanguageFromName(v)) return Refuse(f, "must be PL, EN, DE or FR (in capitals), got '" + Shown(v) + "'");
       // Reached for names LanguageFromName knows, so o.lang is either empty or one of those.
       o.lang = v;
       return std::string();
     },
     true},
    {"--fullscreen", nullptr, "start in borderless fullscreen (Alt+Enter toggles it)",
     [](Options& o, const Flag&, const std::string&) {
       o.fullscreen = true;
       return std::string();
     }},
    {"--stats", nullptr, "show the stats overlay (F3 toggles it)",
     [](Options& o, const Flag&, const std::string&) {
       o.stats = true;
       return std::string();
     }},
    {"--msaa", "4|0|auto",
     "the window's multisampled edges: 4, 0 (off) or auto (default: 4 on a GPU, off on a software renderer)",
     [](Options& o, const Flag& f, const std::string& v) {
       // The word goes into a local first because the option itself is a number: "auto" becomes
       // sw::kSamplesByRenderer, "4" becomes 4 and "0" becomes 0. A refused word leaves o.msaa as
       // it was.
       std::string chosen;
       std::string refused = OneOf(f, v, {"4", "0", "auto"}, chosen);
       if (refused.empty()) o.msaa = chosen == "auto" ? sw::kSamplesByRenderer : chosen == "4" ? 4 : 0;
       return refused;
     }},
    {"--ads", "live|ready|none",
     "simulated ads: live (delays, fill rate; default), ready (always there, rewarded at once), none",
     [](Options& o, const Flag& f, const std::string& v) {
       return OneOf(f, v, {"live", "ready", "none"}, o.ads);
     },
     true},
    {"--record", "FILE", "record the run's input, seed and starting saves to FILE (replay it with --replay)",
     [](Options& o, const Flag& f, const std::string& v) { return Named(f, v, "a file name", o.record); }, true},
    {"--replay", "FILE", "play a recording back headless, on a copy of its starting saves (yours stay untouched)",
     [](Options& o, const Flag& f, const std::string& v) { return Named(f, v, "a file name", o.replay); }},
    {"--check", nullptr, "with --replay: exit non-zero at the first checkpoint whose state differs from the recording",
     [](Options& o, const Flag&, const std::string&) {
       o.check = true;
       return std::string();
     }},
#if SWARMWAY_CHEATS
    // A developer's switch for measuring a big crowd in a real window; the
    // player's build has neither the flag nor the cap it lifts.
    {"--crowd", "N", "cheat builds: the crowd's cap raised to N and the crowd kept at N members through each level",
     [](Options& o, const Flag& f, const std::string& v) { return Count(f, v, kMostCrowd, o.crowd); }},
#endif
};

// Expects the bare name with its dashes and without "=value". The pointer leads into the static
// table, so it stays valid for the whole run; null means no such flag.
const Flag* FindFlag(const std::string& name) {
  for (const Flag& f : kFlags)
    if (name == f.name) return &f;
  return nullptr;
}

}  // namespace

std::string Shown(const std::string& text) {
  std::string out;
  // The unsigned type matters: bytes from 0x80 up, as in UTF-8 letters, are then not below 0x20
  // and pass through unchanged, and the shift below gives a valid index into kHex.
  for (unsigned char c : text) {
    // Checked on the output before the next character is added, so a text of exactly 80 plain
    // characters is shown whole. An escape adds four characters at once, so up to 83 can stand
    // before the dots.
    if (out.size() >= 80) return out + "...";
    if (c < 0x20 || c == 0x7f) {
      static const char* kHex = "0123456789abcdef";
      out += "\\x";
      // The high four bits, then the low four: a newline, 0x0a, gives '0' and 'a', so it shows as
      // \x0a.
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
    // Pads the left column to 30 characters. The longest entry, "--autoplay-input pointer|keys",
    // has 29 and gets a single space; an entry of 30 or more would run straight into its help
    // text.
    for (size_t i = left.size(); i < 30; ++i) out << ' ';
    out << f.help << "\n";
  }
  return out.str();
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // Returns a copy of the result, including options already set by earlier arguments, so a caller
  // has to look at the error before using the options.
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string inlineValue;
    bool hasInline = false;
    // Cuts at the first '=' and only in arguments that start with "--": "--data-dir=/a=b" gives
    // the flag "--data-dir" and the value "/a=b", and "--cheat=coins=5" leaves "coins=5" for the
    // cheat's own split.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInline = true;
    }
    const Flag* flag = FindFlag(arg);
    if (!flag) return fail("swarmway: unknown flag '" + Shown(args[i]) + "' (see --help)");

    const bool optionalValue = flag->value && flag->value[0] == '[';
    std::string value;
    // An inline value wins, even an empty one. Otherwise the next argument is taken unless it
    // starts with "--": in "--autoplay --levels 3" the strategy stays empty, while "--frames -5"
    // takes "-5" and lets Count refuse it. A value that itself begins with "--" has to be given
    // with '='.
    if (flag->value) {
      if (hasInline) {
        value = inlineValue;
      } else if (i + 1 < args.size() && (args[i + 1].rfind("--", 0) != 0)) {
        // Moves i on as well, so the loop does not read the value again as a flag.
        value = args[++i];
      } else if (!optionalValue) {
        return fail("swarmway: " + Shown(arg) + " needs a value: " + flag->value);
      }
    } else if (hasInline) {
      return fail("swarmway: " + Shown(arg) + " takes no value");
    }
    if (std::string why = flag->apply(o, *flag, value); !why.empty()) return fail(why);
    // Records the table's name, not the raw argument, so both ways of writing a value look the
    // same to Given. A repeated flag is applied again but listed once, at its first place.
    if (!Given(o, flag->name)) o.given.push_back(flag->name);
  }
  return r;
}

// An unknown name gives false.
bool ARecordingHolds(const std::string& flag) {
  const Flag* f = FindFlag(flag);
  return f && f->recorded;
}

// Compares with the names ParseCommandLine stored, so `flag` needs its leading dashes, as in
// "--seed".
bool Given(const Options& options, const std::string& flag) {
  return std::find(options.given.begin(), options.given.end(), flag) != options.given.end();
}

}  // namespace swarmway
