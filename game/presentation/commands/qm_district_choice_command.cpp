/*
 * Lets a player pick a district on the board, or several for mortgages, and collects the pick in
 * the base command's chosen list. BeginHuman lights the candidates and registers this object with
 * the board input and the dialog. Clicks and dialog answers then arrive as callbacks that may set
 * phase_ to kFinished, which UpdateHuman notices on its next call and clears the screen. The
 * listeners point at this object, so Release must run before it goes, from EndHuman or at the
 * latest from the destructor. A computer's choice skips all this and is answered by the policy in
 * UpdateAI.
 */
#include "game/presentation/commands/qm_district_choice_command.h"

#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "game/base/popup_buttons.h"
#include "game/base/shown_name.h"
#include "game/base/sound_bank.h"
#include "game/presentation/advisor.h"
#include "game/presentation/commands/computer_poll.h"
#include "game/presentation/game_window.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/board_input_manager_interface.h"
#include "game/view_interfaces/choice_view_interfaces.h"
#include "game/view_interfaces/railroad_panel_interface.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr int kRailroadType = 7;
constexpr const char* kFreeBuildInstruction = "feedback.chancefreebuild1";

// The string of the key with up to two arguments.
// The localised name of a building type.
TString BuildingTypeText(int type) { return PresenterFrame::Text(Building::GetTypeName(type)); }

// The earthquake choice shares the hints, the taxi button and the hazard question of the planning
// permission.
bool IsPlanningKind(int kind) { return kind == kChoosePlanningPermissionDistrict || kind == kChooseEarthquakeDistrict; }

}  // namespace

QMDistrictChoiceCommand::QMDistrictChoiceCommand(QMGameController* controller, uint32_t candidate_mask, int kind)
    : DistrictChoiceCommand(controller, candidate_mask, kind), frame_(controller) {}

// The command may be destroyed in the middle of a choice, so the screen work that UpdateHuman
// would have done is made up for here. Mortgage banners flipped as a preview go back to the
// model's state first.
QMDistrictChoiceCommand::~QMDistrictChoiceCommand() {
  if (joined_ && phase_ == kChoosing) {
    if (GetKind() == kChooseMortgageDistrict) RestoreBanners();
    if (MortgageViewInterface* mortgage = frame_.Views().mortgage; mortgage && GetKind() == kChooseMortgageDistrict) {
      mortgage->Hide();
    }
    EndChoosing();
  }
  Release();
}

// Maps the kind of choice to the place ShowSelectCancel gives the button. Kinds without a case of
// their own get 0, the value EndChoosing also passes when it hides the button.
int QMDistrictChoiceCommand::CancelPlacement(int kind) {
  switch (kind) {
    case kChooseBuildDistrict:
      return 1;
    case kChooseBuildSpecialDistrict:
      return 2;
    case kChooseRailroadDestination:
      return 3;
    case kChooseRemoveHazardDistrict:
      return 4;
    default:
      // The earthquake's button has no place of its own: the window hides
      // it.
      return 0;
  }
}

const char* QMDistrictChoiceCommand::UpperTextKey(int kind) {
  switch (kind) {
    case kChooseRemoveHazardDistrict:
      return "ui.ingame.hazarddistrict";
    case kChooseRailroadDistrict:
      return "ui.ingame.selectdestination";
    case kChoosePlanningPermissionDistrict:
    case kChooseEarthquakeDistrict:
      return "ui.ingame.selectdistrictplan";
    case kChooseAuctionDistrict:
      return "ui.ingame.selectdistrictauction";
    default:
      return "ui.ingame.selectdistrict";
  }
}

// Gives null when there is no model, so callers test the result before using it.
District* QMDistrictChoiceCommand::FindDistrict(int district_id) const {
  GameModel* model = frame_.GetModel();
  return model ? model->GetDistrictById(district_id) : nullptr;
}

