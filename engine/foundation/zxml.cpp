#include "engine/foundation/zxml.h"

#include <cstdint>
#include <cstring>

#include "engine/foundation/byte_order.h"
#include "engine/platform/zlib_codec.h"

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
