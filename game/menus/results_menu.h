#pragma once
// TResultsMenu ("ResultsMenu", instance "resultsmenu"): shown by the menu
// root after a game that ended. Ranks the players (results_ranking.h) with
// name, net worth or bankruptcy, token, seat colour, districts and a mark
// for new achievements; shows the play time and three records (biggest
// rent, biggest investor, most profitable colour group); and, while shown,
// passes the achievement notifications still queued from the game to its
// pop-up ("achievement_popup", over its sibling "modal_background") one at
// a time: the pop-up reports each done to the achievement manager when it
// closes. It records the current user's final net worth in the local
// high-score table (results_score.h), which its "High scores" button shows,
// and says so ("txt.hiscore.notstored") when the table's file could not be
// written, or, on the same line, that a table which could not be read was
// set aside and a new one started. A line ("results.notice") says when the profiles could not take
// the game's results.
// "OnDone" goes to the main menu, "OnRematch" restarts the same game.
//
// It is the achievement manager's listener from its Show until it is
// destroyed.
#include "engine/script/script_bindings.h"
#include "game/menus/menu_window.h"
#include "game/presentation/achievement_manager.h"

class AchievementPopup;
class GameModel;
class TText;

class TResultsMenu : public MenuWindow, public AchievementListener {
 public:
  static constexpr int kResultsMusic = 102;
  static constexpr int kUnlockedSound = 49;
  static constexpr int kRows = 4;

  TResultsMenu();
  ~TResultsMenu() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TResultsMenu"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || MenuWindow::IsKindOf(class_id);
  }

  // Finds the row texts and the pop-up, which is to report each closing to
  // the achievement manager; the base's placement pass is not run.
  void PostInit(TWindowStyle* style) override;
  // While shown: the next notification, then the game object's ticks.
  // Ends for good at the first tick that finds the screen hidden.
  bool Update() override;
  void Show() override;

  void OnAchievementUnlocked(const AchievementNotification& notification) override;

  // [Script functions]
  void OnDone();
  bool OnRematch();

 private:
  void FillRecords(const GameModel& model);
  void ShowHiscoreNotice();

  TText* player_name_texts_[kRows] = {};
  TText* net_worth_texts_[kRows] = {};
  AchievementPopup* achievement_popup_ = nullptr;
  AchievementManager* achievement_manager_ = nullptr;
  bool score_recorded_ = false;
  bool score_not_stored_ = false;
  TScriptBindings bindings_;
};
