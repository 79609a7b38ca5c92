// Sections:
//   [Construction and board set-up]  [Files]  [Players]
//   [Districts and pieces]  [Chance deck and cards]  [Settings and hints]
#include "game/rules/game_model.h"

#include <google/protobuf/text_format.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <sstream>

#include "engine/foundation/game_random.h"
#include "game/rules/atomic_file_writer.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/computer_player.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_stats.h"
#include "game/rules/player.h"
#include "game/rules/request_manager.h"
#include "game/rules/save_game_check.h"
#include "game/rules/saved_names.h"
#include "game/rules/user_file_reader.h"
#include "gen_src/GameModelData.pb.h"

namespace {

// A static inside the function exists from the first call on, whatever the order in which other
// statics are initialised. The reference lets SetTimeSource replace the source that Now reads.
GameModel::TimeSource& CurrentTimeSource() {
  static GameModel::TimeSource source;
  return source;
}

// An empty source falls back to the system clock, so setting an empty one through SetTimeSource
// brings real time back.
std::time_t Now() {
  const GameModel::TimeSource& source = CurrentTimeSource();
  return source ? source() : std::time(nullptr);
}

// The low 32 bits of the time in seconds.
uint32_t SeedFromTime() { return static_cast<uint32_t>(static_cast<uint64_t>(Now())); }

// Returns nullptr so that the parsing steps can log, fill the error and leave in one statement.
// The caller may pass no error string.
std::unique_ptr<GameModelData> Refuse(std::string* error, const std::string& message) {
  Log(kLogError, "Cannot load saved game: %s", message.c_str());
  if (error) *error = message;
  return nullptr;
}

}  // namespace

// [Construction and board set-up] ---------------------------------------

GameModel::GameModel() { CreateEmptyGame(SeedFromTime()); }

GameModel::GameModel(uint32_t seed) { CreateEmptyGame(seed); }

// Builds the live objects over the records of the message, and the order of the calls matters.
// Players and pieces must exist before SetupBoard, which looks up owners and pieces by their saved
// numbers; SetupBoard must come before AttachOwnedItems, which needs the districts and cards it
// creates. A null message gives a game with blank records and no players.
GameModel::GameModel(std::unique_ptr<GameModelData> data, bool as_new_game) : data_(std::move(data)) {
  if (!data_) data_ = std::make_unique<GameModelData>();
  for (int group = 0; group < kColorGroupCount; ++group) color_groups_[group].SetNumber(group);
  // Clearing the saved place in the stream makes the seeding below use the fresh seed, so two new
  // games from one file can differ.
  if (as_new_game) {
    data_->set_random_seed(SeedFromTime());
    data_->clear_random_state();
  }
  // A resumed game draws on where the saved one stood; a save without the
  // stream's place starts it again from the seed.
  GameSrand(data_->has_random_state() ? data_->random_state() : data_->random_seed());
  if (as_new_game) data_->clear_selected_district();
  // Ids outside the board are dropped here. During play the selection lives in this list, and
  // Encode writes it back to the message.
  for (int id : data_->selected_district()) {
    if (id >= 0 && id < kDistrictCount) selected_districts_.push_back(id);
  }

  // Players beyond the limit get no object, though their records stay in the message until
  // AddPlayer trims them.
  for (int i = 0; i < data_->players_size() && i < kMaxPlayers; ++i) {
    players_.push_back(std::make_unique<Player>(data_->mutable_players(i), this, i));
  }
  CreateBuildings(true);
  SetupBoard();
  AttachOwnedItems();
  stats_ = std::make_unique<GameStats>(this, data_->mutable_stats());
  if (as_new_game) ShuffleChanceDeck();
  data_->set_current_player_id(data_->current_player_id());
  rent_due_ = 0;
}

GameModel::~GameModel() {
  // Views first, then what they point into; the message goes last.
  districts_by_position_.clear();
  districts_by_id_.clear();
  district_storage_.clear();
  building_ptrs_.clear();
  buildings_.clear();
  CardRegistry::Free(cards_);
  cards_ = nullptr;
  request_manager_.reset();
  players_.clear();
  stats_.reset();
  map_.Clear();
  data_.reset();
}

