#include "game/presentation/commands/qm_tax_and_taxi_commands.h"

#include "game/presentation/commands/computer_poll.h"
#include "game/presentation/game_window.h"
#include "game/rules/debug_log.h"
#include "game/rules/player.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/choice_view_interfaces.h"
#include "game/view_interfaces/dialog_interfaces.h"
#include "game/view_interfaces/player_view2_interface.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr int kLogTaxDodged = 27;

PlayerView2Interface* CurrentPanel(const PresenterFrame& frame, const Player* player) {
  return frame.GetPanelOf(player);
}

}  // namespace

// [Industry tax]

QMIndustryTaxCommand::QMIndustryTaxCommand(QMGameController* controller, int offered)
    : IndustryTaxCommand(controller, offered), frame_(controller) {}

QMIndustryTaxCommand::~QMIndustryTaxCommand() { Hide(); }

bool QMIndustryTaxCommand::BeginHuman() {
  Player* player = GetCurrentPlayer();
  const bool dodge_allowed = IsOffered(kTaxDodgeCard);
  if (IndustryTaxViewInterface* view = frame_.Views().industry_tax) {
    view->Show(player != nullptr && player->CountIndustrialBuildings() > 0, dodge_allowed);
    shown_ = true;
  }
  if (dodge_allowed) {
    frame_.OfferHint(HintSlot::kReserveCard);
    frame_.OfferHint(HintSlot::kTaxDodgeCard);
  }
  PlayerView2Interface* panel = CurrentPanel(frame_, player);
  if (panel != nullptr && panel->ShowTaxiButton()) frame_.OfferHint(HintSlot::kTaxi);
  return true;
}

bool QMIndustryTaxCommand::UpdateHuman() {
  bool answered = false;
  PlayerView2Interface* panel = CurrentPanel(frame_, GetCurrentPlayer());
  if (panel != nullptr && panel->TakeTaxiPressed()) {
    SetResult(kTaxTaxi);
    answered = true;
  }
  IndustryTaxViewInterface* view = frame_.Views().industry_tax;
  const int chosen = view ? view->GetResult() : 0;
  // A pay or dodge answer of the same frame replaces the taxi.
  if (chosen == kTaxPay || chosen == kTaxDodgeCard) {
    SetResult(chosen);
    ShowAnswer(chosen);
    answered = true;
  }
  return answered;
}

bool QMIndustryTaxCommand::EndHuman() {
  Hide();
  return true;
}

bool QMIndustryTaxCommand::UpdateAI() {
  if (!AskComputerPolicy(frame_.GetController(), *this, poll_)) return false;
  ShowAnswer(GetResult());
  return true;
}

// A tax paid is told by its payment, which says what was paid (without an
// industrial piece nothing is, as the landing's line has said).
void QMIndustryTaxCommand::ShowAnswer(int answer) const {
  if (answer != kTaxDodgeCard) return;
  Player* player = GetCurrentPlayer();
  GameWindow* window = frame_.GetWindow();
  BoardViewInterface* board = frame_.GetBoard();
  if (window != nullptr && board != nullptr && player != nullptr) {
    const int position = static_cast<int>(player->GetData()->board_position());
    window->GetBoardAnimation(kTaxDodgeAnimationSlot).Start(kTaxDodgeAnimation, board->GetSpaceScreenPosition(position));
  }
  frame_.WriteLogLine(kLogTaxDodged, player);
}

void QMIndustryTaxCommand::Hide() {
  if (!shown_) return;
  shown_ = false;
  if (IndustryTaxViewInterface* view = frame_.Views().industry_tax) view->Hide();
  Player* player = GetCurrentPlayer();
  if (PlayerView2Interface* panel = CurrentPanel(frame_, player)) panel->HideTaxiButton();
}

// [Taxi]

QMTaxiCommand::QMTaxiCommand(QMGameController* controller) : TaxiCommand(controller), frame_(controller) {}

QMTaxiCommand::~QMTaxiCommand() { HidePopup(); }

bool QMTaxiCommand::BeginHuman() {
  // The offer brings its own button: a press before it (or a ride called
  // and cancelled, which asks again) has hidden the panel's.
  PlayerView2Interface* panel = CurrentPanel(frame_, GetCurrentPlayer());
  const bool taxi_shown = panel != nullptr && panel->ShowTaxiButton();
  if (taxi_shown) frame_.OfferHint(HintSlot::kTaxi);
  const GameViews& views = frame_.Views();
  // After the card that sent the player here, the space's notice would
  // only say it again: it shows when it asks, beside the taxi button.
  GameWindow* window = frame_.GetWindow();
  const bool told = window != nullptr && window->TakeSpaceToldByCard() == GetKind();
  if (told && !taxi_shown) {
    // Nor does the jail entry that follows say it.
    if (GetKind() == kTaxiOnGoToJail) window->SetSpaceToldByCard(kTaxiOnGoToJail);
    return true;
  }
  switch (GetKind()) {
    case kTaxiOnGo:
      notice_ = views.go_notice;
      break;
    case kTaxiOnFreeParking:
      notice_ = views.free_parking_notice;
      break;
    case kTaxiOnGoToJail:
      notice_ = views.go_to_jail_notice;
      break;
    case kTaxiOnChance:
      // Before the draw there is only the ride to ask about: without a taxi
      // card the card is drawn at once, no panel waits for a press.
      if (taxi_shown) chance_ = views.chance;
      break;
    default:
      // No space of this kind has a notice: the taxi is offered until the
      // next frame only.
      Log(kLogTrace, "Taxi offer of kind %d has no notice", GetKind());
      break;
  }
  if (notice_ != nullptr) notice_->Show();
  // The panel "Draw a chance card." with its OK; no card is drawn yet.
  if (chance_ != nullptr) chance_->ShowNotice();
  return true;
}

bool QMTaxiCommand::UpdateHuman() {
  PlayerView2Interface* panel = CurrentPanel(frame_, GetCurrentPlayer());
  if (panel != nullptr && panel->TakeTaxiPressed()) {
    SetTaken(true);
    return true;
  }
  return PopupClicked();
}

bool QMTaxiCommand::PopupClicked() const {
  if (frame_.GetWindow() == nullptr) return true;
  if (notice_ != nullptr) return notice_->IsClicked();
  if (chance_ != nullptr) return chance_->IsClicked();
  // A missing notice counts as clicked.
  return true;
}

bool QMTaxiCommand::EndHuman() {
  // Declining the ride to jail is a press on "Go to jail!" itself: the
  // notice stays up, pressed, for the jail entry that follows, which would
  // otherwise show it afresh and wait for a second press.
  if (GetKind() == kTaxiOnGoToJail && !GetTaken() && notice_ != nullptr && notice_->IsClicked()) notice_ = nullptr;
  HidePopup();
  if (PlayerView2Interface* panel = CurrentPanel(frame_, GetCurrentPlayer())) panel->HideTaxiButton();
  return true;
}

bool QMTaxiCommand::BeginAI() {
  AskComputerPolicy(frame_.GetController(), *this, poll_);
  return true;
}

void QMTaxiCommand::HidePopup() {
  const bool live = frame_.GetWindow() != nullptr;
  if (live && notice_ != nullptr) notice_->Hide();
  if (live && chance_ != nullptr) chance_->Hide();
  notice_ = nullptr;
  chance_ = nullptr;
}
