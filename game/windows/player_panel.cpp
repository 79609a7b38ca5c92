/*
 * Passes hover and presses on to a PlayerView2; with no panel set, hover still reaches TButton.
 */
#include "game/windows/player_panel.h"

#include "game/windows/player_view2.h"

TWindow* PlayerPanel::Create() { return new PlayerPanel(); }

bool PlayerPanel::OnMouseMove(TPoint point) {
  if (panel_) panel_->ShowHoverSprite(true);
  return TButton::OnMouseMove(point);
}

bool PlayerPanel::OnMouseLeave() {
  if (panel_) panel_->ShowHoverSprite(false);
  return TButton::OnMouseLeave();
}

void PanelAction::Run(TButton* button) {
  if (!panel_ || !button) return;
  // Names are compared by content, so the button names in the layout must match these constants
  // exactly.
  const TString& name = button->GetName();
  if (name == TString(kBackgroundName)) {
    panel_->NotifyPanelClicked();
  } else if (name == TString(kInterventionName)) {
    panel_->OnIntervention();
  }
}
