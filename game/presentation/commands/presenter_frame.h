#pragma once
// PresenterFrame: what every presenter shares, held as a member. It keeps
// the game window the command was made for and gives the presenter its
// views only while that window is the live game screen: a command disposed
// after its screen closed (quit, restart, time up) touches nothing.
//
// The common steps: a game-log line (formatted by the history dialog, kept
// in the model's saved history and shown in the open log), a first-time
// hint, the screen texts in the notice colour and the one player lookup.
#include <cstdint>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "game/presentation/commands/computer_poll.h"
#include "game/presentation/hint_manager.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/choice_policy.h"
#include "game/view_interfaces/game_views.h"
#include "game/view_interfaces/history_dialog_interface.h"

class Advisor;
class BoardViewInterface;
class District;
class GameModel;
class GameWindow;
class Player;
class PlayerView2Interface;

class PresenterFrame {
 public:
  // The controller's game window at this moment (may be null).
  explicit PresenterFrame(QMGameController* controller);

  QMGameController* GetController() const { return controller_; }
  GameModel* GetModel() const;
  // The window while it is the live game screen, else null.
  GameWindow* GetWindow() const;
  // The live window's views; all null without one.
  const GameViews& Views() const;
  BoardViewInterface* GetBoard() const;
  Advisor* GetAdvisor() const;
  // The panel of the seat; null outside the panels or without a window.
  PlayerView2Interface* GetPanel(int seat) const;
  // The player's panel; null also for a null player.
  PlayerView2Interface* GetPanelOf(const Player* player) const;

  // One poll of the controller's policy for the command, as the headless
  // commands poll it (the computer players' phases are the simulator's):
  // with the frame's game time; true once it wrote the answer.
  template <class Question>
  bool AskPolicy(Question& command, ChoicePoll& poll, bool computer) const {
    return ::AskPolicy(*controller_, command, poll, computer);
  }

  // The player of the index; null for -1 (the bank, nobody) and any index
  // outside the players.
  Player* FindPlayer(int index) const;
  int PlayerCount() const;

  // The log line of the message id: formatted by the history dialog,
  // appended to the model's history and to the open log. Nothing without a
  // dialog or for an id without text.
  void WriteLogLine(int id, const Player* player, const LogArguments& arguments = {}) const;
  // The line of a player gone bankrupt: to the creditor who takes what is
  // left, or to the bank when there is none or he has left the game too.
  void WriteBankruptcyLine(const Player* player) const;
  // The line of units built or added to a piece of the family (0
  // residential, 1 industrial): at their cost, or for free where a
  // free-build card placed the piece (GameWindow::TakeFreePiece).
  void WriteUnitsLine(const Player* player, int family, const District* district, int units, int cost,
                      int piece_id) const;
  // Offers the first-time hint (shown once per saved game when the advisor
  // is on).
  void OfferHint(HintSlot slot) const;
  // Takes the hint's words out of the advisor once its moment has passed.
  void WithdrawHint(HintSlot slot) const;

  // The board's selectors: which districts (bits 0..21) or spaces may be
  // picked and their mode (kSelectorUnlit or kSelectorLit, which lights
  // the candidates; an empty mask with it clears every light); the picking
  // mode (BoardInputManagerInterface::kPick*).
  void SetDistrictSelection(uint32_t mask, int mode) const;
  void SetSpaceSelection(uint32_t low, uint32_t high, int mode) const;
  void SetPickMode(int mode) const;
  // Every player's panel.
  template <class Action>
  void ForEachPanel(Action action) const {
    for (int seat = 0; seat < PlayerCount(); ++seat) {
      if (PlayerView2Interface* panel = GetPanel(seat)) action(seat, panel);
    }
  }

  // Off while an auction or a deal runs: the players still in the game lose
  // their intervention buttons.
  void HideInterventionButtons() const;
  // Back afterwards for every human still in the game but the current
  // player.
  void RestoreInterventionButtons(const Player* current) const;

  // The string of the key with its arguments, as the screen texts show it;
  // each argument stands as it is (a player's name may begin with "%").
  static TString Text(const char* key, const TString& first = TString(), const TString& second = TString());
  void ShowUpperText(const TString& text, const TVec4& color) const;
  // The lower text in the notice colour; the empty text clears it.
  void ShowLowerNotice(const TString& text = TString()) const;
  // The lower text in the notice colour, as the instruction of the choice
  // that follows (GameWindow::ShowLowerInstruction).
  void ShowLowerInstruction(const TString& text) const;

 private:
  QMGameController* controller_;
  GameWindow* window_;
};
