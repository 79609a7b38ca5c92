// A new user through the real program: the engine's start-up (SDL window,
// OpenGL, sound on SDL's dummy driver) runs the game's main routine over the
// project's assets with an empty user folder, and a driver task on the
// platform's task list clicks and types through SDL's event queue at the
// centres of the windows and entity buttons it finds by name, each step
// waiting for the effect of the one before (and giving up after its time
// cap):
//   main menu, New; the first profile "Ann" typed and accepted; rows 3 and
//   4 computer ("Default", tokens distinct); Start; two turns of Ann while
//   the computers play; Escape, Save, slot 2, and play goes on; Escape,
//   quit to the menus, which offer Load and do not call the game saved
//   (it played on after the save); Load,
//   slot 2 with its four names, accept: the game loaded is the slot's; two
//   more turns of Ann; Escape, Save: the loaded game goes back into slot 2
//   at once and the main menu says it was saved; close, yes.
// Ann answers whatever her turn asks (see AnnPlayer): the game follows the
// frames' timing, so which questions come differs from run to run.
// Then the program ended with 0, the trace log names no missing asset,
// sound or string, and no text shown on any screen on the way held the
// missing-string mark. A failure names the windows and questions open when
// the step gave up, and keeps a screenshot and the log in the temporary
// folder.
//
// KESTRANE_E2E_SEED (an unsigned number) replaces the game's fixed random
// seed, to drive other games; KESTRANE_E2E_CLOCK the game clock's speed-up
// (see FastEngineTime).
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/engine_timer.h"
#include "engine/foundation/game_random.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "engine/foundation/task.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/synthetic_input.h"
#include "engine/startup/tests/support/reference_frame.h"
#include "engine/windows/button.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "entity/button_2d.h"
#include "entity/collision_context.h"
#include "entity/text_entity_2d.h"
#include "game/board/board_view.h"
#include "game/menus/setup_menu.h"
#include "game/presentation/commands/qm_auction_command.h"
#include "game/presentation/commands/qm_build_panel_command.h"
#include "game/presentation/commands/qm_buy_choice_command.h"
#include "game/presentation/commands/qm_deal_command.h"
#include "game/presentation/commands/qm_default_choice_command.h"
#include "game/presentation/commands/qm_dice_roll_command.h"
#include "game/presentation/commands/qm_district_choice_command.h"
#include "game/presentation/commands/qm_draw_chance_command.h"
#include "game/presentation/commands/qm_jail_commands.h"
#include "game/presentation/commands/qm_rent_choice_command.h"
#include "game/presentation/commands/qm_space_choice_command.h"
#include "game/presentation/commands/qm_tax_and_taxi_commands.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/qm_game_controller.h"
#include "game/presentation/save_files.h"
#include "game/rules/game_model.h"
#include "game/rules/jail_command.h"
#include "game/rules/player.h"
#include "game/rules/taxi_command.h"
#include "game/view_interfaces/deal_interface.h"
#include "game/view_interfaces/game_views.h"
#include "game/windows/buy_view.h"
#include "game/windows/rent_view.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"
#include "src/game_main.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kAnnSeat = 0;
constexpr int kSaveSlot = 2;
constexpr unsigned kFixedSeed = 46;

struct EndToEndRun {
  std::vector<std::string> steps;
  std::string failed_step;
  // What was open when the step gave up: windows, entity buttons, commands.
  std::string stuck_on;
  int status = -1;
  std::string screenshot;
  // "<screen>: <window or entity>" of each shown text with the mark.
  std::set<std::string> missing_labels;
  std::vector<std::string> ann_answers;
};
EndToEndRun* g_run = nullptr;

// Seconds since the drive began, for the record of steps and answers.
Clock::time_point g_start;
std::string SinceStart() {
  const auto tenths = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_start).count() / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "s";
}

unsigned GameSeed() {
  const char* text = getenv("KESTRANE_E2E_SEED");
  return text && *text ? static_cast<unsigned>(strtoul(text, nullptr, 10)) : kFixedSeed;
}

// [Windows and input]

// The first shown window of the name on the top modal (several panels share
// button names, some of them hidden).
TWindow* ShownWindow(TWindowManager* manager, const char* name, TWindow* within = nullptr) {
  TWindow* root = within ? within : manager->GetTopModal();
  if (!root) return nullptr;
  std::function<TWindow*(TWindow*)> walk = [&](TWindow* window) -> TWindow* {
    if (!window->IsShown()) return nullptr;
    if (window->GetName() == name && window->IsShownUpToModal()) return window;
    for (TWindow* child : window->GetChildren()) {
      if (TWindow* found = walk(child)) return found;
    }
    return nullptr;
  };
  return walk(root);
}

