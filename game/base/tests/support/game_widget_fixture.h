#pragma once
// The game widgets' fixture: the widget tests' window system (a root
// window, windows built from script tables, the fake display's draws), the
// sound bank on a fake audio device, and the game clock stepped 16 ms a
// frame as the game screen steps it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/fake_audio_device.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_stream.h"
#include "engine/sound/tests/sound_test_support.h"
#include "engine/windows/tests/support/widget_test_support.h"
#include "entity/tests/support/entity_test_support.h"
#include "game/base/kestrane_button.h"
#include "game/base/sound_bank.h"

class GameWidgetTest : public WidgetTest {
 protected:
  static constexpr uint32_t kFrameMs = 16;

  void SetUp() override {
    WidgetTest::SetUp();
    ResetEntityLayer();
    RegisterOggBuilder();
    RegisterFolder(BuildAssetsDir() + "/audio", "audio/");
    sounds_ = std::make_unique<TSoundManager>(
        [](std::string*) -> std::unique_ptr<TAudioDevice> { return std::make_unique<TFakeAudioDevice>(); });
    ASSERT_TRUE(sounds_->Start());
    bank_ = std::make_unique<SoundBank>();
    // The clock's first tick measures nothing.
    KVTimeContext::Instance()->Tick();
  }
  void TearDown() override {
    DeleteManager();
    KestraneButton::SetTooltipWindow(nullptr);
    bank_.reset();
    sounds_.reset();
    ResetEntityLayer();
    WidgetTest::TearDown();
  }

  // Frames of 16 ms: the time moves, the game clock ticks, the windows'
  // animations run.
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      time_.Advance(kFrameMs);
      KVTimeContext::Instance()->Tick();
      manager_->HandleEvent(Event(kEventIdle));
    }
  }
  // Instances of the bank's sound started since the test began (nothing
  // ends them: the fake device is never run).
  int Played(int index) const {
    const std::shared_ptr<TSound> sound = bank_->Get(index);
    int count = 0;
    for (const auto& stream : sounds_->GetLiveStreams())
      if (sound && stream->GetCurrentNotify() == sound->GetData()) ++count;
    return count;
  }

  std::unique_ptr<TSoundManager> sounds_;
  std::unique_ptr<SoundBank> bank_;
};
