#include "game/presentation/commands/qm_draw_chance_command.h"

#include <string>

#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "game/base/sound_bank.h"
#include "game/presentation/commands/computer_poll.h"
#include "game/presentation/game_window.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/game_model.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/rules/taxi_command.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/choice_view_interfaces.h"

namespace {

constexpr int kLogChanceCard = 79;
// What graffiti costs per district and a toxic dump per piece (thousands).
constexpr int kGraffitiPerDistrict = 50;
constexpr int kToxicPerPiece = 1000;
// The model's district-mask flags: owned by another player, unowned, with a
// bonus.
constexpr int kOwnedByOther = 0x02;
constexpr int kUnowned = 0x04;
constexpr int kWithBonus = 0x20;

int CountPiecesOfType(const Player& player, int type) {
  int count = 0;
  for (const District* district : player.GetDistricts()) {
    for (const Building* piece : district->GetBuildings()) count += piece && piece->GetType() == type ? 1 : 0;
  }
  return count;
}

// The space a card sends the player to and says so itself, by the kind of
// that space's taxi offer; -1 for the other cards. Toxic waste sends a
// player without a sewage plant to jail, and its line says so.
int SpaceToldBy(int card_type, const Player& player) {
  switch (card_type) {
    case kCardGo:
      return kTaxiOnGo;
    case kCardGoToJail:
      return kTaxiOnGoToJail;
    case kCardToxicWaste:
      return CountPiecesOfType(player, kSewagePlant) == 0 ? kTaxiOnGoToJail : -1;
    default:
      return -1;
  }
}

TString Decimal(int value) { return TString(std::to_string(value).c_str()); }
TString Money(int thousands) { return TString(FormatMoney(thousands).c_str()); }

// The type-0 piece the free-build card offers fits one of the player's
// unmortgaged districts.
bool CanBuildFree(GameModel& model, Player& player) {
  if (player.GetDistricts().empty() || !model.HasAvailableBuilding(TypeBit(kResidential))) return false;
  return BuildableDistrictMask(&model, kResidential, GetUnmortgagedDistricts(&player)) != 0;
}

}  // namespace

QMDrawChanceCommand::QMDrawChanceCommand(QMGameController* controller)
    : DrawChanceCommand(controller), frame_(controller) {}

QMDrawChanceCommand::~QMDrawChanceCommand() { Hide(); }

bool QMDrawChanceCommand::BeginHuman() {
  Player* player = GetCurrentPlayer();
  ChanceCard* card = GetCard();
  if (ChanceViewInterface* view = frame_.Views().chance) {
    view->SetCard(card);
    view->ShowCard();
    shown_ = true;
  }
  const bool human = player != nullptr && !player->IsComputer();
  if (human) frame_.OfferHint(HintSlot::kChance);
  if (card == nullptr) return true;
  // A human's card: a computer's taxi offers show no notice to take it.
  if (GameWindow* window = frame_.GetWindow()) {
    window->SetSpaceToldByCard(human ? SpaceToldBy(card->GetType(), *player) : -1);
  }
  // Every player's card is named in the log, before what it does there.
  frame_.WriteLogLine(kLogChanceCard, player, {card->GetType()});
  ReactWithToken(card->GetType());
  // The lines speak to the player who drew the card ("you pay", "choose"):
  // a computer's card is told by the card alone.
  const Feedback feedback = human ? FeedbackFor(card->GetType()) : Feedback{};
  if (feedback.key != nullptr) {
    const TString text = PresenterFrame::Text(feedback.key, feedback.first, feedback.second);
    if (feedback.asks) {
      frame_.ShowLowerInstruction(text);
    } else {
      frame_.ShowLowerNotice(text);
    }
  }
  return true;
}

void QMDrawChanceCommand::ReactWithToken(int card_type) const {
  Player* player = GetCurrentPlayer();
  BoardViewInterface* board = frame_.GetBoard();
  const int seat = player ? player->GetIndex() : -1;
  switch (card_type) {
    case kCardRentDodge:
    case kCardTaxi:
    case kCardTaxDodge:
    case kCardGetOutOfJail:
    case kCardGo:
    case kCardEasyMoney:
      if (board != nullptr) board->PlayPlayerMoverAnimation(seat, kHappyMover);
      break;
    // The jail line waits for the jail: a taxi may still take the player
    // elsewhere.
    case kCardGoToJail:
    case kCardToxicWaste:
    case kCardMiddleton:
    case kCardDiamondHills:
      if (board != nullptr) board->PlayPlayerMoverAnimation(seat, kSadMover);
      break;
    default:
      break;
  }
}