// A district without a hazard costs 0. The hover text, the question and the spending confirmation
// all take the price from here, so they agree.
int QMDistrictChoiceCommand::HazardRemovalCost(const District& district) const {
  Building* hazard = district.GetHazardBuilding();
  return hazard ? hazard->GetHazardRemovalCost() : 0;
}

bool QMDistrictChoiceCommand::BeginHuman() {
  Player* player = GetCurrentPlayer();
  GameWindow* window = frame_.GetWindow();
  const GameViews& views = frame_.Views();
  const int kind = GetKind();
  phase_ = kChoosing;
  // This path returns before a listener is added and leaves joined_ false, so UpdateHuman ends at
  // once and Release has nothing to undo.
  if (GetCandidateMask() == 0) {
    // Nothing to choose from: the choice ends empty, as a computer's does.
    Log(kLogTrace, "District choice of kind %d without candidates: cancelled", kind);
    SetCancelled(true);
    phase_ = kFinished;
    return true;
  }
  if (views.action_bar != nullptr) views.action_bar->HideAllButtons();
  // The free-house card leaves its instruction to the pick, which the
  // board takes from now on.
  if (kind == kChooseFreeBuildDistrict) frame_.ShowLowerInstruction(PresenterFrame::Text(kFreeBuildInstruction));
  // A chance card's line below said what this choice is for: it stays the
  // only instruction (the lower banner has the width for its words).
  asked_ = window != nullptr ? window->GetLowerInstruction() : TString();
  // asked_ is read after the free-house instruction was written, so that line counts too and keeps
  // the upper text away.
  if (asked_.IsEmpty()) frame_.ShowUpperText(PresenterFrame::Text(UpperTextKey(kind)), GameWindow::kNoticeColor);
  // A mortgage choice is accepted or cancelled in its own view and therefore gets no button here.
  if (window != nullptr && CanCancel() && kind != kChooseMortgageDistrict) {
    window->ShowSelectCancel(true, CancelPlacement(kind));
  }
  if (BoardViewInterface* board = frame_.GetBoard()) {
    board->ResetDistrictHighlights();
    if (BoardInputManagerInterface* input = board->GetInputManager()) {
      input->AddDistrictListener(this);
      if (DistrictSelectorInterface* selector = input->GetDistrictSelector()) {
        selector->SetMask(GetCandidateMask());
        selector->SetMode(kSelectorLit);
      }
      input->SetPickMode(BoardInputManagerInterface::kPickDistricts);
    }
  }
  // Set before the player is checked, so that Release removes the board listener even when there
  // is no current player.
  joined_ = true;
  if (player == nullptr) return true;
  GameModel* model = frame_.GetModel();
  // A trade unit of -1 opens the railroad panel with the number of pieces left in the pool. The
  // player panels hidden for it return in Release.
  if (player->GetData()->trade_unit_value() == -1) {
    frame_.OfferHint(HintSlot::kRailroadBuild);
    if (views.railroad_panel != nullptr) views.railroad_panel->Show(model->CountAvailableBuildings(kRailroadType));
    if (window != nullptr) window->ShowPlayerPanels(false);
  }
  if (kind == kChooseMortgageDistrict) {
    frame_.OfferHint(HintSlot::kMortgageInterface);
    if (views.mortgage != nullptr) {
      views.mortgage->SetPlayerMoney(player->GetMoney());
      views.mortgage->SetValue(0);
      views.mortgage->Show();
    }
    if (window != nullptr) window->ShowPlayerPanels(false);
  }
  if (IsPlanningKind(kind)) {
    frame_.OfferHint(HintSlot::kPlanning);
    frame_.OfferHint(HintSlot::kPlanning2);
    frame_.OfferHint(HintSlot::kPlanning3);
  }
  // Holding the card is enough for the hint, but the button appears just for the planning,
  // earthquake and auction choices.
  if (player->FindCard(kCardTaxi) != nullptr) {
    frame_.OfferHint(HintSlot::kTaxi);
    PlayerView2Interface* panel = frame_.GetPanelOf(player);
    if (panel != nullptr && (IsPlanningKind(kind) || kind == kChooseAuctionDistrict)) panel->ShowTaxiButton();
  }
  if (views.generic_dialog != nullptr) views.generic_dialog->SetListener(this);
  return true;
}

