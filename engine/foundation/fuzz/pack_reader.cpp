// Feeds arbitrary bytes to the pack loader as a pack file of the assets
// folder, then opens and reads every entry it registered.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/file.h"
#include "engine/foundation/pack_file.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/platform/file_system.h"

namespace {

// Pack names are relative to the current folder, but libFuzzer reads its
// corpus by relative paths too: step into the scratch folder for each run
// only.
struct ScratchFolder {
  ScratchFolder() {
    char pattern[] = "/tmp/kestrane-fuzz-pack-XXXXXX";
    if (!mkdtemp(pattern) || !platform::MakeDirectory(std::string(pattern) + "/assets")) abort();
    path = pattern;
  }
  ~ScratchFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch;
  const std::string home = platform::CurrentDirectory();
  if (!platform::ChangeDirectory(scratch.path)) abort();
  FILE* out = fopen("assets/fuzz.qmp", "wb");
  if (!out) abort();
  fwrite(data, 1, size, out);
  fclose(out);

  LoadPackFile("::assets/fuzz.qmp");
  std::vector<TString> names;
  TString name;
  while (FindNextVirtualFile("", name, true)) names.push_back(name);
  for (const TString& entry : names) {
    for (int mode : {kFileReadBinary, kFileReadText}) {
      TFile* file = FileOpen(entry, mode);
      if (!file) continue;
      char buffer[64];
      while (FileRead(file, buffer, sizeof buffer) > 0) {
      }
      FileSeek(file, -3, kSeekEnd);
      FileUngetc(file);
      FileGetc(file);
      FileSeek(file, 0, kSeekStart);
      FileUngetc(file);
      FileGetc(file);
      FileClose(file);
    }
  }
  ClearVirtualFiles();
  platform::ChangeDirectory(home);
  return 0;
}
