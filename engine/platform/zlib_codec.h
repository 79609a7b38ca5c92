#pragma once
// One-call zlib compression and decompression of whole buffers.
#include <cstddef>
#include <string>

namespace platform {

// Inflates one zlib stream into dst. True only when the stream is complete
// and valid and fits; *produced is the number of bytes written either way.
bool InflateZlib(const void* src, size_t src_size, void* dst, size_t dst_size, size_t* produced);

// The zlib stream of the bytes at the default level; empty on failure.
// The engine only reads compressed data: tools and tests make it with this.
std::string DeflateZlib(const void* src, size_t src_size);

}  // namespace platform