// Calls visit for the window and each of its shown descendants, when shown.
void ForEachShownWindow(TWindow* window, const std::function<void(TWindow&)>& visit) {
  if (!window->IsShown()) return;
  visit(*window);
  for (TWindow* child : window->GetChildren()) ForEachShownWindow(child, visit);
}

// The press of the last click, sent a pass after its move.
struct PendingPress {
  bool due = false;
  int x = 0;
  int y = 0;
};
PendingPress g_press;

// A click at a point of the 800 x 600 picture, put where the display shows
// it: the mouse moves there now (twice: a window that tracked the mouse
// takes the first move to let it go), and presses on the next pass, once
// what lies under it has seen the mouse arrive (entity buttons and the
// board's lit districts answer a press only where the mouse hovers).
void ClickAt(int frame_x, int frame_y) {
  const DxRect shown = reference_frame::PresentRect();
  const int x = shown.left + frame_x * shown.Width() / reference_frame::kFrameWidth;
  const int y = shown.top + frame_y * shown.Height() / reference_frame::kFrameHeight;
  PushSyntheticMouseMove(x, y);
  PushSyntheticMouseMove(x, y);
  g_press = PendingPress{true, x, y};
}

// Sends the press of the last click; false when none was due.
bool SendPendingPress() {
  if (!g_press.due) return false;
  g_press.due = false;
  PushSyntheticMouseButton(true, g_press.x, g_press.y);
  PushSyntheticMouseButton(false, g_press.x, g_press.y);
  return true;
}

bool ClickWindow(TWindow* window) {
  if (!window) return false;
  const TRect rect = window->GetScreenRect();
  ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  return true;
}

// A click at the shown window's centre; with a screen, the window of that
// name within it.
bool Click(TWindowManager* manager, const char* name, const char* screen = nullptr) {
  TWindow* parent = screen ? ShownWindow(manager, screen) : nullptr;
  if (screen && !parent) return false;
  return ClickWindow(ShownWindow(manager, name, parent));
}

// Calls visit for every entity drawn now: the scene's lists and the visible
// children of visible entities.
void ForEachShownEntity(const std::function<void(KVEntity&)>& visit) {
  std::function<void(const std::shared_ptr<KVEntity>&)> walk = [&](const std::shared_ptr<KVEntity>& entity) {
    if (!entity || !entity->IsVisible()) return;
    visit(*entity);
    for (const std::shared_ptr<KVEntity>& child : entity->GetChildren()) walk(child);
  };
  std::shared_ptr<KVCollisionContext> scene = KVCollisionContext::Instance();
  for (const auto& entity : scene->GetDepthList()) walk(entity);
  for (const auto& entity : scene->GetMovingQueue()) walk(entity);
  for (const auto& entity : scene->GetLayeredList()) walk(entity);
}

// A click at the centre of a shown, listening and enabled entity button.
bool ClickEntityButton(const Button2D* button) {
  if (!button || !button->IsVisible() || !button->IsListening()) return false;
  const int32_t state = button->GetButtonState();
  if (state < Button2D::kUp || state >= Button2D::kDisabled) return false;
  const std::shared_ptr<StaticEntity2D>& image = button->GetImage(state);
  if (!image || !image->IsVisible()) return false;
  const TVec2 corner = image->GetScreenPosition();
  ClickAt(static_cast<int>(corner.x) + image->GetWidth() / 2, static_cast<int>(corner.y) + image->GetHeight() / 2);
  return true;
}

void NoteMissingLabels(TWindowManager* manager) {
  TModalWindow* top = manager->GetTopModal();
  if (!top) return;
  const std::string screen = top->GetName().CStr();
  ForEachShownWindow(top, [&](TWindow& window) {
    if (!window.IsKindOf(TText::GetFactory())) return;
    const std::string label = static_cast<TText&>(window).GetLabel().CStr();
    if (label.find(kMissingString) != std::string::npos) {
      g_run->missing_labels.insert(screen + ": " + window.GetName().CStr());
    }
  });
  ForEachShownEntity([&](KVEntity& entity) {
    if (!entity.IsKindOf(TextEntity2D::ClassId())) return;
    const std::string text = static_cast<TextEntity2D&>(entity).GetText().CStr();
    if (text.find(kMissingString) != std::string::npos) g_run->missing_labels.insert(screen + ": entity " + text);
  });
}

QMGameController* RunningController() {
  KestraneGame* game = KestraneGame::Existing();
  QMGameController* controller = game ? game->GetController() : nullptr;
  return controller && controller->GetRunState() == kRunRunning ? controller : nullptr;
}

GameModel* RunningModel() {
  QMGameController* controller = RunningController();
  return controller ? controller->GetModel() : nullptr;
}

std::vector<std::string> PlayerNames(const GameModel* model) {
  std::vector<std::string> names;
  for (int i = 0; model && i < model->GetPlayerCount(); ++i) names.push_back(model->GetPlayer(i)->GetData()->name());
  return names;
}

