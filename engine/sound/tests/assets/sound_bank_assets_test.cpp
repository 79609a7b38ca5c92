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

namespace {

constexpr const char* kSfx = "audio/sfx/second_batch/";
constexpr const char* kMusic = "audio/music/second_batch/";

// Index order, as the bank loads them.
std::vector<std::string> BankNames() {
  const std::string interface = std::string(kSfx) + "interface/";
  const std::string board = std::string(kSfx) + "board/";
  const std::string music = kMusic;
  const std::string sfx = kSfx;
  // The group travels in the name's query, so the table alone decides which of the two groups a
  // sound belongs to: 1000 for effects, 1001 for tracks.
  auto effect = [](const std::string& folder, const char* file) { return folder + file + "?group=1000"; };
  auto track = [&](const char* file) { return music + file + "?group=1001"; };
  // The order of the pushes below is the index. These two take 0 and 1, the auction sounds 2 to 9,
  // the building sounds 10 to 21, and so on up to 104; a name inserted anywhere shifts all that
  // follow it.
  std::vector<std::string> names = {effect(interface, "sfx_ok.ogg"), track("in_game_altFUNKY.ogg")};
  for (const char* f : {"sfx_auctionend.ogg", "sfx_auctionstart.ogg", "sfx_bid1.ogg", "sfx_bid2.ogg", "sfx_bid3.ogg",
                        "sfx_bid4.ogg", "sfx_bid5.ogg", "sfx_count.ogg"})
    names.push_back(effect(board + "auction/", f));
  for (const char* f : {"sfx_bld_railroad.ogg", "sfx_bld_skyscrapper.ogg", "sfx_bld_stadium.ogg", "sfx_bld_tower.ogg",
                        "sfx_bonus.ogg", "sfx_construc4.ogg", "sfx_construct1.ogg", "sfx_construct2.ogg",
                        "sfx_construct3.ogg", "sfx_demo1.ogg", "sfx_demo2.ogg", "sfx_hazard.ogg"})
    names.push_back(effect(board + "building/", f));
  for (const char* f : {"sfx_counter.ogg", "sfx_deal.ogg", "sfx_drag.ogg", "sfx_drop.ogg", "sfx_nodeal.ogg",
                        "sfx_offer.ogg"})
    names.push_back(effect(board + "deal/", f));
  for (const char* f : {"sfx_dice1.ogg", "sfx_dice2.ogg", "sfx_dice3.ogg", "sfx_dice4.ogg", "sfx_dice_shake.ogg",
                        "sfx_double.ogg"})
    names.push_back(effect(board + "dice_roll/", f));
  for (const char* f : {"sfx_chancecard.ogg", "sfx_gotojail.ogg", "sfx_landing.ogg", "sfx_parking.ogg",
                        "sfx_passgo.ogg", "sfx_paynothing.ogg", "sfx_tax.ogg"})
    names.push_back(effect(board + "landing/", f));
  for (const char* f : {"sfx_advisor.ogg", "sfx_carddrawn.ogg", "sfx_debt.ogg", "sfx_intervention.ogg",
                        "sfx_notime.ogg", "sfx_quake.ogg", "sfx_timeover.ogg", "sfx_turn.ogg", "sfx_unlocked.ogg",
                        "sfx_zoomin.ogg", "sfx_zoomout.ogg", "sfx_zoom_country_day.ogg", "sfx_zoom_harbour.ogg",
                        "sfx_zoom_highway.ogg"})
    names.push_back(effect(board + "misc/", f));
  for (const char* f : {"sfx_calltaxi.ogg", "sfx_cash.ogg", "sfx_jailfree.ogg", "sfx_mortgage.ogg", "sfx_move.ogg",
                        "sfx_moveto.ogg", "sfx_move_1.ogg", "sfx_move_2.ogg", "sfx_move_3.ogg", "sfx_move_4.ogg",
                        "sfx_move_5.ogg", "sfx_move_6.ogg", "sfx_move_7.ogg", "sfx_pay.ogg", "sfx_rent.ogg",
                        "sfx_taxi.ogg", "sfx_train.ogg", "sfx_unmortgage.ogg"})
    names.push_back(effect(board + "player_action/", f));
  for (const char* f : {"sfx_tradein.ogg", "sfx_tradeon.ogg", "sfx_tradeout.ogg", "sfx_traderesult.ogg"})
    names.push_back(effect(board + "trade_unit/", f));
  names.push_back(effect(sfx, "checkbox.ogg"));
  // This run starts at index 78 and holds both repeats of the table: sfx_over.ogg comes twice, at
  // 81 and 87, and sfx_ok.ogg at 85 repeats index 0.
  for (const char* f : {"sfx_back.ogg", "sfx_cancel.ogg", "sfx_deleted.ogg", "sfx_over.ogg", "sfx_error.ogg",
                        "sfx_next.ogg", "sfx_off.ogg", "sfx_ok.ogg", "sfx_on.ogg", "sfx_over.ogg", "sfx_popin.ogg",
                        "sfx_popout.ogg", "sfx_rotate.ogg", "sfx_saved.ogg", "sfx_scroll.ogg", "sfx_start.ogg",
                        "sfx_typing.ogg"})
    names.push_back(effect(interface, f));
  for (const char* f : {"sfx_typing_01.ogg", "sfx_typing_02.ogg", "sfx_typing_03.ogg", "sfx_typing_04.ogg"})
    names.push_back(effect(sfx, f));
  for (const char* f : {"jgl_bankrupt.ogg", "jgl_dodge.ogg", "mus_end.ogg", "mus_result.ogg", "mus_theme-02.ogg",
                        "mus_theme.ogg"})
    names.push_back(track(f));
  return names;
}

TEST(SoundBankAssets, EveryNameLoadsWithTheLengthAndFormatOfItsGroup) {
  RegisterOggBuilder();
  // The prefix restores the part of the path that the root already contains, so a registered name
  // matches the table's "audio/..." names.
  RegisterFolder(BuildAssetsDir() + "/audio", "audio/");
  // Declared before the containers of sounds, so it is destroyed after they have let their sounds
  // go.
  TAssetManager assets;
  const std::vector<std::string> names = BankNames();
  ASSERT_EQ(names.size(), 105u);
  // These three pin the order and not just the count: a swap that kept 105 names would move a
  // repeat or the last but one track.
  EXPECT_EQ(names[0], names[85]);
  EXPECT_EQ(names[81], names[87]);
  EXPECT_EQ(names[103], "audio/music/second_batch/mus_theme-02.ogg?group=1001");
  // One entry per index, repeats included, for the pointer comparisons at the end; the set beside
  // it holds one entry per sound object.
  std::vector<std::shared_ptr<TSound>> loaded;
  std::set<std::shared_ptr<TSound>> distinct;
  int effects = 0, tracks = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Every name carries its own group, so the default of -1 should not show up in a loaded sound.
    // If a query were ignored, the sound would land in the else branch and fail the check for
    // 1001.
    auto sound = TSound::Get(name.c_str(), true, -1);
    ASSERT_NE(sound, nullptr);
    loaded.push_back(sound);
    // A repeated name must give the object already loaded. It is skipped here so that the counters
    // count files: 98 effect names make 96 effects.
    if (!distinct.insert(sound).second) continue;
    const TSoundDataSource& source = *sound->GetData()->source;
    EXPECT_EQ(source.GetRate(), 44100);
    if (sound->GetData()->group == 1000) {
      ++effects;
      EXPECT_EQ(source.GetChannels(), 1);
      EXPECT_GE(source.GetDuration(), 0.1f);
      // Below the two seconds of a stream's buffer, so an effect fits it and can play as a
      // one-shot.
      EXPECT_LE(source.GetDuration(), 1.9f);
      // The concrete class of the source shows how the sound was loaded: decoded whole into memory
      // here, read from the Ogg data as it plays for the tracks.
      EXPECT_NE(dynamic_cast<const TMemDataSource*>(&source), nullptr);
    } else {
      ++tracks;
      EXPECT_EQ(sound->GetData()->group, 1001);
      EXPECT_EQ(source.GetChannels(), 2);
      EXPECT_GE(source.GetDuration(), 30.0f);
      EXPECT_LE(source.GetDuration(), 60.0f);
      // The track was asked for in memory like the effects, yet its source must still be the
      // streaming one.
      EXPECT_NE(dynamic_cast<const TOggDataSource*>(&source), nullptr);
    }
  }
  // 105 names less the two repeats; the 96 effects and 7 tracks must add up to the same number.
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
    // Without its query the name is also the path below the assets folder, so the file is opened
    // from disk directly and neither the virtual files nor the asset manager are needed.
    const std::string file = BuildAssetsDir() + "/" + name.substr(0, name.find('?'));
    const DecodedPcm pcm = DecodeWithVorbisfile(file);
    // A file that cannot be opened decodes to no samples. Stopping here names that file and keeps
    // back() below from being called on an empty vector.
    ASSERT_FALSE(pcm.samples.empty()) << file;
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit 16 bits; it counts as
    // 32768 and so fails the upper bound below.
    for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // -3 dBFS, give or take what the encoder changes.
    EXPECT_GT(peak, 18000) << file;
    // A peak at full scale would suggest clipping, so the largest sample value itself is already
    // refused.
    EXPECT_LT(peak, 32767) << file;
    // Only the very last sample is tested. 1200 of 32768 is under 4 percent of full scale, which
    // leaves room for the encoder's noise.
    EXPECT_LT(std::abs(static_cast<int>(pcm.samples.back())), 1200) << file;
  }
}

}  // namespace
