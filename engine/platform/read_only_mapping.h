#pragma once
// A read-only memory mapping of one whole file (mmap).
//
// The bytes stay valid until Close or destruction, whatever happens to the
// file's name afterwards. An empty file cannot be mapped, as on every
// system the engine has run on.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class ReadOnlyMapping {
 public:
  ReadOnlyMapping() = default;
  ~ReadOnlyMapping();
  ReadOnlyMapping(const ReadOnlyMapping&) = delete;
  ReadOnlyMapping& operator=(const ReadOnlyMapping&) = delete;

  // Closes what is open, then maps the file. False (and nothing open) on
  // any failure.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return data_ != nullptr; }
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace platform
