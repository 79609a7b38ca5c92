#include "engine/foundation/disk_file_data.h"

#include <atomic>

#include "engine/foundation/trace_log.h"
#include "engine/platform/file_system.h"

namespace {

const char* ModeString(int mode) {
  // Linux streams make no difference between text and binary.
  switch (mode) {
    case kFileReadBinary: return "rb";
    case kFileWriteBinary:
    case kFileWriteOwnerOnly: return "wb";
    case kFileWriteText: return "w";
    case kFileAppendBinary: return "ab";
    case kFileAppendText: return "a";
    default: return "r";
  }
}

int SystemOrigin(int origin) {
  switch (origin) {
    case kSeekStart: return SEEK_SET;
    case kSeekEnd: return SEEK_END;
    default: return SEEK_CUR;
  }
}

std::string TempPathFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp~" + std::to_string(counter++);
}

}  // namespace

TDiskFileData::~TDiskFileData() { Close(); }

bool TDiskFileData::Open(const char* name, int mode) {
  Close();
  if (!name || !name[0]) return false;
  last_byte_ = -1;
  write_failed_ = false;
  owner_only_ = mode == kFileWriteOwnerOnly;
  if (mode == kFileWriteBinary || mode == kFileWriteText || owner_only_) {
    // Through a link, the file it leads to is replaced and the link stays.
    const std::string target = platform::ReplacementTarget(name);
    std::string temp = target.empty() ? std::string() : TempPathFor(target);
    stream_ = platform::CreateReplacementFile(temp);
    if (stream_) {
      final_path_ = target;
      temp_path_ = temp;
      return true;
    }
    // A folder that takes no new files may still hold a writable file,
    // written in place: one that holds secrets only once it is its owner's.
    if (owner_only_ && !platform::RestrictToOwner(name)) return false;
  }
  // A FIFO or a device under a file's name would hang the open or feed
  // endless bytes: only regular files are files here.
  stream_ = platform::OpenRegularFile(name, ModeString(mode));
  return stream_ != nullptr;
}

void TDiskFileData::Close() {
  if (!stream_) return;
  const bool written = fflush(stream_) == 0 && !ferror(stream_) && !write_failed_;
  if (temp_path_.empty()) {
    fclose(stream_);
  } else {
    if (!platform::CommitReplacement(stream_, written, temp_path_, final_path_, !owner_only_)) {
      write_failed_ = true;
      TraceLog("Failed to write %s; the previous file is kept", final_path_.c_str());
    }
    temp_path_.clear();
    final_path_.clear();
  }
  stream_ = nullptr;
}

void TDiskFileData::Unget() {
  if (stream_ && last_byte_ >= 0) ungetc(last_byte_, stream_);
  last_byte_ = -1;
}

void TDiskFileData::Seek(long offset, int origin) {
  if (stream_) fseek(stream_, offset, SystemOrigin(origin));
}

long TDiskFileData::Size() {
  if (!stream_) return 0;
  long here = ftell(stream_);
  fseek(stream_, 0, SEEK_END);
  long size = ftell(stream_);
  fseek(stream_, here, SEEK_SET);
  return size;
}

long TDiskFileData::Tell() { return stream_ ? ftell(stream_) : -1; }

size_t TDiskFileData::Read(void* buffer, size_t count) {
  if (!stream_ || !buffer || count == 0) return 0;
  size_t got = fread(buffer, 1, count, stream_);
  if (got > 0) last_byte_ = static_cast<unsigned char*>(buffer)[got - 1];
  return got;
}

size_t TDiskFileData::Write(const void* buffer, size_t count) {
  if (!stream_ || !buffer || count == 0) return 0;
  size_t put = fwrite(buffer, 1, count, stream_);
  if (put != count) write_failed_ = true;
  return put;
}

bool TDiskFileData::Eof() { return !stream_ || feof(stream_) != 0; }
