#include "engine/platform/quit_signals.h"

#include <signal.h>  // Required for: sigaction(), sig_atomic_t

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace sw {

namespace {

volatile sig_atomic_t gReceived = 0;  // written by the handler only
bool gAnnounced = false;              // main thread

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Async-signal-safe: one store, nothing else. A second signal keeps the first's number.
extern "C" void OnQuitSignal(int signal) {
  if (gReceived == 0) gReceived = signal;
}

}  // namespace

void QuitSignals::Install() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kQuitSignals) sigaction(signal, &action, nullptr);
}

int QuitSignals::Received() { return gReceived; }

bool QuitSignals::QuitOnSignal() {
  int signal = gReceived;
  if (signal == 0) return false;
  if (!gAnnounced) {
    gAnnounced = true;
    Log::Info(std::string("[APP] ") + Name(signal) + " received: saving and quitting");
  }
  Application::Quit();
  return true;
}

const char* QuitSignals::Name(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal";
  }
}

void QuitSignals::ResetForTests() {
  gReceived = 0;
  gAnnounced = false;
}

}  // namespace sw
