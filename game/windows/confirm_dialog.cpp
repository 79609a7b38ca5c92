/*
 * Ties the dialog's three buttons to its stored answer: the constructor registers their script
 * functions, set-up leaves the window hidden, and opening wipes the last answer.
 */
#include "game/windows/confirm_dialog.h"

#include "engine/windows/window_script.h"

ConfirmDialog::ConfirmDialog() {
  // Without a script state no button function is bound.
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnConfirmBtnYes", this, &ConfirmDialog::OnYes);
    bindings_.Add(L, "OnConfirmBtnNo", this, &ConfirmDialog::OnNo);
    bindings_.Add(L, "OnConfirmBtnCancel", this, &ConfirmDialog::OnCancel);
  }
}

ConfirmDialog::~ConfirmDialog() = default;

TWindow* ConfirmDialog::Create() { return new ConfirmDialog(); }

void ConfirmDialog::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  Hide();
}

void ConfirmDialog::Show() {
  TWindow::Show();
  result_ = kNoAnswer;
}