bool TopModalIs(TWindowManager* manager, const char* name) {
  TModalWindow* top = manager->GetTopModal();
  return top && top->GetName() == name;
}

bool PressEscape() {
  return PushSyntheticKey(true, TSyntheticKey::kEscape) && PushSyntheticKey(false, TSyntheticKey::kEscape);
}

// What is open now, for a step that gave up: the top modal, its shown
// buttons and the game screen's shown panels, the shown entity buttons and
// the controller's pending commands.
std::string DescribeOpen(TWindowManager* manager) {
  std::ostringstream out;
  TModalWindow* top = manager->GetTopModal();
  out << "top modal " << (top ? top->GetName().CStr() : "(none)") << "; shown windows:";
  TWindow* screen = dynamic_cast<TWindow*>(GameWindow::GetCurrent());
  if (top) {
    ForEachShownWindow(top, [&](TWindow& window) {
      const bool panel = screen && window.GetParent() == screen;
      if ((panel || window.IsKindOf(TButton::GetFactory())) && !window.GetName().IsEmpty()) {
        out << " " << window.GetName().CStr();
      }
    });
  }
  out << "; shown entity buttons:";
  ForEachShownEntity([&](KVEntity& entity) {
    if (!entity.IsKindOf(Button2D::ClassId())) return;
    auto& button = static_cast<Button2D&>(entity);
    out << " " << button.command.CStr() << (button.GetButtonState() == Button2D::kDisabled ? "(disabled)" : "");
  });
  out << "; pending commands:";
  if (QMGameController* controller = RunningController()) {
    for (Command* command : controller->GetPendingCommands()) {
      out << " " << command->ToString() << "(phase " << command->GetPhase();
      if (auto* game_command = dynamic_cast<GameCommand*>(command); game_command && game_command->GetCurrentPlayer()) {
        out << ", seat " << game_command->GetCurrentPlayer()->GetIndex();
      }
      if (auto* auction = dynamic_cast<QMAuctionCommand*>(command)) out << ", wait " << auction->GetWaitState();
      if (auto* deal = dynamic_cast<QMDealCommand*>(command)) out << ", wait " << deal->GetWaitState();
      if (auto* buy = dynamic_cast<QMBuyChoiceCommand*>(command)) out << ", wait " << buy->GetWaitState();
      if (auto* choice = dynamic_cast<QMDistrictChoiceCommand*>(command)) out << ", kind " << choice->GetKind();
      out << ")";
    }
  } else {
    out << " (no running game)";
  }
  return out.str();
}

// [Ann]

// Ann at the game screen: her open question, found among the controller's
// commands, is answered as a player answers it, by a click on the window or
// entity button shown for it (a district on the board where it is lit).
// She buys what she can pay for and sends the rest to auction, pays, takes
// no taxi, passes in auctions, refuses deals, cancels what may be cancelled,
// and mortgages when in debt. A press waits a few passes for its effect;
// the same question is answered again only much later (a press the window
// did not take, or the next step of a question that asks twice).
class AnnPlayer {
 public:
  // One pass; true when something was pressed.
  bool Answer(TWindowManager* manager) {
    manager_ = manager;
    ++pass_;
    if (pass_ < settle_until_) return false;
    QMGameController* controller = RunningController();
    if (!controller || !TopModalIs(manager, "KestraneGameDlg")) return false;
    controller_ = controller;
    for (Command* command : controller->GetPendingCommands()) {
      if (command->GetPhase() != kPhaseUpdate) continue;
      if (AnswerCommand(command)) {
        settle_until_ = pass_ + kSettlePasses;
        return true;
      }
    }
    return false;
  }

 private:
  static constexpr uint64_t kSettlePasses = 6;
  static constexpr uint64_t kRepressPasses = 40;

  Player* Ann() const {
    GameModel* model = controller_->GetModel();
    return model && model->GetPlayerCount() > kAnnSeat ? model->GetPlayer(kAnnSeat) : nullptr;
  }

  // The game screen's views (none between screens).
  static const GameViews& Views() {
    static const GameViews kNone;
    GameWindow* screen = GameWindow::GetCurrent();
    return screen ? screen->GetViews() : kNone;
  }

  bool IsAnns(Command* command) const {
    auto* game_command = dynamic_cast<GameCommand*>(command);
    return game_command && Ann() && game_command->GetCurrentPlayer() == Ann();
  }

  // Whether a press for the command may go now: not while the last one
  // for it may still be on its way (a button still shown a few frames
  // after its press must not draw the next answer).
  bool MayPress(const Command* command) {
    if (command == last_command_ && pass_ - last_pass_ < kRepressPasses) return false;
    last_command_ = command;
    last_pass_ = pass_;
    return true;
  }

