/*
 * Builds the question commands and finds the district that a buy or rent question is about. They
 * are not recordable and their Apply is empty, so posting one changes neither the model nor the
 * controller's history. The answer travels back in the command's own result fields, which the
 * listener must read before the command is disposed.
 */
#include "game/rules/choice_commands.h"

#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

District* DistrictUnderPlayer(const GameModel* model, const Player* player) {
  // Both GetDistrict methods pass this null on, so their callers must expect it when there is no
  // model or no current player.
  if (model == nullptr || player == nullptr) return nullptr;
  // The position is read at each call and not kept, so the district follows the player if the
  // position changes while the question is open.
  return model->GetDistrictAtPosition(static_cast<int>(player->GetData()->board_position()));
}

}  // namespace

// offered is a mask: a jail question made with 5 offers bail (1) and the card (4), and
// IsOffered(2) is false.
OfferedChoiceCommand::OfferedChoiceCommand(KestraneController* controller, int offered)
    : GameCommand(controller, false), offered_(offered) {}
OfferedChoiceCommand::~OfferedChoiceCommand() = default;
void OfferedChoiceCommand::Apply() {}

// The answers here are plain numbers and not bits. Buying is 0, so the unanswered state has to be
// -1, whereas the offered questions start at 0.
BuyChoiceCommand::BuyChoiceCommand(KestraneController* controller)
    : GameCommand(controller, false) {}
BuyChoiceCommand::~BuyChoiceCommand() = default;
std::string BuyChoiceCommand::ToString() const { return "BUY_CHOICE_COMMAND"; }
void BuyChoiceCommand::Apply() {}
District* BuyChoiceCommand::GetDistrict() const {
  return DistrictUnderPlayer(GetModel(), GetCurrentPlayer());
}

RentChoiceCommand::RentChoiceCommand(KestraneController* controller, int offered)
    : OfferedChoiceCommand(controller, offered) {}
RentChoiceCommand::~RentChoiceCommand() = default;
std::string RentChoiceCommand::ToString() const { return "RENT_CHOICE_COMMAND"; }
District* RentChoiceCommand::GetDistrict() const {
  return DistrictUnderPlayer(GetModel(), GetCurrentPlayer());
}

JailChoiceCommand::JailChoiceCommand(KestraneController* controller, int offered)
    : OfferedChoiceCommand(controller, offered) {}
JailChoiceCommand::~JailChoiceCommand() = default;
std::string JailChoiceCommand::ToString() const { return "JAIL_CHOICE_COMMAND"; }

IndustryTaxCommand::IndustryTaxCommand(KestraneController* controller, int offered)
    : OfferedChoiceCommand(controller, offered) {}
IndustryTaxCommand::~IndustryTaxCommand() = default;
std::string IndustryTaxCommand::ToString() const { return "INDUSTRY_TAX_COMMAND"; }

// The highest ViewActionCode bit is 4096, so a mask of these bits keeps its value as an int.
DefaultChoiceCommand::DefaultChoiceCommand(KestraneController* controller,
                                           uint32_t allowed_actions)
    : OfferedChoiceCommand(controller, static_cast<int>(allowed_actions)) {}
DefaultChoiceCommand::~DefaultChoiceCommand() = default;
std::string DefaultChoiceCommand::ToString() const { return "DEFAULT_CHOICE_COMMAND"; }

// The map is taken by value and moved in, so the command owns its menu for as long as it lives.
ChooseActionCommand::ChooseActionCommand(KestraneController* controller,
                                         std::map<std::string, std::string> actions)
    : GameCommand(controller, false), actions_(std::move(actions)) {}
ChooseActionCommand::~ChooseActionCommand() = default;
std::string ChooseActionCommand::ToString() const { return "CHOOSE_ACTION_COMMAND"; }
void ChooseActionCommand::Apply() {}
