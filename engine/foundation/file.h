#pragma once
// TFile and the file functions: every file the engine and the game read or
// write, by virtual name (engine/foundation/virtual_paths.h).
//
// The handle forwards to its back end: a disk file, a pack entry or a memory
// block. Only disk files take written bytes: a pack entry or a memory block
// cannot be opened for writing at all.
//
// Failures show as results, never as messages: FileOpen gives null, reads
// and writes give fewer bytes, FileGetc gives -1.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/foundation/file_data.h"
#include "engine/foundation/tstring.h"

class TFile {
 public:
  TFile() = default;
  ~TFile() { Close(); }
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  // Closes what the handle holds, resolves the name (for reading in modes 0
  // and 1) and opens the back end its target calls for. Writing below the
  // user's or the common data folder first makes the folders on the way.
  bool Open(const TString& name, int mode);
  // False when bytes written did not all reach the file: a file opened to
  // be written from the start then keeps what it held before.
  bool Close();
  bool IsOpen() const { return data_ != nullptr; }

  void Seek(long offset, int origin);
  long Size();   // 0 when nothing is open
  long Tell();   // -1 when nothing is open
  size_t Read(void* buffer, size_t count);
  size_t Write(const void* buffer, size_t count);
  void Unget();
  bool Eof();    // true when nothing is open

 private:
  std::unique_ptr<TFileData> data_;
};

// A new open handle, or null (nothing left behind) when the open fails.
TFile* FileOpen(const TString& name, int mode);
// Closes and deletes; null is allowed.
void FileClose(TFile* file);
size_t FileRead(TFile* file, void* buffer, size_t count);
size_t FileWrite(TFile* file, const void* buffer, size_t count);
void FileSeek(TFile* file, long offset, int origin);
long FileTell(TFile* file);
bool FileEof(TFile* file);
// The next byte as 0 to 255; -1 when FileEof is already true or no byte came.
int FileGetc(TFile* file);
void FileUngetc(TFile* file);
// True when the handle holds no open file.
bool FileError(TFile* file);

// True when the name resolves for reading and its file can be read now. A
// real file is asked for every time, so a file deleted since it was first
// resolved no longer exists.
bool FileExists(const TString& name);

// The whole content of a file, read in binary mode; false when it cannot be
// opened or is larger than max_size.
bool ReadWholeFile(const TString& name, std::string* out, size_t max_size);
