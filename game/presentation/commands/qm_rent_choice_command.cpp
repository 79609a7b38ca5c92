/*
 * Puts the rent question to the current player and turns the answer into one result code.
 * BeginHuman opens the pop-up, the district card and the taxi button; UpdateHuman then polls for a
 * press each frame, while UpdateAI asks the policy instead. A dodge from either side goes through
 * ShowRentDodge, so it looks and is logged the same. Hide undoes what BeginHuman opened, guarded
 * by shown_, and is reached from both EndHuman and the destructor.
 */
#include "game/presentation/commands/qm_rent_choice_command.h"

#include "game/base/popup_buttons.h"
#include "game/base/sound_bank.h"
#include "game/presentation/advisor.h"
#include "game/presentation/commands/computer_poll.h"
#include "game/presentation/commands/unlock_achievement.h"
#include "game/presentation/game_window.h"
#include "game/rules/district.h"
#include "game/rules/player.h"
#include "game/view_interfaces/card_popup_interfaces.h"
#include "game/view_interfaces/district_card_interface.h"

namespace {

constexpr int kLogRentDodged = 19;

}  // namespace

QMRentChoiceCommand::QMRentChoiceCommand(QMGameController* controller, int offered)
    : RentChoiceCommand(controller, offered), frame_(controller) {}

QMRentChoiceCommand::~QMRentChoiceCommand() { Hide(); }

// Gives 0 without a district, which keeps the achievement limits out of reach and leaves a 0 in
// the log line.
int QMRentChoiceCommand::Rent() const {
  District* district = GetDistrict();
  return district ? district->GetRent(true, true) : 0;
}

bool QMRentChoiceCommand::BeginHuman() {
  District* district = GetDistrict();
  Player* player = GetCurrentPlayer();
  const GameViews& views = frame_.Views();
  // Set before the views are tested, so Hide also takes back the taxi button and the hint when no
  // pop-up could be shown.
  shown_ = true;
  if (views.rent != nullptr && district != nullptr) {
    views.rent->Show(district->GetId(), IsOffered(kRentPay), IsOffered(kRentDeal), IsOffered(kRentDodgeCard));
    // The pop-up is shown first: the advisor is placed beside it, and the card takes its position
    // from it.
    if (Advisor* advisor = frame_.GetAdvisor()) advisor->PlaceBesidePopUp();
    if (views.district_card != nullptr) {
      views.district_card->SetPosition(views.rent->GetCardPosition());
      views.district_card->ShowTabs(DistrictCardInterface::kAllTabs, true);
      views.district_card->SetDistrict(district);
    }
  }
  if (player == nullptr) return true;
  if (!player->IsComputer()) {
    frame_.OfferHint(HintSlot::kPayRent);
    if (IsOffered(kRentDodgeCard)) {
      frame_.OfferHint(HintSlot::kReserveCard);
      frame_.OfferHint(HintSlot::kRentDodgeCard);
    }
  }
  PlayerView2Interface* panel = frame_.GetPanelOf(player);
  // Hangs on the panel having shown its button, not on the player being human as the hints above
  // do.
  if (panel != nullptr && panel->ShowTaxiButton()) frame_.OfferHint(HintSlot::kTaxi);
  return true;
}

bool QMRentChoiceCommand::UpdateHuman() {
  Player* player = GetCurrentPlayer();
  PlayerView2Interface* panel = frame_.GetPanelOf(player);
  GameWindow* window = frame_.GetWindow();
  // Looked at before the window, as the taxi button belongs to the player panel: this answer works
  // without a window, the three pop-up answers do not. A taxi press also wins over a pop-up press
  // found in the same frame.
  if (panel != nullptr && panel->TakeTaxiPressed()) {
    PlaySound(kTaxiSound);
    SetResult(kRentTaxi);
    return true;
  }
  if (window == nullptr) return false;
  if (window->HasButton(kPopupRentPay)) {
    // The press is taken off the window as it is used, here and in the two branches below, so that
    // it is not read again as a later answer.
    window->RemoveButton(kPopupRentPay);
    SetResult(kRentPay);
    UnlockRentAchievements();
    return true;
  }
  if (window->HasButton(kPopupRentDeal)) {
    window->RemoveButton(kPopupRentDeal);
    SetResult(kRentDeal);
    return true;
  }
  if (window->HasButton(kPopupRentDodge)) {
    window->RemoveButton(kPopupRentDodge);
    SetResult(kRentDodgeCard);
    ShowRentDodge();
    return true;
  }
  return false;
}

bool QMRentChoiceCommand::EndHuman() {
  Hide();
  return true;
}

bool QMRentChoiceCommand::UpdateAI() {
  // False keeps the phase running until the policy has answered; the result is read only after
  // that.
  if (!AskComputerPolicy(frame_.GetController(), *this, poll_)) return false;
  if (GetResult() == kRentDodgeCard) ShowRentDodge();
  return true;
}

// The payment that follows says what was paid; a human who chose to pay a
// big rent earns its achievements.
void QMRentChoiceCommand::UnlockRentAchievements() const {
  Player* player = GetCurrentPlayer();
  const int rent = Rent();
  // The two limits are tested separately and both are inclusive: a rent of 45000 unlocks both
  // achievements, 12000 just the first.
  if (rent >= kBigRent) UnlockAchievement(player, kBigRentAchievement);
  if (rent >= kHugeRent) UnlockAchievement(player, kHugeRentAchievement);
}

void QMRentChoiceCommand::ShowRentDodge() const {
  District* district = GetDistrict();
  PlaySound(kRentDodgeSound);
  GameWindow* window = frame_.GetWindow();
  BoardViewInterface* board = frame_.GetBoard();
  // The animation needs the window, the board and the district, but the sound and the log line go
  // out without them. A missing district is logged with rent 0 and no owner.
  if (window != nullptr && board != nullptr && district != nullptr) {
    window->GetBoardAnimation(2).Start(kRentDodgeAnimation, board->GetDistrictScreenPosition(district->GetId()));
  }
  frame_.WriteLogLine(kLogRentDodged, GetCurrentPlayer(), {Rent(), district ? district->GetOwner() : nullptr});
}

void QMRentChoiceCommand::Hide() {
  // Makes a second call do nothing, so the destructor after a normal EndHuman does not disturb
  // views that a later command may have opened.
  if (!shown_) return;
  shown_ = false;
  const GameViews& views = frame_.Views();
  if (views.rent != nullptr) views.rent->Hide();
  if (views.district_card != nullptr) views.district_card->Hide();
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->PlaceAtRest();
  // The rent is settled: its choices are no longer the player's.
  frame_.WithdrawHint(HintSlot::kPayRent);
  Player* player = GetCurrentPlayer();
  if (PlayerView2Interface* panel = frame_.GetPanelOf(player)) panel->HideTaxiButton();
}