  void Note(const Command* command, const std::string& what) {
    GameModel* model = controller_->GetModel();
    g_run->ann_answers.push_back(SinceStart() + " " + what + " for " + command->ToString() + " (turn of seat " +
                                 std::to_string(model ? model->GetCurrentPlayerId() : -1) + ")");
  }

  // The window of the name, when shown and not pressed for the command a
  // short while ago, is clicked.
  bool Press(const Command* command, const char* name) {
    TWindow* window = ShownWindow(manager_, name);
    if (!window || !MayPress(command)) return false;
    ClickWindow(window);
    Note(command, name);
    return true;
  }

  // The drawn card goes with its button, or a click on the card.
  bool PressChance(const Command* command) {
    return Press(command, "btn_chance_ok") || Press(command, "chanceview");
  }

  bool PressEntity(const Command* command, const std::shared_ptr<Button2D>& button, const char* what) {
    if (!button || !button->IsVisible() || button->GetButtonState() == Button2D::kDisabled) return false;
    if (!MayPress(command) || !ClickEntityButton(button.get())) return false;
    Note(command, what);
    return true;
  }

  bool AnswerCommand(Command* command) {
    // Every seat takes part in an auction and either side of a deal may be
    // Ann's.
    if (auto* auction = dynamic_cast<QMAuctionCommand*>(command)) return AnswerAuction(auction);
    if (auto* deal = dynamic_cast<QMDealCommand*>(command)) return AnswerDeal(deal);
    if (!IsAnns(command)) return false;
    if (dynamic_cast<QMDiceRollCommand*>(command)) return Press(command, "Btn_ActionBar_DiceRoll");
    if (auto* action = dynamic_cast<QMDefaultChoiceCommand*>(command)) return AnswerAction(action);
    if (auto* buy = dynamic_cast<QMBuyChoiceCommand*>(command)) return AnswerBuy(buy);
    if (dynamic_cast<QMRentChoiceCommand*>(command)) {
      auto* view = dynamic_cast<RentView*>(Views().rent);
      return view && PressEntity(command, view->GetPayButton(), "rent pay");
    }
    if (auto* jail = dynamic_cast<QMJailChoiceCommand*>(command)) {
      // The view shows its buttons whatever is offered: the first answer
      // offered of the throw, the bail and the card.
      return (jail->IsOffered(kJailThrowDice) && Press(command, "Btn_injail_double")) ||
             (jail->IsOffered(kJailPayBail) && Press(command, "Btn_injail_paybail")) ||
             (jail->IsOffered(kJailUseCard) && Press(command, "Btn_injail_usecard"));
    }
    if (auto* tax = dynamic_cast<QMIndustryTaxCommand*>(command)) {
      return (tax->IsOffered(kTaxPay) && Press(command, "Btn_industrytax_pay")) ||
             (tax->IsOffered(kTaxDodgeCard) && Press(command, "Btn_industrytax_dodge"));
    }
    if (auto* taxi = dynamic_cast<QMTaxiCommand*>(command)) return AnswerTaxi(taxi);
    if (auto* jail = dynamic_cast<QMJailCommand*>(command)) {
      // The notice goes with a click (no taxi).
      if (jail->GetKind() == kJailVisit) return Press(command, "justvisitingdialog");
      if (jail->GetKind() == kJailEnter) return Press(command, "gotojaildialog");
      return false;
    }
    if (dynamic_cast<QMDrawChanceCommand*>(command)) return PressChance(command);
    if (auto* choice = dynamic_cast<QMDistrictChoiceCommand*>(command)) return AnswerDistrictChoice(choice);
    if (dynamic_cast<QMSpaceChoiceCommand*>(command)) return Press(command, "select_district_cancel");
    if (dynamic_cast<QMBuildPanelCommand*>(command)) return Press(command, "Btn_Cancel");
    return false;
  }

  bool AnswerAction(QMDefaultChoiceCommand* action) {
    if (action->IsInterventionMode()) return Press(action, "Btn_ActionBar_EndIntervention");
    // In debt: mortgage while there is something to mortgage, else resign.
    if (ShownWindow(manager_, "resigndialog")) return Press(action, "resign_yes");
    if (ShownWindow(manager_, "negativebalancedialog")) {
      return Press(action, "Btn_negativebalance_mortgage") || Press(action, "Btn_negativebalance_bankruptcy");
    }
    return Press(action, "Btn_ActionBar_DiceRoll") || Press(action, "Btn_ActionBar_Done") ||
           Press(action, "Btn_ActionBar_Mortgage") || Press(action, "Btn_ActionBar_Bankrupt");
  }

