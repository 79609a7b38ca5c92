/*
 * Loads pack files and turns their tables into virtual files. LoadPackFiles lists a folder and
 * calls LoadPackFile for each pack, which reads the table through an ordinary file handle,
 * registers the accepted entries and then stores a mapping in the pack list. A pack's index in
 * that list is the number written into its entries' targets, so records must not be removed or
 * reordered while those targets are in use.
 */
#include "engine/foundation/pack_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/foundation/byte_order.h"
#include "engine/foundation/dir_iterator.h"
#include "engine/foundation/file.h"
#include "engine/foundation/mapped_file.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/virtual_paths.h"

namespace {

std::vector<TFileMapHandler>& PackList() {
  static std::vector<TFileMapHandler> packs;
  return packs;
}

bool ReadInt32(TFile& file, int32_t* value) {
  unsigned char bytes[4];
  if (file.Read(bytes, 4) != 4) return false;
  *value = static_cast<int32_t>(ReadLe32(bytes));
  return true;
}

// A pack names assets below the assets folder only: never a data folder, a
// real path or a parent folder.
bool IsSafeEntryName(const char* name, int length) {
  // memchr checks all the counted bytes, so a NUL inside the name is found instead of ending it
  // early.
  if (length == 0 || memchr(name, '\0', static_cast<size_t>(length)) ||
      memchr(name, ':', static_cast<size_t>(length))) {
    return false;
  }
  return IsContainedRelativePath(TString(name, length));
}

// Compares in lower case, so "Assets/Maps" passes, while "assets2" and "assets/../x" do not.
bool StartsWithAssets(const TString& folder) {
  TString lower = folder;
  lower.ToLower();
  return lower == TString("assets") ||
         (strncmp(lower.CStr(), "assets/", 7) == 0 && IsContainedRelativePath(lower.Substr(7)));
}

}  // namespace

TFileMapHandler::TFileMapHandler() : data_(std::make_shared<TFileMapData>()) {}

TFileMapHandler::~TFileMapHandler() = default;

bool TFileMapHandler::Open(const TString& name) {
  name_ = name;
  // A fresh mapping object replaces the old one rather than reopening it, because open entries may
  // still read from the old one.
  data_ = std::make_shared<TFileMapData>();
  return data_->Open(name);
}

void TFileMapHandler::Close() { data_ = std::make_shared<TFileMapData>(); }

const void* TFileMapHandler::Base() const { return data_->Base(); }

void LoadPackFiles(const TString& folder) {
  if (!StartsWithAssets(folder)) return;
  std::vector<TString> names;
  TDirIterator listing(folder.CStr());
  TString name;
  while (listing.Next(name, nullptr)) {
    if (name.Find(".qmp") >= 0) names.push_back(name);
  }
  // Directory order can vary, so sorting makes the pack numbers depend on the names alone.
  std::sort(names.begin(), names.end());
  for (const TString& pack : names) LoadPackFile(TString("::") + folder + "/" + pack);
}

void LoadPackFile(const TString& name) {
  std::vector<TFileMapHandler>& packs = PackList();
  // A new pack gets the index that push_back will give it below; a name already listed keeps its
  // index.
  int number = static_cast<int>(packs.size());
  bool reused = false;
  for (size_t i = 0; i < packs.size(); ++i) {
    if (packs[i].Name() == name) {
      packs[i].Close();
      number = static_cast<int>(i);
      reused = true;
      break;
    }
  }

  TFile file;
  if (!file.Open(name, kFileReadBinary)) return;
  // The filler makes a file shorter than four bytes fail the comparison.
  char magic[4] = {'X', 'X', 'X', 'X'};
  file.Read(magic, 4);
  if (memcmp(magic, kPackMagic, 4) != 0) return;
  long pack_size = file.Size();

  int32_t count = 0;
  if (!ReadInt32(file, &count)) count = 0;
  for (int32_t i = 0; i < count; ++i) {
    uint8_t length = 0;
    char entry_name[256];
    int32_t offset = 0, size = 0;
    // The length is one byte, at most 255, so the name fits the buffer; it gets no terminator,
    // hence the counted uses below.
    if (file.Read(&length, 1) != 1 || file.Read(entry_name, length) != length ||
        !ReadInt32(file, &offset) || !ReadInt32(file, &size)) {
      break;  // the table ends early: keep the whole entries before
    }
    if (!IsSafeEntryName(entry_name, length)) {
      TraceLog("Pack %s: entry name '%.*s' refused", name.CStr(), static_cast<int>(length),
               entry_name);
      // The entry's fields are all read by now, so the next one starts at the right place.
      continue;
    }
    // In a 1000-byte file, offset 900 with size 100 is accepted and with size 101 refused.
    if (offset < 0 || size < 0 || static_cast<long>(offset) + size > pack_size) {
      TraceLog("Pack %s: entry '%.*s' lies outside the file", name.CStr(),
               static_cast<int>(length), entry_name);
      continue;
    }
    // An entry of 200 bytes at offset 64 in the first pack gets the target "@0:64,200".
    RegisterVirtualFile(TString(entry_name, length),
                        TString::Format("@%d:%ld,%ld", number, static_cast<long>(offset),
                                        static_cast<long>(size)));
  }

  TFileMapHandler handler;
  // The record is stored even if mapping fails, which keeps later pack numbers in step with the
  // list.
  if (!handler.Open(name)) TraceLog("Failed to open flat file %s", name.CStr());
  if (reused) {
    packs[static_cast<size_t>(number)] = handler;
  } else {
    packs.push_back(handler);
  }
  file.Close();
}

int GetPackCount() { return static_cast<int>(PackList().size()); }

std::shared_ptr<TFileMapData> GetPackMapping(int number) {
  std::vector<TFileMapHandler>& packs = PackList();
  if (number < 0 || static_cast<size_t>(number) >= packs.size()) return nullptr;
  // Returns a share of its own, so the caller's mapping survives a reload or a cleared list.
  return packs[static_cast<size_t>(number)].Data();
}

void ClearPackList() { PackList().clear(); }
