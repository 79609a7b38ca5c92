/*
 * Moves one district between two players, or between a player and the bank. Init stores plain
 * indices, and Apply looks them up in the model, checks them before it changes anything, takes the
 * district from the giver, and then either clears it for the bank or adds it to the taker.
 */
#include "game/rules/district_transaction_command.h"

#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"

DistrictTransactionCommand::DistrictTransactionCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
DistrictTransactionCommand::~DistrictTransactionCommand() = default;

void DistrictTransactionCommand::Init(int kind, int giver, int taker, int district_id) {
  kind_ = kind;
  giver_ = giver;
  taker_ = taker;
  district_id_ = district_id;
}

std::string DistrictTransactionCommand::ToString() const {
  return "ACQUIRE_DISTRICT_COMMAND:" + std::to_string(giver_) + "|" + std::to_string(taker_) +
         "|" + std::to_string(district_id_);
}

void DistrictTransactionCommand::Apply() {
  GameModel* model = GetModel();
  if (model == nullptr) return;
  District* district = model->GetDistrictById(district_id_);
  Player* giver = giver_ < 0 ? nullptr : model->GetPlayer(giver_);
  Player* taker = taker_ < 0 ? nullptr : model->GetPlayer(taker_);
  // A negative index stands for the bank and is allowed to give a null player; an index from 0 up
  // that finds no player is an error, and the model is left untouched.
  if (district == nullptr || (giver_ >= 0 && giver == nullptr) ||
      (taker_ >= 0 && taker == nullptr)) {
    Log(kLogError, "DistrictTransactionCommand: district %d from %d to %d", district_id_, giver_,
        taker_);
    return;
  }

  if (giver != nullptr) {
    district->SetOwner(nullptr);
    giver->RemoveDistrict(district);
  }
  // A district has one owner: whoever still holds it lets it go too.
  if (Player* owner = district->GetOwner()) {
    Log(kLogWarning, "District %d taken from player %d, not from %d", district_id_,
        owner->GetIndex(), giver_);
    district->SetOwner(nullptr);
    owner->RemoveDistrict(district);
  }

  // The bank keeps no list of districts, so having no owner is the final state and the steps for a
  // taker are skipped.
  if (taker == nullptr) {
    district->ClearHouses();
    district->GetData()->set_mortgage_value(0);
    return;
  }
  if (kind_ == kDistrictBankruptSale) district->ClearHouses();
  taker->AddDistrict(district);
  // The has_ai test must come first: mutable_ai would otherwise create computer-player data for a
  // human victim. A theft from the bank has no victim to remember it.
  if (kind_ == kDistrictTheft && giver != nullptr && giver->GetData()->has_ai()) {
    giver->GetData()->mutable_ai()->mutable_static_memory()->set_last_player_who_attacked_me(
        taker_);
  }
}
