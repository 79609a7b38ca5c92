// The game's sounds as the build makes them: every name of the sound bank's
// table (105 indices, 103 files) loads as a sound from the build's assets,
// effects short enough to be decoded whole, music long enough to stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/sound/mem_data_source.h"
#include "engine/sound/ogg_data_source.h"
#include "engine/sound/sound.h"
#include "engine/sound/tests/sound_test_support.h"
#include "game/base/sound_bank_names.h"

namespace {

// The bank's table in index order.
std::vector<std::string> BankNames() {
  std::vector<std::string> names;
  for (int index = 0; index < kSoundBankCount; ++index) names.push_back(SoundBankName(index));
  return names;
}

TEST(SoundBankAssets, EveryNameLoadsWithTheLengthAndFormatOfItsGroup) {
  RegisterOggBuilder();
  RegisterFolder(BuildAssetsDir() + "/audio", "audio/");
  TAssetManager assets;
  const std::vector<std::string> names = BankNames();
  ASSERT_EQ(names.size(), 105u);
  EXPECT_EQ(names[0], names[85]);
  EXPECT_EQ(names[81], names[87]);
  EXPECT_EQ(names[103], "audio/music/second_batch/mus_theme-02.ogg?group=1001");
  std::vector<std::shared_ptr<TSound>> loaded;
  std::set<std::shared_ptr<TSound>> distinct;
  int effects = 0, tracks = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto sound = TSound::Get(name.c_str(), true, -1);
    ASSERT_NE(sound, nullptr);
    loaded.push_back(sound);
    if (!distinct.insert(sound).second) continue;
    const TSoundDataSource& source = *sound->GetData()->source;
    EXPECT_EQ(source.GetRate(), 44100);
    if (sound->GetData()->group == 1000) {
      ++effects;
      EXPECT_EQ(source.GetChannels(), 1);
      EXPECT_GE(source.GetDuration(), 0.1f);
      EXPECT_LE(source.GetDuration(), 1.9f);
      EXPECT_NE(dynamic_cast<const TMemDataSource*>(&source), nullptr);
    } else {
      ++tracks;
      EXPECT_EQ(sound->GetData()->group, 1001);
      EXPECT_EQ(source.GetChannels(), 2);
      EXPECT_GE(source.GetDuration(), 30.0f);
      EXPECT_LE(source.GetDuration(), 60.0f);
      EXPECT_NE(dynamic_cast<const TOggDataSource*>(&source), nullptr);
    }
  }
  EXPECT_EQ(distinct.size(), 103u);
  EXPECT_EQ(effects, 96);
  EXPECT_EQ(tracks, 7);
  EXPECT_EQ(loaded[0], loaded[85]);
  EXPECT_EQ(loaded[81], loaded[87]);
}

// Effects end quietly: no click where the sound stops.
TEST(SoundBankAssets, EffectsFadeToSilenceAtTheirEnd) {
  for (const std::string& name : BankNames()) {
    if (name.find("?group=1000") == std::string::npos) continue;
    const std::string file = BuildAssetsDir() + "/" + name.substr(0, name.find('?'));
    const DecodedPcm pcm = DecodeWithVorbisfile(file);
    ASSERT_FALSE(pcm.samples.empty()) << file;
    int peak = 0;
    for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // -3 dBFS, give or take what the encoder changes.
    EXPECT_GT(peak, 18000) << file;
    EXPECT_LT(peak, 32767) << file;
    EXPECT_LT(std::abs(static_cast<int>(pcm.samples.back())), 1200) << file;
  }
}

}  // namespace