void GameModel::CreateEmptyGame(uint32_t seed) {
  for (int group = 0; group < kColorGroupCount; ++group) color_groups_[group].SetNumber(group);
  data_ = std::make_unique<GameModelData>();
  data_->set_random_seed(seed);
  // Seeding comes before the shuffle below, so that the seed decides the order of the deck.
  GameSrand(seed);
  for (int id = 0; id < kDistrictCount; ++id) data_->add_districts();
  // The board can come before the pieces here, unlike in the loading constructor, because the
  // fresh district records name no pieces to look up.
  SetupBoard();
  CreateBuildings(false);
  const int first = CardRegistry::GetFirstChanceCardId();
  for (int i = 0; i < kChanceCardCount; ++i) data_->add_chance_card_deck(first + i);
  ShuffleChanceDeck();
  stats_ = std::make_unique<GameStats>(this, data_->mutable_stats());
}

// The pool index runs on across the types in table order: if type 0 had 10 pieces, the first piece
// of type 1 would be number 10. Saved record i is taken as piece i, so changing the order or the
// sizes in the table gives old saves other pieces. A save with too few records is filled up with
// new ones.
void GameModel::CreateBuildings(bool from_saved) {
  int pool_index = 0;
  for (int type = 0; type < kBuildingTypeCount; ++type) {
    for (int i = 0; i < kBuildingPoolTable[type].pieces; ++i, ++pool_index) {
      BuildingData* piece_data = nullptr;
      if (from_saved && pool_index < data_->buildings_size()) {
        piece_data = data_->mutable_buildings(pool_index);
      } else {
        piece_data = data_->add_buildings();
      }
      auto piece = std::make_unique<Building>(pool_index, type, piece_data);
      // The grid is not taken from the message; it is rebuilt here from the saved pieces that are
      // built.
      if (from_saved && piece->IsBuilt()) map_.AddBuilding(piece.get());
      building_ptrs_.push_back(piece.get());
      buildings_.push_back(std::move(piece));
    }
  }
}

// Walks round the board and numbers the district spaces in the order met, so one id serves as the
// row of kDistrictTable, the record in the message and the index in districts_by_id_. If positions
// 0 and 2 were other spaces and 1 and 3 districts, position 1 would get id 0 and position 3 id 1.
// It does not empty the district lists first, so it is meant to run once per model.
void GameModel::SetupBoard() {
  CardRegistry::Free(cards_);
  cards_ = nullptr;
  current_chance_card_ = nullptr;
  auction_district_ = -1;
  space_types_.assign(std::begin(kBoardSpaceTable), std::end(kBoardSpaceTable));

  int id = 0;
  for (int position = 0; position < kBoardSpaceCount; ++position) {
    if (kBoardSpaceTable[position] != kSpaceDistrict) continue;
    while (data_->districts_size() <= id) data_->add_districts();
    const DistrictTableRow& row = kDistrictTable[id];
    DistrictData* district_data = data_->mutable_districts(id);
    auto district = std::make_unique<District>(position, id, row.group, row.name_key, row.price,
                                               row.rent, row.cost, district_data);
    district->SetRealEstateMap(&map_);
    if (district_data->owner_id() >= 0) {
      // An owner index that names no player is dropped.
      district->SetOwner(GetPlayer(district_data->owner_id()));
    }
    // Iterates over a copy, so the loop does not depend on the record's own list staying unchanged
    // while AddBuilding runs.
    const std::vector<int> piece_ids(district_data->building_ids().begin(),
                                     district_data->building_ids().end());
    for (int pool_index : piece_ids) district->AddBuilding(GetBuilding(pool_index));
    district->SetGroup(&color_groups_[row.group]);
    color_groups_[row.group].AddDistrict(district.get());
    districts_by_position_[position] = district.get();
    districts_by_id_.push_back(district.get());
    district_storage_.push_back(std::move(district));
    ++id;
  }
  cards_ = CardRegistry::Build();
  // With an empty list GetCardById and FindCardOfType find nothing, and the loops over the cards
  // still have a list to walk.
  if (cards_ == nullptr) cards_ = new CardList();  // only while another build runs
  request_manager_ = std::make_unique<RequestManager>(this);
}

