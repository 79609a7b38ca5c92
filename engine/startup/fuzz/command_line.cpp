// Argument vectors (the input split at zero bytes) through the command-line
// reader, and the settings it writes. Checks that every switch comes from a
// whole argument, that the joined line is the arguments, and that the
// program's own keys never change through "options=".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/cipher.h"
#include "engine/foundation/config.h"
#include "engine/startup/command_line.h"

namespace {

bool Has(const std::vector<std::string>& args, const char* exact) {
  for (const std::string& a : args) {
    if (a == exact) return true;
  }
  return false;
}

bool HasPrefix(const std::vector<std::string>& args, const char* prefix) {
  for (const std::string& a : args) {
    if (a.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

void Check(bool condition) {
  if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"kestrane"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  args.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  TCommandLine line = ParseCommandLine(static_cast<int>(args.size()), argv.data());
  std::vector<std::string> given(args.begin() + 1, args.end());
  Check(line.arguments == given);
  std::string joined;
  for (size_t i = 0; i < given.size(); ++i) joined += (i ? " " : "") + given[i];
  Check(line.joined == joined);
  // The arguments that are options: the one after each "--cheat" is its code.
  std::vector<std::string> options;
  for (size_t i = 0; i < given.size(); ++i) {
    options.push_back(given[i]);
    if (given[i] == "--cheat") ++i;
  }
  given = options;

  Check(!line.multiple || Has(given, "--multiple"));
  Check(!line.cheat || Has(given, "--cheat"));
  Check(!line.orv || Has(given, "-orv"));
  Check(!line.axtest || Has(given, "--axtest"));
  Check(!line.host_page || HasPrefix(given, "-pq="));
  Check(line.embedded == HasPrefix(given, "-wnd="));
  Check(line.status == 0 || line.status == -1);
  Check(line.status == -1 || !line.embedded || line.host_fd > 0);
  Check(line.status == 0 || line.embedded);

  ClearConfig();
  SetConfig(kCipherKeyConstantSetting, "Qz7");
  SetConfig("encryptionkey", "KeyTextHere!");
  SetConfig("computerid", "0123456789ABCDEF");
  ApplyCheatCode(line);
  ApplyOptionPairs(line);
  Check(GetConfig("encryptionkey") == TString("KeyTextHere!"));
  Check(GetConfig("computerid") == TString("0123456789ABCDEF"));
  for (const TOptionPair& pair : line.options) {
    Check(pair.key.find('=') == std::string::npos);
    if (pair.key == "viewportscale" && pair.refusal.empty()) {
      double scale = strtod(pair.value.c_str(), nullptr);
      Check(scale > 0 && scale < 1e308 * 10);
    }
  }
  ClearConfig();
  return 0;
}
