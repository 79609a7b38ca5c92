/*
 * Asks the current player whether to buy the district, send it to auction or take a taxi, and
 * records the answer as the command's result. For a human, BeginHuman shows the pop-up and
 * UpdateHuman polls its buttons, with OnDialogResult finishing a purchase that needed confirming.
 * A computer player's answer comes from the policy, and both ways share ShowPurchase. Hide undoes
 * the human display, from EndHuman or from the destructor.
 */
#include "game/presentation/commands/qm_buy_choice_command.h"

#include "game/presentation/advisor.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/district.h"
#include "game/rules/player.h"
#include "game/view_interfaces/card_popup_interfaces.h"
#include "game/view_interfaces/district_card_interface.h"

QMBuyChoiceCommand::QMBuyChoiceCommand(QMGameController* controller)
    : BuyChoiceCommand(controller), frame_(controller) {}

// Disposed mid-question (quit, restart), what the human phase showed goes.
QMBuyChoiceCommand::~QMBuyChoiceCommand() {
  // The computer phases never leave kNew, so a computer player's command has nothing to take down.
  if (wait_state_ != kNew) Hide();
}

void QMBuyChoiceCommand::ShowPurchase() const {
  const Player* player = GetCurrentPlayer();
  const District* district = GetDistrict();
  if (BoardViewInterface* board = frame_.GetBoard(); board && player) {
    board->PlayPlayerMoverAnimation(player->GetIndex(), BoardViewInterface::kMoverHappy);
  }
  frame_.WriteLogLine(kLogBuy, player, {district, district ? district->GetPrice() : 0});
}

void QMBuyChoiceCommand::Purchase() {
  SetResult(kBuyDistrict);
  ShowPurchase();
  // The next UpdateHuman sees this state and ends the phase; the purchase may come from a dialog
  // callback, which cannot end it itself.
  wait_state_ = kDecided;
}

bool QMBuyChoiceCommand::BeginHuman() {
  const GameViews& views = frame_.Views();
  const District* district = GetDistrict();
  Player* player = GetCurrentPlayer();
  if (views.buy) {
    views.buy->SetPriceText(district ? district->GetPrice() : 0);
    views.buy->Show(district ? district->GetId() : -1, true, true);
    if (Advisor* advisor = frame_.GetAdvisor()) advisor->PlaceBesidePopUp();
  }
  if (views.district_card) {
    // Asked after the pop-up is shown, since the card takes its place from it.
    if (views.buy) views.district_card->SetPosition(views.buy->GetCardPosition());
    views.district_card->ShowTabs(DistrictCardInterface::kAllTabs, true);
    views.district_card->SetDistrict(district);
  }
  PlayerView2Interface* panel = frame_.GetPanelOf(player);
  if (panel && panel->ShowTaxiButton()) frame_.OfferHint(HintSlot::kTaxi);
  if (views.generic_dialog) views.generic_dialog->SetListener(this);
  frame_.WriteLogLine(kLogLandDistrict, player, {district});
  wait_state_ = kWaitingForButton;
  return true;
}

bool QMBuyChoiceCommand::UpdateHuman() {
  if (wait_state_ == kDecided) return true;
  // While the confirmation is open, the taxi and auction buttons are not polled.
  if (wait_state_ != kWaitingForButton) return false;
  Player* player = GetCurrentPlayer();
  PlayerView2Interface* panel = frame_.GetPanelOf(player);
  if (panel && panel->TakeTaxiPressed()) {
    SetResult(kBuyTakeTaxi);
    return true;
  }
  GameWindow* window = frame_.GetWindow();
  if (window == nullptr) return false;
  if (window->HasButton(kBuyButton)) {
    // Taken off before it is acted on, so one click is not handled again at the next update.
    window->RemoveButton(kBuyButton);
    const District* district = GetDistrict();
    // True means the dialog is open and will answer later; otherwise the purchase is made at once.
    if (window->ConfirmSpending(district ? district->GetPrice() : 0, player)) {
      wait_state_ = kConfirming;
    } else {
      Purchase();
    }
    return false;
  }
  if (window->HasButton(kAuctionButton)) {
    window->RemoveButton(kAuctionButton);
    SetResult(kBuySendToAuction);
    return true;
  }
  return false;
}

void QMBuyChoiceCommand::OnDialogResult(int button) {
  // Only the confirmation this command opened is answered here.
  if (wait_state_ != kConfirming) return;
  if (button == 0) {
    Purchase();
  } else {
    // A refusal returns to the question, with the pop-up still up, so auction and taxi remain open
    // to the player.
    wait_state_ = kWaitingForButton;
  }
}

void QMBuyChoiceCommand::Hide() {
  // EndHuman and then the destructor both come here; the second call must not hide views that may
  // by then serve another command.
  if (hidden_) return;
  hidden_ = true;
  const GameViews& views = frame_.Views();
  if (views.buy) views.buy->Hide();
  if (views.district_card) views.district_card->Hide();
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->PlaceAtRest();
  const Player* player = GetCurrentPlayer();
  if (PlayerView2Interface* panel = frame_.GetPanelOf(player)) {
    panel->HideTaxiButton();
  }
  if (views.generic_dialog && views.generic_dialog->GetListener() == this) {
    views.generic_dialog->SetListener(nullptr);
  }
  // A late click on the pop-up would buy at the next one.
  if (GameWindow* window = frame_.GetWindow()) {
    window->RemoveButton(kBuyButton);
    window->RemoveButton(kAuctionButton);
  }
}

bool QMBuyChoiceCommand::EndHuman() {
  Hide();
  return true;
}

bool QMBuyChoiceCommand::BeginAI() {
  frame_.WriteLogLine(kLogLandDistrict, GetCurrentPlayer(), {GetDistrict()});
  return true;
}

bool QMBuyChoiceCommand::UpdateAI() {
  // Asked again at each update until the policy has answered; only a purchase needs showing here.
  if (!frame_.AskPolicy<BuyChoiceCommand>(*this, poll_, true)) return false;
  if (GetResult() == kBuyDistrict) ShowPurchase();
  return true;
}
