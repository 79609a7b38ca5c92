/*
 * Turns a target such as "&4096,20" back into a pointer and a length and hands them to the base
 * class; the block must outlive the open file.
 */
#include "engine/foundation/memory_block.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

bool TMemoryFile::Open(const char* target, int mode) {
  Close();
  mode_ = mode;
  if (!IsReadingMode(mode) || !target || target[0] != '&') return false;
  errno = 0;
  char* stop = nullptr;
  unsigned long long address = strtoull(target + 1, &stop, 10);
  // Address 0 is refused, as is anything but a comma after it.
  if (errno != 0 || address == 0 || *stop != ',') return false;
  unsigned long long size = strtoull(stop + 1, &stop, 10);
  if (errno != 0 || *stop != '\0' || size > UINT32_MAX) return false;
  SetRange(reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(address)),
           static_cast<uint32_t>(size), mode);
  return true;
}
