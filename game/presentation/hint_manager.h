#pragma once
// HintManager: the first-time hints, short explanations that the advisor
// panel gives a human player the first time their subject comes up. Each is
// shown at most once per saved game: the game model keeps the ids of the
// hints shown in a 64-bit mask that is saved with the game.
//
// The presentation commands ask a hint to show itself (TryShow) when its
// subject comes up. A hint already seen answers false. Otherwise it answers
// true and, while the advisor is on, is added to the advisor's messages with
// sound 41 and opens the panel. It counts as seen only once the advisor has
// displayed it (MarkShown), so a hint offered while the advisor is off, or
// queued behind other messages and never paged to, may come again.
//
// The 46 hint objects stand in the order of the table below; a subject that
// comes up in several places has one object per place (the stadium hint
// twice, the merge hint three times), and these share id and key: they are
// one hint. So there are 43 hints; the ids 27, 37 and 38 are not used.
//
// The game screen owns the manager and gives it the current game's model
// and its advisor panel.
//
// Main thread only.
#include <vector>

#include "game/rules/state_machine.h"

class Advisor;
class District;
class GameModel;
class Player;

// The hint objects, in table order; the names are the subjects.
enum class HintSlot : int {
  kFirstDistrictBought,
  kEndTurn,
  kPlanning,
  kPlanning2,
  kPlanning3,
  kDeal,
  kStadium,
  kStadium2,
  kKestrane,
  kKestrane2,
  kKestraneTower,
  kAuction,
  kRailroad,
  kNegativeBalance,
  kHazard,
  kTaxi,
  kPrison,
  kBuilder,
  kWelcome,
  kYourTurn,
  kDouble,
  kSecondDouble,
  kPassGo,
  kPassGo2,
  kReserveCard,
  kOutJailCard,
  kTaxDodgeCard,
  kRentDodgeCard,
  kBuildInterface,
  kDealInterface,
  kDealSelect,
  kAuction2,
  kAuction3,
  kRailroadBuild,
  kPayRent,
  kChance,
  kBuildMerge,
  kBuildMerge2,
  kBuildMerge3,
  kAuctionLanding,
  kMortgage,
  kMortgage2,
  kMortgageInterface,
  kMortgagedDistrictLanding,
  kPlayerDistrictLanding,
  kInterrupt,
};

class HintManager : public IStateMachineListener {
 public:
  static constexpr int kHintObjectCount = 46;
  // Special-piece bits of Player::GetSpecialBuildMask.
  static constexpr int kSkyscraperBit = 0x40;
  static constexpr int kStadiumBit = 0x100;
  static constexpr int kTowerBit = 0x200;

  // One hint object: its id (a bit of the model's shown-hint mask) and its
  // string-table key.
  class FirstTimeHint {
   public:
    FirstTimeHint(HintManager* manager, int id, const char* key) : manager_(manager), id_(id), key_(key) {}

    // False when the current game has seen the hint (or there is no game);
    // otherwise shows it and answers true.
    bool TryShow();
    const char* GetKey() const { return key_; }
    // Marks the hint seen in the current game; the advisor calls it when it
    // displays the hint.
    void MarkShown();
    int GetId() const { return id_; }
    HintManager* GetManager() const { return manager_; }

   private:
    // Acts only while the advisor is on: adds the hint to its messages,
    // plays sound 41 and opens the panel.
    void Show();

    HintManager* manager_;
    int id_;
    const char* key_;
  };

  HintManager();
  ~HintManager();
  HintManager(const HintManager&) = delete;
  HintManager& operator=(const HintManager&) = delete;

  FirstTimeHint& Get(HintSlot slot) { return hints_[static_cast<int>(slot)]; }
  // The hint's subject has passed: its words leave the advisor.
  void Withdraw(HintSlot slot);

  // The current game's model; the game screen sets it when it attaches the
  // controller (null: no game, every hint answers false).
  void SetModel(GameModel* model) { model_ = model; }
  GameModel* GetModel() const { return model_; }
  // The advisor panel that shows the hints; the link is undone from either
  // side when the manager or the panel goes.
  void SetAdvisor(Advisor* advisor);
  Advisor* GetAdvisor() const { return advisor_; }
  // Called by the advisor when it goes or is given another manager.
  void ForgetAdvisor(Advisor* advisor) {
    if (advisor_ == advisor) advisor_ = nullptr;
  }

  // A district was bought: the first-district hint, then the hints of the
  // special pieces the buyer may now build while pieces of them are left.
  void OnDistrictBought(Player* player, District* district);

 private:
  GameModel* model_ = nullptr;
  Advisor* advisor_ = nullptr;
  // Built once, never resized: the advisor keeps pointers to the objects.
  std::vector<FirstTimeHint> hints_;
};