// The records name districts and cards by id; this gives the players the objects themselves. The
// ids are copied first, so that the loops do not walk the record's lists while AddDistrict and
// AddCard work on the player. An id that names nothing is skipped.
void GameModel::AttachOwnedItems() {
  for (auto& player : players_) {
    PlayerData* player_data = player->GetData();
    const std::vector<uint32_t> district_ids(player_data->owned_district_ids().begin(),
                                             player_data->owned_district_ids().end());
    for (uint32_t id : district_ids) {
      if (District* district = GetDistrictById(static_cast<int>(id))) player->AddDistrict(district);
    }
    const std::vector<uint32_t> card_ids(player_data->owned_chance_card_ids().begin(),
                                         player_data->owned_chance_card_ids().end());
    for (uint32_t id : card_ids) {
      if (Card* card = GetCardById(static_cast<int>(id))) {
        player->AddCard(card);
        // The holder is also kept on the card, and DrawChanceCard passes over cards that have one.
        card->SetHolder(player->GetIndex());
      }
    }
  }
}

// [Files] -----------------------------------------------------------------

bool GameModel::ReadSavedBytes(const std::string& path, std::string* bytes, std::string* error) {
  std::string problem;
  switch (ReadUserFile(path, kMaxSaveFileBytes, bytes)) {
    case UserFileRead::kRead: return true;
    case UserFileRead::kCannotOpen: problem = "cannot open " + path; break;
    case UserFileRead::kNotRegular: problem = path + " is not a regular file"; break;
    case UserFileRead::kTooLarge: problem = path + " is too large to be a saved game"; break;
    case UserFileRead::kCannotRead: problem = "cannot read " + path; break;
  }
  // Called for the log line and the error text alone; its null result is not needed here.
  Refuse(error, problem);
  return false;
}

std::unique_ptr<GameModel> GameModel::Load(const std::string& path, bool as_new_game,
                                           std::string* error) {
  std::string bytes;
  if (!ReadSavedBytes(path, &bytes, error)) return nullptr;
  return LoadFromBytes(bytes, as_new_game, error);
}

std::unique_ptr<GameModel> GameModel::LoadFromBytes(std::string_view bytes, bool as_new_game,
                                                    std::string* error) {
  std::unique_ptr<GameModelData> data = ParseSavedGame(bytes, error);
  if (!data) return nullptr;
  return std::make_unique<GameModel>(std::move(data), as_new_game);
}

// Both ways of loading pass through here, and a model is built only from a message that has the
// right size, parses and satisfies CheckSavedGame. The size is tested again because bytes given
// straight to LoadFromBytes have not been through ReadSavedBytes.
std::unique_ptr<GameModelData> GameModel::ParseSavedGame(std::string_view bytes, std::string* error) {
  if (bytes.empty()) return Refuse(error, "the file is empty");
  // Also guards the cast to int below, so kMaxSaveFileBytes must stay within the range of an int.
  if (bytes.size() > kMaxSaveFileBytes) {
    return Refuse(error, "the file is too large to be a saved game");
  }
  auto data = std::make_unique<GameModelData>();
  if (!data->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    return Refuse(error, "the file is not a saved game (it does not parse)");
  }
  std::string reason;
  if (!CheckSavedGame(*data, &reason)) return Refuse(error, reason);
  for (PlayerData& player : *data->mutable_players()) KeepNamesAsTyped(&player);
  return data;
}

// Both forms are encoded in memory before the path is touched, so a game that cannot be encoded
// leaves an existing file as it was. The save counts as done only when both writes succeeded.
bool GameModel::Save(const std::string& path, GameModel* model, std::string* error) {
  std::string binary;
  std::string text;
  if (!Encode(model, &binary, &text, error)) return false;
  std::string reason;
  if (!WriteFileWithTextForm(path, binary, text, &reason).Both()) {
    Log(kLogError, "Cannot save game: %s", reason.c_str());
    if (error) *error = reason;
    return false;
  }
  return true;
}

