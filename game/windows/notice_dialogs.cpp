/*
 * Latches a press in clicked_ until the next Show, so hiding a notice does not lose its click.
 */
#include "game/windows/notice_dialogs.h"

TWindow* BasicDialog::Create() { return new BasicDialog(); }

void BasicDialog::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  Hide();
}

bool BasicDialog::OnMouseDown(TPoint point) {
  (void)point;
  clicked_ = true;
  return true;
}

void BasicDialog::Show() {
  TWindow::Show();
  clicked_ = false;
}
