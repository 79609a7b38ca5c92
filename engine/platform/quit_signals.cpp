#include "engine/platform/quit_signals.h"

#include <signal.h>

namespace {

volatile sig_atomic_t g_quit_signal = 0;

void NoteQuitSignal(int signal_number) { g_quit_signal = signal_number; }

}  // namespace

void InstallQuitSignalHandlers() {
  struct sigaction action = {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  // Restarted: the file code does not retry a read or write cut short by a
  // signal, and no open of a user file can wait (only regular files are
  // opened, without blocking), so the main loop soon sees the flag.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int TakeQuitSignal() {
  const int taken = g_quit_signal;
  if (taken != 0) g_quit_signal = 0;
  return taken;
}
