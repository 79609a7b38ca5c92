/*
 * XORs a block into four bytes and reads them as one number; an empty block gives 0.
 */
#include "engine/online/xor_checksum.h"

#include "engine/foundation/byte_order.h"

uint32_t ComputeXorChecksum(const void* data, size_t length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  unsigned char sum[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < length; ++i) sum[i % 4] ^= bytes[i];
  return ReadLe32(sum);
}
