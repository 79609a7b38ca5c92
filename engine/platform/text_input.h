#pragma once
// Typed text as the window system reports it (UTF-8 in a fixed-size buffer)
// into code points. Bounded and strict: nothing at or past max_bytes is read,
// the first zero byte ends the text, and a byte that does not start a valid
// sequence (a stray continuation, an overlong form, a surrogate, anything
// above U+10FFFF, a sequence cut short) is skipped on its own.
#include <cstddef>
#include <cstdint>
#include <vector>

void DecodeTextInput(const char* text, size_t max_bytes, std::vector<uint32_t>& code_points);
