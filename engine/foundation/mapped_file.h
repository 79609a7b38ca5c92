#pragma once
// TFileMapData, the read-only mapping of one whole pack file, and
// TFlatFileMap, the file back end that reads one pack entry out of it.
//
// An open entry holds a share of its pack's mapping, so reloading the pack
// (which drops the pack list's share) never pulls the bytes from under a
// file that is being read.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/foundation/memory_range_data.h"
#include "engine/foundation/tstring.h"

namespace platform {
class ReadOnlyMapping;
}

class TFileMapData {
 public:
  TFileMapData();
  ~TFileMapData();
  TFileMapData(const TFileMapData&) = delete;
  TFileMapData& operator=(const TFileMapData&) = delete;

  // Closes what is open, drops a leading "::", and maps the file read-only.
  bool Open(const TString& name);
  void Close();
  const uint8_t* Base() const;
  size_t Size() const;

 private:
  std::unique_ptr<platform::ReadOnlyMapping> mapping_;
};

class TFlatFileMap : public TMemoryRangeData {
 public:
  ~TFlatFileMap() override { Close(); }

  // target: "@" pack number ":" offset "," length. Reading modes only; an
  // entry that does not lie wholly inside its mapped pack fails.
  bool Open(const char* target, int mode) override;
  void Close() override;
  void Unget() override;
  bool Eof() override { return end_; }

 protected:
  void OnSeekInRange() override { end_ = false; }
  void OnReadPastEnd() override { end_ = true; }

 private:
  std::shared_ptr<TFileMapData> pack_;
  bool end_ = true;
};
