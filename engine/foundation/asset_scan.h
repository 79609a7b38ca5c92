#pragma once
// The start-up asset scan: registers every file of the assets folder (and of
// the user's and the common data folders) under its virtual name, after the
// entries of the folders' pack files, leaving out the excluded names.
//
// Precedence: later registrations replace earlier ones, so a loose file wins
// over a pack entry of the same name, and a later pack (in name order) over
// an earlier one.
#include "engine/foundation/tstring.h"

inline constexpr const char* kExclusionFileName = "final.txt";
inline constexpr const char* kFirstPeekExclusionFileName = "firstpeek.txt";
// An exclusion file this long or longer is ignored as a whole.
inline constexpr long kMaxExclusionFileSize = 100000;
// Folder trees deeper than this are not followed.
inline constexpr int kMaxScanDepth = 64;

// The built-in files the platform registers before the scan, so that real
// assets of the same names replace them (the system cursor image).
using TBuiltInFilesRegistrar = void (*)();
void SetBuiltInFilesRegistrar(TBuiltInFilesRegistrar registrar);

// Whether the scan reads "firstpeek.txt" in place of "final.txt"; set by the
// platform from the setting firstpeek just before the scan.
void SetFirstPeekExclusion(bool first_peek);

// The whole scan: the built-in files, the exclusion file of the current
// folder, the "assets" folder, and (unless the setting activex is "1") the
// user's and the common data folders under "user:" and "common:".
void ScanAssets();

// Registers one folder tree. With an empty prefix, names are relative to
// the assets folder; otherwise each name is prefix + its path below root.
// Links are followed, but each folder (by device and inode) is scanned once:
// a folder reached again through a link, a loop included, is skipped. Below
// a data folder (a prefix), a link to a folder outside it is not followed.
void ScanFolder(const TString& root, const TString& prefix);
