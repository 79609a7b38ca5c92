#pragma once
// A sound bank over the generated sounds and a fake audio device, for the
// tests of what plays through it: a sound counts as played while the sound
// manager holds a live stream of it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/foundation/virtual_paths.h"
#include "engine/sound/sound.h"
#include "engine/sound/tests/streams/streams_fixture.h"
#include "game/base/sound_bank.h"

class SoundBankFixture : public StreamsTest {
 protected:
  void SetUp() override {
    StreamsTest::SetUp();
    RegisterFolder(BuildAssetsDir() + "/audio", "audio/");
    Start();
  }
  void TearDown() override {
    bank_.reset();
    ClearVirtualFiles();
    StreamsTest::TearDown();
  }

  SoundBank& Bank() {
    if (!bank_) bank_ = std::make_unique<SoundBank>();
    return *bank_;
  }
  // Live streams now playing the index's sound.
  int Playing(int index) {
    const std::shared_ptr<TSound> sound = Bank().Get(index);
    int count = 0;
    for (const auto& stream : manager_->GetLiveStreams())
      if (sound && stream->GetCurrentNotify() == sound->GetData()) ++count;
    return count;
  }
  int Streams() const { return static_cast<int>(manager_->GetLiveStreams().size()); }

  std::unique_ptr<SoundBank> bank_;
};
