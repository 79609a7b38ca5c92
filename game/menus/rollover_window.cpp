/*
 * Shows a named window while the pointer is over this one and hides it afterwards. The first mouse
 * move takes the capture and switches the target on. A move outside, a leave or the destructor
 * ends the hover through StopHovering, which gives the capture back and switches the target off.
 */
#include "game/menus/rollover_window.h"

#include "engine/foundation/rect.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_style.h"

TWindow* TRolloverWindow::Create() { return new TRolloverWindow(); }

TRolloverWindow::~TRolloverWindow() {
  // The manager must not go on sending the pointer to a destroyed window.
  if (hovering_) StopHovering();
}

void TRolloverWindow::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  activate_name_ = style->GetString("activate", TString());
  activate_text_ = style->GetString("text", TString());
}

bool TRolloverWindow::OnMouseMove(TPoint point) {
  if (!hovering_) {
    hovering_ = true;
    if (TWindowManager* manager = GetWindowManager()) manager->SetCapture(this);
    SwitchTarget(true);
  } else if (!RectContains(GetClientRect(), point)) {
    StopHovering();
  }
  return false;
}

bool TRolloverWindow::OnMouseLeave() {
  if (hovering_) StopHovering();
  return false;
}

void TRolloverWindow::StopHovering() {
  if (TWindowManager* manager = GetWindowManager()) manager->ReleaseCapture(this);
  hovering_ = false;
  SwitchTarget(false);
}

void TRolloverWindow::SwitchTarget(bool on) {
  TModalWindow* modal = GetModalParent();
  // The target is looked up by name at each switch, so no pointer to it can go stale; without a
  // name, a modal parent or a match, only the redraw happens.
  TWindow* target = !activate_name_.IsEmpty() && modal ? modal->FindChild(activate_name_, -1) : nullptr;
  if (target && on) {
    target->Show();
    if (!activate_text_.IsEmpty() && target->IsKindOf(TText::GetFactory()))
      static_cast<TText*>(target)->SetLabel(activate_text_);
  } else if (target) {
    target->Hide();
  }
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
}
