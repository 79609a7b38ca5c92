#pragma once
// Virtual file names and what they resolve to.
//
// One process-wide map from lower-case virtual name to target. A target is
//   a real path                      "assets/scripts/mainloop.lua"
//   "@" pack ":" offset "," length   an entry inside a loaded pack file
//   "&" address "," size             a block of memory
// A real path that would itself begin with "@" or "&" is kept as "./" + path,
// so no file name can pass for a pack entry or a memory address.
//
// Keys are lower-case so that lookups ignore letter case, but targets keep
// the real case of the files: Linux file systems are case-sensitive.
//
// Names come in these forms:
//   "user:x", "common:x", "desktop:x"  below the data folders; "x" must be a
//                                      relative path without ".."
//   "::x"                              a real path below the current folder
//                                      (the program's), resolved only when
//                                      the file exists; absolute paths and
//                                      ".." are refused
//   "assets/x", "assets\x"             the same as "x"
//   anything else                      only what the asset scan, a pack or
//                                      RegisterMemoryFile registered
//
// Not thread-safe: resolve names and open files on one thread at a time.
#include <cstddef>

#include "engine/foundation/tstring.h"

// Resolves a name; empty when it cannot be resolved. Resolving a data-folder
// name remembers it in the map, so that it can be enumerated later.
TString ResolvePath(const TString& name, bool for_reading);

// Registers the name (lower-cased) with the target, replacing an earlier one.
void RegisterVirtualFile(const TString& name, const TString& target);

// Registers a block of memory under the name. The block must outlive every
// file opened on it.
void RegisterMemoryFile(const TString& name, const void* data, size_t size);

// Enumerates registered names below a virtual folder (a plain prefix) in key
// order. Start with an empty name; pass the name returned last to go on.
// Without recursive, names in subfolders of the folder are passed over.
bool FindNextVirtualFile(const TString& folder, TString& name, bool recursive);

// Splits the text at blanks, tabs and line ends; each lower-cased token is
// added to the exclusion set (removed without add). The token "-*" empties
// the set; the result tells whether one was seen.
bool LoadExclusionList(const TString& text, bool add);

// True when the name is not excluded.
bool IsAllowedName(const TString& name);

// The three data folders behind "user:", "common:" and "desktop:" (no
// trailing "/"). An unset folder is empty, and its names resolve to nothing.
void SetDataFolders(const TString& user, const TString& common, const TString& desktop);
TString GetUserDataFolder();
TString GetCommonDataFolder();
TString GetDesktopDataFolder();

// Shut-down (and tests): forget every registered name / the exclusion set.
void ClearVirtualFiles();
void ClearExclusionList();

// True when the relative path stays below the folder it is joined to: not
// empty, not absolute, and without a ".." component.
bool IsContainedRelativePath(const TString& path);