// Not a pure read: the message first takes in the waiting play time, a new time stamp, the place
// in the random stream and the current selection, and only then is it written out in both forms.
bool GameModel::Encode(GameModel* model, std::string* binary, std::string* text, std::string* error) {
  if (model == nullptr) {
    if (error) *error = "no game to save";
    return false;
  }
  model->SettlePlayTime();
  GameModelData* data = model->GetData();
  const std::time_t now = Now();
  char stamp[32] = {};
  // If the local time cannot be worked out, the stamp stays empty and the save goes on. The result
  // of localtime is a buffer shared by the whole process, so it is used at once.
  if (const std::tm* local = std::localtime(&now)) {
    std::strftime(stamp, sizeof stamp, "%m/%d/%y, %H:%M", local);
  }
  data->set_time_stamp(stamp);
  // The one stream is the running game's.
  data->set_random_state(GameRandState());
  data->clear_selected_district();
  for (int id : model->GetSelectedDistricts()) data->add_selected_district(id);

  if (!data->SerializeToString(binary)) {
    if (error) *error = "cannot encode the game";
    return false;
  }
  if (!google::protobuf::TextFormat::PrintToString(*data, text)) {
    if (error) *error = "cannot write the text form of the game";
    return false;
  }
  return true;
}

// Unlike Encode, this brings only the play time up to date. The time stamp, random state and
// selection in the dump are those the message last received.
std::string GameModel::GetTextDump() const {
  SettlePlayTime();
  std::string text;
  google::protobuf::TextFormat::PrintToString(*data_, &text);
  return text;
}

void GameModel::SetTimeSource(TimeSource source) { CurrentTimeSource() = std::move(source); }

// [Players] ---------------------------------------------------------------

int GameModel::GetPlayerCount() const { return static_cast<int>(players_.size()); }

// An index that names no player gives nullptr, and callers use this: SetupBoard passes a saved
// owner through it, and a current player id out of range means no current player.
Player* GameModel::GetPlayer(int index) const {
  if (index < 0 || index >= GetPlayerCount()) return nullptr;
  return players_[index].get();
}

Player* GameModel::GetCurrentPlayer() const { return GetPlayer(data_->current_player_id()); }
int GameModel::GetCurrentPlayerId() const { return data_->current_player_id(); }
void GameModel::SetCurrentPlayerId(int index) { data_->set_current_player_id(index); }

Player* GameModel::AddPlayer() {
  if (GetPlayerCount() >= kMaxPlayers) {
    Log(kLogError, "A game has at most %d players", kMaxPlayers);
    return nullptr;
  }
  // A new player must not get the time played before he came.
  SettlePlayTime();
  const int index = GetPlayerCount();
  // Trailing entries may remain after a message was loaded with more
  // players than the views use; drop them so that entry i is player i.
  while (data_->players_size() > index) data_->mutable_players()->RemoveLast();
  // The repeated field keeps its messages behind pointers, so adding a record does not move those
  // that earlier Player objects point to.
  PlayerData* player_data = data_->add_players();
  players_.push_back(std::make_unique<Player>(player_data, this, index));
  return players_.back().get();
}

// Carries over who a player is, with his career figures and the character of his computer player
// or advisor, but none of his standing in the other game, such as money or districts. Without a
// source the result is a plain new player; with a full table it is nullptr.
Player* GameModel::AddPlayerFromProfile(const Player* source) {
  Player* player = AddPlayer();
  if (player == nullptr || source == nullptr) return player;
  // Play time may still be waiting in the source's game; it must reach his record before the stats
  // are copied, or the copy would lack it.
  if (const GameModel* from_game = source->GetModel()) from_game->SettlePlayTime();
  const PlayerData& from = *source->GetData();
  PlayerData* to = player->GetData();
  to->set_uid(from.uid());
  to->set_mover_type(from.mover_type());
  to->set_name(from.name());
  to->set_setup_name(from.setup_name());
  to->set_achievements(from.achievements());
  to->mutable_persistent_stats()->Clear();
  // Merging the default instance leaves a source without stats with an empty record here, not a
  // missing one.
  to->mutable_persistent_stats()->MergeFrom(from.has_persistent_stats()
                                                ? from.persistent_stats()
                                                : PlayerData_PersistentStats::default_instance());
  if (from.has_ai()) {
    player->CreateAI();
    to->mutable_ai()->mutable_characterism()->CopyFrom(from.ai().characterism());
  } else if (from.has_advisor()) {
    player->CreateAdvisor();
    to->mutable_advisor()->mutable_characterism()->CopyFrom(from.advisor().characterism());
  }
  player->MarkCareerStart();
  return player;
}

