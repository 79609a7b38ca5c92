#include "engine/platform/quit_signals.h"

#include <signal.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_quit_signal = 0;
volatile sig_atomic_t g_loop_takes_signals = 0;
constexpr unsigned kStartGraceSeconds = 5;

// Only what is safe in a signal handler: no formatting, one write.
void SayStartEnded(int signal_number) {
  static const char kHead[] = "Quit signal ";
  static const char kTail[] = " during the start: the program ends\n";
  char line[sizeof kHead + sizeof kTail + 8];
  size_t length = 0;
  for (const char* c = kHead; *c; ++c) line[length++] = *c;
  if (signal_number >= 10) line[length++] = static_cast<char>('0' + signal_number / 10 % 10);
  line[length++] = static_cast<char>('0' + signal_number % 10);
  for (const char* c = kTail; *c; ++c) line[length++] = *c;
  const ssize_t ignored = write(STDERR_FILENO, line, length);
  (void)ignored;
}

void EndTheStart(int signal_number) {
  SayStartEnded(signal_number);
  _exit(0);
}

// The start's grace has run out and the main loop has not taken the signal.
void EndAHeldStart(int /*alarm*/) {
  if (!g_loop_takes_signals && g_quit_signal != 0) EndTheStart(g_quit_signal);
}

void NoteQuitSignal(int signal_number) {
  if (!g_loop_takes_signals) {
    // Nothing would ask after the flag while the start is held in a call
    // that does not return (an open, a load, a driver): unless the main
    // loop takes it within the grace, the start ends where it stands, as
    // it does at once at a second signal. It has nothing of the player's
    // half written: every file is written beside its name and renamed into
    // place.
    if (g_quit_signal != 0) EndTheStart(signal_number);
    g_quit_signal = signal_number;
    alarm(kStartGraceSeconds);
    return;
  }
  g_quit_signal = signal_number;
}

}  // namespace

void InstallQuitSignalHandlers() {
  g_loop_takes_signals = 0;
  struct sigaction action = {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  // Restarted: the file code does not retry a read or write cut short by a
  // signal, and no open of a user file can wait (only regular files are
  // opened, without blocking), so the main loop soon sees the flag.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = EndAHeldStart;
  sigaction(SIGALRM, &action, nullptr);
}

void LetTheMainLoopTakeQuitSignals() {
  g_loop_takes_signals = 1;
  alarm(0);
}

int TakeQuitSignal() {
  const int taken = g_quit_signal;
  if (taken != 0) g_quit_signal = 0;
  return taken;
}

bool IsQuitSignalWaiting() { return g_quit_signal != 0; }
