// SIGTERM, SIGINT and SIGHUP end the game the way a player quitting does:
// the loop notices, stops after the frame, and the quit path saves.
//
// The handler only stores the signal's number; everything else (the log
// line, Application::Quit, the saves) happens on the main thread when a
// loop calls QuitOnSignal() between frames.
#pragma once

namespace sw {

class QuitSignals {
 public:
  /// Installs the handler for SIGTERM, SIGINT and SIGHUP (SA_RESTART, so
  /// interrupted system calls resume). Call once, before any window library
  /// installs its own: SDL leaves a signal alone once it has a handler.
  static void Install();
  /// The number of the first quit signal received, or 0.
  static int Received();
  /// When a quit signal has arrived: logs one line the first time and asks
  /// the application to quit. True while a signal is pending.
  static bool QuitOnSignal();
  /// "SIGTERM", "SIGINT" or "SIGHUP"; "signal" for any other.
  static const char* Name(int signal);
  /// Forgets a received signal (tests).
  static void ResetForTests();
};

}  // namespace sw