  bool AnswerBuy(QMBuyChoiceCommand* buy) {
    // A price beyond her cash asks to confirm: she declines and sends the
    // district to auction instead.
    if (buy->GetWaitState() == QMBuyChoiceCommand::kConfirming) {
      declined_buy_ = buy;
      return Press(buy, "Btn_Dialog_No");
    }
    if (buy->GetWaitState() != QMBuyChoiceCommand::kWaitingForButton) return false;
    auto* view = dynamic_cast<BuyView*>(Views().buy);
    if (!view) return false;
    if (declined_buy_ != buy && PressEntity(buy, view->GetBuyButton(), "buy")) return true;
    return PressEntity(buy, view->GetAuctionButton(), "to auction");
  }

  bool AnswerTaxi(QMTaxiCommand* taxi) {
    switch (taxi->GetKind()) {
      case kTaxiOnGo:
        return Press(taxi, "godialog");
      case kTaxiOnFreeParking:
        return Press(taxi, "freeparkingdialog");
      case kTaxiOnGoToJail:
        return Press(taxi, "gotojaildialog");
      case kTaxiOnChance:
        return PressChance(taxi);
      default:
        return false;  // offered for a frame only
    }
  }

  bool AnswerAuction(QMAuctionCommand* auction) {
    const bool opener = IsAnns(auction);
    switch (auction->GetWaitState()) {
      case QMAuctionCommand::kWaitBidPopup:
        return opener && Press(auction, "btn_return");
      case QMAuctionCommand::kWaitConfirm:
        return opener && Press(auction, "Btn_Dialog_Yes");
      case QMAuctionCommand::kWaitWinPopup:
        return Press(auction, "btn_auctionwin_ok");
      default:
        return false;  // bidding: Ann passes
    }
  }

  bool AnswerDeal(QMDealCommand* deal) {
    Player* ann = Ann();
    DealInterface* screen = Views().deal;
    if (deal->GetWaitState() == QMDealCommand::kWaitResult) return Press(deal, "btn_ok_result_deal");
    if (deal->GetWaitState() == QMDealCommand::kWaitAnswer && ann && deal->GetAnsweringSide() == ann && screen) {
      return Press(deal, screen->GetLeftPlayer() == ann ? "btn_refuse_left" : "btn_refuse_right");
    }
    // A deal of Ann's own (none is offered by her) is left as it came.
    if (IsAnns(deal) && deal->GetWaitState() == QMDealCommand::kWaitPartner) {
      return Press(deal, "select_district_cancel");
    }
    return false;
  }

  bool AnswerDistrictChoice(QMDistrictChoiceCommand* choice) {
    // A choice that asks to confirm its cost stands.
    if (Press(choice, "Btn_Dialog_Yes")) return true;
    if (choice->GetKind() == kChooseMortgageDistrict) {
      if (!choice->GetChosen().empty()) return Press(choice, "Btn_mortgage_accept");
      return PickDistrict(choice);
    }
    if (choice->CanCancel() && Press(choice, "select_district_cancel")) return true;
    return PickDistrict(choice);
  }

  // Whether a click at the frame point reaches the board: no button takes
  // it on its way up from the window under it, and no panel of the screen
  // (player panels, action bar, advisor) covers it.
  bool ReachesBoard(TPoint point) const {
    TModalWindow* top = manager_->GetTopModal();
    GameWindow* screen = GameWindow::GetCurrent();
    TPoint local = point;
    top->ScreenToClient(local);
    for (TWindow* window = top->FindWindowAt(local, -1); window && window != top; window = window->GetParent()) {
      if (window->IsKindOf(TButton::GetFactory())) return false;
    }
    std::vector<TWindow*> panels{ShownWindow(manager_, "advisor"), ShownWindow(manager_, "actionbarview")};
    for (int seat = 0; screen && seat < screen->GetPlayerPanelCount(); ++seat) {
      panels.push_back(dynamic_cast<TWindow*>(screen->GetPlayerPanel(seat)));
    }
    for (TWindow* panel : panels) {
      if (panel && panel->IsShownUpToModal() && RectContains(panel->GetScreenRect(), point)) return false;
    }
    return true;
  }

