#pragma once
// TDiskFileData: a real file, through the C library's streams.
//
// A file opened to be written from the start ("wb", "wt") is written to a
// temporary file beside it and renamed into place when it is closed, after
// every byte has reached the disk: a crash or a full disk in the middle of a
// save leaves the old file whole; it keeps the old file's permissions, or
// in kFileWriteOwnerOnly is its owner's alone. Appending writes in place.
#include <cstdio>
#include <string>

#include "engine/foundation/file_data.h"

class TDiskFileData : public TFileData {
 public:
  TDiskFileData() = default;
  ~TDiskFileData() override;

  bool Open(const char* name, int mode) override;
  void Close() override;
  void Unget() override;
  void Seek(long offset, int origin) override;
  long Size() override;
  long Tell() override;
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  bool Eof() override;

  bool WriteFailed() const override { return write_failed_; }

 private:
  FILE* stream_ = nullptr;
  int last_byte_ = -1;
  // Set while writing through a temporary file.
  std::string final_path_;
  std::string temp_path_;
  bool write_failed_ = false;
  bool owner_only_ = false;
};
