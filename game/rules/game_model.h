#pragma once
// The whole state of one game. Everything that must survive lives in one
// GameModelData message owned by the model; the objects around it (players,
// districts, pieces, cards) are views built from that message, so saving is
// writing the message and loading is parsing it and rebuilding the views.
//
// Sections: construction and files, players, districts and pieces, chance
// deck and cards, turn data, settings and hints.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/board_tables.h"
#include "game/rules/card_registry.h"
#include "game/rules/district_color_group.h"
#include "game/rules/real_estate_map.h"
#include "game/rules/transaction_cart.h"

struct AIParameters;
class Building;
class Card;
class ChanceCard;
class District;
class GameModelData;
class GameStats;
class Player;
class RequestManager;

class GameModel {
 public:
  // --- Construction and files -------------------------------------------
  // A new game seeded from the current time: 22 districts without owner,
  // 80 unbuilt pieces, a shuffled deck; no players yet.
  GameModel();
  // A new game with the given seed (tools and tests).
  explicit GameModel(uint32_t seed);
  // Takes ownership of a parsed message. Call CheckSavedGame first for
  // data from outside: the views trust it. Puts the random stream where
  // the saved game left it (a new game: reseeded from the time).
  GameModel(std::unique_ptr<GameModelData> data, bool as_new_game);
  virtual ~GameModel();

  GameModel(const GameModel&) = delete;
  GameModel& operator=(const GameModel&) = delete;

  // Reads and checks a saved game; nullptr with the reason in error (and
  // in the debug log) when the file cannot be read, parsed or trusted.
  static std::unique_ptr<GameModel> Load(const std::string& path, bool as_new_game,
                                         std::string* error = nullptr);
  // A saved game is a few kilobytes; anything far larger is not one of ours.
  static constexpr std::size_t kMaxSaveFileBytes = 16 * 1024 * 1024;
  // Reads the bytes of a saved game's file whole; false, with the reason in
  // error (and in the debug log), when it cannot be read, is not a regular
  // file (never waiting on a FIFO) or is far too large to be a saved game.
  static bool ReadSavedBytes(const std::string& path, std::string* bytes,
                             std::string* error = nullptr);
  // The same from the bytes of a saved game.
  static std::unique_ptr<GameModel> LoadFromBytes(std::string_view bytes, bool as_new_game,
                                                  std::string* error = nullptr);
  // The message of a saved game, parsed and checked as LoadFromBytes does,
  // with no model built: the running game and its random stream are left
  // as they are. Null with the reason when LoadFromBytes would refuse it.
  static std::unique_ptr<GameModelData> ParseSavedGame(std::string_view bytes,
                                                       std::string* error = nullptr);
  // Stamps the time, then writes the binary message to path and its text
  // form to path + ".txt", each through a temporary file renamed into
  // place: a failed save leaves the previous files whole. True when both
  // files were written.
  static bool Save(const std::string& path, GameModel* model, std::string* error = nullptr);
  // Save's first half: stamps the time and where the random stream stands
  // (the running game's), and encodes the game, binary and text form (the
  // checkpoint keeps both to write again).
  static bool Encode(GameModel* model, std::string* binary, std::string* text,
                     std::string* error = nullptr);
  // The text form of the message (what the ".txt" file holds).
  std::string GetTextDump() const;

  // Source of "now" for seeds and time stamps; tests fix it. nullptr
  // restores the clock.
  using TimeSource = std::function<std::time_t()>;
  static void SetTimeSource(TimeSource source);

  GameModelData* GetData() const { return data_.get(); }
  GameStats* GetStats() const { return stats_.get(); }
  RequestManager* GetRequestManager() const { return request_manager_.get(); }
  RealEstateMap& GetRealEstateMap() { return map_; }
  const RealEstateMap& GetRealEstateMap() const { return map_; }
  TransactionCart& GetTransactionCart() { return cart_; }
  const TransactionCart& GetTransactionCart() const { return cart_; }

  // --- Players ------------------------------------------------------------
  int GetPlayerCount() const;
  // nullptr outside 0..player count - 1.
  Player* GetPlayer(int index) const;
  Player* GetCurrentPlayer() const;
  int GetCurrentPlayerId() const;
  void SetCurrentPlayerId(int index);
  // Appends a player with default data; nullptr when four already play.
  Player* AddPlayer();
  // AddPlayer, then the profile's uid, token, names, achievements, career
  // stats and character (a computer player or an advisor).
  Player* AddPlayerFromProfile(const Player* source);
  void RemoveAllPlayers();
  // Adds the time to the career play time of every active player (with
  // any time deferred before it).
  void AddPlayTime(uint32_t elapsed_ms);
  // Counts the time as played without touching the player records yet: a
  // frame in which nothing happens would otherwise walk every record, cold
  // after the frame's drawing. SettlePlayTime adds what was deferred to the
  // players active then, so nothing may change the players or who is active
  // with time deferred (the model settles before it changes them, the
  // controller before any command applies), and everything that reads the
  // records' play time (saves, the text dump, profile updates, career
  // marks) settles first.
  void DeferPlayTime(uint32_t elapsed_ms) {
    deferred_play_ms_ += elapsed_ms;
    play_time_deferred_ = true;
  }
  // Const: the records already count the deferred time, only not yet.
  void SettlePlayTime() const;
  bool HasDeferredPlayTime() const { return play_time_deferred_; }
  int ResetTurnFlags();
  int CountActivePlayers() const;
  int CountActiveHumanPlayers() const;
  bool AllPlayersFinishedTurn() const;
  Player* SwitchToNextPlayer();
  int GetNextActivePlayerIndex() const;
  // Hands the tuning values to every computer player (or advisor). The
  // object stays the caller's; the model never deletes it.
  void SetAIParameters(const AIParameters* parameters);

