#pragma once
// The byte sources of the XML reader: a file by virtual name, or a block of
// bytes in memory.
#include <cstddef>

#include "engine/foundation/file.h"
#include "engine/foundation/tstring.h"

class TGetChar {
 public:
  virtual ~TGetChar() = default;
  // Steps back one byte; returns value, or -1 when it cannot step back.
  virtual int Unget(int value) = 0;
  // The next byte as 0 to 255, or -1 at the end.
  virtual int Get() = 0;
  virtual void Rewind() = 0;
};

class TGetCharFile : public TGetChar {
 public:
  // Opens the name in mode 0 ("rb").
  explicit TGetCharFile(const TString& name);
  ~TGetCharFile() override;

  int Unget(int value) override;
  int Get() override;
  void Rewind() override;
  // Closes and opens the same name again.
  virtual bool Reopen();

  bool IsOpen() const { return file_ != nullptr; }
  TFile* File() { return file_; }

 private:
  TFile* file_ = nullptr;
  TString name_;
};

// Reads bytes it does not own.
class TGetCharString : public TGetChar {
 public:
  TGetCharString(const char* data, size_t length) : data_(data), length_(length) {}

  int Unget(int value) override;
  int Get() override;
  void Rewind() override { position_ = 0; }

 private:
  const char* data_;
  size_t length_;
  size_t position_ = 0;
};