// Reads the taxi first, then the cancel button, then the mortgage view, and takes one of them per
// frame. A pick on the board has already finished the phase through ApplyChoice, in which case the
// polling is skipped and the screen is cleared at once.
bool QMDistrictChoiceCommand::UpdateHuman() {
  if (phase_ == kChoosing) {
    Player* player = GetCurrentPlayer();
    PlayerView2Interface* panel = frame_.GetPanelOf(player);
    GameWindow* window = frame_.GetWindow();
    MortgageViewInterface* mortgage = frame_.Views().mortgage;
    if (panel != nullptr && panel->TakeTaxiPressed()) {
      SetTaxi(true);
      phase_ = kFinished;
    } else if (window != nullptr && window->HasButton(kPopupSelectDistrictCancel)) {
      // The press is taken off the window so that a later choice does not find it and end at once.
      window->RemoveButton(kPopupSelectDistrictCancel);
      SetCancelled(CanCancel());
      phase_ = kFinished;
    } else if (GetKind() == kChooseMortgageDistrict && mortgage != nullptr) {
      const int result = mortgage->GetResult();
      if (result == kMortgageAccepted || result == kMortgageCancelled) {
        // Cancelling undoes the preview: the banners return to the model's state and the list is
        // emptied. Accepting keeps both, and the list then says which mortgages to change.
        if (result == kMortgageCancelled) {
          RestoreBanners();
          ClearChosen();
        }
        mortgage->Hide();
        phase_ = kFinished;
      }
    }
    if (phase_ == kChoosing) return false;
  }
  EndChoosing();
  return true;
}

// Clears the choice from the screen but leaves the listeners in place; dropping those is the work
// of Release.
void QMDistrictChoiceCommand::EndChoosing() const {
  BoardViewInterface* board = frame_.GetBoard();
  BoardInputManagerInterface* input = board ? board->GetInputManager() : nullptr;
  if (DistrictSelectorInterface* selector = input ? input->GetDistrictSelector() : nullptr) {
    selector->SetMask(0);
    selector->SetMode(kSelectorLit);
  }
  if (GameWindow* window = frame_.GetWindow()) {
    window->ShowSelectCancel(false, 0);
    window->HideUpperText();
  }
  if (RailroadPanelInterface* railroad = frame_.Views().railroad_panel) railroad->Hide();
}

// Goes through all the player's districts, not just the chosen ones. The model has not been
// changed by the clicks, so its mortgage values still tell how the banners stood before.
void QMDistrictChoiceCommand::RestoreBanners() const {
  Player* player = GetCurrentPlayer();
  BoardViewInterface* board = frame_.GetBoard();
  if (player == nullptr || board == nullptr) return;
  for (District* district : player->GetDistricts()) {
    board->SetDistrictMortgaged(district->GetId(), district->GetData()->mortgage_value() > 0);
  }
}

bool QMDistrictChoiceCommand::EndHuman() {
  if (GetKind() == kChooseStealDistrict) PlaySteal();
  Release();
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->ClearMessages();
  return true;
}

// Runs from EndHuman and again from the destructor; joined_ turns the second call into nothing.
void QMDistrictChoiceCommand::Release() {
  if (!joined_) return;
  joined_ = false;
  BoardViewInterface* board = frame_.GetBoard();
  if (BoardInputManagerInterface* input = board ? board->GetInputManager() : nullptr) {
    input->RemoveDistrictListener(this);
  }
  Player* player = GetCurrentPlayer();
  if (PlayerView2Interface* panel = frame_.GetPanelOf(player)) panel->HideTaxiButton();
  GenericDialogInterface* dialog = frame_.Views().generic_dialog;
  // The dialog has one listener. If another object has taken it over since, that one is left in
  // place.
  if (dialog != nullptr && dialog->GetListener() == this) dialog->SetListener(nullptr);
  frame_.ShowLowerNotice();
  if (GameWindow* window = frame_.GetWindow()) window->ShowPlayerPanels(true);
}

