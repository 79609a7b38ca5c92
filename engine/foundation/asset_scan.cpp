#include "engine/foundation/asset_scan.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "engine/foundation/config.h"
#include "engine/foundation/dir_iterator.h"
#include "engine/foundation/pack_file.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/platform/file_system.h"

namespace {

TBuiltInFilesRegistrar g_registrar = nullptr;
bool g_first_peek = false;

// The exclusion file lies in the current folder and is read directly, not
// through the virtual names it is about to filter.
void LoadExclusionFile() {
  const char* name = g_first_peek ? kFirstPeekExclusionFileName : kExclusionFileName;
  FILE* file = fopen(name, "rb");
  if (!file) return;
  std::string text;
  if (fseek(file, 0, SEEK_END) == 0) {
    long size = ftell(file);
    if (size > 0 && size < kMaxExclusionFileSize) {
      text.resize(static_cast<size_t>(size));
      fseek(file, 0, SEEK_SET);
      text.resize(fread(text.data(), 1, text.size(), file));
    }
  }
  fclose(file);
  if (!text.empty()) LoadExclusionList(TString(text.data(), static_cast<int>(text.size())), true);
}

void ScanTree(const TString& root, const TString& prefix, int depth,
              std::set<platform::FileIdentity>& visited) {
  if (depth > kMaxScanDepth) {
    TraceLog("Asset scan: %s is nested too deeply; not scanned", root.CStr());
    return;
  }
  // Links may lead back up the tree, or to a folder met before: each folder
  // is scanned once, under the first name that reaches it.
  platform::FileIdentity identity{};
  if (platform::GetFileIdentity(root.CStr(), &identity) && !visited.insert(identity).second) {
    TraceLog("Asset scan: %s was scanned under another name; skipped", root.CStr());
    return;
  }
  LoadPackFiles(root);

  TString lower_root = root;
  lower_root.ToLower();
  TString relative;
  if (prefix.IsEmpty()) {
    relative = strncmp(lower_root.CStr(), "assets", 6) == 0 ? lower_root.Substr(7) : lower_root;
  }
  if (!relative.IsEmpty()) relative += '/';
  TString lower_prefix = prefix;
  lower_prefix.ToLower();

  TDirIterator listing(root.CStr());
  TString name;
  bool is_folder = false;
  while (listing.Next(name, &is_folder)) {
    TString lower_name = name;
    lower_name.ToLower();
    TString virtual_name = lower_prefix + relative + lower_name;
    if (!IsAllowedName(virtual_name)) continue;
    // The target keeps the real case of the folders and the file.
    TString path = root + "/" + name;
    if (is_folder) {
      if (lower_name == TString(".svn")) continue;
      ScanTree(path, prefix.IsEmpty() ? TString() : prefix + name + "/", depth + 1, visited);
    } else {
      RegisterVirtualFile(virtual_name, path);
    }
  }
}

}  // namespace

void SetBuiltInFilesRegistrar(TBuiltInFilesRegistrar registrar) { g_registrar = registrar; }

void SetFirstPeekExclusion(bool first_peek) { g_first_peek = first_peek; }

void ScanFolder(const TString& root, const TString& prefix) {
  std::set<platform::FileIdentity> visited;
  ScanTree(root, prefix, 0, visited);
}

void ScanAssets() {
  if (g_registrar) g_registrar();
  LoadExclusionFile();
  ScanFolder("assets", TString());
  if (GetConfig("activex") == TString("1")) return;
  TString user = GetUserDataFolder();
  if (!user.IsEmpty()) ScanFolder(user, "user:");
  TString common = GetCommonDataFolder();
  if (!common.IsEmpty()) ScanFolder(common, "common:");
}
