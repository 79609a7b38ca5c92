/*
 * Checks that a game survives being saved and loaded, and that damaged or contradictory saves are
 * refused. Tests build a populated game with RichGame, write it through GameModel::Save, then
 * compare what Load or LoadFromBytes returns with the game in memory or with the bytes on disk.
 * Several tests parse the saved bytes as a GameModelData message, edit it and load the result, to
 * reach states the game itself would not write. The random stream behind GameRand and the time
 * source are shared by the whole process, so a test that compares rolls must seed or load right
 * before it draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <ctime>
#include <sstream>

#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/game_random.h"
#include "game/rules/card.h"
#include "game/rules/game_model.h"
#include "game/rules/save_game_check.h"
#include "gen_src/GameModelData.pb.h"
#include "model_fixture.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened reads as an
// empty string, so callers first assert that the save succeeded.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Gives each test its own temporary folder and a stopped clock. The clock matters because saving
// stamps the time into the message: with a running one, two saves of the same game could differ.
class SaveGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the framework skip the test body, so no test writes to an empty
    // path.
    ASSERT_FALSE(folder_.Path().empty());
    dir_ = folder_.Path();
    // 2009-12-31 23:59 UTC, read in UTC.
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ now; local time conversions are not all bound to
    // look at the variable again by themselves.
    tzset();
    GameModel::SetTimeSource([] { return std::time_t{1262303940}; });
  }
  // The time source belongs to the process and not to one model, so the stopped clock would carry
  // over into later tests if it stayed installed.
  void TearDown() override {
    GameModel::SetTimeSource(nullptr);
  }

  // A game with something of everything: owners, placed pieces, a
  // railroad, a mortgage, held cards, a computer player, hints and log.
  std::unique_ptr<GameModel> RichGame() {
    // The seed 4242 is relied on elsewhere: tests expect it in random_seed and replay the stream
    // from it. Changing it here means changing them too.
    auto model = MakeGame(3, 4242);
    model->GetPlayer(2)->CreateAI();
    model->GetPlayer(2)->GetData()->mutable_ai()->mutable_characterism()->set_personality_flags(9);
    model->GetPlayer(0)->GetData()->set_name("Ann");
    model->GetPlayer(1)->SetMoney(-1200);
    // The ownership laid out here is what the edits in InconsistentGamesAreRefused build on:
    // player 0 holds district 0, while districts 3 and 5 belong to nobody.
    Give(*model, 0, {0, 1});
    Give(*model, 1, {11, 12, 13});
    Give(*model, 2, {21});
    BuildPiece(*model, 0, kResidentialTour);
    BuildPiece(*model, 1, kSkyscraper);
    BuildPiece(*model, 13, kSewagePlant);
    BuildPiece(*model, 11, kStadium);
    model->GetDistrictById(21)->GetData()->set_mortgage_value(2000);
    // A railroad is a flag on the district plus a built piece of its type. The piece is not
    // attached to the district; a save that attaches one is refused.
    model->GetDistrictById(12)->GetData()->set_railroad(true);
    model->GetFreeBuilding(kRailRoad)->SetBuilt(true);
    // The arguments are the present holder, the card and the new holder, with -1 for no player.
    // The next call thus hands card 4 to player 1, which the reload test reads back with
    // GetHolder.
    model->TransferCard(-1, 0, 0);
    model->TransferCard(-1, 4, 1);
    model->DrawChanceCard();
    model->MarkHintSeen(63);
    model->GetData()->add_history_entry("Ann buys Summergate");
    model->SetGameMode(1);
    model->SetTimedModeTimer(1800000);
    model->SetCurrentPlayerId(1);
    return model;
  }

  // Goes through a real file, so the bytes are exactly what Save writes, and overwrites the same
  // file on each call. Saving also updates the time stamp in the model passed in. The check is an
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  std::string SaveBytes(GameModel* model) {
    const fs::path path = dir_ / "bytes";
    EXPECT_TRUE(GameModel::Save(path.string(), model));
    return ReadFile(path);
  }

  TempFolder folder_;
  fs::path dir_;
};

// Follows one save to disk and back, first by bytes and then through the objects the loaded model
// builds around its message.
TEST_F(SaveGameTest, SaveWritesBinaryAndTextAndReloadsToTheSameBytes) {
  auto model = RichGame();
  const fs::path path = dir_ / "SAVE_01";
  std::string error;
  ASSERT_TRUE(GameModel::Save(path.string(), model.get(), &error)) << error;
  // Saving writes the stamp into the live model too, which is why the text dump taken afterwards
  // can equal the text file.
  EXPECT_EQ(model->GetData()->time_stamp(), "12/31/09, 23:59");
  EXPECT_EQ(ReadFile(path.string() + ".txt"), model->GetTextDump());
  // The temporary file must be gone once a save has succeeded.
  EXPECT_FALSE(fs::exists(path.string() + ".tmp"));

  auto loaded = GameModel::Load(path.string(), false, &error);
  ASSERT_NE(loaded, nullptr) << error;
  const fs::path again = dir_ / "SAVE_02";
  ASSERT_TRUE(GameModel::Save(again.string(), loaded.get()));
  // Equal bytes also depend on the loader: it puts the random stream back to the saved place, so
  // the second save records the same state as the first.
  EXPECT_EQ(ReadFile(path), ReadFile(again));

  // The views were rebuilt from the message.
  EXPECT_EQ(loaded->GetPlayerCount(), 3);
  // Compares pointers: the owner must be the loaded model's own player object, not merely one with
  // the same id.
  EXPECT_EQ(loaded->GetDistrictById(12)->GetOwner(), loaded->GetPlayer(1));
  EXPECT_EQ(loaded->GetPlayer(1)->CountDistricts(), 3);
  EXPECT_EQ(loaded->GetDistrictById(0)->GetRentLevel(true), 3);
  EXPECT_EQ(loaded->GetDistrictById(0)->GetRent(true, true), 2 * 400);
  EXPECT_EQ(loaded->GetPlayer(0)->GetWorth(), model->GetPlayer(0)->GetWorth());
  EXPECT_EQ(loaded->GetPlayer(1)->GetMoney(), -1200);
  EXPECT_NE(loaded->GetPlayer(2)->GetAI(), nullptr);
  EXPECT_EQ(loaded->GetPlayer(0)->FindCard(kCardRentDodge), loaded->GetCardById(0));
  EXPECT_EQ(loaded->GetCardById(4)->GetHolder(), 1);
  EXPECT_EQ(loaded->GetBuiltCount(kRailRoad), 1);
  EXPECT_TRUE(loaded->IsHintSeen(63));
  // The same cells are covered (the map keeps emptied cells, so compare
  // only the covered ones).
  auto covered = [](const GameModel& m) {
    // Keyed by cell, so the comparison does not depend on the order in which either map lists its
    // cells.
    std::map<CityCell, std::vector<int>> cells;
    for (const auto& [cell, list] : m.GetRealEstateMap().GetCells()) {
      if (!list.empty()) cells[cell] = list;
    }
    return cells;
  };
  EXPECT_EQ(covered(*loaded), covered(*model));
  // A piece counts as blocked when it leaves its district or shares a cell, so this shows that
  // positions and rotations came back to a legal layout.
  for (int id = 0; id < kDistrictCount; ++id) {
    for (const Building* piece : loaded->GetDistrictById(id)->GetBuildings()) {
      EXPECT_FALSE(loaded->GetRealEstateMap().IsBlocked(id, piece->GetId()));
    }
  }
}

TEST_F(SaveGameTest, TextDumpMatchesProtocDecode) {
  auto model = RichGame();
  const fs::path path = dir_ / "SAVE_03";
  ASSERT_TRUE(GameModel::Save(path.string(), model.get()));
  const fs::path decoded = dir_ / "decoded.txt";
  const std::string command = std::string("\"") + KESTRANE_PROTOC + "\" --proto_path=\"" +
                              KESTRANE_PROTO_DIR + "\" --decode=GameModelData GameModelData.proto < \"" +
                              path.string() + "\" > \"" + decoded.string() + "\"";
  // The shell changes folder before it runs the command, so the paths to protoc, to the save and
  // to the output must be absolute to still resolve.
  const std::string in_dir = std::string("cd \"") + KESTRANE_PROTO_DIR + "\" && " + command;
  ASSERT_EQ(std::system(in_dir.c_str()), 0) << in_dir;
  EXPECT_EQ(ReadFile(decoded), ReadFile(path.string() + ".txt"));
}

TEST_F(SaveGameTest, LoadingTwiceGivesTheSameSeedDeckAndDice) {
  auto model = RichGame();
  const fs::path path = dir_ / "SAVE_04";
  ASSERT_TRUE(GameModel::Save(path.string(), model.get()));
  // The rolls are drawn after each load, so the second load has to rewind the shared stream that
  // the first round moved on by ten draws.
  std::vector<int> rolls[2];
  std::string decks[2];
  for (int i = 0; i < 2; ++i) {
    auto loaded = GameModel::Load(path.string(), false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetData()->random_seed(), 4242u);
    // Holds the text of the whole message, so the comparison covers the deck order and everything
    // else in the game.
    decks[i] = loaded->GetTextDump();
    for (int r = 0; r < 10; ++r) rolls[i].push_back(GameRand() % 6 + 1);
  }
  EXPECT_EQ(rolls[0], rolls[1]);
  EXPECT_EQ(decks[0], decks[1]);

  // As a new game: a fresh seed from the clock and a reshuffled deck.
  auto fresh = GameModel::Load(path.string(), true);
  ASSERT_NE(fresh, nullptr);
  // The seed is the fixture's stopped clock, 1262303940, in place of the saved 4242. The draw
  // index, by contrast, is expected to stay as it was saved.
  EXPECT_EQ(fresh->GetData()->random_seed(), 1262303940u);
  EXPECT_EQ(fresh->GetData()->chance_card_index(), model->GetData()->chance_card_index());
}

// A loaded game draws on where the saved game stood, however often it is
// loaded and whatever drew since; a save from before the stream's place
// was kept starts again from its seed, as it always did.
TEST_F(SaveGameTest, ALoadedGameDrawsOnWhereTheSavedGameStood) {
  const auto next_rolls = [] {
    std::vector<int> rolls;
    for (int r = 0; r < 10; ++r) rolls.push_back(GameRand() % 6 + 1);
    return rolls;
  };
  auto model = RichGame();
  // Moves the stream away from where RichGame left it, so that the saved place is one only the
  // saved state can tell.
  for (int r = 0; r < 7; ++r) GameRand();  // the game plays on a little
  const fs::path path = dir_ / "SAVE_05";
  ASSERT_TRUE(GameModel::Save(path.string(), model.get()));
  // Drawn from the live stream right after the save, these rolls are what every later load must
  // reproduce. Saving must therefore not use up draws of its own.
  const std::vector<int> unsaved = next_rolls();
  GameSrand(4242);
  const std::vector<int> opening = next_rolls();
  // If both sequences were equal, the checks below could not tell resuming at the saved place from
  // starting again at the seed.
  ASSERT_NE(unsaved, opening);
  for (uint32_t other_game : {99u, 100u}) {
    // Puts the stream somewhere unrelated first, so a load that left it alone would fail. The
    // loaded model is destroyed at once, but the stream it set remains.
    GameSrand(other_game);
    ASSERT_NE(GameModel::Load(path.string(), false), nullptr);
    EXPECT_EQ(next_rolls(), unsaved) << other_game;
  }

  GameModelData older;
  ASSERT_TRUE(older.ParseFromString(ReadFile(path)));
  ASSERT_TRUE(older.has_random_state());
  older.clear_random_state();
  const fs::path older_path = dir_ / "SAVE_OLD";
  std::ofstream(older_path, std::ios::binary) << older.SerializeAsString();
  ASSERT_NE(GameModel::Load(older_path.string(), false), nullptr);
  EXPECT_EQ(next_rolls(), opening);
}

// A state interrupted before the save (a debt in the middle of a choice)
// finds the districts chosen as it left them; a game set up anew from a
// save starts with none, and ids off the board are never taken.
TEST_F(SaveGameTest, ALoadedGameKeepsTheChosenDistricts) {
  auto model = RichGame();
  // The ids are out of numeric order on purpose: a loader that sorted them would return 3 before
  // 21.
  model->SetSelectedDistricts({21, 3});
  const std::string bytes = SaveBytes(model.get());
  auto resumed = GameModel::LoadFromBytes(bytes, false);
  ASSERT_NE(resumed, nullptr);
  EXPECT_EQ(resumed->GetSelectedDistricts(), (std::vector<int>{21, 3}));
  auto fresh = GameModel::LoadFromBytes(bytes, true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->GetSelectedDistricts().empty());

  GameModelData crafted;
  ASSERT_TRUE(crafted.ParseFromString(bytes));
  crafted.clear_selected_district();
  // District ids run from 0 to 21, so of these four just 5 is kept. The others are dropped one by
  // one and the save still loads, unlike a bad id in a player's holdings, which refuses the whole
  // file.
  for (int id : {-1, 5, 22, 1 << 30}) crafted.add_selected_district(id);
  auto loaded = GameModel::LoadFromBytes(crafted.SerializeAsString(), false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetSelectedDistricts(), (std::vector<int>{5}));
}

// What a player holds and what a district carries load in the order the
// game held them, after removals too: the rules take the first of each.
TEST_F(SaveGameTest, ALoadedGameListsHoldingsInTheGamesOrder) {
  auto model = RichGame();
  // Ids given out of order, so a loader that rebuilt the list by walking the districts from 0
  // upwards would list 3 and 7 before 11 and fail.
  Give(*model, 1, {15, 3, 7});
  // Given to the third player, as a deal does.
  model->GetDistrictById(11)->SetOwner(nullptr);
  model->GetPlayer(1)->RemoveDistrict(model->GetDistrictById(11));
  model->GetPlayer(2)->AddDistrict(model->GetDistrictById(11));
  model->TransferCard(-1, 6, 0);
  model->TransferCard(-1, 8, 0);
  // Hands back the first card player 0 received, so the remaining order has gone through a removal
  // as well as additions.
  model->TransferCard(0, 0, -1);
  for (int i = 0; i < 3; ++i) BuildPiece(*model, 3, kResidentialTour);
  Building* first = model->GetDistrictById(3)->GetBuildings().front();
  // The district's list and the map each keep their own record of a piece, so it must leave both.
  // Removing it from the map also clears its built flag; a piece marked built but attached to no
  // district would make the save refused.
  model->GetDistrictById(3)->RemoveBuilding(first);
  model->GetRealEstateMap().RemoveBuilding(first);
  // Compares by id, since the two models hold different objects. It is generic so that districts,
  // cards and buildings can share it.
  const auto ids = [](const auto& list) {
    std::vector<int> out;
    for (const auto* item : list) out.push_back(item->GetId());
    return out;
  };
  std::string error;
  auto loaded = GameModel::LoadFromBytes(SaveBytes(model.get()), false, &error);
  ASSERT_NE(loaded, nullptr) << error;
  EXPECT_EQ(ids(loaded->GetPlayer(1)->GetDistricts()), ids(model->GetPlayer(1)->GetDistricts()));
  EXPECT_EQ(ids(loaded->GetPlayer(0)->GetCards()), ids(model->GetPlayer(0)->GetCards()));
  EXPECT_EQ(ids(loaded->GetDistrictById(3)->GetBuildings()), ids(model->GetDistrictById(3)->GetBuildings()));
}

TEST_F(SaveGameTest, UnknownFieldsSurviveAndHeldCardsAreNotDrawn) {
  auto model = RichGame();
  // Field 100, varint 7: a field of some later version.
  const std::string bytes = SaveBytes(model.get()) + std::string("\xa0\x06\x07", 3);
  // The tag is 100 * 8 + 0 = 800, which as a varint is 0xA0 0x06 (32 + 6 * 128), followed by the
  // value 7. Unknown fields are written after the known ones, so a field appended at the end can
  // come back in the same place.
  auto loaded = GameModel::LoadFromBytes(bytes, false);
  ASSERT_NE(loaded, nullptr);
  const std::string again = SaveBytes(loaded.get());
  EXPECT_EQ(again, bytes);
  // Card 4 is held by player 1. Sixty draws go through the 25-card deck more than twice, so the
  // rule is tested past the end of the deck too.
  for (int i = 0; i < 60; ++i) EXPECT_NE(loaded->DrawChanceCard()->GetId(), 4);
}

TEST_F(SaveGameTest, DamagedFilesAreRefused) {
  const std::string good = SaveBytes(RichGame().get());
  std::string error;
  EXPECT_EQ(GameModel::LoadFromBytes("", false, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(GameModel::Load((dir_ / "missing").string(), false, &error), nullptr);
  EXPECT_NE(error.find("cannot open"), std::string::npos);

  // A refused file leaves the game's random stream alone.
  GameSrand(99);
  // The draw after this refused load must equal the first draw of seed 99, which shows that the
  // loader does not touch the stream before it has accepted the file.
  EXPECT_EQ(GameModel::LoadFromBytes(good.substr(0, good.size() / 2), false), nullptr);
  const int next = GameRand();
  GameSrand(99);
  EXPECT_EQ(next, GameRand());

  // Cut just before where the random stream stood, the file is a whole save
  // of the kind written before that was kept: it loads.
  GameModelData older;
  ASSERT_TRUE(older.ParseFromString(good));
  older.clear_random_state();
  // The one cut length that gives a valid save. The loop steps by 7 and may or may not land on it,
  // so it is skipped explicitly.
  const size_t older_save = older.ByteSizeLong();
  for (size_t length = 0; length < good.size(); length += 7) {
    if (length == older_save) continue;
    EXPECT_EQ(GameModel::LoadFromBytes(good.substr(0, length), false), nullptr) << length;
  }
  // A separate generator with a fixed seed gives the same damaged inputs on each run and leaves
  // the game's own stream out of it.
  std::mt19937 random(12345);
  for (int i = 0; i < 200; ++i) {
    std::string noise(random() % 400, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    EXPECT_EQ(GameModel::LoadFromBytes(noise, false), nullptr);
  }
  for (int i = 0; i < 200; ++i) {
    std::string flipped = good;
    // Flips exactly one bit. The outcome is not checked, because a flip inside a name or an amount
    // can leave a perfectly valid game.
    flipped[random() % flipped.size()] ^= static_cast<char>(1 << (random() % 8));
    GameModel::LoadFromBytes(flipped, false);  // refused or loaded, never a crash
  }
}

// Applies one contradiction at a time to a sound save and expects the loader to refuse it with a
// message. Many edits sit just past a limit: player 3 of players 0 to 2, district 22 of 0 to 21,
// piece 80 of 0 to 79.
TEST_F(SaveGameTest, InconsistentGamesAreRefused) {
  GameModelData good;
  ASSERT_TRUE(good.ParseFromString(SaveBytes(RichGame().get())));
  // The unedited game must pass, or the refusals below would prove nothing about their edits.
  ASSERT_TRUE(CheckSavedGame(good, nullptr));
  using Edit = std::function<void(GameModelData&)>;
  struct Case {
    const char* what;
    Edit edit;
  } cases[] = {
      {"no players", [](GameModelData& d) { d.clear_players(); }},
      {"five players", [](GameModelData& d) { while (d.players_size() < 5) d.add_players(); }},
      {"21 districts", [](GameModelData& d) { d.mutable_districts()->RemoveLast(); }},
      {"79 pieces", [](GameModelData& d) { d.mutable_buildings()->RemoveLast(); }},
      {"deck of 24", [](GameModelData& d) { d.mutable_chance_card_deck()->RemoveLast(); }},
      {"deck repeats a card", [](GameModelData& d) { d.set_chance_card_deck(0, d.chance_card_deck(1)); }},
      {"deck holds card 0", [](GameModelData& d) { d.set_chance_card_deck(0, 0); }},
      {"draw index 25", [](GameModelData& d) { d.set_chance_card_index(25); }},
      {"current player 3", [](GameModelData& d) { d.set_current_player_id(3); }},
      {"board position 40", [](GameModelData& d) { d.mutable_players(0)->set_board_position(40); }},
      {"creditor 3", [](GameModelData& d) { d.mutable_players(0)->set_creditor_id(3); }},
      {"owned district 22", [](GameModelData& d) { d.mutable_players(0)->add_owned_district_ids(22); }},
      {"district owned twice", [](GameModelData& d) { d.mutable_players(2)->add_owned_district_ids(0); }},
      {"owner does not hold it", [](GameModelData& d) { d.mutable_districts(5)->set_owner_id(1); }},
      {"owner -2", [](GameModelData& d) { d.mutable_districts(5)->set_owner_id(-2); }},
      {"card 26", [](GameModelData& d) { d.mutable_players(0)->add_owned_chance_card_ids(26); }},
      {"card held twice", [](GameModelData& d) { d.mutable_players(2)->add_owned_chance_card_ids(4); }},
      {"every card held",
       [](GameModelData& d) {
         // Player 1's card 4 is taken away first; otherwise it would be held twice, which is a
         // case of its own. With cards 1 to 25 all held, the deck has nothing left to draw.
         d.mutable_players(1)->clear_owned_chance_card_ids();
         for (int id = 1; id <= 25; ++id) d.mutable_players(2)->add_owned_chance_card_ids(id);
       }},
      {"piece index 80", [](GameModelData& d) { d.mutable_districts(3)->add_building_ids(80); }},
      {"piece on two districts",
       [](GameModelData& d) { d.mutable_districts(3)->add_building_ids(d.districts(0).building_ids(0)); }},
      {"attached piece not built",
       [](GameModelData& d) { d.mutable_buildings(d.districts(0).building_ids(0))->set_built(false); }},
      {"built piece not attached", [](GameModelData& d) { d.mutable_buildings(79)->set_built(true); }},
      {"railroad attached", [](GameModelData& d) { d.mutable_districts(3)->add_building_ids(46); }},
      {"nine units",
       [](GameModelData& d) {
         for (int piece : {13, 14, 15}) {
           d.mutable_districts(3)->add_building_ids(piece);
           // Marks the pieces as built so that the save does not already break the rule that
           // attached pieces must be built.
           d.mutable_buildings(piece)->set_built(true);
         }
       }},
      {"rotation not offered",
       [](GameModelData& d) {
         d.mutable_buildings(d.districts(0).building_ids(0))->set_rotation(BuildingData_RotationType_EAST);
       }},
      {"piece off the grid",
       [](GameModelData& d) { d.mutable_buildings(d.districts(0).building_ids(0))->set_x(-2147483647 - 1); }},
      {"attacker 5",
       [](GameModelData& d) { d.mutable_players(2)->mutable_ai()->mutable_static_memory()->set_last_player_who_attacked_me(5); }},
      {"deal district 22",
       [](GameModelData& d) { d.mutable_players(2)->mutable_ai()->mutable_turn_memory()->set_deal_district_request(22); }},
      {"three rent counters",
       [](GameModelData& d) {
         while (d.stats().districts_rentcount_size() > 3) d.mutable_stats()->mutable_districts_rentcount()->RemoveLast();
       }},
      {"build stats type 18",
       [](GameModelData& d) { d.mutable_players(0)->mutable_volatile_stats()->add_build_stats()->set_type(18); }},
  };
  for (const Case& c : cases) {
    // Each case edits a fresh copy, so edits do not add up from one case to the next.
    GameModelData bad = good;
    c.edit(bad);
    std::string error;
    EXPECT_EQ(GameModel::LoadFromBytes(bad.SerializeAsString(), false, &error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // An owner index beyond the players (and claimed by nobody) is dropped.
  GameModelData stray = good;
  // With three players, index 3 names nobody and is reset to -1. Index 1 on the same district is
  // refused above, because it names a real player whose list lacks the district.
  stray.mutable_districts(5)->set_owner_id(3);
  auto loaded = GameModel::LoadFromBytes(stray.SerializeAsString(), false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetDistrictById(5)->GetOwner(), nullptr);
  EXPECT_EQ(loaded->GetData()->districts(5).owner_id(), -1);
}

TEST_F(SaveGameTest, FailedSaveKeepsThePreviousFilesAndSaysSo) {
  auto model = RichGame();
  const fs::path path = dir_ / "SAVE_05";
  ASSERT_TRUE(GameModel::Save(path.string(), model.get()));
  const std::string before = ReadFile(path);
  const std::string text_before = ReadFile(path.string() + ".txt");

  // Makes the model differ from what is on disk, so a file overwritten by the failing save would
  // show in the comparison.
  model->GetData()->add_history_entry("a later line");
  // A directory that takes the temporary file's name cannot be opened for writing, which forces
  // the failure without touching permissions.
  fs::create_directory(path.string() + ".tmp");  // the temporary cannot be written
  std::string error;
  EXPECT_FALSE(GameModel::Save(path.string(), model.get(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(ReadFile(path.string() + ".txt"), text_before);
  fs::remove(path.string() + ".tmp");

  // Here the first temporary can be written again and the failure comes at the text file. Save
  // must still return false and leave the old text in place.
  fs::create_directory(path.string() + ".txt.tmp");  // only the text fails
  EXPECT_FALSE(GameModel::Save(path.string(), model.get()));
  EXPECT_EQ(ReadFile(path.string() + ".txt"), text_before);

  EXPECT_FALSE(GameModel::Save((dir_ / "no" / "such" / "folder").string(), model.get()));
  EXPECT_FALSE(GameModel::Save(path.string(), nullptr));
}

// A save replaces its files by way of temporaries, and a newly created file would get default
// permissions, so the old ones have to be carried over.
TEST_F(SaveGameTest, ASaveKeepsThePermissionsOfTheFilesItReplaces) {
  auto model = RichGame();
  const fs::path path = dir_ / "SAVE_06";
  ASSERT_TRUE(GameModel::Save(path.string(), model.get()));
  const auto owner_only = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(path, owner_only);
  // The text file gets a different mode from the binary one, so copying one file's permissions to
  // both would be noticed.
  fs::permissions(path.string() + ".txt", owner_only | fs::perms::group_read);

  ASSERT_TRUE(GameModel::Save(path.string(), model.get()));
  EXPECT_EQ(fs::status(path).permissions(), owner_only);
  EXPECT_EQ(fs::status(path.string() + ".txt").permissions(), owner_only | fs::perms::group_read);
}

TEST_F(SaveGameTest, FuzzSeedsAreValidSavedGames) {
  const fs::path seeds = fs::path(KESTRANE_SOURCE_DIR) / "game/rules/fuzz/corpus/save_game_loader";
  int count = 0;
  for (const auto& entry : fs::directory_iterator(seeds)) {
    std::string error;
    EXPECT_NE(GameModel::Load(entry.path().string(), false, &error), nullptr) << entry.path() << ": " << error;
    ++count;
  }
  // Without this count, an empty corpus folder would let the loop pass without checking a single
  // file.
  EXPECT_GE(count, 3);
}

TEST_F(SaveGameTest, SameSeedAndMovesGiveTheSameGame) {
  // Both calls run in one process, so the second starts with the stream where the first left it.
  // The results match only if MakeGame sets the stream from its seed.
  auto play = [] {
    auto model = MakeGame(4, 31337);
    Give(*model, 0, {11, 12, 13});
    for (int type : {kResidential, kIndustrialDouble, kPark}) BuildPiece(*model, 11, type);
    // Thirty draws pass the end of the 25-card deck, so what happens there is part of what must
    // repeat.
    for (int i = 0; i < 30; ++i) model->DrawChanceCard();
    model->ShuffleChanceDeck();
    return model->GetData()->SerializeAsString();
  };
  EXPECT_EQ(play(), play());
}

}  // namespace
