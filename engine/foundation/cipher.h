#pragma once
// TCipher: Blowfish in electronic-codebook mode with PKCS #5 padding, as raw
// bytes or base64 text. Used for the preference store's values, the online
// score files and the developer-mode code.
//
// The key is made from a 12-character key text: a text of another length is
// padded with "A" or cut to 12, its last three characters are replaced by a
// constant shared by every key, and the 12 characters are base64-decoded
// into the 9 key bytes. The constant is the setting kCipherKeyConstantSetting,
// which must hold the same value in every build that reads the same files;
// the engine holds no copy of it.
#include <memory>

#include "engine/foundation/tstring.h"

class TBlowfish;

// Name of the setting that completes every key (three base64 characters).
inline constexpr const char* kCipherKeyConstantSetting = "encryptionkeysuffix";

// Answer of Decrypt for input that is not this key's enciphered form: bad
// base64, not a whole number of blocks, or padding that does not check out
// (which is what a wrong key or damaged data gives).
inline constexpr int kCipherFailed = -1;

class TCipher {
 public:
  // Completes the key with the setting kCipherKeyConstantSetting. When that
  // setting is missing or not three characters, the key text's own last three
  // characters stay and a trace line says so.
  explicit TCipher(const TString& key_text);
  // Completes the key with the given three characters.
  TCipher(const TString& key_text, const TString& key_constant);
  ~TCipher();
  TCipher(const TCipher&) = delete;
  TCipher& operator=(const TCipher&) = delete;

  // Pads and enciphers length bytes. Returns 0 on success, or the size the
  // output needs (nothing written) when output is null or capacity smaller.
  // As text, the output is the base64 text and its NUL terminator.
  // kCipherFailed for a negative length or a null input with a length.
  int Encrypt(const void* input, int length, void* output, int capacity, bool as_text);

  // The inverse: as text, input is length characters of base64 (no
  // terminator needed). Returns 0, the needed size as Encrypt does, or
  // kCipherFailed; the check is made before the size is answered, so asking
  // for the size with a null output already reports bad data.
  int Decrypt(const void* input, int length, void* output, int capacity, bool as_text);

  // Bytes written by the last successful Encrypt or Decrypt; with the text
  // form the NUL terminator counts.
  int GetOutputSize() const { return output_size_; }

  // Enciphers the text with its NUL terminator, as base64.
  TString EncryptString(const TString& text);
  // The text up to the first deciphered NUL; empty on failure.
  TString DecryptString(const TString& base64_text);
  // The same, telling a failure apart from an empty text.
  bool DecryptString(const TString& base64_text, TString& out);

 private:
  void Init(const TString& key_text, const TString& key_constant, bool constant_given);

  std::unique_ptr<TBlowfish> blowfish_;
  int output_size_ = 0;
};
