/*
 * Turns the arguments into one TCommandLine record, then writes the parts of it that are settings.
 * ParseCommandLine only fills the record: it changes no setting and traces nothing, so a refused
 * pair carries its reason along until ApplyOptionPairs traces it. The Apply functions read the
 * record without changing it, which lets start-up call each at its own step.
 */
#include "engine/startup/command_line.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/config.h"
#include "engine/foundation/trace_log.h"
#include "engine/platform/file_system.h"

namespace {

// Keys that carry the program's identity or secrets: settable from the
// command line, one would lose the player's preferences (the cipher key) or
// grant the developer mode without its check.
const char* const kRefusedKeys[] = {"encryptionkey", "encryptionkeysuffix", "computerid", "cheatmode"};

// Sets *rest only on a match: "-wnd=1A" with the prefix "-wnd=" leaves "1A", and the bare prefix
// leaves an empty text.
bool StartsWith(const std::string& text, const char* prefix, std::string* rest) {
  size_t n = strlen(prefix);
  if (text.compare(0, n, prefix) != 0) return false;
  *rest = text.substr(n);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A descriptor number: an optional "0x", then 1 to 8 hexadecimal digits, the
// value a possible descriptor (1 to INT_MAX). -1 otherwise.
int ParseHostFd(std::string text) {
  // The prefix goes before the length check, so "0x7FFFFFFF" passes with its 8 digits. A lone "0x"
  // is kept whole and fails on the "x".
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = text.substr(2);
  if (text.empty() || text.size() > 8) return -1;
  uint32_t value = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0) return -1;
    // Eight digits at most fill 32 bits, so this cannot overflow; "1A" gives 1 * 16 + 10 = 26.
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  // A larger value, such as 80000000, would not fit the int returned below.
  if (value == 0 || value > 0x7FFFFFFFu) return -1;
  return static_cast<int>(value);
}

std::string RefusalFor(const std::string& key, const std::string& value) {
  for (const char* refused : kRefusedKeys) {
    if (key == refused) return "options=: the setting \"" + key + "\" cannot be given on the command line";
  }
  if (key == "viewportscale") {
    // Read as the platform reads it; zero, negative, infinite or not a
    // number would make every mouse position and draw meaningless.
    double scale = strtod(value.c_str(), nullptr);
    // Written as a negated comparison so that a NaN is refused too; text with no number reads as 0
    // and is refused as well.
    if (!(scale > 0) || !std::isfinite(scale)) {
      return "options=: viewportscale \"" + value + "\" is not a positive number";
    }
  }
  return std::string();
}

// "a=1&b=2 c" gives a=1 and b=2, while "a=1&b" gives only a=1. A blank cuts only the last value,
// so in "a=x y&b=2" the first value is "x y". A value may itself hold "=": "a=b=c" gives "b=c".
void ParseOptionPairs(const std::string& text, std::vector<TOptionPair>* pairs) {
  size_t at = 0;
  while (at < text.size() && text[at] != ' ') {
    size_t equals = text.find('=', at);
    if (equals == std::string::npos) return;
    TOptionPair pair;
    pair.key = text.substr(at, equals - at);
    size_t value_start = equals + 1;
    size_t amp = text.find('&', value_start);
    size_t value_end = amp;
    if (amp == std::string::npos) {
      value_end = text.find(' ', value_start);
      if (value_end == std::string::npos) value_end = text.size();
    }
    pair.value = text.substr(value_start, value_end - value_start);
    pair.refusal = RefusalFor(pair.key, pair.value);
    pairs->push_back(std::move(pair));
    if (amp == std::string::npos) return;
    at = amp + 1;
  }
}

std::string WorkingFolderValue(const std::string& text) {
  if (!text.empty() && text[0] == '"') {
    size_t close = text.find('"', 1);
    // The length is close - 1 because the text starts after the opening quote: in "ab" the closing
    // quote is at 3, giving 2 characters. With no closing quote the rest of the text is taken.
    return text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  return text;
}

}  // namespace

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
  TCommandLine line;
  for (int i = 1; i < argc && argv && argv[i]; ++i) line.arguments.emplace_back(argv[i]);
  for (size_t i = 0; i < line.arguments.size(); ++i) {
    if (i) line.joined += ' ';
    line.joined += line.arguments[i];
  }

  bool seen_wnd = false, seen_wd = false, seen_host = false, seen_options = false;
  for (size_t i = 0; i < line.arguments.size(); ++i) {
    const std::string& arg = line.arguments[i];
    std::string rest;
    if (arg == "--cheat") {
      // The code is the next argument, whatever it looks like.
      std::string code = i + 1 < line.arguments.size() ? line.arguments[++i] : std::string();
      // A repeated "--cheat" still consumes the argument after it, though the first code stays. So
      // "--cheat --multiple" makes "--multiple" the code and does not set the multiple flag.
      if (!line.cheat) line.cheat_code = code;
      line.cheat = true;
    } else if (arg == "--multiple") {
      line.multiple = true;
    } else if (arg == "-orv") {
      line.orv = true;
    } else if (arg == "-quindo") {
      line.quindo = true;
    } else if (arg == "-ubr") {
      line.ubr = true;
    } else if (arg == "--axtest") {
      line.axtest = true;
    } else if (arg == "--stringtest") {
      line.string_test = true;
    } else if (StartsWith(arg, "-pq=", &rest)) {
      line.host_page = true;
    } else if (StartsWith(arg, "-wnd=", &rest)) {
      // A separate flag is needed because the first value may be malformed: after "-wnd=zz -wnd=5"
      // host_fd and status both stay -1.
      if (seen_wnd) continue;
      seen_wnd = true;
      line.embedded = true;
      line.host_fd = ParseHostFd(rest);
      if (line.host_fd < 0) line.status = -1;
    } else if (StartsWith(arg, "-wd=", &rest)) {
      if (seen_wd) continue;
      seen_wd = true;
      line.has_working_folder = true;
      line.working_folder = WorkingFolderValue(rest);
    } else if (StartsWith(arg, "-host=", &rest)) {
      if (seen_host) continue;
      seen_host = true;
      line.host_program = rest;
    } else if (StartsWith(arg, "options=", &rest)) {
      if (seen_options) continue;
      seen_options = true;
      ParseOptionPairs(rest, &line.options);
    }
  }
  return line;
}

void ApplyCheatCode(const TCommandLine& command_line) {
  // When "--cheat" was the last argument, the setting is still written, with an empty code.
  if (command_line.cheat) SetConfig("cheatcode", TString(command_line.cheat_code.c_str()));
}

void ApplyOptionPairs(const TCommandLine& command_line) {
  for (const TOptionPair& pair : command_line.options) {
    if (!pair.refusal.empty()) {
      TraceLog("%s", pair.refusal.c_str());
      continue;
    }
    SetConfig(TString(pair.key.c_str()), TString(pair.value.c_str()));
  }
}

bool ApplyWorkingFolder(const TCommandLine& command_line) {
  // No "-wd=" counts as success, so false means only that a requested change failed.
  if (!command_line.has_working_folder) return true;
  TraceLog("Switching current directory to: %s", command_line.working_folder.c_str());
  if (platform::ChangeDirectory(command_line.working_folder)) return true;
  TraceLog("Could not switch to %s", command_line.working_folder.c_str());
  return false;
}
