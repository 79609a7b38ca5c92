#pragma once
// BuildRailroadView: the small panel ("buildrailroadview") that tells how
// many railroad pieces are left while the player picks a district for a
// railroad. A plain window, not a build panel. While it shows, the game
// screen's action bar shows its railroad button greyed out.
//
// Children: the text "buildrailroad_nbrailroads" ("x 3").
//
// Main thread only.
#include "engine/windows/window.h"
#include "game/view_interfaces/railroad_panel_interface.h"

class TText;

class BuildRailroadView : public TWindow, public RailroadPanelInterface {
 public:
  static constexpr const char* kCountText = "buildrailroad_nbrailroads";

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "BuildRailroadView"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  // Binds the text, then hides as Hide does.
  void PostInit(TWindowStyle* style) override;

  // RailroadPanelInterface.
  void Show(int count) override;
  void Hide() override;

  bool IsPanelShown() const { return shown_; }

 private:
  // The action bar's greyed railroad button, when the screen has a bar.
  void ShowRailroadDisabled(bool shown);

  bool shown_ = false;
  TText* count_text_ = nullptr;
};