QMDrawChanceCommand::Feedback QMDrawChanceCommand::FeedbackFor(int card_type) const {
  GameModel* model = frame_.GetModel();
  Player* player = GetCurrentPlayer();
  Feedback feedback;
  if (model == nullptr || player == nullptr) return feedback;
  const int districts = static_cast<int>(player->GetDistricts().size());
  switch (card_type) {
    case kCardAuction:
      feedback.key = "feedback.chanceauction";
      feedback.asks = true;
      break;
    case kCardOvercrowding:
      feedback.key = "feedback.chanceprison";
      feedback.asks = true;
      break;
    case kCardRailroad:
      feedback.key = "feedback.chancerailroad";
      feedback.asks = true;
      break;
    case kCardFreeBuild:
      // The pick that follows asks for the district itself, once the board
      // takes it: the card takes every press while it shows.
      if (!CanBuildFree(*model, *player)) feedback.key = "feedback.chancefreebuild2";
      break;
    case kCardSewage:
      feedback.key = "feedback.chancesewage";
      feedback.asks = true;
      break;
    case kCardEarthquake:
      if ((model->GetDistrictMask(kOwnedByOther) & model->GetDistrictMask(kWithBonus)) != 0) {
        feedback.key = "feedback.chanceearthquake1";
        feedback.asks = true;
      } else if (model->CountAvailableBuildings(kPowerStation) + model->CountAvailableBuildings(kSewagePlant) +
                     model->CountAvailableBuildings(kPrison) + model->CountAvailableBuildings(kRubbishDump) >
                 0) {
        feedback.key = "feedback.chanceearthquake2";
        feedback.asks = true;
      }
      break;
    case kCardGraffiti:
      if (districts > 0) {
        feedback = {"feedback.chancegraffiti", Decimal(districts), Money(districts * kGraffitiPerDistrict)};
      }
      break;
    case kCardToxicWaste: {
      const int pieces = CountPiecesOfType(*player, kSewagePlant);
      feedback = pieces > 0 ? Feedback{"feedback.chancetoxic1", Decimal(pieces), Money(pieces * kToxicPerPiece)}
                            : Feedback{"feedback.chancetoxic2", {}, {}};
      break;
    }
    case kCardInheritance:
      // With every district owned there is nothing to choose (or to pay):
      // the rules' own notice says so.
      if (model->GetDistrictMask(kUnowned) != 0) {
        feedback.key = "feedback.chanceinheritance";
        feedback.asks = true;
      }
      break;
    case kCardRepossessed:
      // With districts the player chooses the one the bank takes.
      feedback.key = districts == 0 ? "feedback.chancerepossessed2" : "feedback.chancerepossessed1";
      feedback.asks = districts > 0;
      break;
    case kCardSteal:
      feedback.key = "feedback.chancesteal";
      feedback.asks = true;
      break;
    default:
      break;
  }
  return feedback;
}

bool QMDrawChanceCommand::UpdateHuman() {
  const int type = GetCard() ? GetCard()->GetType() : -1;
  if (type == kCardRentDodge || type == kCardTaxDodge || type == kCardEarthquake) {
    if (!sound_played_) PlaySound(type == kCardEarthquake ? kEarthquakeSound : kDodgeJingle);
    sound_played_ = true;
  } else {
    sound_played_ = false;
  }
  ChanceViewInterface* view = frame_.Views().chance;
  // Without a card to click the command does not wait.
  return view == nullptr || view->IsClicked();
}

bool QMDrawChanceCommand::UpdateAI() {
  if (AskComputerPolicy(frame_.GetController(), *this, poll_)) return true;
  return UpdateHuman();
}

bool QMDrawChanceCommand::EndHuman() {
  Hide();
  sound_played_ = false;
  return true;
}

void QMDrawChanceCommand::Hide() {
  if (!shown_) return;
  shown_ = false;
  if (ChanceViewInterface* view = frame_.Views().chance) view->Hide();
}
