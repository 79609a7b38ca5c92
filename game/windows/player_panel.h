#pragma once
// PlayerPanel: the clickable background of a player panel (window type
// "PlayerPanel"); its pointer shows the panel's hover picture. PanelAction:
// the press of the background or of the intervention button, routed to the
// panel by the button's name.
#include "engine/windows/button.h"

class PlayerView2;

class PlayerPanel : public TButton {
 public:
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "PlayerPanel"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TButton::IsKindOf(class_id);
  }
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;

  void SetPanel(PlayerView2* panel) { panel_ = panel; }
  PlayerView2* GetPanel() const { return panel_; }

 private:
  PlayerView2* panel_ = nullptr;
};

class PanelAction : public TButton::Action {
 public:
  static constexpr const char* kBackgroundName = "player_panel_bg_btn";
  static constexpr const char* kInterventionName = "btn_intervention";

  explicit PanelAction(PlayerView2* panel) : panel_(panel) {}
  void Run(TButton* button) override;

 private:
  PlayerView2* panel_;
};
