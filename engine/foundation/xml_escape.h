#pragma once
// Entity escaping of the XML writer and decoding of the XML reader and the
// string table.
#include "engine/foundation/tstring.h"

// "&", "<", ">", the double quote and the apostrophe become their entities;
// every byte below 0x20 or from 0x80 up becomes a decimal reference, so that
// UTF-8 text is written byte by byte and read back unchanged.
TString XmlEscape(const TString& text);
// The same over bytes that may hold NULs.
TString XmlEscape(const char* bytes, int length);

// Decodes in place, left to right: "&#" followed anywhere later by ";"
// becomes one byte, the low eight bits of the decimal number right after
// "&#" (0 without digits); "&amp;", "&lt;", "&gt;", "&quot;" and "&apos;"
// become their characters; any other "&" stays. *length shrinks to match.
// *escaped (when given) tells whether a reference was decoded at the first
// position.
void XmlUnescape(char* text, int* length, bool* escaped);
