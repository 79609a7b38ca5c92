#pragma once
// The program's command line, read once at start-up into a record.
//
// Every option is a whole argument or, for those that carry a value, an
// argument beginning with "x=": never a substring, so a value that happens to
// contain "--multiple" switches nothing. An option given twice counts once,
// the first giving the value.
//
//   -wnd=<hex>      embedded: the host's socket, as a hexadecimal descriptor
//                   number (up to 8 digits); anything else, or 0, is status -1
//   --multiple      no single-instance check
//   --cheat <code>  the next argument is the developer code (none: empty)
//   -orv -quindo -ubr   portal modes
//   --axtest        embedded test run, with no host socket
//   -pq=            host-page mode (its value is not read)
//   -wd=<folder>    the current folder (a value in double quotes runs to the
//                   next double quote)
//   -host=<program> the program that opens web pages when embedded
//   --stringtest    look-ups of strings show their extent
//   options=k=v&k2=v2   settings: each key runs to the next "=", each value
//                   to the next "&" (the last to the next blank); reading
//                   stops at an empty text, a blank first, or a key with no
//                   "=" after it
//
// Keys the program owns for identity and secrets ("encryptionkey",
// "encryptionkeysuffix", "computerid", "cheatmode") are refused in
// "options=", as is a "viewportscale" that is not a positive finite number;
// later pairs still apply. "cheatcode" there goes through the same developer
// check as "--cheat".
#include <string>
#include <vector>

struct TOptionPair {
  std::string key;
  std::string value;
  // Why the pair is not applied, for the trace log; empty when it is.
  std::string refusal;
};

struct TCommandLine {
  // The arguments after the program name, and them joined with single
  // blanks (the whole command line as the game-state key "cmdline" gives it).
  std::vector<std::string> arguments;
  std::string joined;

  bool embedded = false;  // "-wnd=" given
  int host_fd = -1;       // its descriptor, when well formed
  bool multiple = false;
  bool cheat = false;
  std::string cheat_code;
  bool orv = false;
  bool quindo = false;
  bool ubr = false;
  bool axtest = false;
  bool host_page = false;  // "-pq="
  bool string_test = false;
  bool has_working_folder = false;
  std::string working_folder;
  std::string host_program;  // empty: the desktop's opener
  std::vector<TOptionPair> options;

  // 0, or -1 when the run must end at once ("-wnd=" malformed or 0).
  int status = 0;

  bool SkipsSingleInstance() const { return embedded || multiple; }
};

// argv[0] is the program; argv may hold fewer than argc entries only when a
// null ends it.
TCommandLine ParseCommandLine(int argc, const char* const* argv);

// The settings the command line writes, each at its own step of start-up:
// "cheatcode" from "--cheat", then the "options=" pairs (a refused pair is
// traced and skipped).
void ApplyCheatCode(const TCommandLine& command_line);
void ApplyOptionPairs(const TCommandLine& command_line);

// "-wd=": traces the switch and changes to the folder; a failure is traced.
// False when the folder could not be made current.
bool ApplyWorkingFolder(const TCommandLine& command_line);
