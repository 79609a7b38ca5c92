/*
 * Keeps a player's record and its object lists in step, and answers rule questions from them.
 * Holdings exist twice, as pointers here and as ids in PlayerData, so the Add and Remove methods
 * change both. Counts, build masks and worth are worked out from the pointer lists at each call.
 * The pointer ai_ owns nothing: it refers to owned_ai_ or advisor_, so code that replaces either
 * object must also keep ai_ valid.
 */
#include "game/rules/player.h"

#include <algorithm>
#include <limits>

#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/computer_player.h"
#include "game/rules/district.h"
#include "game/rules/district_color_group.h"
#include "game/rules/game_model.h"
#include "game/rules/player_stats.h"
#include "game/rules/repeated_id.h"
#include "gen_src/PlayerData.pb.h"

Player::Player(PlayerData* data, GameModel* model, int index)
    : data_(data), model_(model), index_(index) {
  Init();
}

Player::Player(PlayerData* data) : data_(data) { Init(); }

void Player::Init() {
  // A saved token stands where its last move ended: a resumed game's first
  // stop on Go on the way is no landing there, as in the game never saved.
  move_target_ = static_cast<int>(data_->board_position());
  if (data_->has_ai()) CreateAI();
  if (data_->has_advisor()) CreateAdvisor();
  // The mutable accessors create missing stats records, so the view has something to point at even
  // for a new player.
  stats_ = std::make_unique<PlayerStats>(data_->mutable_volatile_stats(),
                                         data_->mutable_persistent_stats());
  MarkCareerStart();
}

void Player::MarkCareerStart() {
  // Settling comes before the copy, so that counters it changes are already in the baseline and do
  // not show up as later gains.
  if (model_ != nullptr) model_->SettlePlayTime();
  if (!career_start_) career_start_ = std::make_unique<PlayerData_PersistentStats>();
  career_start_->CopyFrom(data_->persistent_stats());
}

Player::~Player() {
  // Cleared first because it may point into either of the two objects destroyed next.
  ai_ = nullptr;
  owned_ai_.reset();
  advisor_.reset();
  stats_.reset();
}

ComputerPlayer* Player::CreateAI() {
  // Must be read before owned_ai_ is replaced, which destroys the object ai_ may point to. While
  // the advisor stands in, the new computer player waits until UseAdvisorAsAI(false) selects it.
  const bool standing_in = ai_ != nullptr && ai_ != owned_ai_.get();
  owned_ai_ = MakeComputerPlayer(model_, this, data_->mutable_ai());
  owned_ai_kind_ = owned_ai_ ? owned_ai_->GetKind() : -1;
  if (!standing_in) ai_ = owned_ai_.get();
  return owned_ai_.get();
}

ComputerPlayer* Player::CreateAdvisor() {
  // If the advisor is answering now, ai_ has to follow the replacement or it would point to a
  // destroyed object. Otherwise a new advisor does not take over by itself.
  const bool standing_in = ai_ != nullptr && ai_ == advisor_.get();
  advisor_ = MakeComputerPlayer(model_, this, data_->mutable_advisor());
  if (standing_in) ai_ = advisor_.get();
  return advisor_.get();
}

void Player::UseAdvisorAsAI(bool on) {
  if (on) {
    if (advisor_ != nullptr) ai_ = advisor_.get();
  } else {
    ai_ = owned_ai_.get();
  }
}

int32_t Player::GetMoney() const { return static_cast<int32_t>(data_->money()); }

// A debt of -200 is stored as 4294967096, and the cast in GetMoney turns it back into -200.
void Player::SetMoney(int32_t money) { data_->set_money(static_cast<uint32_t>(money)); }

void Player::RaiseHighestCash() {
  const int32_t money = GetMoney();
  auto* stats = data_->mutable_persistent_stats();
  // Widened to 64 bits so that a stored value above the signed 32-bit range does not turn negative
  // in the comparison.
  const int64_t highest = stats->highest_cash();
  if (money > 0 && money > highest) stats->set_highest_cash(static_cast<uint32_t>(money));
}

const std::string& Player::GetName() const { return data_->name(); }
bool Player::IsActive() const { return data_->active(); }

// Adding a district twice does no harm. The pointer list and the id list are checked separately,
// because a record that already holds ids starts out with an empty pointer list.
void Player::AddDistrict(District* district) {
  if (district == nullptr) return;
  district->SetOwner(this);
  if (std::find(districts_.begin(), districts_.end(), district) == districts_.end()) {
    districts_.push_back(district);
  }
  if (!ContainsRepeatedId(data_->owned_district_ids(), district->GetId())) {
    data_->add_owned_district_ids(static_cast<uint32_t>(district->GetId()));
  }
  // Runs after the list has changed, since the flag is worked out from districts_.
  SyncKestraneTowerFlag();
}

