#pragma once
// Copies a text into a caller's byte buffer: at most capacity - 1 bytes and
// a terminating NUL, cut at the start of a UTF-8 sequence so that no
// character is split. A null buffer or a capacity of 0 or less takes
// nothing.
#include "engine/foundation/tstring.h"

void CopyToBuffer(const TString& text, char* buffer, int capacity);