  // A click on a lit candidate district at a point nothing covers; each
  // new try of the same question takes the next such point (nearest the
  // districts' centres first), in case a press did not reach the board.
  bool PickDistrict(QMDistrictChoiceCommand* choice) {
    GameWindow* screen = GameWindow::GetCurrent();
    auto* board = screen ? dynamic_cast<BoardView*>(screen->GetBoard()) : nullptr;
    if (!board || !manager_->GetTopModal()) return false;
    struct Spot {
      int district;
      TPoint point;
      float distance;
    };
    std::vector<Spot> spots;
    for (int y = 3; y < reference_frame::kFrameHeight; y += 6) {
      for (int x = 3; x < reference_frame::kFrameWidth; x += 6) {
        const int id = board->PickDistrict(TVec2(x, y), -1);
        if (id < 0 || id >= 32 || !(choice->GetCandidateMask() & (1u << id)) || choice->Contains(id)) continue;
        if (!ReachesBoard(TPoint{x, y})) continue;
        const TVec2 centre = board->GetDistrictScreenPosition(id);
        const float dx = centre.x - x, dy = centre.y - y;
        spots.push_back({id, TPoint{x, y}, dx * dx + dy * dy});
      }
    }
    if (spots.empty() || !MayPress(choice)) return false;
    std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.distance < b.distance; });
    if (choice != pick_command_) pick_tries_ = 0;
    pick_command_ = choice;
    // Later tries jump about, away from a point that did not take.
    const Spot& spot = spots[(pick_tries_++ * 37) % spots.size()];
    ClickAt(spot.point.x, spot.point.y);
    Note(choice, "district " + std::to_string(spot.district) + " on the board at " + std::to_string(spot.point.x) +
                     "," + std::to_string(spot.point.y));
    return true;
  }

  TWindowManager* manager_ = nullptr;
  QMGameController* controller_ = nullptr;
  uint64_t pass_ = 0;
  uint64_t settle_until_ = 0;
  const Command* last_command_ = nullptr;
  uint64_t last_pass_ = 0;
  const QMBuyChoiceCommand* declined_buy_ = nullptr;
  const Command* pick_command_ = nullptr;
  size_t pick_tries_ = 0;
};

// Ann's turns: she answers what is asked until `turns` of her turns have
// ended (the turn passed from her seat to another).
std::function<bool(TWindowManager*)> PlayAnnTurns(int turns) {
  struct State {
    AnnPlayer ann;
    int ended = 0;
    int last_player = -1;
  };
  auto state = std::make_shared<State>();
  return [state, turns](TWindowManager* manager) {
    GameModel* model = RunningModel();
    if (!model || !TopModalIs(manager, "KestraneGameDlg")) return false;
    const int current = model->GetCurrentPlayerId();
    if (state->last_player == kAnnSeat && current != kAnnSeat) ++state->ended;
    state->last_player = current;
    if (state->ended >= turns) return true;
    if (!model->GetPlayer(kAnnSeat)->IsActive()) {
      // A bankruptcy of hers (a fair end): no turn of hers comes again,
      // and the drive goes on with the rest.
      g_run->ann_answers.push_back("Ann is out after " + std::to_string(state->ended) + " of her turns");
      return true;
    }
    state->ann.Answer(manager);
    return false;
  };
}

// One step: it acts and answers true once what it waits for has happened.
struct Step {
  const char* name;
  std::function<bool(TWindowManager*)> act;
  int cap_seconds = 60;
};

std::string SlotPath() { return UserFilePath(KestraneGame::GetSaveFileName(kSaveSlot)); }

// The slot file's text form, as the slot was saved.
std::string SlotDump() { return reference_frame::ReadText(SlotPath() + ".txt"); }

// The game's record without what a loaded game takes from the players'
// profiles: their career statistics and their computer players' memories.
std::string WithoutProfileParts(const GameModelData& data) {
  GameModelData copy = data;
  for (PlayerData& player : *copy.mutable_players()) {
    player.clear_persistent_stats();
    if (player.has_ai()) {
      player.mutable_ai()->clear_turn_memory();
      player.mutable_ai()->clear_static_memory();
    }
  }
  return copy.DebugString();
}

// Escape until the window shows, Ann answering meanwhile (a question of
// hers, an auction's start or a deal offered to her holds the game, and
// may take the key).
std::function<bool(TWindowManager*)> EscapeUntil(const char* window) {
  struct State {
    AnnPlayer ann;
    int passes = 0;
  };
  auto state = std::make_shared<State>();
  return [state, window](TWindowManager* m) {
    if (ShownWindow(m, window)) return true;
    if (TopModalIs(m, "KestraneGameDlg") && state->ann.Answer(m)) return false;
    if (state->passes++ % 60 == 0) PressEscape();
    return false;
  };
}

// Clicks the window and waits for what it leads to; clicks again only when
// that has not come a good while later (a click that was lost), never
// while the screen it opens may be on its way.
std::function<bool(TWindowManager*)> ClickUntil(const char* window, std::function<bool(TWindowManager*)> done,
                                               const char* screen = nullptr) {
  return [=, wait = 0](TWindowManager* m) mutable {
    if (done(m)) return true;
    if (wait > 0) {
      --wait;
      return false;
    }
    if (Click(m, window, screen)) wait = 150;
    return false;
  };
}

