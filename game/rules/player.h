#pragma once
// One player: a view over its PlayerData with the owned districts and held
// cards as objects, the dice of the last throw, its computer player or
// advisor (made by the installed ComputerPlayerFactory) and a PlayerStats
// view. The same class serves the players of a game (with model and index)
// and the player records of profiles.
//
// Money is signed 32-bit here even though `money` is uint32 on the wire:
// read and write it through GetMoney / SetMoney, never the raw field.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Card;
class ComputerPlayer;
class District;
class GameModel;
class PlayerData;
class PlayerData_PersistentStats;
class PlayerStats;

class Player {
 public:
  // A player of a game; data is owned by the model's GameModelData.
  Player(PlayerData* data, GameModel* model, int index);
  // A profile's player (no model, index -1); data is owned by the profile.
  explicit Player(PlayerData* data);
  virtual ~Player();

  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  PlayerData* GetData() const { return data_; }
  PlayerStats* GetStats() const { return stats_.get(); }
  GameModel* GetModel() const { return model_; }
  int GetIndex() const { return index_; }

  // Computer player and advisor. GetAI is whoever answers for the player:
  // its own computer player, or the advisor while it stands in.
  ComputerPlayer* GetAI() const { return ai_; }
  ComputerPlayer* GetAdvisor() const { return advisor_.get(); }
  // The player's own computer player, never an advisor standing in.
  ComputerPlayer* GetOwnComputerPlayer() const { return owned_ai_.get(); }
  // Its kind (ComputerPlayer::GetKind), -1 without one: kept here so that
  // asking it each frame reads this object only.
  int GetOwnComputerKind() const { return owned_ai_kind_; }
  bool IsComputer() const { return ai_ != nullptr; }
  // A human is a player without a computer player of its own; the advisor
  // standing in for it while it rates a deal does not make it a computer.
  bool IsHuman() const { return owned_ai_ == nullptr; }
  // Creates the ai record and the computer player over it (replacing one
  // made before).
  ComputerPlayer* CreateAI();
  // Creates the advisor record and the advisor over it.
  ComputerPlayer* CreateAdvisor();
  // On: the advisor, when there is one, answers in the computer player's
  // place (while it rates a human's deal offer); off: the player's own
  // computer player answers again (none for a human), so an own computer
  // player is never lost.
  void UseAdvisorAsAI(bool on);

  // Money, signed (the wire field is uint32).
  int32_t GetMoney() const;
  void SetMoney(int32_t money);
  void AddMoney(int32_t amount) { SetMoney(GetMoney() + amount); }
  // highest_cash rises to the money when that is higher, compared signed: a
  // debt never counts as a record.
  void RaiseHighestCash();
  const std::string& GetName() const;
  bool IsActive() const;

  // Holdings.
  const std::vector<District*>& GetDistricts() const { return districts_; }
  int CountDistricts() const { return static_cast<int>(districts_.size()); }
  const std::vector<Card*>& GetCards() const { return cards_; }
  void AddDistrict(District* district);
  // Removes the district from the owned list and its id from
  // owned_district_ids; the district's owner is not changed.
  void RemoveDistrict(District* district);
  void AddCard(Card* card);
  void RemoveCard(Card* card);
  Card* FindCard(int type) const;

  // Districts of the list (the owned ones for nullptr) in that colour group.
  std::vector<District*> GetDistrictsInGroup(const std::vector<District*>* list, int group) const;
  int CountDistrictsInGroup(int group) const;
  int CountCompleteColorGroups() const;
  int CountStadiums() const;
  int CountMortgagedDistricts() const;
  int CountUnmortgagedDistricts() const;
  int CountIndustrialBuildings() const;
  bool HasHazardDistrict() const;
  // The player owns the district on which the tower stands. The rents of
  // all its districts double while it does.
  bool OwnsKestraneTower() const;
  // Makes kestrane_tower say whether the player owns the tower's district
  // now, so the flag follows the piece rather than sticking to whoever
  // built it. Run by every change of districts or pieces; callers that
  // change holdings through the raw data run it themselves.
  void SyncKestraneTowerFlag();

  // Special-piece bits (1 << type: 0x40 skyscraper, 0x100 stadium, 0x200
  // tower) allowed on the list's districts (the owned ones for nullptr).
  int GetSpecialBuildMask(const std::vector<District*>* list) const;
  bool CanBuild() const;
  bool CanBuildSpecial() const;

  // Money plus the current rent of every unmortgaged owned district.
  int32_t GetWorth() const;

  void GetDice(int* die1, int* die2) const;
  void SetDice(int die1, int die2);

  void ResetTurnFlags();

  // The name with its ASCII letters in upper case; other bytes (UTF-8
  // sequences) are left alone.
  std::string GetUpperCaseName() const;

  // The career counters from which this game's share is counted when it is
  // added to the player's profile (not saved): taken when the player is
  // made, when it takes its profile's career, and each time its share is
  // added. Seats of one profile thus each add only their own play.
  void MarkCareerStart();
  const PlayerData_PersistentStats& GetCareerStart() const { return *career_start_; }

  void SetAchievement(int bit);
  void SetAchievements(uint32_t mask);
  uint32_t GetAchievements() const;
  bool HasAchievement(int bit) const;

  // Set when a deal of the player's was concluded; cleared by a move onto
  // another player's district.
  bool GetDealFlag() const { return deal_flag_; }
  void SetDealFlag(bool on) { deal_flag_ = on; }
  // Set by a move that ends on Go and earns the wage there.
  bool GetWageOnLanding() const { return wage_on_landing_; }
  void SetWageOnLanding(bool on) { wage_on_landing_ = on; }
  // Board position at which the current move ends (not saved: a loaded
  // player's is where the token stands).
  int GetMoveTarget() const { return move_target_; }
  void SetMoveTarget(int position) { move_target_ = position; }

 private:
  void Init();

  PlayerData* data_;
  std::unique_ptr<PlayerStats> stats_;
  std::unique_ptr<PlayerData_PersistentStats> career_start_;
  ComputerPlayer* ai_ = nullptr;  // owned_ai_, or the advisor while it stands in
  std::unique_ptr<ComputerPlayer> owned_ai_;
  int owned_ai_kind_ = -1;
  std::unique_ptr<ComputerPlayer> advisor_;
  GameModel* model_ = nullptr;
  int index_ = -1;
  bool deal_flag_ = false;
  bool wage_on_landing_ = false;
  int move_target_ = 0;
  int die1_ = 0;
  int die2_ = 0;
  std::vector<District*> districts_;
  std::vector<Card*> cards_;
};

// The name with its ASCII letters in upper case, each byte taken as
// unsigned; other bytes (UTF-8 sequences) are left alone.
std::string UpperCaseName(const std::string& name);
