#pragma once
// Shared by the high-score tests: a temporary current folder with the data
// folders below it, the settings the client reads, and readers of
// "user:hiscore.dat".
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/cipher.h"
#include "engine/foundation/config.h"
#include "engine/foundation/tests/files/file_test_support.h"
#include "engine/online/hiscore_file.h"

namespace hiscore_test {

using files_test::ReadBytes;
using files_test::WriteBytes;
namespace fs = std::filesystem;

inline constexpr const char* kTestKey = "TestKeyAbcde";
inline constexpr const char* kTestKeyConstant = "Qk9";
inline constexpr const char* kTestVersion = "1.2.3.4";
inline constexpr const char* kTestGame = "Test Game";

inline void SetTestSettings() {
  SetConfig(kCipherKeyConstantSetting, kTestKeyConstant);
  SetConfig("encryptionkey", kTestKey);
  SetConfig("version", kTestVersion);
  SetConfig("qmgamehandle", kTestGame);
}

// The cipher the client makes from the test settings.
inline TCipher& TestCipher() {
  static TCipher cipher(kTestKey, kTestKeyConstant);
  return cipher;
}

// The value of a form field as it was before URL encoding.
inline std::string UrlDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A form body's fields in order, values decoded.
inline std::vector<std::pair<std::string, std::string>> FormFields(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  if (body.empty()) return fields;
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string field = body.substr(start, end - start);
    const size_t equals = field.find('=');
    fields.emplace_back(field.substr(0, equals), equals == std::string::npos ? "" : UrlDecode(field.substr(equals + 1)));
    start = end + 1;
  }
  return fields;
}

// The document an enciphered field carries; "(refused)" when it does not
// decipher with the test key.
inline std::string DecipherField(const std::string& base64) {
  TCipher& cipher = TestCipher();
  const int length = static_cast<int>(base64.size());
  const int needed = cipher.Decrypt(base64.data(), length, nullptr, 0, true);
  if (needed < 0) return "(refused)";
  std::string out(static_cast<size_t>(needed), '\0');
  if (needed > 0 && cipher.Decrypt(base64.data(), length, out.data(), needed, true) != 0) return "(refused)";
  return out;
}

class HiscoreFolderTest : public files_test::TempFolderTest {
 protected:
  void SetUp() override {
    files_test::TempFolderTest::SetUp();
    SetTestSettings();
    StartLog();
  }

  fs::path HiscoreFile() const { return root_ / "user/hiscore.dat"; }
  std::string FileBytes() const { return ReadBytes(HiscoreFile()); }

  // The deciphered plain text of the file, without its NUL; empty when the
  // file is missing or does not check out.
  std::string FilePlainText() const {
    std::string plain;
    if (DecodeHiscoreFile(FileBytes(), TestCipher(), &plain) != HiscoreFileCheck::kMatch) return std::string();
    if (!plain.empty() && plain.back() == '\0') plain.pop_back();
    return plain;
  }

  void WritePlainTextFile(const std::string& plain) {
    WriteBytes(HiscoreFile(), EncodeHiscoreFile(TString(plain.c_str()), TestCipher()));
  }
};

}  // namespace hiscore_test
