/*
 * Decides when the advisor gives its one-time hints and keeps the table that ties each hint slot
 * to an id and a text key. A game event such as a bought district calls TryShow on the hints that
 * suit it; a hint the model has not recorded as seen is then queued with the advisor. Being seen
 * is recorded separately, through MarkShown, and belongs to the model rather than to this manager.
 * The manager and the advisor hold pointers to each other, so SetAdvisor ties and unties both ends
 * together.
 */
#include "game/presentation/hint_manager.h"

#include "game/base/sound_bank.h"
#include "game/presentation/advisor.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"

namespace {

// One table row. The id is what the model remembers as seen, and it is not the slot's number:
// kPlanning2 stands in row 3 but has id 25. Rows may share an id, as kStadium and kStadium2 share
// 5, and then marking one as seen silences the other.
struct HintRow {
  HintSlot slot;
  int id;
  const char* key;
};

// In slot order. "quickhint.interupt" is spelled as the string table has it.
constexpr HintRow kHintTable[HintManager::kHintObjectCount] = {
    {HintSlot::kFirstDistrictBought, 1, "quickhint.district"},
    {HintSlot::kEndTurn, 2, "quickhint.endturn"},
    {HintSlot::kPlanning, 3, "quickhint.planning"},
    {HintSlot::kPlanning2, 25, "quickhint.planningpart2"},
    {HintSlot::kPlanning3, 26, "quickhint.planningpart3"},
    {HintSlot::kDeal, 4, "quickhint.deal"},
    {HintSlot::kStadium, 5, "quickhint.stadium"},
    {HintSlot::kStadium2, 5, "quickhint.stadium"},
    {HintSlot::kKestrane, 6, "quickhint.kestrane"},
    {HintSlot::kKestrane2, 29, "quickhint.kestranepart2"},
    {HintSlot::kKestraneTower, 7, "quickhint.kestranetower"},
    {HintSlot::kAuction, 8, "quickhint.auction"},
    {HintSlot::kRailroad, 9, "quickhint.railroad"},
    {HintSlot::kNegativeBalance, 10, "quickhint.negative"},
    {HintSlot::kHazard, 11, "quickhint.hazard"},
    {HintSlot::kTaxi, 12, "quickhint.taxi"},
    {HintSlot::kPrison, 13, "quickhint.prison"},
    {HintSlot::kBuilder, 14, "quickhint.builder"},
    {HintSlot::kWelcome, 15, "quickhint.welcome"},
    {HintSlot::kYourTurn, 16, "quickhint.yourturn"},
    {HintSlot::kDouble, 17, "quickhint.double"},
    {HintSlot::kSecondDouble, 18, "quickhint.seconddouble"},
    {HintSlot::kPassGo, 19, "quickhint.passgo"},
    {HintSlot::kPassGo2, 20, "quickhint.passgopart2"},
    {HintSlot::kReserveCard, 21, "quickhint.reservecards"},
    {HintSlot::kOutJailCard, 22, "quickhint.outofjailcard"},
    {HintSlot::kTaxDodgeCard, 23, "quickhint.taxdodgecard"},
    {HintSlot::kRentDodgeCard, 24, "quickhint.rentdodgecard"},
    {HintSlot::kBuildInterface, 28, "quickhint.buildinterface"},
    {HintSlot::kDealInterface, 30, "quickhint.dealinterface"},
    {HintSlot::kDealSelect, 40, "quickhint.dealselectplayer"},
    {HintSlot::kAuction2, 31, "quickhint.auctionpart2"},
    {HintSlot::kAuction3, 32, "quickhint.auctionpart3"},
    {HintSlot::kRailroadBuild, 33, "quickhint.railroadbuild"},
    {HintSlot::kPayRent, 34, "quickhint.owneddistrict"},
    {HintSlot::kChance, 35, "quickhint.chance"},
    {HintSlot::kBuildMerge, 36, "quickhint.merge"},
    {HintSlot::kBuildMerge2, 36, "quickhint.merge"},
    {HintSlot::kBuildMerge3, 36, "quickhint.merge"},
    {HintSlot::kAuctionLanding, 39, "quickhint.auctionland"},
    {HintSlot::kMortgage, 41, "quickhint.mortgage"},
    {HintSlot::kMortgage2, 42, "quickhint.mortgagepart2"},
    {HintSlot::kMortgageInterface, 43, "quickhint.mortgageinterface"},
    {HintSlot::kMortgagedDistrictLanding, 44, "quickhint.mortgageddistrict"},
    {HintSlot::kPlayerDistrictLanding, 45, "quickhint.playerdistrict"},
    {HintSlot::kInterrupt, 46, "quickhint.interupt"},
};

// Checks at compile time that row i holds slot i. If the rows of kDeal and kStadium were swapped,
// row 5 would hold slot 6 and the build would stop. A forgotten row fails too: it leaves a zeroed
// row at the end, whose slot 0 does not match its place.
constexpr bool TableFollowsTheSlots() {
  for (int i = 0; i < HintManager::kHintObjectCount; ++i) {
    if (static_cast<int>(kHintTable[i].slot) != i) return false;
  }
  // Ties the count to the last slot, so a slot added before kInterrupt without raising the count
  // is caught.
  return static_cast<int>(HintSlot::kInterrupt) == HintManager::kHintObjectCount - 1;
}
static_assert(TableFollowsTheSlots(), "one row per hint slot, in slot order");

// Sounds of the bank.
constexpr int kHintSound = 41;

// Piece types whose pool the special-piece hints look at.
constexpr int kSkyscraperType = 6;
constexpr int kStadiumType = 8;
constexpr int kTowerType = 9;

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] One hint
// ---------------------------------------------------------------------------

