#pragma once
// UTF-8 helpers shared by the string table, the text layout and the script
// bindings. They decode without validation beyond what keeps them inside the
// text: every read stops at the first byte that cannot continue a sequence,
// so a NUL terminator is never passed.
#include <cstdint>
#include <string>
#include <string_view>

// Byte count of the sequence that this byte starts: 0 for NUL, 4 for 0xF0
// and above, 3 for 0xE0-0xEF, 2 for 0xC0-0xDF, 1 otherwise (ASCII and stray
// continuation bytes).
int Utf8SequenceLength(const char* lead);

// Writes the encoding of one code point and returns its byte count (1 to 4).
// U+FEFF, U+FFFE, U+FFFF and anything above U+10FFFF write nothing and give 0.
// Surrogates are encoded like any other code point.
int EncodeUtf8(uint32_t code_point, char* out);

// The same without the three refusals below U+10000: what a conversion of
// text must use, where U+FEFF is a character like any other.
int EncodeUtf8Unfiltered(uint32_t code_point, char* out);

// The code point of the sequence at text; 0 for NUL, a stray continuation
// byte or a sequence cut short. Overlong forms and surrogates are not
// rejected.
uint32_t DecodeUtf8(const char* text);

// The same over a buffer that need not be terminated: no byte at or past
// text + available is read, and a sequence that does not fit gives 0.
uint32_t DecodeUtf8(const char* text, int available);

inline constexpr uint32_t kReplacementCharacter = 0xFFFD;

// One character of text from outside, checked: the bytes it takes (1 to 4,
// never more than available, which must be at least 1) and its code point
// in *code_point. A broken sequence (a byte that cannot start one, a lead
// byte whose continuation bytes stop early, an overlong form, a surrogate,
// anything above U+10FFFF) is one U+FFFD over the bytes it took: the lead
// byte and the continuation bytes that followed it, so that the next byte,
// whatever it is, is read afresh.
int DecodeUtf8Checked(const char* text, int available, uint32_t* code_point);

// The text with every broken sequence replaced by U+FFFD, cut after
// max_characters characters.
std::string ValidUtf8(std::string_view text, size_t max_characters);
