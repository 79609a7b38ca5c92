#pragma once
// Pack files: one ".qmp" file holding many asset files and a table of their
// names. The asset scan loads the packs of the assets folder; each entry is
// registered under its own name with the target "@" pack ":" offset ","
// length, which TFlatFileMap (engine/foundation/mapped_file.h) reads straight
// out of the pack's read-only mapping.
//
// Format (little-endian, unaligned):
//   "QMPK", int32 entry count, then per entry: uint8 name length n, n name
//   bytes (a virtual name below the assets folder, "/" between folders),
//   int32 offset from the start of the file, int32 length.
//
// Entries are checked against the file: one that reaches past its end, has
// a negative offset or length, or whose name could reach another folder
// (":", "..", a leading "/", a NUL) is left out with a trace line. A table
// cut short ends at its last whole entry.
#include <memory>

#include "engine/foundation/tstring.h"

class TFileMapData;

inline constexpr char kPackMagic[4] = {'Q', 'M', 'P', 'K'};

// One loaded pack: its mapping, shared with the entries open on it, and the
// name it was loaded under.
class TFileMapHandler {
 public:
  TFileMapHandler();
  virtual ~TFileMapHandler();
  TFileMapHandler(const TFileMapHandler&) = default;
  TFileMapHandler& operator=(const TFileMapHandler&) = default;

  // Remembers the name and maps the file.
  bool Open(const TString& name);
  // Drops this record's share of the mapping and keeps the record. Entries
  // still open keep theirs until they close.
  void Close();
  const void* Base() const;
  const TString& Name() const { return name_; }
  const std::shared_ptr<TFileMapData>& Data() const { return data_; }

 private:
  std::shared_ptr<TFileMapData> data_;
  TString name_;
};

// Loads the packs of a folder inside the assets folder: every file whose
// name contains ".qmp", in ascending name order, read from that folder.
// Folders outside the assets folder hold no packs the program reads.
void LoadPackFiles(const TString& folder);

// Loads one pack by virtual name ("::assets/x.qmp") and registers its
// entries. Loading a name again reuses its number.
void LoadPackFile(const TString& name);

// The pack list, for the entry back end.
int GetPackCount();
std::shared_ptr<TFileMapData> GetPackMapping(int number);

// Tests: forget every pack (entries already registered stay in the map).
void ClearPackList();
