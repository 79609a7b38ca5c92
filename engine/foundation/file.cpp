/*
 * Opens a name as one of three kinds of file and forwards each operation to the backend chosen.
 * Open resolves the name, and the first character of the result picks the backend. Without a
 * backend a TFile acts like an empty file at its end: reads give 0 and Eof is true. The free
 * functions wrap the same calls for raw pointers, and those that take a file accept null.
 */
#include "engine/foundation/file.h"

#include <cstring>
#include <string>

#include "engine/foundation/disk_file_data.h"
#include "engine/foundation/mapped_file.h"
#include "engine/foundation/memory_block.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/platform/file_system.h"

namespace {

// For a path below a data folder, makes every missing folder between the
// data folder and the file.
void MakeFoldersBelowDataFolder(const TString& path) {
  for (const TString& folder : {GetUserDataFolder(), GetCommonDataFolder()}) {
    int length = folder.Length();
    // The '/' must follow the prefix, so that a folder "/d/game" does not claim
    // "/d/game-common/x".
    if (length == 0 || strncmp(path.CStr(), folder.CStr(), static_cast<size_t>(length)) != 0 ||
        path.CharAt(length) != '/') {
      continue;
    }
    std::string full = path.CStr();
    // Parents come first: with data folder "/d/g", "/d/g/a/b/f" gives "/d/g/a", then "/d/g/a/b".
    // No slash follows "f", so the file's own name is never made a folder.
    for (size_t slash = full.find('/', static_cast<size_t>(length) + 1);
         slash != std::string::npos; slash = full.find('/', slash + 1)) {
      std::string level = full.substr(0, slash);
      if (!platform::CanAccess(level, platform::kAccessReadWrite)) platform::MakeDirectory(level);
    }
    return;
  }
}

}  // namespace

bool TFile::Open(const TString& name, int mode) {
  Close();
  TString target = ResolvePath(name, IsReadingMode(mode));
  if (target.IsEmpty()) return false;
  std::unique_ptr<TFileData> data;
  char kind = target.CharAt(0);
  if (kind == '@') {
    data = std::make_unique<TFlatFileMap>();
  } else if (kind == '&') {
    data = std::make_unique<TMemoryFile>();
  } else {
    if (!IsReadingMode(mode)) MakeFoldersBelowDataFolder(target);
    data = std::make_unique<TDiskFileData>();
  }
  if (!data->Open(target.CStr(), mode)) return false;
  // Stored only after a successful open, so a failed one leaves no backend behind.
  data_ = std::move(data);
  return true;
}

bool TFile::Close() {
  if (!data_) return true;
  data_->Close();
  // Asked after Close, since a disk file may learn only while closing that its bytes could not be
  // committed.
  const bool written = !data_->WriteFailed();
  data_.reset();
  return written;
}

void TFile::Seek(long offset, int origin) {
  if (data_) data_->Seek(offset, origin);
}

long TFile::Size() { return data_ ? data_->Size() : 0; }
long TFile::Tell() { return data_ ? data_->Tell() : -1; }

size_t TFile::Read(void* buffer, size_t count) { return data_ ? data_->Read(buffer, count) : 0; }

size_t TFile::Write(const void* buffer, size_t count) {
  return data_ ? data_->Write(buffer, count) : 0;
}

void TFile::Unget() {
  if (data_) data_->Unget();
}

bool TFile::Eof() { return data_ ? data_->Eof() : true; }

// The caller owns the result and releases it with FileClose.
TFile* FileOpen(const TString& name, int mode) {
  auto file = std::make_unique<TFile>();
  if (!file->Open(name, mode)) return nullptr;
  return file.release();
}

void FileClose(TFile* file) { delete file; }

size_t FileRead(TFile* file, void* buffer, size_t count) {
  return file ? file->Read(buffer, count) : 0;
}

size_t FileWrite(TFile* file, const void* buffer, size_t count) {
  return file ? file->Write(buffer, count) : 0;
}

void FileSeek(TFile* file, long offset, int origin) {
  if (file) file->Seek(offset, origin);
}

long FileTell(TFile* file) { return file ? file->Tell() : -1; }

bool FileEof(TFile* file) { return !file || file->Eof(); }

int FileGetc(TFile* file) {
  if (FileEof(file)) return -1;
  unsigned char byte = 0;
  // A disk stream reports its end only after a read has run past it, so the end is usually first
  // met here.
  if (file->Read(&byte, 1) != 1) return -1;
  return byte;
}

void FileUngetc(TFile* file) {
  if (file) file->Unget();
}

bool FileError(TFile* file) { return !file || !file->IsOpen(); }

bool FileExists(const TString& name) {
  TString target = ResolvePath(name, true);
  if (target.IsEmpty()) return false;
  char kind = target.CharAt(0);
  if (kind == '@' || kind == '&') return true;
  return platform::CanAccess(target.CStr(), platform::kAccessRead);
}

bool ReadWholeFile(const TString& name, std::string* out, size_t max_size) {
  out->clear();
  TFile file;
  if (!file.Open(name, kFileReadBinary)) return false;
  long size = file.Size();
  // Checked before the resize, so an oversized file allocates nothing; a size equal to max_size
  // passes.
  if (size < 0 || static_cast<unsigned long>(size) > max_size) return false;
  out->resize(static_cast<size_t>(size));
  size_t got = size > 0 ? file.Read(out->data(), out->size()) : 0;
  // A short read still succeeds, with the result cut to the bytes that came.
  out->resize(got);
  return true;
}