bool QMDistrictChoiceCommand::UpdateAI() { return AskComputerPolicy(frame_.GetController(), *this, poll_); }

bool QMDistrictChoiceCommand::EndAI() {
  if (GetKind() == kChooseStealDistrict) PlaySteal();
  return true;
}

// Both end phases use this. It just plays the animation at the first chosen district, so a missing
// window or board costs the picture and nothing else.
void QMDistrictChoiceCommand::PlaySteal() const {
  // A taxi or a cancel steals nothing.
  if (GetChosen().empty()) return;
  District* district = FindDistrict(GetChosen().front());
  GameWindow* window = frame_.GetWindow();
  BoardViewInterface* board = frame_.GetBoard();
  if (district == nullptr || window == nullptr || board == nullptr) return;
  window->GetBoardAnimation(3).Start(kStealAnimation, board->GetSpaceScreenPosition(district->GetPosition()));
}

// Returns true when the click was used, even if it merely opened a question. The district is kept
// in last_clicked_, because OnDialogResult is given a button and no district.
bool QMDistrictChoiceCommand::OnDistrictClicked(int district_id) {
  // Only the candidates, and only while choosing.
  if (phase_ != kChoosing || !IsCandidate(district_id)) return false;
  District* district = FindDistrict(district_id);
  Player* player = GetCurrentPlayer();
  if (district == nullptr || player == nullptr) return false;
  last_clicked_ = district_id;
  GenericDialogInterface* dialog = frame_.Views().generic_dialog;
  const int kind = GetKind();
  // A player in debt cannot lift a mortgage: with -50 in cash, a click on a mortgaged district
  // shows the notice and changes neither the list nor the banner.
  if (kind == kChooseMortgageDistrict && district->GetData()->mortgage_value() > 0 && player->GetMoney() < 0) {
    if (dialog != nullptr) {
      dialog->Setup(PresenterFrame::Text("negbal.unmortgagetitle"), PresenterFrame::Text("negbal.unmortgage"),
                    PresenterFrame::Text("common.ok.label"), TString());
    }
    return true;
  }
  // Clearing a hazard costs money: the price is asked about before the
  // district is taken, and a price beyond the player's cash is then
  // confirmed as any such spending is.
  spending_asked_ = false;
  // With a hazard the choice waits for OnDialogResult. A district without one goes straight to
  // ApplyChoice.
  if ((IsPlanningKind(kind) || kind == kChooseRemoveHazardDistrict) && district->HasHazard() && dialog != nullptr) {
    const Building* hazard = district->GetHazardBuilding();
    dialog->Setup(ShownName(*player),
                  PresenterFrame::Text("removehazardinfo2", BuildingTypeText(hazard->GetType()),
                             TString(FormatMoney(HazardRemovalCost(*district)).c_str())),
                  PresenterFrame::Text("common.yes.label"), PresenterFrame::Text("common.no.label"));
    return true;
  }
  ApplyChoice(district_id);
  return true;
}

// Button 0 is the first button, "Yes" in the hazard question. Another button leaves phase_ at
// kChoosing, so the player can go on and click a different district.
void QMDistrictChoiceCommand::OnDialogResult(int button) {
  const int kind = GetKind();
  if (button != 0 || phase_ != kChoosing || last_clicked_ < 0) return;
  // When ConfirmSpending returns true, a second dialog is open whose answer also arrives here.
  // spending_asked_ lets that answer through to ApplyChoice; without it the same confirmation
  // would open again after each "Yes". If no confirmation is needed, the first "Yes" is enough.
  if (kind == kChooseRemoveHazardDistrict && !spending_asked_) {
    const District* district = FindDistrict(last_clicked_);
    GameWindow* window = frame_.GetWindow();
    if (district != nullptr && window != nullptr &&
        window->ConfirmSpending(HazardRemovalCost(*district), GetCurrentPlayer())) {
      spending_asked_ = true;
      return;
    }
  }
  // The test of the kind matters for the mortgage notice: its OK button is also button 0, and must
  // not toggle the district.
  if (IsPlanningKind(kind) || kind == kChooseRemoveHazardDistrict) ApplyChoice(last_clicked_);
}

