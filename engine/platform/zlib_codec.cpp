/*
 * Compresses and expands whole buffers in one zlib call each, so the caller of InflateZlib must
 * supply room for the entire result.
 */
#include "engine/platform/zlib_codec.h"

#include <zlib.h>

#include <climits>

namespace platform {

bool InflateZlib(const void* src, size_t src_size, void* dst, size_t dst_size, size_t* produced) {
  *produced = 0;
  // Matters where unsigned long is narrower than size_t; the casts below would cut the size.
  if (src_size > ULONG_MAX || dst_size > ULONG_MAX) return false;
  uLongf out_size = static_cast<uLongf>(dst_size);
  uLong in_size = static_cast<uLong>(src_size);
  // zlib wants a non-null destination even for an empty result.
  Bytef dummy = 0;
  Bytef* out = dst ? static_cast<Bytef*>(dst) : &dummy;
  // With no destination there is no room, so only an empty result can succeed.
  if (!dst) out_size = 0;
  int rc = uncompress2(out, &out_size, static_cast<const Bytef*>(src), &in_size);
  *produced = out_size;
  return rc == Z_OK;
}

std::string DeflateZlib(const void* src, size_t src_size) {
  if (src_size > ULONG_MAX) return std::string();
  uLongf bound = compressBound(static_cast<uLong>(src_size));
  std::string out(bound, '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &bound, static_cast<const Bytef*>(src),
               static_cast<uLong>(src_size)) != Z_OK) {
    return std::string();
  }
  // compress has replaced the worst-case bound with the real length.
  out.resize(bound);
  return out;
}

}  // namespace platform
