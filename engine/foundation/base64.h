#pragma once
// Base64 with the standard alphabet (A-Z, a-z, 0-9, "+", "/") and "="
// padding, no line breaks: the text form of enciphered data.
#include <cstdint>
#include <string>
#include <vector>

// The value of one digit of the alphabet (0 to 63); -1 for any other
// character, "=" included.
int Base64DigitValue(char c);

// Four characters for every three bytes (the last group padded with "=").
std::string Base64Encode(const uint8_t* data, size_t length);

// Length of the encoding of length bytes, without a terminator.
size_t Base64EncodedLength(size_t length);

// Strict decoding: a text whose length is not a multiple of 4 is completed
// with "=" first; false for any character outside the alphabet, for "=" that
// is not trailing padding of the last group, and for a group of one
// character. out holds the bytes on success.
bool Base64Decode(const char* text, size_t length, std::vector<uint8_t>& out);