bool HintManager::FirstTimeHint::TryShow() {
  // True means the hint had not been seen, not that it appeared: Show does nothing when the
  // advisor is absent or disabled. The hint is not marked here, so it can be tried again until
  // MarkShown runs.
  GameModel* model = manager_->GetModel();
  if (!model || model->IsHintSeen(id_)) return false;
  Show();
  return true;
}

// Does not ask whether the hint was seen; that test is TryShow's. With no enabled advisor there is
// no sound either.
void HintManager::FirstTimeHint::Show() {
  Advisor* advisor = manager_->GetAdvisor();
  if (!advisor || !advisor->IsEnabled()) return;
  advisor->AddHint(this);
  PlaySound(kHintSound);
  advisor->Show();
}

// Records the id in the model, so each hint with the same id counts as seen from then on.
void HintManager::FirstTimeHint::MarkShown() {
  if (GameModel* model = manager_->GetModel()) model->MarkHintSeen(id_);
}

// ---------------------------------------------------------------------------
// [SECTION] The manager
// ---------------------------------------------------------------------------

HintManager::HintManager() {
  // The advisor is later handed pointers to these hints, so the list must not grow or move once
  // built. Adding them in table order keeps each hint at its slot's position.
  hints_.reserve(kHintObjectCount);
  for (const HintRow& row : kHintTable) hints_.emplace_back(this, row.id, row.key);
}

// Detaches from the advisor, which would otherwise keep a pointer to a destroyed manager.
HintManager::~HintManager() { SetAdvisor(nullptr); }

void HintManager::SetAdvisor(Advisor* advisor) {
  if (advisor_ == advisor) return;
  Advisor* previous = advisor_;
  // The new advisor is stored before either call, so code that asks for the advisor during them
  // already gets the new one.
  advisor_ = advisor;
  if (previous) previous->DetachHintManager(this);
  if (advisor_) advisor_->AttachHintManager(this);
}

void HintManager::Withdraw(HintSlot slot) {
  if (advisor_) advisor_->WithdrawHint(Get(slot));
}

// The first-district hint needs no player, so it is tried before the null test. Each special-piece
// hint needs two things: the player's build mask allows the piece, and the pool still has one.
// With the stadium bit set but no stadiums left, nothing is said about them.
void HintManager::OnDistrictBought(Player* player, District* /*district*/) {
  Get(HintSlot::kFirstDistrictBought).TryShow();
  if (!player || !model_) return;
  const int allowed = player->GetSpecialBuildMask(nullptr);
  if ((allowed & kStadiumBit) && model_->CountAvailableBuildings(kStadiumType) > 0) {
    Get(HintSlot::kStadium).TryShow();
  }
  if ((allowed & kSkyscraperBit) && model_->CountAvailableBuildings(kSkyscraperType) > 0) {
    // The two parts have ids of their own, 6 and 29, so one can still appear after the other has
    // been seen.
    Get(HintSlot::kKestrane).TryShow();
    Get(HintSlot::kKestrane2).TryShow();
  }
  // The tower's own piece decides: the hint is about building it.
  if ((allowed & kTowerBit) && model_->CountAvailableBuildings(kTowerType) > 0) {
    Get(HintSlot::kKestraneTower).TryShow();
  }
}
