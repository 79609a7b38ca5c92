/*
 * Serves bytes one at a time from a file or from memory, with -1 standing for the end and for a
 * file that did not open.
 */
#include "engine/foundation/xml_char_source.h"

TGetCharFile::TGetCharFile(const TString& name) : name_(name) {
  file_ = FileOpen(name_, kFileReadBinary);
}

TGetCharFile::~TGetCharFile() { FileClose(file_); }

int TGetCharFile::Unget(int value) {
  if (!file_) return -1;
  FileSeek(file_, -1, kSeekCurrent);
  return value;
}

int TGetCharFile::Get() { return file_ ? FileGetc(file_) : -1; }

void TGetCharFile::Rewind() { FileSeek(file_, 0, kSeekStart); }

bool TGetCharFile::Reopen() {
  FileClose(file_);
  file_ = FileOpen(name_, kFileReadBinary);
  return file_ != nullptr;
}

int TGetCharString::Unget(int value) {
  if (position_ == 0) return -1;
  --position_;
  return value;
}

int TGetCharString::Get() {
  if (position_ >= length_) return -1;
  // Without the cast, byte 0xFF would read as -1, the end mark, where char is signed.
  return static_cast<unsigned char>(data_[position_++]);
}
