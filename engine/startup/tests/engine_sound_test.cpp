/*
 * Checks that the sound wrapper makes the process's sound manager when it is constructed and
 * removes it when it is destroyed, whether or not an output device opens. An injected opener hands
 * Start either a fake device or an error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/fake_audio_device.h"
#include "engine/sound/sound_manager.h"
#include "engine/startup/engine_sound.h"

namespace {

TAudioDeviceOpener FakeOutput(bool opens) {
  return [opens](std::string* error) -> std::unique_ptr<TAudioDevice> {
    if (opens) return std::make_unique<TFakeAudioDevice>();
    if (error) *error = "no sound card";
    return nullptr;
  };
}

TEST(EngineSoundTest, OwnsTheOneSoundManagerOfTheRun) {
  {
    TEngineSound sound(FakeOutput(true));
    ASSERT_NE(TSoundManager::Instance(), nullptr);
    EXPECT_TRUE(sound.Start());
    EXPECT_NE(TSoundManager::Instance()->GetDevice(), nullptr);

    sound.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(-1), 0.5f);
    // Group volumes are read back multiplied by the master volume, so 0.5 * 0.5 gives 0.25.
    TSoundManager::Instance()->SetGroupVolume(2, 0.5f);
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(2), 0.25f);

    // The argument says whether sound is to be active, so false pauses and true resumes.
    sound.PauseAll(false);
    EXPECT_FALSE(TSoundManager::Instance()->IsActive());
    sound.PauseAll(true);
    EXPECT_TRUE(TSoundManager::Instance()->IsActive());
    sound.Update();
  }
  EXPECT_EQ(TSoundManager::Instance(), nullptr);
}

TEST(EngineSoundTest, ANoDeviceStartAnswersFalseAndTheManagerStays) {
  TEngineSound sound(FakeOutput(false));
  EXPECT_FALSE(sound.Start());
  EXPECT_NE(TSoundManager::Instance(), nullptr);
  EXPECT_EQ(TSoundManager::Instance()->GetDevice(), nullptr);
  sound.Update();
}

}  // namespace