void GameModel::RemoveAllPlayers() {
  SettlePlayTime();
  // Nothing may keep pointing at a deleted player.
  for (District* district : districts_by_id_) {
    if (district->GetOwner() != nullptr) district->SetOwner(nullptr);
  }
  if (cards_ != nullptr) {
    for (Card* card : *cards_) card->SetHolder(-1);
  }
  request_manager_->Clear();
  // The Player objects work on records inside the message, so they are destroyed before the
  // records are cleared.
  players_.clear();
  data_->mutable_players()->Clear();
}

void GameModel::AddPlayTime(uint32_t elapsed_ms) {
  DeferPlayTime(elapsed_ms);
  SettlePlayTime();
}

// Credits the waiting time to the active players, the full amount to each. It is const so that
// readers such as GetTextDump can call it. Code that reads time_played, or changes who is playing,
// must call it first, as Encode and AddPlayer do; a second call in a row does nothing.
void GameModel::SettlePlayTime() const {
  if (!play_time_deferred_) return;
  const uint32_t elapsed_ms = deferred_play_ms_;
  deferred_play_ms_ = 0;
  play_time_deferred_ = false;
  // Straight through the records, not the Player objects (cold by then):
  // record i is player i's. A frame of 0 ms still gives every active
  // player his stats record, as it always did.
  for (int seat = 0; seat < GetPlayerCount(); ++seat) {
    PlayerData* player = data_->mutable_players(seat);
    if (!player->active()) continue;
    auto* stats = player->mutable_persistent_stats();
    stats->set_time_played(stats->time_played() + elapsed_ms);
  }
}

int GameModel::ResetTurnFlags() {
  for (auto& player : players_) player->ResetTurnFlags();
  return GetPlayerCount();
}

int GameModel::CountActivePlayers() const {
  return static_cast<int>(std::count_if(players_.begin(), players_.end(),
                                        [](const auto& p) { return p->IsActive(); }));
}

// When all players are computer players the active ones are counted instead, so a game without
// humans does not count as over: 4 computer players with 3 active give 3. One human, even an
// inactive one, switches this off: he and 3 active computer players give 0.
int GameModel::CountActiveHumanPlayers() const {
  const bool all_computer = std::all_of(players_.begin(), players_.end(),
                                        [](const auto& p) { return p->GetData()->has_ai(); });
  if (all_computer) return CountActivePlayers();
  return static_cast<int>(std::count_if(players_.begin(), players_.end(), [](const auto& p) {
    return p->IsActive() && !p->GetData()->has_ai();
  }));
}

// Inactive players are tested too; this works out because SwitchToNextPlayer sets the flag on
// those it passes over. With no players the answer is true.
bool GameModel::AllPlayersFinishedTurn() const {
  return std::all_of(players_.begin(), players_.end(),
                     [](const auto& p) { return p->GetData()->finished_turn(); });
}

// Ends the turn of the current player and of each inactive player it passes on the way. It may
// take count steps, so a player who alone is active gets the turn again.
Player* GameModel::SwitchToNextPlayer() {
  const int count = GetPlayerCount();
  if (count == 0) return nullptr;
  // Bounded: with nobody active the plain loop would never end.
  for (int step = 0; step < count; ++step) {
    if (Player* outgoing = GetCurrentPlayer()) {
      outgoing->GetData()->set_finished_turn(true);
      if (outgoing->GetData()->has_ai()) {
        outgoing->GetData()->mutable_ai()->mutable_turn_memory()->set_intervention_tried(false);
      }
    }
    // The second modulo brings a negative current id into range: with 4 players, 3 leads to 0 and
    // -1 to 0, while -3 gives -2 after the first modulo and 2 after the second.
    const int next = ((data_->current_player_id() + 1) % count + count) % count;
    data_->set_current_player_id(next);
    if (players_[next]->IsActive()) return players_[next].get();
  }
  Log(kLogError, "SwitchToNextPlayer: no active player");
  return nullptr;
}

