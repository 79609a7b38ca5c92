/*
 * Wraps the two pictures linked in as byte arrays in pointer-and-size records, without copying
 * them, and registers the cursor's bytes as a memory file when no file has its name.
 */
#include "engine/startup/builtin_images.h"

#include "engine/foundation/file.h"
#include "engine/foundation/virtual_paths.h"

extern const unsigned char kSystemCursorPngData[];
extern const std::size_t kSystemCursorPngData_size;
extern const unsigned char kWindowIconPngData[];
extern const std::size_t kWindowIconPngData_size;

TBuiltinFile SystemCursorPng() { return {kSystemCursorPngData, kSystemCursorPngData_size}; }

TBuiltinFile WindowIconPng() { return {kWindowIconPngData, kWindowIconPngData_size}; }

void RegisterSystemCursorImage() {
  if (FileExists(kSystemCursorName)) return;
  const TBuiltinFile png = SystemCursorPng();
  RegisterMemoryFile(kSystemCursorName, png.data, png.size);
}