std::vector<Step> NewUserSteps() {
  auto click = [](const char* window) { return [window](TWindowManager* m) { return Click(m, window); }; };
  // Slot 2 as the first save left it, before the loaded game is saved back.
  auto slot_before = std::make_shared<std::string>();
  return {
      {"main menu, New", click("btn.new")},
      {"the first profile's name", [clicked = false](TWindowManager* m) mutable {
         // Typed once the click has given the field the focus.
         if (!clicked) {
           clicked = Click(m, "0_profile_name");
           return false;
         }
         PushSyntheticText("Ann");
         return true;
       }},
      {"accept Ann", click("0_accept_btn")},
      {"row 3 computer", click("player3_type_selector_1")},
      {"row 4 computer", click("player4_type_selector_1")},
      {"rows 3 and 4 play Default with distinct tokens", [](TWindowManager*) {
         SetupMenu* setup = CurrentSetupMenu();
         if (!setup || setup->GetRowProfileName(3) != "Default" || setup->GetRowProfileName(4) != "Default") return false;
         for (int row = 1; row <= 4; ++row) {
           for (int other = row + 1; other <= 4; ++other) {
             if (setup->GetRowToken(row) == setup->GetRowToken(other)) return false;
           }
         }
         return true;
       }},
      {"Start", click("start")},
      {"the game runs with four players", [](TWindowManager* m) {
         GameModel* model = RunningModel();
         if (!model || model->GetPlayerCount() != 4 || !TopModalIs(m, "KestraneGameDlg")) return false;
         GameSrand(GameSeed());
         return PlayerNames(model)[kAnnSeat] == "Ann";
       }},
      {"two turns of Ann while the computers play", PlayAnnTurns(2), 600},
      {"Escape opens the pause menu", EscapeUntil("pause_save")},
      {"Save", ClickUntil("pause_save", [](TWindowManager* m) { return ShownWindow(m, "btn.saveslot.02") != nullptr; })},
      // The save dialog closes over the pause menu, the slot written.
      {"slot 2", ClickUntil("btn.saveslot.02", [](TWindowManager* m) {
         return !ShownWindow(m, "btn.saveslot.02") && ShownWindow(m, "pause_resume") && !SlotDump().empty();
       })},
      {"resume", ClickUntil("pause_resume", [](TWindowManager* m) { return TopModalIs(m, "KestraneGameDlg"); })},
      {"play goes on", [frames = 0](TWindowManager* m) mutable {
         return RunningModel() != nullptr && TopModalIs(m, "KestraneGameDlg") && ++frames > 30;
       }},
      {"Escape opens the pause menu again", EscapeUntil("pause_quit")},
      {"quit to the menus: Load shows, the saved notice does not", ClickUntil("pause_quit", [](TWindowManager* m) {
         return TopModalIs(m, "KestraneMenusDlg") && ShownWindow(m, "btn.load") && !ShownWindow(m, "game_saved");
       })},
      {"Load", ClickUntil("btn.load", [](TWindowManager* m) { return ShownWindow(m, "btn.saveslot.02") != nullptr; })},
      {"slot 2 lists four names", [](TWindowManager* m) {
         TWindow* names = ShownWindow(m, "saveslot.02.names");
         if (!names || !names->IsKindOf(TText::GetFactory())) return false;
         const std::string label = static_cast<TText*>(names)->GetLabel().CStr();
         return std::count(label.begin(), label.end(), '\n') == 3 && label.rfind("Ann\n", 0) == 0;
       }},
      {"slot 2 opens its confirmation with the slot's game", ClickUntil("btn.saveslot.02", [](TWindowManager* m) {
         TWindow* confirmation = ShownWindow(m, "loadconfirmmenu");
         KestraneGame* game = KestraneGame::Existing();
         GameModel* model = game && game->GetController() ? game->GetController()->GetModel() : nullptr;
         if (!confirmation || !model) return false;
         std::unique_ptr<GameModel> slot = GameModel::Load(SlotPath(), false);
         EXPECT_TRUE(slot) << "slot 2 does not load";
         if (slot) {
           EXPECT_EQ(WithoutProfileParts(*model->GetData()), WithoutProfileParts(*slot->GetData()))
               << "the game loaded differs from slot 2";
         }
         return true;
       })},
      {"accept", ClickUntil("btn.accept",
                            [](TWindowManager* m) {
                              GameModel* model = RunningModel();
                              return model && TopModalIs(m, "KestraneGameDlg") && PlayerNames(model)[kAnnSeat] == "Ann";
                            },
                            "loadconfirmmenu")},
      {"two more turns of Ann", PlayAnnTurns(2), 600},
      {"Escape opens the pause menu over the loaded game",
       [slot_before, escape = EscapeUntil("pause_save")](TWindowManager* m) {
         if (slot_before->empty()) *slot_before = SlotDump();
         return escape(m);
       }},
      {"Save: slot 2 takes the loaded game and the main menu says it was saved",
       ClickUntil("pause_save", [slot_before](TWindowManager* m) {
         return TopModalIs(m, "KestraneMenusDlg") && ShownWindow(m, "game_saved") && SlotDump() != *slot_before;
       })},
      {"close", [](TWindowManager*) { return PushSyntheticClose(); }},
      {"yes", click("quitverify_yes")},
      // Never done: the program ends before the cap, or the cap ends it.
      {"the program ends", [](TWindowManager*) { return false; }},
  };
}