void Player::RemoveDistrict(District* district) {
  if (district == nullptr) return;
  auto it = std::find(districts_.begin(), districts_.end(), district);
  if (it != districts_.end()) districts_.erase(it);
  RemoveRepeatedId(district->GetId(), data_->mutable_owned_district_ids());
  SyncKestraneTowerFlag();
}

void Player::AddCard(Card* card) {
  if (card == nullptr) return;
  if (std::find(cards_.begin(), cards_.end(), card) == cards_.end()) cards_.push_back(card);
  if (!ContainsRepeatedId(data_->owned_chance_card_ids(), card->GetId())) {
    data_->add_owned_chance_card_ids(static_cast<uint32_t>(card->GetId()));
  }
}

void Player::RemoveCard(Card* card) {
  if (card == nullptr) return;
  auto it = std::find(cards_.begin(), cards_.end(), card);
  if (it != cards_.end()) cards_.erase(it);
  RemoveRepeatedId(card->GetId(), data_->mutable_owned_chance_card_ids());
}

// With several cards of the type, the one that comes first in the list is returned; without one,
// nullptr.
Card* Player::FindCard(int type) const {
  for (Card* card : cards_) {
    if (card->GetType() == type) return card;
  }
  return nullptr;
}

std::vector<District*> Player::GetDistrictsInGroup(const std::vector<District*>* list,
                                                   int group) const {
  // An empty list is not the same as nullptr: it gives no districts, while nullptr falls back to
  // the owned ones.
  const std::vector<District*>& source = list ? *list : districts_;
  std::vector<District*> result;
  for (District* district : source) {
    if (district != nullptr && district->GetColorGroup() == group) result.push_back(district);
  }
  return result;
}

int Player::CountDistrictsInGroup(int group) const {
  return static_cast<int>(std::count_if(districts_.begin(), districts_.end(),
                                        [group](const District* d) { return d->GetColorGroup() == group; }));
}

// Mortgaged districts count towards a complete group too.
int Player::CountCompleteColorGroups() const {
  int complete = 0;
  for (int group = 0; group < kColorGroupCount; ++group) {
    if (CountDistrictsInGroup(group) >= GroupSize(group)) ++complete;
  }
  return complete;
}

int Player::CountStadiums() const {
  return static_cast<int>(std::count_if(districts_.begin(), districts_.end(),
                                        [](const District* d) { return d->HasBuildingType(kStadium); }));
}

int Player::CountMortgagedDistricts() const {
  return static_cast<int>(std::count_if(districts_.begin(), districts_.end(),
                                        [](const District* d) { return d->GetMortgageValue() > 0; }));
}

int Player::CountUnmortgagedDistricts() const {
  return CountDistricts() - CountMortgagedDistricts();
}

// Counts pieces, not districts: two industrial pieces on one district add 2.
int Player::CountIndustrialBuildings() const {
  int count = 0;
  for (const District* district : districts_) {
    for (const Building* piece : district->GetBuildings()) {
      if (Building::IsIndustrialType(piece->GetType())) ++count;
    }
  }
  return count;
}

bool Player::HasHazardDistrict() const {
  return std::any_of(districts_.begin(), districts_.end(),
                     [](const District* d) { return d->HasHazard(); });
}

bool Player::OwnsKestraneTower() const {
  return std::any_of(districts_.begin(), districts_.end(),
                     [](const District* d) { return d->HasBuildingType(kKestraneTower); });
}

void Player::SyncKestraneTowerFlag() {
  const bool owns = OwnsKestraneTower();
  if (data_->kestrane_tower() != owns) data_->set_kestrane_tower(owns);
}

// Each group is judged alone and its bits are then merged. Two districts of a three-district group
// allow a stadium (0x100); all three allow a skyscraper as well (0x140).
int Player::GetSpecialBuildMask(const std::vector<District*>* list) const {
  const std::vector<District*>& source = list ? *list : districts_;
  int mask = 0;
  int complete_groups = 0;
  for (int group = 0; group < kColorGroupCount; ++group) {
    const std::vector<District*> in_group = GetDistrictsInGroup(&source, group);
    if (in_group.size() < 2) continue;
    int bits = 1 << kStadium;
    if (static_cast<int>(in_group.size()) >= GroupSize(group)) {
      bits |= 1 << kSkyscraper;
      ++complete_groups;
    }
    // A piece already standing removes its bit for this group only; another group may still set
    // that bit in the merged mask.
    for (const District* district : in_group) {
      if (district->HasBuildingType(kStadium)) bits &= ~(1 << kStadium);
      if (district->HasBuildingType(kSkyscraper)) bits &= ~(1 << kSkyscraper);
    }
    mask |= bits;
  }
  // The tower needs two complete groups and is ruled out by a tower on any district of the list,
  // whatever its group.
  if (complete_groups > 1) {
    const bool has_tower = std::any_of(source.begin(), source.end(), [](const District* d) {
      return d != nullptr && d->HasBuildingType(kKestraneTower);
    });
    if (!has_tower) mask |= 1 << kKestraneTower;
  }
  return mask;
}