// For a mortgage choice the phase stays open, since the player may click several districts before
// accepting. Other kinds are finished by their first district.
void QMDistrictChoiceCommand::ApplyChoice(int district_id) {
  if (GetKind() != kChooseMortgageDistrict) {
    AddChosen(district_id);
    phase_ = kFinished;
    return;
  }
  if (District* district = FindDistrict(district_id)) ToggleMortgage(*district);
}

// Changes the chosen list and the banner, not the model, so a second click on the same district
// cancels the first.
void QMDistrictChoiceCommand::ToggleMortgage(District& district) {
  const int id = district.GetId();
  const bool mortgaged = district.GetData()->mortgage_value() > 0;
  BoardViewInterface* board = frame_.GetBoard();
  if (Contains(id)) {
    // The list is rebuilt without the district: 4, 7, 9 with 7 clicked becomes 4, 9 in the same
    // order. The copy has to be made before ClearChosen empties the original.
    std::vector<int> kept = GetChosen();
    std::erase(kept, id);
    ClearChosen();
    for (int other : kept) AddChosen(other);
    // The banner goes back to the model's state.
    if (board != nullptr) board->SetDistrictMortgaged(id, mortgaged);
    // The sounds go with a new mortgage and its withdrawal; choosing to lift an existing mortgage
    // is silent both ways.
    if (!mortgaged) PlaySound(kBannerUpSound);
  } else {
    AddChosen(id);
    // Down for a mortgage; up for a mortgage to be lifted.
    if (board != nullptr) board->SetDistrictMortgaged(id, !mortgaged);
    if (!mortgaged) PlaySound(kBannerDownSound);
  }
  ShowMortgageValue();
}

void QMDistrictChoiceCommand::ShowMortgageValue() const {
  MortgageViewInterface* mortgage = frame_.Views().mortgage;
  if (mortgage == nullptr) return;
  // Summed afresh from the whole list after each click, so repeated toggling cannot make the
  // figure drift.
  int32_t value = 0;
  for (int id : GetChosen()) {
    const District* district = FindDistrict(id);
    if (district == nullptr) continue;
    const int32_t mortgage_value = district->GetData()->mortgage_value();
    // Counted from the player's side: a mortgage to be lifted costs its value, a new one brings in
    // GetRent(true, true). With 200 from one district and a mortgage of 150 to lift on another,
    // the view shows 50.
    value += mortgage_value > 0 ? -mortgage_value : district->GetRent(true, true);
  }
  mortgage->SetValue(value);
}

// Changes just the lower banner, not the choice, and returns false on every path. The text
// replaces the card's instruction until OnDistrictLeft puts asked_ back.
bool QMDistrictChoiceCommand::OnDistrictHovered(int district_id) {
  const District* district = FindDistrict(district_id);
  if (district == nullptr || phase_ != kChoosing) return false;
  if (GetKind() == kChooseUnusedDistrict && district->HasBonus()) {
    frame_.ShowLowerNotice(PresenterFrame::Text("removebonusinfo", BuildingTypeText(district->GetBonusBuilding()->GetType())));
  } else if (GetKind() == kChooseRemoveHazardDistrict && district->HasHazard()) {
    frame_.ShowLowerNotice(PresenterFrame::Text("removehazardinfo", BuildingTypeText(district->GetHazardBuilding()->GetType()),
                                      TString(FormatMoney(HazardRemovalCost(*district)).c_str())));
  }
  return false;
}

bool QMDistrictChoiceCommand::OnDistrictLeft(int) {
  // The card's instruction comes back once a district's information goes.
  frame_.ShowLowerNotice(asked_);
  return false;
}
