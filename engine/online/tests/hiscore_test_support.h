#pragma once
// Shared by the high-score tests: a temporary current folder with the data
// folders below it, the settings the client reads, and readers of
// "user:hiscore.dat".
#include <gtest/gtest.h>

#include <string>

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
