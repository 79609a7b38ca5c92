/*
 * Switches one window between a choice panel, two pictures and idle. SetMode shows the part and
 * records mode_, from which ShownGroup tells Draw and OnMouseDown which picture is up. Choices and
 * presses on a picture go through End, which hides everything and returns to idle.
 */
#include "game/windows/jail_view.h"

#include "engine/render/sprite.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/rules/choice_commands.h"
#include "game/windows/window_parts.h"

namespace {

constexpr const char* kJailOwner = "JailView";

}  // namespace

JailView::JailView() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnInJailButtonDouble", this, &JailView::OnDouble);
    bindings_.Add(L, "OnInJailButtonPayBail", this, &JailView::OnPayBail);
    bindings_.Add(L, "OnInJailButtonUseCard", this, &JailView::OnUseCard);
  }
}

JailView::~JailView() = default;

TWindow* JailView::Create() { return new JailView(); }

void JailView::Init(TWindowStyle* style) {
  TWindow::Init(style);
  if (!style) return;
  go_to_jail_.Load(style, "gotojail");
  just_visiting_.Load(style, "justvisiting");
}

void JailView::PostInit(TWindowStyle* style) {
  (void)style;
  panel_ = BindChild(this, kJailOwner, "injail");
  turns_text_ = BindTypedChild<TText>(this, kJailOwner, "injail_turnsleft_text");
  // Looked up inside the panel, so panel_ has to be bound first.
  card_button_ = BindChild(panel_, kJailOwner, "Btn_injail_usecard");
  End();
}

void JailView::SetMode(int mode, bool card_usable, int turns_left) {
  switch (mode) {
    case kChoosing:
      SetWindowShown(panel_, true);
      if (card_usable) SetWindowShown(card_button_, true);
      // Old answers are cleared only here, when a new choice is offered; the picture modes leave
      // them as they are.
      pay_bail_ = double_ = use_card_ = false;
      if (turns_text_) turns_text_->SetLabel(LocalText("injail.turnsleft", TString::Format("%d", turns_left)));
      break;
    case kGoToJail:
      go_to_jail_.Show();
      break;
    case kJustVisiting:
      just_visiting_.Show();
      break;
    case kIdle:
      End();
      break;
    default:
      break;
  }
  // For kIdle, End has already set the same value. An unknown mode changes nothing on screen but
  // is stored, and ShownGroup returns null for it.
  mode_ = mode;
}

// The three choice flags stay untouched, because GetResult is read after the view has ended.
void JailView::End() {
  SetWindowShown(panel_, false);
  SetWindowShown(card_button_, false);
  go_to_jail_.Hide();
  just_visiting_.Hide();
  mode_ = kIdle;
}

int JailView::GetResult() const {
  // Each flag adds its own bit: after a press on the bail button alone the result is kJailPayBail,
  // and 0 means no choice yet.
  return (pay_bail_ ? kJailPayBail : 0) | (double_ ? kJailThrowDice : 0) | (use_card_ ? kJailUseCard : 0);
}

AssetGroup* JailView::ShownGroup() {
  if (mode_ == kGoToJail) return &go_to_jail_;
  if (mode_ == kJustVisiting) return &just_visiting_;
  return nullptr;
}

void JailView::Draw() {
  if (AssetGroup* group = ShownGroup()) group->Draw();
}

bool JailView::OnMouseDown(TPoint point) {
  AssetGroup* group = ShownGroup();
  const std::shared_ptr<TSprite> root = group ? group->GetRoot() : nullptr;
  // A press beside the picture, or with no picture up, returns false and leaves the mode as it is.
  if (!root || !root->IsVisible() || !root->HitTest(point, root->GetDrawParams(), -1, -1)) return false;
  End();
  return true;
}

void JailView::OnDouble() {
  double_ = true;
  End();
}

void JailView::OnPayBail() {
  pay_bail_ = true;
  End();
}

void JailView::OnUseCard() {
  use_card_ = true;
  End();
}
