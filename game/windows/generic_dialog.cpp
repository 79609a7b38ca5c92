/*
 * Runs a modal question with one or two buttons. Setup writes the texts, places the buttons and
 * shows the dialog together with a shade that belongs to the parent window; Answer records the
 * result, tells the listener and hides both again.
 */
#include "game/windows/generic_dialog.h"

#include "engine/windows/button.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/base/sound_bank.h"
#include "game/windows/window_parts.h"

namespace {

constexpr const char* kGenericOwner = "GenericDialog";

// One layout serves every dialog and is measured once, because Setup moves the yes button:
// measuring again after a one-button question would take the centred place for its home.
GenericDialog::Layout& TakenLayout() {
  static GenericDialog::Layout layout;
  return layout;
}

}  // namespace

GenericDialog::GenericDialog() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnGenericDialogAffirmative", this, &GenericDialog::OnAffirmative);
    bindings_.Add(L, "OnGenericDialogNegative", this, &GenericDialog::OnNegative);
  }
}

GenericDialog::~GenericDialog() = default;

TWindow* GenericDialog::Create() { return new GenericDialog(); }

const GenericDialog::Layout& GenericDialog::GetLayout() { return TakenLayout(); }

void GenericDialog::ResetLayout() { TakenLayout() = Layout(); }

void GenericDialog::PostInit(TWindowStyle* style) {
  yes_ = BindTypedChild<TButton>(this, kGenericOwner, "Btn_Dialog_Yes");
  no_ = BindTypedChild<TButton>(this, kGenericOwner, "Btn_Dialog_No");
  title_ = BindTypedChild<TText>(this, kGenericOwner, "Txt_Dialog_Title");
  body_ = BindTypedChild<TText>(this, kGenericOwner, "Txt_Dialog_Body");
  // Bound before Hide, so that the shade starts hidden along with the dialog.
  shade_ = BindChild(GetParent(), kGenericOwner, "modal_background");
  Hide();
  GameChildWindow::PostInit(style);
}

void GenericDialog::Show() {
  SetWindowShown(shade_, true);
  GameChildWindow::Show();
}

void GenericDialog::Hide() {
  SetWindowShown(shade_, false);
  GameChildWindow::Hide();
}

void GenericDialog::Setup(const TString& title, const TString& body, const TString& yes, const TString& no) {
  Layout& layout = TakenLayout();
  if (!layout.filled && yes_ && no_) {
    layout.filled = true;
    layout.yes_left = yes_->GetRect().left;
    layout.no_left = no_->GetRect().left;
    layout.no_width = no_->GetRect().right - no_->GetRect().left;
    // Centres a lone button on the gap between the two. With no at 100, 80 wide, and yes at 220,
    // the middle is 200 and the left edge 160. The yes button is taken to be as wide as the no
    // button.
    layout.single_left = (layout.no_left + layout.no_width + layout.yes_left) / 2 - layout.no_width / 2;
  }
  if (title_) title_->SetLabel(title);
  if (body_) body_->SetLabel(body);
  if (yes_) yes_->SetLabel(yes);
  if (no_) no_->SetLabel(no);
  SetWindowShown(no_, !no.IsEmpty());
  // Without both buttons the places were never taken: the yes button stays.
  if (yes_ && layout.filled) {
    const int top = yes_->GetRect().top;
    const bool pair = !no.IsEmpty();
    yes_->SetPosition(pair ? layout.yes_left : layout.single_left, top);
  }
  Show();
}

// The result is stored before the listener hears of it. Hide still runs on this object afterwards,
// so the listener must not destroy the dialog.
void GenericDialog::Answer(int result, int sound) {
  PlaySound(sound);
  result_ = result;
  if (listener_) listener_->OnDialogResult(result);
  Hide();
}
