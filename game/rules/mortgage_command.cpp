/*
 * Switches a district between mortgaged and unmortgaged, treating a stored mortgage value above 0
 * as mortgaged. Init names the district; Apply flips its state in the model and notes the
 * direction in mortgaged_. No balance changes here.
 */
#include "game/rules/mortgage_command.h"

#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"

MortgageCommand::MortgageCommand(KestraneController* controller) : GameCommand(controller, true) {}
MortgageCommand::~MortgageCommand() = default;

void MortgageCommand::Init(int district_id, int value) {
  district_id_ = district_id;
  value_ = value;
}

std::string MortgageCommand::ToString() const {
  return "MORTGAGE_COMMAND:" + std::to_string(district_id_);
}

void MortgageCommand::Apply() {
  GameModel* model = GetModel();
  District* district = model ? model->GetDistrictById(district_id_) : nullptr;
  if (district == nullptr) {
    Log(kLogError, "MortgageCommand: no district %d", district_id_);
    return;
  }
  if (district->GetMortgageValue() > 0) {
    mortgaged_ = false;
    district->GetData()->set_mortgage_value(0);
    return;
  }
  mortgaged_ = true;
  district->GetData()->set_mortgage_value(district->GetRent(false, true));
  // Only taking a mortgage raises the count, not repaying one, and a district without an owner
  // counts for nobody.
  if (Player* owner = district->GetOwner()) {
    auto* stats = owner->GetData()->mutable_volatile_stats();
    stats->set_mortgage_count(stats->mortgage_count() + 1);
  }
}
