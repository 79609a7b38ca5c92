#pragma once
// The border between the engine's UTF-8 text and the file system: UTF-16
// conversion for the few callers that need wide text, and full paths.
//
// Linux takes UTF-8 paths as they are, so the file layer itself converts
// nothing; the conversions stay for the callers that hand text to wide
// interfaces.
#include "engine/foundation/tstring.h"

// UTF-16 form of the text, NUL-terminated, in one process-wide buffer that
// the next conversion reuses: copy the result before converting again, and
// convert on one thread at a time. An empty text frees the buffer and gives
// an empty wide string. Invalid UTF-8 becomes U+FFFD.
const char16_t* Utf8ToWide(const TString& text);

// UTF-8 form of a NUL-terminated UTF-16 text; unpaired surrogates become
// U+FFFD. Null or empty gives the empty string.
TString WideToUtf8(const char16_t* wide);

// The longest path GetFullPath gives, in bytes without the terminator.
inline constexpr int kMaxFullPathLength = 4095;

// The absolute form of the name (a relative name is taken from the current
// folder), with "." and ".." folded away; the file need not exist. Empty
// when the name is empty, the current folder is unknown, or the result would
// pass kMaxFullPathLength.
TString GetFullPath(const TString& name);
