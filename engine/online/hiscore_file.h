#pragma once
// "user:hiscore.dat", the local high-score file, in its two layers:
// - the plain text: an XML declaration line, then top-level elements "user"
//   (accounts), "score" (tables, with "row" children) and "medals" (with
//   "medal" children), each map in key order;
// - the stored bytes: the raw TCipher encipherment of the plain text and its
//   NUL, then an 8-byte trailer, the raw encipherment of the body's
//   ComputeXorChecksum as a little-endian 32-bit value.
#include <cstddef>
#include <string>

#include "engine/foundation/tstring.h"
#include "engine/online/hiscore_local_data.h"

class TCipher;

inline constexpr const char* kHiscoreFileName = "user:hiscore.dat";
// Far more than four full tables and every user's medals take; a larger
// file is not read.
inline constexpr size_t kMaxHiscoreFileSize = 16u << 20;
inline constexpr size_t kHiscoreTrailerSize = 8;

TString BuildHiscorePlainText(const HiscoreLocalData& data);

// The stored bytes of a plain text; empty when the cipher refuses it.
std::string EncodeHiscoreFile(const TString& plain_text, TCipher& cipher);

enum class HiscoreFileCheck {
  kTooShort,  // 8 bytes or less: ignored without a word
  kMismatch,  // damaged, cut, or written with another key
  kMatch,
};

// Checks the trailer against the body and deciphers the body into
// *plain_text (its bytes up to and with the NUL the writer put there).
HiscoreFileCheck DecodeHiscoreFile(const std::string& bytes, TCipher& cipher, std::string* plain_text);

// Reads the plain text, up to its first NUL, into data (added to what it
// holds; a later element of the same key replaces an earlier one). Tables
// are normalised (NormalizeHiscoreTable). Text that does not parse gives
// what could be read.
void ReadHiscorePlainText(const std::string& plain_text, HiscoreLocalData* data);
