#pragma once
// ActionBarView: the row of command buttons through which a human player
// picks the next step of a turn. It only shows buttons and records the
// pressed one as a ViewActionCode; the presenters poll it.
//
// The layout builds it as "ActionBarView" ("actionbarview") with the
// children named below, found at any depth at PostInit. Button numbers are
// the bit numbers of the codes; 0, 9 and 11 have no window, and such
// numbers, or levels outside 0..4, are refused and traced.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "engine/script/script_bindings.h"
#include "game/base/game_child_window.h"
#include "game/view_interfaces/action_bar_view_interface.h"

class ActionBarView : public GameChildWindow, public ActionBarViewInterface {
 public:
  static constexpr int kButtonCount = 13;
  static constexpr int kRailroadButton = 4;
  static constexpr int kBuildButton = 7;
  static constexpr int kLevelCount = 5;
  static constexpr int kBankruptSound = 99;
  // The instance names of buttons 0..12 (null: no window).
  static constexpr std::array<const char*, kButtonCount> kButtonNames = {
      nullptr,
      "Btn_ActionBar_Bankrupt",
      "Btn_ActionBar_Hazard",
      "Btn_ActionBar_Mortgage",
      "Btn_ActionBar_Railroad",
      "Btn_ActionBar_Deal",
      "Btn_ActionBar_DiceRoll",
      "Btn_ActionBar_Build",
      "Btn_ActionBar_BuildSpecial",
      nullptr,
      "Btn_ActionBar_Done",
      nullptr,
      "Btn_ActionBar_EndIntervention",
  };
  static constexpr std::array<const char*, kLevelCount> kBuildNames = {
      "Btn_ActionBar_Build", "Btn_ActionBar_Build_TU0", "Btn_ActionBar_Build_TU1", "Btn_ActionBar_Build_TU2",
      "Btn_ActionBar_Build_TU3"};
  // Each level has a greyed look of its own: a live button standing in for
  // one looks pressable while the bar is off.
  static constexpr std::array<const char*, kLevelCount> kDisabledNames = {
      "actionbar_build_disabled", "Btn_ActionBar_Build_TU0_disabled", "Btn_ActionBar_Build_TU1_disabled",
      "Btn_ActionBar_Build_TU2_disabled", "Btn_ActionBar_Build_TU3_disabled"};
  static constexpr const char* kRailroadDisabledName = "Btn_ActionBar_RailRoad_disabled";
  static constexpr const char* kTopBarName = "topbar";

  ActionBarView();
  ~ActionBarView() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "ActionBarView"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || GameChildWindow::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;

  // ActionBarViewInterface.
  void ShowButton(int button) override;
  void HideButton(int button) override;
  void HideAllButtons() override;
  uint32_t TakePressedAction() override;
  void SetBuildLevel(int level) override;
  void ShowRailroadDisabled(bool shown) override;
  // The build and railroad slots have greyed looks; other buttons none.
  void CoverSlot(int button, bool covered) override;
  TPoint GetButtonPosition(int button) const override;
  void HideTopBar() override;
  void ShowTopBar() override;
  void Show() override { GameChildWindow::Show(); }
  void Hide() override { GameChildWindow::Hide(); }

  int GetBuildLevel() const { return level_; }
  // The script functions of the bar's buttons.
  void OnBankrupt();
  void OnClearHazard() { Press(2); }
  void OnMortgage() { Press(3); }
  void OnRailroad() { Press(4); }
  void OnDeal() { Press(5); }
  void OnDiceRoll() { Press(6); }
  void OnBuild() { Press(kBuildButton); }
  void OnBuildSpecial() { Press(8); }
  void OnDone() { Press(10); }
  void OnEndIntervention() { Press(12); }
  // Zooms the board in about the screen's centre, or back out.
  void OnZoom();

 private:
  // The window of button n, or null (traced) for a number without one.
  TWindow* ButtonWindow(int button, const char* operation) const;
  void HideBuildButton();
  // The greyed looks of the build level and the railroad, as asked and
  // unless covered.
  void ShowGreyedLooks();
  // Hides the button and records its code, replacing any untaken one.
  void Press(int button);

  std::array<TWindow*, kButtonCount> buttons_{};
  std::array<TWindow*, kLevelCount> build_buttons_{};
  std::array<TWindow*, kLevelCount> disabled_images_{};
  TWindow* top_bar_ = nullptr;
  TWindow* railroad_disabled_ = nullptr;
  bool railroad_greyed_ = false;
  // The buttons whose slots another control covers, by bit.
  uint32_t covered_slots_ = 0;
  uint32_t pressed_ = 0;
  int level_ = 0;
  TScriptBindings bindings_;
};