// Looks ahead in the same order as SwitchToNextPlayer without changing anything. The current
// player is not tested, and his index comes back when no one else is active.
int GameModel::GetNextActivePlayerIndex() const {
  const int count = GetPlayerCount();
  const int current = data_->current_player_id();
  for (int step = 1; step < count; ++step) {
    const int index = ((current + step) % count + count) % count;
    if (players_[index]->IsActive()) return index;
  }
  return current;
}

void GameModel::SetAIParameters(const AIParameters* parameters) {
  for (auto& player : players_) {
    if (ComputerPlayer* ai = player->GetAI()) {
      ai->SetParameters(parameters);
    } else if (ComputerPlayer* advisor = player->GetAdvisor()) {
      advisor->SetParameters(parameters);
    }
  }
}

// [Districts and pieces] --------------------------------------------------

int GameModel::GetSpaceType(int position) const {
  if (position < 0 || position >= static_cast<int>(space_types_.size())) return -1;
  return space_types_[position];
}

District* GameModel::GetDistrictAtPosition(int position) const {
  auto it = districts_by_position_.find(position);
  return it == districts_by_position_.end() ? nullptr : it->second;
}

District* GameModel::GetDistrictById(int id) const {
  if (id < 0 || id >= static_cast<int>(districts_by_id_.size())) return nullptr;
  return districts_by_id_[id];
}

DistrictColorGroup* GameModel::GetColorGroup(int group) {
  if (group < 0 || group >= kColorGroupCount) return nullptr;
  return &color_groups_[group];
}

// The flags add up: a district is taken when it meets one of the conditions asked for, so 0x05
// gives the current player's districts and the unowned ones. Bit n of the result stands for
// district id n, ids 0 and 3 giving 9, which limits the ids to below 32. With no current player
// each owned district counts as another's.
uint32_t GameModel::GetDistrictMask(int flags) const {
  const Player* current = GetCurrentPlayer();
  uint32_t mask = 0;
  for (const auto& [position, district] : districts_by_position_) {
    const Player* owner = district->GetOwner();
    const bool by_current = owner != nullptr && owner == current;
    const bool by_other = owner != nullptr && owner != current;
    bool matched = false;
    if ((flags & 0x01) && by_current) matched = true;
    if ((flags & 0x02) && by_other) matched = true;
    if ((flags & 0x04) && owner == nullptr) matched = true;
    if ((flags & 0x08) && district->HasRailroad()) matched = true;
    if ((flags & 0x10) && !district->HasRailroad()) matched = true;
    if ((flags & 0x20) && district->HasBonus()) matched = true;
    if ((flags & 0x40) && district->HasHazard()) matched = true;
    if ((flags & 0x80) && district->GetRentLevel(false) < kMaxRentLevel) matched = true;
    bool taken = matched;
    // Adds another player's district while his colour group is incomplete: owning 2 of a group of
    // 3 it is taken, owning all 3 it is not, unless an earlier flag matched it.
    if ((flags & 0x100) && by_other) {
      const int group = district->GetColorGroup();
      taken = matched || owner->CountDistrictsInGroup(group) < GroupSize(group);
    }
    if (taken) mask |= 1u << district->GetId();
  }
  return mask;
}

int GameModel::CountUnownedDistricts() const {
  return static_cast<int>(std::count_if(districts_by_id_.begin(), districts_by_id_.end(),
                                        [](const District* d) { return d->GetOwner() == nullptr; }));
}

Building* GameModel::GetBuilding(int pool_index) const {
  if (pool_index < 0 || pool_index >= static_cast<int>(building_ptrs_.size())) return nullptr;
  return building_ptrs_[pool_index];
}

