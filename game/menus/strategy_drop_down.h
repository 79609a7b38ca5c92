#pragma once
// StrategyDropDown ("StrategyDropDown"): the three-choice pop-up of one
// strategy combo of the computer profile editor. Its "panel" holds the
// choices "choice1_text".."choice3_text"; "selected_text" shows the one
// chosen. A panel laid out as shown starts hidden; while it shows, the
// drop-down takes the mouse.
#include <string>
#include <vector>

#include "engine/windows/window.h"

class StrategyDropDown : public TWindow {
 public:
  static constexpr int kChoices = 3;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "StrategyDropDown"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  void PostInit(TWindowStyle* style) override;
  bool OnMouseDown(TPoint) override { return IsPanelShown(); }
  bool OnMouseUp(TPoint) override { return IsPanelShown(); }
  bool OnMouseMove(TPoint) override { return IsPanelShown(); }

  void ShowPanel(bool show);
  bool IsPanelShown();
  // The choices' captions: the first three texts label the choice buttons.
  void SetChoices(const std::vector<std::string>& texts);
  // An index outside the texts shows choice 0.
  void SetChoice(int index);
  int GetChoice() const { return choice_; }

 private:
  int choice_ = 0;
  std::vector<std::string> choice_texts_;
};