bool Player::CanBuildSpecial() const {
  if (model_ == nullptr) return false;
  const int mask = GetSpecialBuildMask(nullptr);
  // The right to build and the supply must match for the same piece: a mask of 0x100 is no use
  // when the stadiums have run out, even if skyscrapers are left.
  return ((mask & (1 << kStadium)) && model_->CountAvailableBuildings(kStadium) > 0) ||
         ((mask & (1 << kSkyscraper)) && model_->CountAvailableBuildings(kSkyscraper) > 0) ||
         ((mask & (1 << kKestraneTower)) && model_->CountAvailableBuildings(kKestraneTower) > 0);
}

bool Player::CanBuild() const {
  if (model_ == nullptr) return false;
  // While trade_united is set, this branch decides alone and the district and railroad checks
  // below are not reached.
  if (data_->trade_united()) {
    if (data_->trade_unit_value() <= 0) return false;
    return model_->HasAvailableBuilding(63);
  }
  // A player whose districts are all mortgaged, or who has none, can still build while a railroad
  // piece is available.
  return CountUnmortgagedDistricts() > 0 || model_->CountAvailableBuildings(kRailRoad) > 0;
}

int32_t Player::GetWorth() const {
  int64_t worth = GetMoney();
  const bool tower = OwnsKestraneTower();
  for (const District* district : districts_) {
    if (district->GetMortgageValue() > 0) continue;
    int64_t rent = district->GetRentAt(district->GetRentLevel(true));
    // The tower and the group's skyscraper do not stack: with both, a rent of 100 counts as 200,
    // not 400.
    if (tower || (district->GetGroup() && district->GetGroup()->HasSkyscraperOf(this))) rent *= 2;
    worth += rent;
  }
  // The sum is kept in 64 bits and clamped, so large rents stop at the 32-bit limit and do not
  // wrap into a negative worth.
  return static_cast<int32_t>(std::clamp<int64_t>(worth, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void Player::GetDice(int* die1, int* die2) const {
  if (die1) *die1 = die1_;
  if (die2) *die2 = die2_;
}

void Player::SetDice(int die1, int die2) {
  die1_ = die1;
  die2_ = die2;
}

void Player::ResetTurnFlags() {
  data_->set_double_dice_count(0);
  data_->set_finished_turn(false);
  // The guard matters: mutable_ai() would create an ai record for a human, and Init makes a
  // computer player wherever that record exists.
  if (owned_ai_ != nullptr) data_->mutable_ai()->mutable_turn_memory()->set_intervention_tried(false);
  die1_ = 0;
  die2_ = 0;
  data_->set_trade_unit_value(0);
  data_->set_total_trade_unit_value(0);
  data_->set_trade_united(false);
  // Drops the claim without touching the balance, so a debt has to be settled before this runs.
  data_->set_creditor_id(-1);
  data_->set_creditor_claim(0);
  // Comes last, so the computer player ends its turn with the record already reset.
  if (owned_ai_ != nullptr) owned_ai_->EndTurn();
}

std::string UpperCaseName(const std::string& name) {
  std::string upper = name;
  // ASCII only: a byte of a UTF-8 sequence must never be changed, and the
  // C library's toupper would do so under a single-byte locale.
  for (char& c : upper) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') c = static_cast<char>(byte - 'a' + 'A');
  }
  return upper;
}

std::string Player::GetUpperCaseName() const { return UpperCaseName(data_->name()); }

namespace {
// Wraps the index into 0 to 31, since a shift outside that range is undefined: 33 gives bit 1 and
// -1 gives bit 31.
uint32_t AchievementBit(int bit) { return 1u << (((bit % 32) + 32) % 32); }
}  // namespace

void Player::SetAchievement(int bit) { data_->set_achievements(data_->achievements() | AchievementBit(bit)); }
// Replaces the whole set, so bits missing from the mask are lost; SetAchievement only adds.
void Player::SetAchievements(uint32_t mask) { data_->set_achievements(mask); }
uint32_t Player::GetAchievements() const { return data_->achievements(); }
bool Player::HasAchievement(int bit) const { return (data_->achievements() & AchievementBit(bit)) != 0; }
