/*
 * Turns virtual names into targets through one shared map and one shared exclusion set, both keyed
 * by lower-cased text. ResolvePath asks the map first and only then tries the name's prefix; a
 * data-folder name that resolves is stored in the map, where later lookups and FindNextVirtualFile
 * meet it. SetDataFolders has to run before such names can resolve, and paths stored earlier keep
 * their old folder until they are replaced or ClearVirtualFiles drops them.
 */
#include "engine/foundation/virtual_paths.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "engine/platform/file_system.h"

namespace {

// The map is built on the first call, so code that registers names during static initialization
// finds it ready.
std::map<TString, TString>& VirtualFiles() {
  static std::map<TString, TString> files;
  return files;
}

std::set<TString>& Exclusions() {
  static std::set<TString> names;
  return names;
}

struct DataFolders {
  TString user;
  TString common;
  TString desktop;
};

DataFolders& Folders() {
  static DataFolders folders;
  return folders;
}

TString Lower(const TString& text) {
  TString lower = text;
  lower.ToLower();
  return lower;
}

bool StartsWith(const TString& text, const char* prefix) {
  return strncmp(text.CStr(), prefix, strlen(prefix)) == 0;
}

// A real path must never read as one of the other target forms.
TString AsRealPathTarget(const TString& path) {
  char first = path.CharAt(0);
  if (first == '@' || first == '&') return TString("./") + path;
  return path;
}

}  // namespace

bool IsContainedRelativePath(const TString& path) {
  if (path.IsEmpty() || path.CharAt(0) == '/') return false;
  const char* s = path.CStr();
  const char* part = s;
  // The terminator counts as a separator, so the last component is checked too: "a/.." is refused,
  // while "a/..b" passes because only a component of exactly two dots matches.
  for (const char* p = s;; ++p) {
    if (*p == '/' || *p == '\0') {
      if (p - part == 2 && part[0] == '.' && part[1] == '.') return false;
      if (*p == '\0') break;
      part = p + 1;
    }
  }
  return true;
}

TString ResolvePath(const TString& name, bool for_reading) {
  TString key = Lower(name);
  std::map<TString, TString>& files = VirtualFiles();
  auto found = files.find(key);
  // An entry with an empty target counts as unregistered and falls through to the forms below. A
  // hit returns before the exclusion set is consulted.
  if (found != files.end() && !found->second.IsEmpty()) return found->second;

  // The rest of the name keeps its case: it becomes a real path.
  if (StartsWith(key, "::")) {
    TString real = name.Substr(2);
    if (!IsContainedRelativePath(real)) return TString();
    // Read access is required even when for_reading is false. The result is not stored in the map,
    // so the disk is asked again on the next call.
    if (!platform::CanAccess(real.CStr(), platform::kAccessRead)) return TString();
    return AsRealPathTarget(real);
  }

  // Exclusion affects reading only; an excluded data-folder name still resolves for writing.
  if (for_reading && Exclusions().count(key)) return TString();

  const TString* folder = nullptr;
  int prefix_length = 0;
  if (StartsWith(key, "user:")) {
    folder = &Folders().user, prefix_length = 5;
  } else if (StartsWith(key, "common:")) {
    folder = &Folders().common, prefix_length = 7;
  } else if (StartsWith(key, "desktop:")) {
    folder = &Folders().desktop, prefix_length = 8;
  }
  if (folder) {
    // The prefix is matched in the lower-cased key but cut from name, so "User:Saves/A.txt" leaves
    // "Saves/A.txt" with its case intact.
    TString rest = name.Substr(prefix_length);
    if (folder->IsEmpty() || !IsContainedRelativePath(rest)) return TString();
    TString path = *folder + "/" + rest;
    // Reading needs read access only: a read-only file is still readable.
    if (for_reading && !platform::CanAccess(path.CStr(), platform::kAccessRead)) return TString();
    path = AsRealPathTarget(path);
    // Later calls return this path from the map without another access check. The first spelling
    // to resolve therefore fixes the letter case of the real path for all spellings of the name.
    files[key] = path;
    return path;
  }

  if (StartsWith(key, "assets") && (key.CharAt(6) == '/' || key.CharAt(6) == '\\')) {
    // Cutting seven characters removes "assets" and its separator, and the rest may take any form
    // again, so "assets/user:x" resolves as "user:x". Each round shortens the name, so the
    // recursion ends.
    return ResolvePath(name.Substr(7), for_reading);
  }
  return TString();
}

void RegisterVirtualFile(const TString& name, const TString& target) {
  VirtualFiles()[Lower(name)] = target;
}

void RegisterMemoryFile(const TString& name, const void* data, size_t size) {
  // Only the address and size are stored, as decimal text, and no bytes are copied: 64 bytes at
  // address 4096 become "&4096,64".
  RegisterVirtualFile(name, TString::Format("&%lu,%lu", static_cast<unsigned long>(
                                                            reinterpret_cast<uintptr_t>(data)),
                                            static_cast<unsigned long>(size)));
}

bool FindNextVirtualFile(const TString& folder, TString& name, bool recursive) {
  TString prefix = Lower(folder);
  std::map<TString, TString>& files = VirtualFiles();
  // The search position is found afresh from the last name, so the map may change between calls.
  // If that name is still registered it is stepped over; if it was removed, lower_bound already
  // stands on the next key.
  auto it = files.lower_bound(name.IsEmpty() ? prefix : name);
  if (it != files.end() && !name.IsEmpty() && it->first == name) ++it;
  int prefix_length = prefix.Length();
  for (; it != files.end(); ++it) {
    const TString& key = it->first;
    // Keys with a common prefix are neighbours in the sorted map, so the first one without it ends
    // the listing.
    if (!StartsWith(key, prefix.CStr())) return false;
    // The character right after the folder is passed over, so that a folder
    // given without its final "/" still lists its own names.
    if (!recursive && key.Length() > prefix_length + 1 &&
        strchr(key.CStr() + prefix_length + 1, '/')) {
      // For the folder "data", "data/a.lua" is listed, but "data/sub/b.lua" has another slash
      // beyond the skipped character.
      continue;
    }
    name = key;
    return true;
  }
  return false;
}

bool LoadExclusionList(const TString& text, bool add) {
  bool cleared = false;
  const char* s = text.CStr();
  std::set<TString>& names = Exclusions();
  while (*s) {
    while (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n') ++s;
    const char* start = s;
    while (*s && *s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') ++s;
    if (s == start) continue;
    TString token = Lower(TString(start, static_cast<int>(s - start)));
    // The token acts where it stands, with or without add: adding "a -* b" leaves only "b" in the
    // set.
    if (token == TString("-*")) {
      names.clear();
      cleared = true;
    } else if (add) {
      names.insert(token);
    } else {
      names.erase(token);
    }
  }
  return cleared;
}

bool IsAllowedName(const TString& name) { return Exclusions().count(Lower(name)) == 0; }

void SetDataFolders(const TString& user, const TString& common, const TString& desktop) {
  Folders() = DataFolders{user, common, desktop};
}

TString GetUserDataFolder() { return Folders().user; }
TString GetCommonDataFolder() { return Folders().common; }
TString GetDesktopDataFolder() { return Folders().desktop; }

void ClearVirtualFiles() { VirtualFiles().clear(); }
void ClearExclusionList() { Exclusions().clear(); }
