#include "engine/foundation/asset_scan.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "engine/foundation/config.h"
#include "engine/foundation/dir_iterator.h"
#include "engine/foundation/pack_file.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/platform/file_system.h"
#include "engine/platform/small_file_reader.h"

namespace {

TBuiltInFilesRegistrar g_registrar = nullptr;
bool g_first_peek = false;

// The exclusion file lies in the current folder and is read directly, not
// through the virtual names it is about to filter. Whatever else stands
// under its name (a FIFO would hold the start for good) is passed over.
void LoadExclusionFile() {
  const char* name = g_first_peek ? kFirstPeekExclusionFileName : kExclusionFileName;
  const size_t limit = static_cast<size_t>(kMaxExclusionFileSize) - 1;
  std::string text;
  const platform::SmallFileRead read = platform::ReadSmallFile(name, limit, &text);
  if (read != platform::SmallFileRead::kRead) {
    const std::string refusal = platform::SmallFileRefusal(name, read, limit, errno);
    if (!refusal.empty()) TraceLog("Asset scan: %s %s; no names are excluded", name, refusal.c_str());
    return;
  }
  if (!text.empty()) LoadExclusionList(TString(text.data(), static_cast<int>(text.size())), true);
}

// A data folder is the user's, and other programs write there too: a link
// in it to a folder outside it ("x -> /") would have the start list the
// whole disk. The scan stays inside the real folder (empty: anywhere, as
// in the program's own assets).
bool LeadsOutside(const TString& path, const std::string& inside) {
  if (inside.empty()) return false;
  const std::string real = platform::RealPath(path.CStr());
  return real != inside && real.compare(0, inside.size() + 1, inside + "/") != 0;
}

void ScanTree(const TString& root, const TString& prefix, int depth, const std::string& inside,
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
      if (LeadsOutside(path, inside)) {
        TraceLog("Asset scan: %s leads out of %s; not scanned", path.CStr(), inside.c_str());
        continue;
      }
      ScanTree(path, prefix.IsEmpty() ? TString() : prefix + name + "/", depth + 1, inside, visited);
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
  // Only the data folders, which have a prefix, are held inside.
  const std::string inside = prefix.IsEmpty() ? std::string() : platform::RealPath(root.CStr());
  if (!prefix.IsEmpty() && inside.empty()) return;
  ScanTree(root, prefix, 0, inside, visited);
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