class NewUser : public TTask {
 public:
  explicit NewUser(TPlatform* platform) : platform_(platform), steps_(NewUserSteps()), step_started_(Clock::now()) {}

  bool DoTask() override {
    TWindowManager* manager = platform_->GetWindowManager();
    if (SendPendingPress() || !manager || next_ >= steps_.size()) return true;
    if (manager->IsInactive()) {
      if (passes_++ % 50 == 0) TakeSyntheticFocus();
      return true;
    }
    NoteMissingLabels(manager);
    // A few passes between steps, for the last one's events to be handled.
    if (++passes_ < 8) return true;
    const Step& step = steps_[next_];
    if (Clock::now() - step_started_ > std::chrono::seconds(step.cap_seconds)) {
      g_run->failed_step = step.name;
      g_run->stuck_on = DescribeOpen(manager);
      g_run->screenshot = (fs::temp_directory_path() / "kestrane-end-to-end-failure.png").string();
      reference_frame::WritePng(g_run->screenshot, reference_frame::CaptureFrame(platform_, manager));
      platform_->PostQuitMessage(1);
      next_ = steps_.size();
      return false;
    }
    if (!step.act(manager)) return true;
    g_run->steps.push_back(SinceStart() + " " + step.name);
    ++next_;
    passes_ = 0;
    step_started_ = Clock::now();
    return true;
  }

 private:
  TPlatform* platform_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int passes_ = 0;
  Clock::time_point step_started_;
};

// The game's clock runs this many times as fast as the wall clock, so that
// the computers' turns (their animations and pauses) pass sooner; every
// frame then steps the game further, as on a slow machine.
// KESTRANE_E2E_CLOCK (a whole number from 1) replaces it.
constexpr uint32_t kClockFactor = 4;
uint32_t g_clock_factor = kClockFactor;
uint32_t g_clock_origin = 0;
Clock::time_point g_clock_started;

uint32_t FastEngineTime() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_clock_started).count();
  return g_clock_origin + static_cast<uint32_t>(elapsed) * g_clock_factor;
}

int PlayedGameMain(TPlatform* platform, const TString& command_line) {
  // After the platform's own clock, which it installed when it was made
  // (and takes down when it goes).
  const char* factor = getenv("KESTRANE_E2E_CLOCK");
  g_clock_factor = factor && atoi(factor) >= 1 ? static_cast<uint32_t>(atoi(factor)) : kClockFactor;
  g_clock_origin = GetEngineTime();
  g_clock_started = Clock::now();
  SetEngineTimer(&FastEngineTime);
  platform->AddTask(new NewUser(platform));
  g_run->status = GameMain(platform, command_line);
  return g_run->status;
}

TEST(EndToEnd, ANewUserSetsUpPlaysSavesLoadsAndQuits) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string program_folder = folder.Path() + "/program";
  fs::create_directory(program_folder);
  fs::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, program_folder + "/assets");
  fs::create_directory(folder.Path() + "/data");
  EndToEndRun run;
  g_run = &run;
  g_start = Clock::now();
  const int engine_status = reference_frame::RunEngine(program_folder, folder.Path() + "/data", &PlayedGameMain);
  g_run = nullptr;

  // The record, kept in the output for a run that went wrong later on.
  std::ostringstream answers;
  for (const std::string& answer : run.ann_answers) answers << answer << "; ";
  for (const std::string& step : run.steps) std::cout << "step done at " << step << "\n";
  std::cout << "Ann's answers: " << answers.str() << std::endl;
  EXPECT_EQ(run.failed_step, "") << "after: " << (run.steps.empty() ? "" : run.steps.back()) << "; seed "
                                 << GameSeed() << ", clock x" << g_clock_factor << "; open: " << run.stuck_on << "; screenshot " << run.screenshot
                                 << "; Ann's answers: " << answers.str();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(engine_status, 0);
  for (const std::string& label : run.missing_labels) ADD_FAILURE() << "shown with the missing-string mark: " << label;

  std::string log;
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path() + "/data")) {
    if (entry.path().filename() == "logfile.txt") log = reference_frame::ReadText(entry.path().string());
  }
  EXPECT_FALSE(log.empty());
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    for (const char* fault : {"asset not found", "TAssetMap::AddAsset", "No valid sound file found", "Missing string"}) {
      EXPECT_EQ(line.find(fault), std::string::npos) << line;
    }
  }
  if (!run.failed_step.empty()) {
    std::ofstream(fs::temp_directory_path() / "kestrane-end-to-end-failure.log") << log;
  }
}

}  // namespace
