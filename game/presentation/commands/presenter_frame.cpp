/*
 * Gives presenters null-tolerant access to the game model and to the window captured at
 * construction. The view lookups go through GetWindow, which judges the window anew on each call,
 * so a pointer obtained here should be used at once and not kept across frames. When the window is
 * no longer live, the getters yield null or an empty set of views, and the text, hint and
 * selection calls do nothing. The panel loops take their seats from the model's player count.
 */
#include "game/presentation/commands/presenter_frame.h"

#include "game/base/local_text.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/board_input_manager_interface.h"
#include "game/view_interfaces/board_view_interface.h"
#include "gen_src/GameModelData.pb.h"

namespace {

const GameViews& NoViews() {
  // One shared instance that nobody modifies, so Views can return a reference that stays valid
  // when there is no window.
  static const GameViews none;
  return none;
}

}  // namespace

PresenterFrame::PresenterFrame(QMGameController* controller)
    : controller_(controller), window_(controller ? controller->GetGameWindow() : nullptr) {}

GameModel* PresenterFrame::GetModel() const { return controller_ ? controller_->GetModel() : nullptr; }

GameWindow* PresenterFrame::GetWindow() const {
  // The stored pointer is compared with the current window before anything is called on it. Once
  // its screen has gone it may point at no live object, and the short circuit then keeps IsClosed
  // from being called through it, so the comparison must stay first.
  return window_ != nullptr && window_ == GameWindow::GetCurrent() && !window_->IsClosed() ? window_ : nullptr;
}

const GameViews& PresenterFrame::Views() const {
  GameWindow* window = GetWindow();
  return window ? window->GetViews() : NoViews();
}

BoardViewInterface* PresenterFrame::GetBoard() const {
  GameWindow* window = GetWindow();
  return window ? window->GetBoard() : nullptr;
}

Advisor* PresenterFrame::GetAdvisor() const {
  GameWindow* window = GetWindow();
  return window ? window->GetAdvisor() : nullptr;
}

PlayerView2Interface* PresenterFrame::GetPanel(int seat) const {
  GameWindow* window = GetWindow();
  return window ? window->GetPlayerPanel(seat) : nullptr;
}

PlayerView2Interface* PresenterFrame::GetPanelOf(const Player* player) const {
  return player ? GetPanel(player->GetIndex()) : nullptr;
}

Player* PresenterFrame::FindPlayer(int index) const {
  GameModel* model = GetModel();
  // With four players, indices 0 to 3 reach GetPlayer, while -1 and 4 give null.
  if (model == nullptr || index < 0 || index >= model->GetPlayerCount()) return nullptr;
  return model->GetPlayer(index);
}

int PresenterFrame::PlayerCount() const {
  GameModel* model = GetModel();
  return model ? model->GetPlayerCount() : 0;
}

namespace {

BoardInputManagerInterface* PickingOf(BoardViewInterface* board) {
  return board ? board->GetInputManager() : nullptr;
}

}  // namespace

void PresenterFrame::SetDistrictSelection(uint32_t mask, int mode) const {
  BoardInputManagerInterface* picking = PickingOf(GetBoard());
  // A missing board, input manager or selector ends the chain as null; the mask and mode are then
  // dropped, not kept for a later board.
  if (DistrictSelectorInterface* selector = picking ? picking->GetDistrictSelector() : nullptr) {
    selector->SetMask(mask);
    selector->SetMode(mode);
  }
}

void PresenterFrame::SetSpaceSelection(uint32_t low, uint32_t high, int mode) const {
  BoardInputManagerInterface* picking = PickingOf(GetBoard());
  if (SpaceSelectorInterface* selector = picking ? picking->GetSpaceSelector() : nullptr) {
    selector->SetMask(low, high);
    selector->SetMode(mode);
  }
}

void PresenterFrame::SetPickMode(int mode) const {
  if (BoardInputManagerInterface* picking = PickingOf(GetBoard())) picking->SetPickMode(mode);
}

void PresenterFrame::WriteLogLine(int id, const Player* player, const LogArguments& arguments) const {
  HistoryDialogInterface* history = Views().history;
  GameModel* model = GetModel();
  // Both are checked before formatting because the line goes to both: the saved history and the
  // open log must not drift apart.
  if (history == nullptr || model == nullptr) {
    Log(kLogTrace, "Log line %d not written: no %s", id, history == nullptr ? "history dialog" : "game");
    return;
  }
  const TString line = history->FormatLogMessage(id, player, arguments);
  if (line.IsEmpty()) return;
  model->GetData()->add_history_entry(line.CStr());
  history->AddLine(line);
}

void PresenterFrame::WriteBankruptcyLine(const Player* player) const {
  constexpr int kLogBankruptcyBank = 75;
  constexpr int kLogBankruptcyPlayer = 76;
  const Player* creditor = player ? FindPlayer(player->GetData()->creditor_id()) : nullptr;
  if (creditor != nullptr && creditor != player && creditor->IsActive()) {
    WriteLogLine(kLogBankruptcyPlayer, player, {creditor});
  } else {
    WriteLogLine(kLogBankruptcyBank, player);
  }
}

void PresenterFrame::WriteUnitsLine(const Player* player, int family, const District* district, int units, int cost,
                                    int piece_id) const {
  constexpr int kLogFreeBuild = 36;
  constexpr int kLogBuild = 61;
  GameWindow* window = GetWindow();
  // Without a live window the priced branch is taken, but WriteLogLine then finds no history
  // dialog and writes nothing.
  if (window != nullptr && window->TakeFreePiece(piece_id)) {
    WriteLogLine(kLogFreeBuild, player, {family, district, units});
  } else {
    WriteLogLine(kLogBuild, player, {family, district, units, cost});
  }
}

void PresenterFrame::OfferHint(HintSlot slot) const {
  if (GameWindow* window = GetWindow()) window->GetHintManager().Get(slot).TryShow();
}

void PresenterFrame::WithdrawHint(HintSlot slot) const {
  if (GameWindow* window = GetWindow()) window->GetHintManager().Withdraw(slot);
}

void PresenterFrame::HideInterventionButtons() const {
  ForEachPanel([this](int seat, PlayerView2Interface* panel) {
    // ForEachPanel passes only seats from 0 to below the player count, the range FindPlayer
    // accepts, so its result is used without a null check.
    if (FindPlayer(seat)->IsActive()) panel->ShowInterventionButton(false);
  });
}

void PresenterFrame::RestoreInterventionButtons(const Player* current) const {
  ForEachPanel([this, current](int seat, PlayerView2Interface* panel) {
    const Player* player = FindPlayer(seat);
    // Each panel is set either way, not just switched on: if player 1 is current, player 2 is a
    // computer and players 0 and 3 are active humans, only 0 and 3 show the button.
    panel->ShowInterventionButton(player->IsActive() && player != current && player->IsHuman());
  });
}

TString PresenterFrame::Text(const char* key, const TString& first, const TString& second) {
  return LocalText(key, first, second);
}

void PresenterFrame::ShowUpperText(const TString& text, const TVec4& color) const {
  if (GameWindow* window = GetWindow()) window->ShowUpperText(text, color);
}

void PresenterFrame::ShowLowerNotice(const TString& text) const {
  if (GameWindow* window = GetWindow()) window->ShowLowerText(text, GameWindow::kNoticeColor);
}

void PresenterFrame::ShowLowerInstruction(const TString& text) const {
  if (GameWindow* window = GetWindow()) window->ShowLowerInstruction(text, GameWindow::kNoticeColor);
}
