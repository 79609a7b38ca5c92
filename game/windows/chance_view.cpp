#include "game/windows/chance_view.h"

#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/windows/window_parts.h"

ChanceView::ChanceView() {
  if (lua_State* L = GetWindowScriptState()) bindings_.Add(L, "OnChanceButtonOK", this, &ChanceView::OnButtonOK);
}

ChanceView::~ChanceView() = default;

TWindow* ChanceView::Create() { return new ChanceView(); }

void ChanceView::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  panel_ = BindChild(this, "ChanceView", "chancedialog");
  prompt_ = BindTypedChild<TText>(this, "ChanceView", "chance_prompt");
  Hide();
}

void ChanceView::Show() {
  BasicDialog::Show();
  SetWindowShown(panel_, true);
  SetWindowShown(prompt_, false);
}

void ChanceView::Hide() {
  BasicDialog::Hide();
  SetWindowShown(panel_, false);
  SetWindowShown(prompt_, false);
  if (card_window_) card_window_->HideFace();
}

void ChanceView::ShowCard() {
  BasicDialog::Show();
  if (TWindowManager* manager = GetWindowManager()) manager->SetFocus(this);
  // Without a card or its window the dialog shows empty, still dismissable.
  if (card_window_ && card_) {
    card_window_->SetCard(card_);
    card_window_->MoveTo(0, 0);
  }
  // The card waits for a press: the line says so, in the board's banner
  // look (it stands over the board).
  if (prompt_) {
    prompt_->SetLabel(TString("<outline color=\"333f3b\" size=\"3\">") + LocalText("notice.dismiss") + "</outline>");
  }
  SetWindowShown(prompt_, true);
}
