/*
 * Maps a whole pack file into memory and serves single entries out of it. An entry's target text
 * is parsed into pack number, offset and length, the pack's shared mapping is fetched from the
 * pack list, and the checked range goes to the base class, which does the reading. The end flag
 * here is set by a read that asks too much, not by the position.
 */
#include "engine/foundation/mapped_file.h"

#include <cerrno>
#include <cstdlib>

#include "engine/foundation/pack_file.h"
#include "engine/foundation/path_functions.h"
#include "engine/foundation/trace_log.h"
#include "engine/platform/read_only_mapping.h"

TFileMapData::TFileMapData() : mapping_(std::make_unique<platform::ReadOnlyMapping>()) {}

TFileMapData::~TFileMapData() { Close(); }

bool TFileMapData::Open(const TString& name) {
  Close();
  TString path = name;
  if (path.CharAt(0) == ':' && path.CharAt(1) == ':') path = path.Substr(2);
  TString full = GetFullPath(path);
  if (full.IsEmpty()) return false;
  return mapping_->Open(full.CStr());
}

void TFileMapData::Close() { mapping_->Close(); }

const uint8_t* TFileMapData::Base() const { return mapping_->Data(); }

size_t TFileMapData::Size() const { return mapping_->Size(); }

namespace {

// A decimal number at text, ended by terminator; false on anything else.
bool ParseNumber(const char* text, char terminator, unsigned long long* value, const char** end) {
  // strtoull alone would accept leading blanks or a sign, so the first character must be a digit;
  // errno then catches overflow.
  if (*text < '0' || *text > '9') return false;
  errno = 0;
  char* stop = nullptr;
  *value = strtoull(text, &stop, 10);
  if (errno != 0 || *stop != terminator) return false;
  *end = stop;
  return true;
}

}  // namespace

bool TFlatFileMap::Open(const char* target, int mode) {
  Close();
  if (!target || target[0] != '@') return false;
  unsigned long long number = 0, offset = 0, length = 0;
  const char* p = target + 1;
  if (!ParseNumber(p, ':', &number, &p)) return false;
  if (number >= static_cast<unsigned long long>(GetPackCount())) return false;
  std::shared_ptr<TFileMapData> pack = GetPackMapping(static_cast<int>(number));
  if (!pack || !pack->Base()) {
    TraceLog("error reading %s from flat file", target);
    return false;
  }
  // For "@2:100,50", p stands on the ':' and then on the ',', so p + 1 starts the next number.
  if (!ParseNumber(p + 1, ',', &offset, &p) || !ParseNumber(p + 1, '\0', &length, &p)) {
    return false;
  }
  // Pack entries are read-only: a write would be lost, so it is refused here.
  if (!IsReadingMode(mode)) return false;
  // Subtracting avoids a sum that could wrap: in a 1000-byte pack, offset 900 with length 200
  // fails because 200 > 100.
  if (offset > pack->Size() || length > pack->Size() - offset || length > UINT32_MAX) {
    TraceLog("error reading %s from flat file", target);
    return false;
  }
  // The share must be kept as long as the range points into the mapping.
  pack_ = std::move(pack);
  SetRange(pack_->Base() + offset, static_cast<uint32_t>(length), mode);
  end_ = false;
  return true;
}

void TFlatFileMap::Close() {
  ClearRange();
  pack_.reset();
}

void TFlatFileMap::Unget() {
  TMemoryRangeData::Unget();
  end_ = false;
}