  // --- Districts and pieces ---------------------------------------------
  const std::vector<int>& GetSpaceTypes() const { return space_types_; }
  int GetSpaceType(int position) const;  // -1 outside 0..39
  District* GetDistrictAtPosition(int position) const;
  District* GetDistrictById(int id) const;
  // All districts in position order (which is also id order).
  const std::map<int, District*>& GetDistricts() const { return districts_by_position_; }
  DistrictColorGroup* GetColorGroup(int group);
  uint32_t GetDistrictMask(int flags) const;
  int CountUnownedDistricts() const;

  const std::vector<Building*>& GetBuildings() const { return building_ptrs_; }
  Building* GetBuilding(int pool_index) const;  // nullptr outside 0..79
  std::vector<Building*> GetAvailableBuildings(int type) const;
  int CountAvailableBuildings(int type) const;
  int GetBuiltCount(int type) const;
  bool HasAvailableBuilding(uint32_t type_mask) const;
  // The first unbuilt piece of the type that no cart item names.
  Building* GetFreeBuilding(int type) const;
  uint32_t GetPlanningPermissionTypes(int position) const;

  // --- Chance deck and cards --------------------------------------------
  void ShuffleChanceDeck();
  // Draws the next card nobody holds and makes it the current card;
  // nullptr (and nothing drawn) when every card of the deck is held.
  ChanceCard* DrawChanceCard();
  ChanceCard* GetCurrentChanceCard() const { return current_chance_card_; }
  Card* GetCardById(int id) const;  // nullptr outside 0..25
  const CardList& GetCards() const { return *cards_; }
  Card* FindCardOfType(int type, int n) const;
  void TransferCard(int from, int card_id, int to);
  void ReturnCardToDeck(int card_id);

  // --- Turn data ----------------------------------------------------------
  const std::vector<int>& GetSelectedDistricts() const { return selected_districts_; }
  void SetSelectedDistricts(std::vector<int> ids) { selected_districts_ = std::move(ids); }
  const std::vector<int>& GetSelectedSpaces() const { return selected_spaces_; }
  void SetSelectedSpaces(std::vector<int> positions) { selected_spaces_ = std::move(positions); }
  int GetAuctionDistrict() const { return auction_district_; }
  void SetAuctionDistrict(int id) { auction_district_ = id; }
  int32_t GetRentDue() const { return rent_due_; }
  void SetRentDue(int32_t rent) { rent_due_ = rent; }

  // --- Settings and hints -------------------------------------------------
  int GetGameMode() const;
  void SetGameMode(int mode);
  uint32_t GetTimedModeTimer() const;
  void SetTimedModeTimer(uint32_t milliseconds);
  void MarkHintSeen(int n);
  bool IsHintSeen(int n) const;

 private:
  void CreateEmptyGame(uint32_t seed);
  void CreateBuildings(bool register_built);
  void SetupBoard();
  void AttachOwnedItems();

  std::vector<std::unique_ptr<Player>> players_;
  std::vector<int> space_types_;
  CardList* cards_ = nullptr;
  std::vector<std::unique_ptr<Building>> buildings_;
  std::vector<Building*> building_ptrs_;
  std::vector<std::unique_ptr<District>> district_storage_;
  std::map<int, District*> districts_by_position_;
  std::vector<District*> districts_by_id_;
  DistrictColorGroup color_groups_[kColorGroupCount];
  ChanceCard* current_chance_card_ = nullptr;
  TransactionCart cart_;
  std::vector<int> selected_districts_;
  std::vector<int> selected_spaces_;
  int auction_district_ = -1;
  std::unique_ptr<RequestManager> request_manager_;
  RealEstateMap map_;
  int32_t rent_due_ = 0;
  // Beside data_, which the frame reads anyway.
  std::unique_ptr<GameModelData> data_;
  mutable uint32_t deferred_play_ms_ = 0;
  mutable bool play_time_deferred_ = false;
  std::unique_ptr<GameStats> stats_;
};
