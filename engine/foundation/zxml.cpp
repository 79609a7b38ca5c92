#include "engine/foundation/zxml.h"

#include <cstdint>
#include <cstring>

#include "engine/foundation/byte_order.h"
#include "engine/platform/zlib_codec.h"

namespace {

constexpr size_t kMaxDeflateRatio = 1032;

}  // namespace

bool IsZxml(const void* data, size_t size) {
  return size >= 4 && memcmp(data, "ZXML", 4) == 0;
}

bool DecodeZxml(const void* data, size_t size, std::string* text) {
  text->clear();
  if (!IsZxml(data, size) || size < kZxmlHeaderSize) return false;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  size_t compressed = ReadLe32(bytes + 4);
  size_t uncompressed = ReadLe32(bytes + 8);
  if (compressed > size - kZxmlHeaderSize || uncompressed > kMaxZxmlTextSize) return false;
  // Deflate inflates at most 1032 bytes per byte of stream (a 258-byte
  // match in two bits): a larger stated size is refused before it is
  // allocated, so a few bytes of header cannot cost 64 MiB.
  if (uncompressed > compressed * kMaxDeflateRatio) return false;
  text->resize(uncompressed);
  size_t produced = 0;
  bool ok = platform::InflateZlib(bytes + kZxmlHeaderSize, compressed, text->data(),
                                  text->size(), &produced);
  if (!ok || produced != uncompressed) {
    text->clear();
    return false;
  }
  return true;
}

std::string EncodeZxml(const std::string& text) {
  std::string stream = platform::DeflateZlib(text.data(), text.size());
  std::string out = "ZXML";
  AppendLe32(out, static_cast<uint32_t>(stream.size()));
  AppendLe32(out, static_cast<uint32_t>(text.size()));
  return out + stream;
}
