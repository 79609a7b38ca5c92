#pragma once
// TMemoryFile: the file back end of a block of memory registered with
// RegisterMemoryFile (engine/foundation/virtual_paths.h). It reads the block
// in place and never owns it.
#include "engine/foundation/memory_range_data.h"

class TMemoryFile : public TMemoryRangeData {
 public:
  ~TMemoryFile() override { Close(); }

  // target: "&" address "," size. Reading modes only.
  bool Open(const char* target, int mode) override;
  void Close() override { ClearRange(); }
  bool Eof() override { return position_ == length_; }
};
