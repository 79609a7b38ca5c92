// The sound bank over the generated sounds and a fake audio device: which
// file each index names, and what Play, PlayMusic and StopMusic start and
// stop (counted as the sound manager's live streams of each sound).
#include "game/base/sound_bank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/virtual_paths.h"
#include "engine/sound/sound.h"
#include "entity/button_sound.h"
#include "game/base/tests/support/sound_bank_fixture.h"

namespace {

using SoundBankTest = SoundBankFixture;

// The table's name carries a "?group=" suffix that the loaded sound no longer has. For index 2 the
// name ends in sfx_auctionend.ogg?group=1000, while the sound's data holds the path up to .ogg and
// the number 1000 as its group.
TEST_F(SoundBankTest, EachIndexLoadsItsFileInItsGroup) {
  struct Case {
    int index;
    const char* file;
    int group;
  };
  const Case cases[] = {
      {0, "audio/sfx/second_batch/interface/sfx_ok.ogg", 1000},
      {1, "audio/music/second_batch/in_game_altFUNKY.ogg", 1001},
      {2, "audio/sfx/second_batch/board/auction/sfx_auctionend.ogg", 1000},
      {9, "audio/sfx/second_batch/board/auction/sfx_count.ogg", 1000},
      {10, "audio/sfx/second_batch/board/building/sfx_bld_railroad.ogg", 1000},
      {27, "audio/sfx/second_batch/board/deal/sfx_offer.ogg", 1000},
      {33, "audio/sfx/second_batch/board/dice_roll/sfx_double.ogg", 1000},
      {40, "audio/sfx/second_batch/board/landing/sfx_tax.ogg", 1000},
      {41, "audio/sfx/second_batch/board/misc/sfx_advisor.ogg", 1000},
      {54, "audio/sfx/second_batch/board/misc/sfx_zoom_highway.ogg", 1000},
      {72, "audio/sfx/second_batch/board/player_action/sfx_unmortgage.ogg", 1000},
      {76, "audio/sfx/second_batch/board/trade_unit/sfx_traderesult.ogg", 1000},
      {77, "audio/sfx/second_batch/checkbox.ogg", 1000},
      {78, "audio/sfx/second_batch/interface/sfx_back.ogg", 1000},
      {85, "audio/sfx/second_batch/interface/sfx_ok.ogg", 1000},
      {87, "audio/sfx/second_batch/interface/sfx_over.ogg", 1000},
      {94, "audio/sfx/second_batch/interface/sfx_typing.ogg", 1000},
      {95, "audio/sfx/second_batch/sfx_typing_01.ogg", 1000},
      {98, "audio/sfx/second_batch/sfx_typing_04.ogg", 1000},
      {99, "audio/music/second_batch/jgl_bankrupt.ogg", 1001},
      {103, "audio/music/second_batch/mus_theme-02.ogg", 1001},
      {104, "audio/music/second_batch/mus_theme.ogg", 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The right side is a std::string, so the characters are compared and not the two pointers.
    EXPECT_EQ(SoundBankName(c.index), std::string(c.file) + "?group=" + std::to_string(c.group));
    const std::shared_ptr<TSound> sound = Bank().Get(c.index);
    // A missing sound ends the test here, before the next two checks read its data.
    ASSERT_NE(sound, nullptr);
    EXPECT_STREQ(sound->GetData()->name.CStr(), c.file);
    EXPECT_EQ(sound->GetData()->group, c.group);
  }
}

TEST_F(SoundBankTest, EveryIndexHoldsASoundAndNoOtherDoes) {
  // The set holds shared pointers, so two indices count once only when the bank gives the very
  // same sound object for both.
  std::set<std::shared_ptr<TSound>> distinct;
  for (int index = 0; index < SoundBank::kSoundCount; ++index) {
    ASSERT_NE(Bank().Get(index), nullptr) << index;
    distinct.insert(Bank().Get(index));
  }
  // 105 indices less the two repeats, 85 for 0 and 87 for 81, leave 103 sounds.
  EXPECT_EQ(distinct.size(), 103u) << "two files stand under two indices each";
  EXPECT_EQ(Bank().Get(85), Bank().Get(0));
  EXPECT_EQ(Bank().Get(87), Bank().Get(81));
  // -1 and 105 lie just outside the valid range 0 to 104, the other two are the ends of int. The
  // smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  for (int index : {-1, 105, -2147483647 - 1, 2147483647}) {
    EXPECT_EQ(Bank().Get(index), nullptr) << index;
    EXPECT_EQ(SoundBankName(index), nullptr) << index;
  }
  // A null entry follows the names in each table: 2 names in the first and 103 in the second add
  // up to the 105 indices.
  EXPECT_EQ(kSoundBankFirstNames[2], nullptr);
  EXPECT_EQ(kSoundBankSecondNames[103], nullptr);
}

TEST_F(SoundBankTest, EachPlayStartsANewOneShotInstance) {
  for (int played = 1; played <= 3; ++played) {
    // Playing the same index again neither restarts nor replaces the earlier stream, so the count
    // goes 1, 2, 3.
    Bank().Play(56);
    EXPECT_EQ(Playing(56), played);
  }
  for (const auto& stream : manager_->GetLiveStreams()) EXPECT_TRUE(stream->IsOneShot());
  EXPECT_FALSE(Bank().IsMusicPlaying()) << "effects are not the music";
  // An index outside the table starts nothing, so the total stays at the three streams from the
  // loop.
  Bank().Play(-1);
  Bank().Play(105);
  EXPECT_EQ(Streams(), 3);
}

// Each case runs on a fresh bank: "m" PlayMusic, "s" StopMusic, "p" Play.
TEST_F(SoundBankTest, MusicSequences) {
  // The index of an "s" step is a filler: StopMusic takes none.
  struct Step {
    char call;
    int index;
  };
  struct Case {
    const char* why;
    std::vector<Step> steps;
    std::vector<std::pair<int, int>> playing;  // index, live streams
    bool music_playing;
    // The index outlives the music: a stop keeps it, and a PlayMusic that finds no sound does not
    // change it. After PlayMusic(1) and PlayMusic(105) it is still 1, so only IsMusicPlaying tells
    // whether anything sounds.
    int music_index;
  };
  const Case cases[] = {
      {"the same track twice starts once", {{'m', 1}, {'m', 1}}, {{1, 1}}, true, 1},
      {"another track replaces it", {{'m', 1}, {'m', 103}}, {{1, 0}, {103, 1}}, true, 103},
      {"back to the first after another", {{'m', 1}, {'m', 103}, {'m', 1}}, {{1, 1}, {103, 0}}, true, 1},
      {"a stopped track starts again", {{'m', 1}, {'s', 0}, {'m', 1}}, {{1, 1}}, true, 1},
      {"stop stops it", {{'m', 1}, {'s', 0}}, {{1, 0}}, false, 1},
      {"stop twice", {{'m', 1}, {'s', 0}, {'s', 0}}, {{1, 0}}, false, 1},
      // Index 0 is the music index of a new bank: an idle stop must not touch
      // the effect playing under it.
      {"idle stop leaves the effects", {{'p', 0}, {'p', 85}, {'s', 0}}, {{0, 2}}, false, 0},
      {"a new bank's index 0 still starts", {{'m', 0}}, {{0, 1}}, true, 0},
      {"no sound only stops", {{'m', 1}, {'m', 105}}, {{1, 0}}, false, 1},
      {"below the table only stops", {{'m', 103}, {'m', -1}}, {{103, 0}}, false, 103},
      {"stopping the music stops its sound as an effect too", {{'p', 1}, {'m', 1}, {'s', 0}}, {{1, 0}}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Dropping the bank also stops its sounds, so no stream of the last case is counted in this
    // one. The next call of Bank() makes the new bank.
    bank_.reset();
    for (const Step& step : c.steps) {
      if (step.call == 'm') Bank().PlayMusic(step.index);
      if (step.call == 's') Bank().StopMusic();
      if (step.call == 'p') Bank().Play(step.index);
    }
    // Playing counts by sound and not by index. Indices 0 and 85 share one sound, so the case that
    // plays both expects two streams under 0.
    for (const auto& [index, streams] : c.playing) EXPECT_EQ(Playing(index), streams) << index;
    EXPECT_EQ(Bank().IsMusicPlaying(), c.music_playing);
    EXPECT_EQ(Bank().GetMusicIndex(), c.music_index);
  }
}

// The music loops past the end of its file; an effect plays once and ends.
TEST_F(SoundBankTest, MusicLoopsWhileEffectsEnd) {
  Bank().PlayMusic(1);
  Bank().Play(49);
  // The length is read from the file, so the test holds for a track of any length.
  const float length = Bank().Get(1)->GetData()->source->GetDuration();
  // The length is in seconds and Run takes milliseconds: a track of 30 s runs for 33000 ms, three
  // seconds past its end. The effect is over long before that.
  Run(static_cast<uint32_t>((length + 3.0f) * 1000));
  EXPECT_EQ(Playing(1), 1);
  EXPECT_EQ(Playing(49), 0);
  EXPECT_EQ(Streams(), 1);
}

// The checks made without a bank use Streams(), which only asks the sound manager. Playing() goes
// through Bank() and would create the very bank that has to be absent.
TEST_F(SoundBankTest, TheFreeFunctionsGoThroughTheLiveBank) {
  PlaySound(41);
  PlayMusic(1);
  EXPECT_EQ(Streams(), 0) << "no bank, no sound";
  // The call is made for its side effect: it creates the bank that the free functions then find
  // through Instance().
  Bank();
  ASSERT_EQ(SoundBank::Instance(), bank_.get());
  PlaySound(41);
  PlaySound(41);
  PlayMusic(103);
  PlayMusic(103);
  // Two calls give two streams for an effect, but the repeated PlayMusic leaves the running track
  // alone.
  EXPECT_EQ(Playing(41), 2);
  EXPECT_EQ(Playing(103), 1);
  bank_.reset();
  EXPECT_EQ(SoundBank::Instance(), nullptr);
  EXPECT_EQ(Streams(), 0) << "the bank's sounds stop when it goes";
  // With the bank gone, the free functions must fall silent again and not reach the destroyed one.
  PlaySound(41);
  PlayMusic(1);
  EXPECT_EQ(Streams(), 0);
}

// The buttons of the entity layer reach the bank through the hook the
// program installs; emptied, they are silent again.
TEST_F(SoundBankTest, ButtonSoundsThroughTheHook) {
  // The hook looks for the bank at each call, so it can be installed before a bank exists: the
  // first two button sounds are dropped, the later two play.
  SetButtonSoundPlayer([](int32_t index) { PlaySound(index); });
  PlayButtonSound(kButtonHoverSound);
  PlayButtonSound(kButtonClickSound);
  EXPECT_EQ(Streams(), 0);
  Bank();
  PlayButtonSound(kButtonHoverSound);
  PlayButtonSound(kButtonClickSound);
  EXPECT_EQ(Playing(87), 1);
  EXPECT_EQ(Playing(85), 1);
  SetButtonSoundPlayer(nullptr);
  PlayButtonSound(kButtonHoverSound);
  // Still the two streams from before the hook was emptied; the third button sound added none.
  EXPECT_EQ(Streams(), 2);
}

// A file that is not there leaves its index empty and silent; the rest of
// the bank loads and plays.
TEST_F(SoundBankTest, AMissingFileLeavesItsIndexEmpty) {
  // The fixture's SetUp has already registered the whole folder, so the names must go before the
  // folder is registered again without two of its files.
  ClearVirtualFiles();
  namespace fs = std::filesystem;
  const fs::path root = BuildAssetsDir() + "/audio";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string file = entry.path().filename().string();
    // These are the files of indices 103 and 9, one track and one effect.
    if (file == "mus_theme-02.ogg" || file == "sfx_count.ogg") continue;
    // The virtual name is the path below the root with forward slashes on every platform:
    // music/second_batch/mus_theme.ogg becomes audio/music/second_batch/mus_theme.ogg.
    const std::string name = "audio/" + fs::relative(entry.path(), root).generic_string();
    RegisterVirtualFile(name.c_str(), entry.path().string().c_str());
  }
  // The capture must stand before the first call of Bank(), or the messages about the missing
  // files could be logged unseen.
  TraceLogCapture trace;
  EXPECT_EQ(Bank().Get(103), nullptr);
  EXPECT_EQ(Bank().Get(9), nullptr);
  EXPECT_TRUE(trace.Contains("Sound asset not found: audio/music/second_batch/mus_theme-02.ogg?group=1001"));
  EXPECT_TRUE(trace.Contains("Sound asset not found: audio/sfx/second_batch/board/auction/sfx_count.ogg?group=1000"));
  // The neighbours of the two gaps, 104 and 8, show that a failed load neither ends the loading
  // nor shifts the other indices.
  EXPECT_NE(Bank().Get(104), nullptr);
  EXPECT_NE(Bank().Get(8), nullptr);

  Bank().Play(9);
  EXPECT_EQ(Streams(), 0);
  Bank().PlayMusic(1);
  Bank().PlayMusic(103);
  EXPECT_EQ(Streams(), 0) << "the old music stopped, nothing started";
  EXPECT_FALSE(Bank().IsMusicPlaying());
  // A track that could not start must not block the next one.
  Bank().PlayMusic(104);
  EXPECT_EQ(Playing(104), 1);
}

}  // namespace