std::vector<Building*> GameModel::GetAvailableBuildings(int type) const {
  std::vector<Building*> result;
  for (Building* piece : building_ptrs_) {
    if (piece->GetType() == type && !piece->IsBuilt()) result.push_back(piece);
  }
  return result;
}

int GameModel::CountAvailableBuildings(int type) const {
  return static_cast<int>(std::count_if(building_ptrs_.begin(), building_ptrs_.end(), [type](const Building* p) {
    return p->GetType() == type && !p->IsBuilt();
  }));
}

// Counts by subtraction from the table, which holds because CreateBuildings makes exactly that
// many pieces of each type.
int GameModel::GetBuiltCount(int type) const {
  if (type < 0 || type >= kBuildingTypeCount) return 0;
  return kBuildingPoolTable[type].pieces - CountAvailableBuildings(type);
}

bool GameModel::HasAvailableBuilding(uint32_t type_mask) const {
  for (int type = 0; type < kBuildingTypeCount; ++type) {
    if ((type_mask & (1u << type)) && CountAvailableBuildings(type) > 0) return true;
  }
  return false;
}

// Stricter than GetAvailableBuildings: a piece already named in the cart is passed over, so two
// items of one cart do not get the same piece. The first match in pool order is returned, hence
// the same one again until it is built or put in the cart.
Building* GameModel::GetFreeBuilding(int type) const {
  for (Building* piece : building_ptrs_) {
    if (piece->GetType() != type || piece->IsBuilt()) continue;
    // Only the building items name pieces; the deal items leave the field
    // at 0, which must not hide piece 0.
    const bool in_cart = std::any_of(cart_.GetItems().begin(), cart_.GetItems().end(),
                                     [piece](const TransactionCartItem& item) {
                                       // Relies on the numbering of the item kinds: those that
                                       // name a piece must not come after kCartMerge.
                                       return item.kind <= kCartMerge && item.piece == piece->GetId();
                                     });
    if (!in_cart) return piece;
  }
  return nullptr;
}

// An offer contributes up to two bits, one per type that still has a piece in the pool. The result
// is 0 when nothing is offered at the position or both pools are used up.
uint32_t GameModel::GetPlanningPermissionTypes(int position) const {
  uint32_t mask = 0;
  for (const PlanningPermissionOffer& offer : kPlanningPermissionOffers) {
    if (offer.position != position) continue;
    if (CountAvailableBuildings(offer.bonus_type) > 0) mask |= 1u << offer.bonus_type;
    if (CountAvailableBuildings(offer.hazard_type) > 0) mask |= 1u << offer.hazard_type;
  }
  return mask;
}

// [Chance deck and cards] -------------------------------------------------

void GameModel::ShuffleChanceDeck() {
  auto* deck = data_->mutable_chance_card_deck();
  const int size = deck->size();
  // An empty deck would make the modulo below divide by zero.
  if (size == 0) return;
  // Takes five random numbers per card, 100 for a deck of 20. Changing the number of passes shifts
  // what the same seed gives to everything drawn afterwards.
  for (int pass = 0; pass < 5; ++pass) {
    for (int i = 0; i < size; ++i) deck->SwapElements(i, GameRand() % size);
  }
}

// The deck is a ring that keeps its order while the index moves on past each card tried. With 4
// cards and the index at 2, if the card at 2 is held and the one at 3 is free, the card at 3 is
// returned and the index wraps to 0.
ChanceCard* GameModel::DrawChanceCard() {
  const int size = data_->chance_card_deck_size();
  const int start = data_->chance_card_index();
  // At most one pass through the deck: when every card is held, the plain
  // loop would never end.
  for (int step = 0; step < size; ++step) {
    const int index = data_->chance_card_index();
    if (index < 0 || index >= size) break;
    // An id that names no card, or one that is not a chance card, gives null and is passed over
    // like a held card.
    auto* card = dynamic_cast<ChanceCard*>(GetCardById(data_->chance_card_deck(index)));
    data_->set_chance_card_index((index + 1) % size);
    if (card != nullptr && card->GetHolder() == -1) {
      current_chance_card_ = card;
      return card;
    }
  }
  // A failed draw puts the index back, so it does not change which card is tried next.
  data_->set_chance_card_index(start);
  Log(kLogError, "DrawChanceCard: no card of the deck is free");
  return nullptr;
}

