#pragma once
// "ZXML", the compressed form of XML texts and string files:
//   "ZXML", uint32 compressed size, uint32 uncompressed size (little-endian),
//   then one zlib stream of the text.
// The program reads this form and never writes it.
#include <cstddef>
#include <string>

inline constexpr size_t kZxmlHeaderSize = 12;
// Larger stated sizes are refused rather than allocated.
inline constexpr size_t kMaxZxmlTextSize = 64u << 20;

// True when the bytes begin with the magic.
bool IsZxml(const void* data, size_t size);

// Inflates a whole ZXML block. False (and *text empty) when the header is
// cut short, a stated size is out of range or larger than the data, or the
// stream does not inflate to exactly the stated size.
bool DecodeZxml(const void* data, size_t size, std::string* text);

// The ZXML form of a text (for tools and tests).
std::string EncodeZxml(const std::string& text);
