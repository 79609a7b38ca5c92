/*
 * Exercises the process-wide settings store: plain reads and writes, cached readers, the change
 * handler, and settings whose write sets off more work. The cheat mode tests follow one such
 * chain, where a code, a key and a computer id together decide what is written to cheatmode. Since
 * the store outlives a test, the fixture empties it before and after each one.
 */
#include "engine/foundation/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/cipher.h"

namespace {

struct ConfigTest : ::testing::Test {
  void SetUp() override { ClearConfig(); }
  // A handler can capture a test's locals by reference, so it must not stay installed once the
  // test has ended.
  void TearDown() override {
    SetSettingChangedHandler(nullptr);
    ClearConfig();
  }
};

TEST_F(ConfigTest, GetAndSet) {
  EXPECT_STREQ("dflt", GetConfig("missing", "dflt").CStr());
  EXPECT_TRUE(GetConfig("missing").IsEmpty());
  SetConfig("gamename", "Kestrane");
  SetConfig("gamename", "Kestrane 2");
  EXPECT_STREQ("Kestrane 2", GetConfig("gamename", "x").CStr());
  EXPECT_TRUE(GetConfig("GameName").IsEmpty()) << "keys are case-sensitive";
  SetConfig("empty", "");
  EXPECT_TRUE(GetConfig("empty", "dflt").IsEmpty()) << "a stored empty value is a value";
}

// A cached setting reads what GetConfig and GetSettingBool read after any
// write, clearing or developer-mode update.
TEST_F(ConfigTest, ACachedSettingFollowsEveryWrite) {
  TCachedSetting culling("softwaretextureculling");
  EXPECT_FALSE(culling.IsOn());
  EXPECT_TRUE(culling.Get().IsEmpty());
  SetConfig("softwaretextureculling", "1");
  EXPECT_TRUE(culling.IsOn());
  SetConfig("other", "0");
  EXPECT_TRUE(culling.IsOn());
  SetConfig("softwaretextureculling", "0");
  EXPECT_STREQ("0", culling.Get().CStr());
  EXPECT_FALSE(culling.IsOn());
  SetConfig("softwaretextureculling", "12abc");
  EXPECT_EQ(culling.IsOn(), GetSettingBool("softwaretextureculling"));
  ClearConfig();
  EXPECT_FALSE(culling.IsOn());
  TCachedSetting mode("cheatmode");
  EXPECT_TRUE(mode.Get().IsEmpty());
  SetConfig("computerid", "id");
  SetConfig("encryptionkey", "key");
  SetConfig("cheatcode", "garbage");  // writes "cheatmode" directly
  EXPECT_EQ(mode.Get(), GetConfig("cheatmode"));
  EXPECT_FALSE(mode.Get().IsEmpty());
}

TEST_F(ConfigTest, ChangedHandlerSeesEveryWriteAfterStoring) {
  std::vector<std::string> seen;
  SetSettingChangedHandler([&](const TString& key, const TString& value) {
    // Reading the setting back inside the handler shows the new value is already stored:
    // vsync=1/1, not vsync=1/ with nothing after the slash.
    seen.push_back(std::string(key.CStr()) + "=" + value.CStr() + "/" + GetConfig(key).CStr());
  });
  SetConfig("vsync", "1");
  SetConfig("viewportscale", "1.5");
  SetSettingChangedHandler(nullptr);
  SetConfig("vsync", "0");
  EXPECT_EQ((std::vector<std::string>{"vsync=1/1", "viewportscale=1.5/1.5"}), seen);
}

TEST_F(ConfigTest, LegacyLineWrapSwitchesOnWhateverTheValue) {
  SetConfig("legacylinewrap", "0");
  EXPECT_TRUE(IsLegacyLineWrapOn());
}

struct CheatModeTest : ConfigTest {
  void SetUp() override {
    // The base clears the store, so it has to run before the two settings are written.
    ConfigTest::SetUp();
    SetConfig(kCipherKeyConstantSetting, "Qz7");
    SetConfig("computerid", "0123456789ABCDEF");
  }
  static TString CodeFor(const char* id) {
    TCipher cipher("KeyTextHere!");
    return cipher.EncryptString(id);
  }
};

TEST_F(CheatModeTest, CodeBeforeKeyIsDecidedWhenTheKeyArrives) {
  SetConfig("cheatcode", CodeFor("0123456789ABCDEF"));
  // The default tells "not yet decided" apart from a stored "0".
  EXPECT_TRUE(GetConfig("cheatmode", "unset") == "unset");
  SetConfig("encryptionkey", "KeyTextHere!");
  EXPECT_STREQ("1", GetConfig("cheatmode").CStr());
}

TEST_F(CheatModeTest, WrongCodeOrWrongKeyIsOff) {
  SetConfig("encryptionkey", "KeyTextHere!");
  EXPECT_TRUE(GetConfig("cheatmode", "unset") == "unset");
  SetConfig("cheatcode", CodeFor("FFFFFFFFFFFFFFFF"));
  EXPECT_STREQ("0", GetConfig("cheatmode").CStr());
  SetConfig("cheatcode", CodeFor("0123456789ABCDEF"));
  EXPECT_STREQ("1", GetConfig("cheatmode").CStr());
  // A new key has the stored code judged again, so cheatmode falls from 1 to 0 without another
  // code being set.
  SetConfig("encryptionkey", "OtherKeyText");
  EXPECT_STREQ("0", GetConfig("cheatmode").CStr());
  SetConfig("cheatcode", "not base64 at all!");
  EXPECT_STREQ("0", GetConfig("cheatmode").CStr());
}

TEST_F(CheatModeTest, AnEmptyOrUnsetComputerIdMatchesNoCode) {
  SetConfig("encryptionkey", "KeyTextHere!");
  SetConfig("computerid", "");
  // The encrypted empty text would match an empty id, so the empty id has to be turned down by
  // itself.
  SetConfig("cheatcode", CodeFor(""));
  EXPECT_STREQ("0", GetConfig("cheatmode").CStr());
  ClearConfig();
  // ClearConfig also wiped what SetUp stored; computerid is left out this time to cover the unset
  // case.
  SetConfig(kCipherKeyConstantSetting, "Qz7");
  SetConfig("encryptionkey", "KeyTextHere!");
  SetConfig("cheatcode", CodeFor(""));
  EXPECT_STREQ("0", GetConfig("cheatmode").CStr());
}

}  // namespace