Card* GameModel::GetCardById(int id) const {
  if (cards_ == nullptr || id < 0 || id >= static_cast<int>(cards_->size())) return nullptr;
  return (*cards_)[id];
}

// Here n counts from 0 among the cards of the type: n = 1 skips one match and returns the second.
// The type test must stay first, since n goes down only when it succeeds.
Card* GameModel::FindCardOfType(int type, int n) const {
  if (cards_ == nullptr) return nullptr;
  for (Card* card : *cards_) {
    if (card->GetType() == type && n-- == 0) return card;
  }
  return nullptr;
}

// -1 stands for no player: from -1 to 2 hands out a free card, from 1 to 2 passes it on, and from
// 1 to -1 frees it. A chance card that is freed also gets a new place in the deck.
void GameModel::TransferCard(int from, int card_id, int to) {
  if (from == -1 && to == -1) return;
  Card* card = GetCardById(card_id);
  if (card == nullptr) return;
  if (from != -1) {
    if (Player* giver = GetPlayer(from)) giver->RemoveCard(card);
    card->SetHolder(-1);
    if (to == -1 && card->IsChanceCard()) ReturnCardToDeck(card_id);
  }
  if (to != -1) {
    Player* receiver = GetPlayer(to);
    if (receiver == nullptr) return;
    receiver->AddCard(card);
    card->SetHolder(to);
  }
}

// Puts the card directly before the one due to be drawn next. With the deck 5 6 7 8 and the index
// at 2, returning 5 gives 6 5 7 8: the index still points at 7, and 5 comes up last in the round.
void GameModel::ReturnCardToDeck(int card_id) {
  const auto& deck = data_->chance_card_deck();
  const int index = data_->chance_card_index();
  if (index < 0 || index >= deck.size()) return;
  const int at_draw = deck.Get(index);
  // The card due next stays where it is; the loop below would skip it without putting it back, and
  // the deck would lose an entry.
  if (at_draw == card_id) return;
  // A card from outside the deck would make the rebuilt list one longer than the field it is
  // written to. For the same reason an id must not occur twice in the deck.
  if (std::find(deck.begin(), deck.end(), card_id) == deck.end()) return;
  std::vector<int> rebuilt;
  rebuilt.reserve(deck.size());
  for (int entry : deck) {
    if (entry == card_id) continue;
    if (entry == at_draw) rebuilt.push_back(card_id);
    rebuilt.push_back(entry);
  }
  auto* mutable_deck = data_->mutable_chance_card_deck();
  for (int i = 0; i < static_cast<int>(rebuilt.size()); ++i) mutable_deck->Set(i, rebuilt[i]);
}

// [Settings and hints] ----------------------------------------------------

int GameModel::GetGameMode() const { return data_->gamemode(); }

// A number that is not a mode of the enum is ignored and the old mode stays.
void GameModel::SetGameMode(int mode) {
  if (GameModelData_GameMode_IsValid(mode)) {
    data_->set_gamemode(static_cast<GameModelData_GameMode>(mode));
  }
}

uint32_t GameModel::GetTimedModeTimer() const { return data_->timedmode_timer(); }
void GameModel::SetTimedModeTimer(uint32_t milliseconds) { data_->set_timedmode_timer(milliseconds); }

// Each hint has one bit of a 64-bit field, so n = 3 sets the bit of value 8. Shifting by 64 or
// more, or by a negative number, is undefined, hence the range test, and the 1 must be 64 bits
// wide for the upper half.
void GameModel::MarkHintSeen(int n) {
  if (n < 0 || n > 63) return;
  data_->set_fth_seen(data_->fth_seen() | (uint64_t{1} << n));
}

bool GameModel::IsHintSeen(int n) const {
  if (n < 0 || n > 63) return false;
  return (data_->fth_seen() & (uint64_t{1} << n)) != 0;
}
