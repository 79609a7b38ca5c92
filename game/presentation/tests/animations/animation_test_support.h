#pragma once
// The animation tests' fixture: the engine's platform with its task list
// (the animated sprites' coroutines), the real renderer on the recording
// display (textures load as in the game), the generated animations and
// pictures of the build, and a game clock stepped by hand one frame at a
// time. Player panels are faked.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/windows/tests/support/recording_display.h"
#include "entity/time_context.h"
#include "game/view_interfaces/player_view2_interface.h"

// The engine's generator answers the scripted numbers first, then counts
// up as the fake platform does.
class ScriptedRandomPlatform : public FakePlatform {
 public:
  uint32_t Random() override {
    ++draws;
    if (scripted.empty()) return FakePlatform::Random();
    const uint32_t value = scripted.front();
    scripted.pop_front();
    return value;
  }
  std::deque<uint32_t> scripted;
  int draws = 0;
};

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearVirtualFiles();
    KVTimeContext::Reset();
    KVTimeContext::Instance()->Tick();
  }
  void TearDown() override {
    // Lets the sprites' parked coroutines go before the task list does.
    platform_.tasks.Run(0);
    KVTimeContext::Reset();
    ClearVirtualFiles();
  }

  // The build's generated animations ("characters/...") and pictures
  // ("hud/...").
  static void UseShippedAssets() {
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/characters", "characters/");
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/hud", "hud/");
  }

  // One frame of the game screen: the engine time moves on, the animated
  // sprites' coroutines run, the game clock ticks.
  void Frame(uint32_t ms = 16) {
    time_.Advance(ms);
    platform_.tasks.Run(0);
    KVTimeContext::Instance()->Tick();
  }

  FakeEngineTime time_;
  ScriptedRandomPlatform platform_;
  RecordingDisplay display_;
  TAssetManager assets_;
};

// A player panel that shows what it was last told, over a player whose
// money the test sets.
class FakePlayerPanel : public PlayerView2Interface {
 public:
  explicit FakePlayerPanel(int32_t money) : money(money) {}
  int32_t GetCash() const override { return money; }
  void SetCash(int32_t amount) override { shown.push_back(amount); }

  int32_t money;
  std::vector<int32_t> shown;
};
