#pragma once
// TFileData: the back end behind an open TFile. A real file on disk, an
// entry inside a mapped pack file, or a block of memory each implement it.
#include <cstddef>

// Open modes: 0 "rb", 1 "rt", 2 "wb", 3 "wt", 4 "ab", 5 "at". 0 and 1 read;
// 2 and above write, as does 6 (below). Any other value opens a disk file as
// "rt".
inline constexpr int kFileReadBinary = 0;
inline constexpr int kFileReadText = 1;
inline constexpr int kFileWriteBinary = 2;
inline constexpr int kFileWriteText = 3;
inline constexpr int kFileAppendBinary = 4;
inline constexpr int kFileAppendText = 5;
// "wb" for a file that holds secrets: the file is its owner's alone (0600)
// from its first byte on, whatever file of that name stood there before.
inline constexpr int kFileWriteOwnerOnly = 6;

inline bool IsReadingMode(int mode) { return mode < kFileWriteBinary; }

// Seek origins.
inline constexpr int kSeekCurrent = 0;
inline constexpr int kSeekStart = 1;
inline constexpr int kSeekEnd = 2;

class TFileData {
 public:
  virtual ~TFileData() = default;
  virtual bool Open(const char* name, int mode) = 0;
  virtual void Close() = 0;
  // Steps back over the byte read last, so that the next read yields it again.
  virtual void Unget() = 0;
  virtual void Seek(long offset, int origin) = 0;
  virtual long Size() = 0;
  virtual long Tell() = 0;
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t count) = 0;
  virtual bool Eof() = 0;
  // True when bytes written since the open did not all reach the file (for
  // a replacement: after Close, that it was not put in place).
  virtual bool WriteFailed() const { return false; }
};
