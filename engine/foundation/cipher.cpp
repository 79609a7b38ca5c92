/*
 * Enciphers and deciphers buffers and strings with a Blowfish key built from a short text. Both
 * constructors go through Init, which completes the key text, decodes it and creates the block
 * cipher. Encrypt pads and then enciphers, Decrypt deciphers and then checks the padding, and the
 * string methods call these twice, first for the size and then for the data.
 */
#include "engine/foundation/cipher.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/base64.h"
#include "engine/foundation/blowfish.h"
#include "engine/foundation/config.h"
#include "engine/foundation/trace_log.h"

namespace {

// Twelve characters of six bits make 72 bits, the 9 key bytes.
constexpr int kKeyTextLength = 12;
constexpr int kKeyConstantLength = 3;
constexpr int kKeyBytes = 9;

// 12 characters to 9 bytes. Unlike data, a key text never fails to decode.
void DecodeKeyText(const char* text, uint8_t* key) {
  for (int g = 0; g < kKeyTextLength / 4; ++g) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      // Key texts in use are letters; anything else counts as "A".
      int digit = Base64DigitValue(text[g * 4 + k]);
      v = (v << 6) | static_cast<uint32_t>(digit < 0 ? 0 : digit);
    }
    key[g * 3] = static_cast<uint8_t>(v >> 16);
    key[g * 3 + 1] = static_cast<uint8_t>(v >> 8);
    key[g * 3 + 2] = static_cast<uint8_t>(v);
  }
}

}  // namespace

TCipher::TCipher(const TString& key_text) {
  Init(key_text, GetConfig(kCipherKeyConstantSetting), false);
}

TCipher::TCipher(const TString& key_text, const TString& key_constant) {
  Init(key_text, key_constant, true);
}

// Defined here, where TBlowfish is complete, because the unique pointer has to delete it.
TCipher::~TCipher() = default;

void TCipher::Init(const TString& key_text, const TString& key_constant, bool constant_given) {
  std::string text = key_text.CStr();
  if (static_cast<int>(text.size()) != kKeyTextLength) {
    // Padding first and cutting afterwards handles both cases: "abc" gains nine "A", and a text of
    // 20 characters keeps its first 12.
    text += std::string(kKeyTextLength, 'A');
    text.resize(kKeyTextLength);
  }
  if (key_constant.Length() == kKeyConstantLength) {
    text.replace(kKeyTextLength - kKeyConstantLength, kKeyConstantLength, key_constant.CStr());
  } else {
    TraceLog("Cipher: the key constant%s%s is not three characters; the key text keeps its own",
             constant_given ? "" : " of the setting ", constant_given ? "" : kCipherKeyConstantSetting);
  }
  uint8_t key[kKeyBytes];
  DecodeKeyText(text.c_str(), key);
  blowfish_ = std::make_unique<TBlowfish>(key, kKeyBytes);
}

int TCipher::Encrypt(const void* input, int length, void* output, int capacity, bool as_text) {
  if (length < 0 || (!input && length > 0)) return kCipherFailed;
  // Always 1 to 8, so Decrypt finds padding even after whole blocks: 13 bytes get 3, and 16 get 8
  // more.
  const int pad = TBlowfish::kBlockBytes - length % TBlowfish::kBlockBytes;
  const int padded = length + pad;
  // The work is done in a copy, so the input stays unchanged and output may be the same buffer.
  std::vector<uint8_t> block(padded);
  if (length > 0) std::memcpy(block.data(), input, length);
  std::memset(block.data() + length, pad, pad);
  for (int i = 0; i < padded; i += TBlowfish::kBlockBytes) blowfish_->EncryptBlock(block.data() + i);

  const int needed = as_text ? static_cast<int>(Base64EncodedLength(padded)) + 1 : padded;
  // The size is answered after enciphering, and output_size_ keeps its earlier value.
  if (!output || capacity < needed) return needed;
  if (as_text) {
    std::string text = Base64Encode(block.data(), block.size());
    std::memcpy(output, text.c_str(), text.size() + 1);
  } else {
    std::memcpy(output, block.data(), padded);
  }
  output_size_ = needed;
  return 0;
}

int TCipher::Decrypt(const void* input, int length, void* output, int capacity, bool as_text) {
  if (length < 0 || (!input && length > 0)) return kCipherFailed;
  std::vector<uint8_t> data;
  if (as_text) {
    if (!Base64Decode(static_cast<const char*>(input), static_cast<size_t>(length), data)) return kCipherFailed;
  } else {
    const auto* bytes = static_cast<const uint8_t*>(input);
    data.assign(bytes, bytes + length);
  }
  // Enciphered data is always whole blocks, at least one.
  const int n = static_cast<int>(data.size());
  // An empty input fails here too, since even an empty plaintext enciphers to one block.
  if (n == 0 || n % TBlowfish::kBlockBytes != 0) return kCipherFailed;
  for (int i = 0; i < n; i += TBlowfish::kBlockBytes) blowfish_->DecryptBlock(data.data() + i);

  const int pad = data[n - 1];
  // Checked before the loop, so that n - pad cannot fall below zero.
  if (pad < 1 || pad > TBlowfish::kBlockBytes) return kCipherFailed;
  for (int i = n - pad; i < n; ++i)
    if (data[i] != pad) return kCipherFailed;

  const int needed = n - pad;
  // An empty plaintext needs no buffer, so a null output then gives success instead of a size.
  if (needed > 0 && (!output || capacity < needed)) return needed;
  if (needed > 0) std::memcpy(output, data.data(), needed);
  output_size_ = needed;
  return 0;
}

TString TCipher::EncryptString(const TString& text) {
  // Counts the terminator: "abc" is 4 bytes, padded to 8, which makes 12 characters and a needed
  // size of 13.
  const int length = text.Length() + 1;
  const int needed = Encrypt(text.CStr(), length, nullptr, 0, true);
  if (needed <= 0) return TString();
  std::vector<char> out(needed);
  if (Encrypt(text.CStr(), length, out.data(), needed, true) != 0) return TString();
  return TString(out.data());
}

bool TCipher::DecryptString(const TString& base64_text, TString& out) {
  out = TString();
  const int needed = Decrypt(base64_text.CStr(), base64_text.Length(), nullptr, 0, true);
  if (needed < 0) return false;
  // Zero from the size call already means success with nothing to copy.
  if (needed == 0) return true;
  // The extra zero byte ends the text even when the deciphered data holds no terminator.
  std::vector<char> plain(needed + 1, 0);
  if (Decrypt(base64_text.CStr(), base64_text.Length(), plain.data(), needed, true) != 0) return false;
  out = TString(plain.data());  // up to the enciphered terminator
  return true;
}

TString TCipher::DecryptString(const TString& base64_text) {
  TString out;
  // The result can be dropped because out is emptied first and filled only on success.
  DecryptString(base64_text, out);
  return out;
}
