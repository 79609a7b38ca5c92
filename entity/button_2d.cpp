/*
 * Mouse events are tested against the sprite of the current state's image, and the result moves
 * the button between up, over and down. A release over the image while down becomes a click, which
 * sends the command to the top window. SetState is the one place that swaps the visible image and
 * recentres the label, and it ignores a repeat of the current state. Several methods therefore
 * pass through another state, or reset the field, to force a fresh display.
 */
#include "entity/button_2d.h"

#include "engine/foundation/trace_log.h"
#include "engine/script/lua_table.h"
#include "entity/raw_table_reads.h"
#include "entity/button_sound.h"
#include "entity/layer_window_manager.h"
#include "entity/mouse_context.h"

KVClassId Button2D::ClassId() {
  static const char kId = 0;
  return &kId;
}

Button2D::~Button2D() = default;

std::shared_ptr<Button2D> Button2D::Create(const TString& style_table, const TString& position_table) {
  std::shared_ptr<Button2D> button(new Button2D());
  TVec2 point;
  LoadLuaPoint(position_table, point);
  button->Construct(TString(), point);
  LuaButtonStyle style;
  LoadLuaFontAndGraphics(style_table, style);
  button->label_ = TextEntity2D::CreateFromFont(style.font);
  button->MakeImages(style.up, style.down, style.over, style.disabled);
  // The state starts at -1, so this call is not taken as a repeat and centres the label on the up
  // image.
  button->SetState(kUp);
  button->Refresh();
  return button;
}

void Button2D::MakeImages(const TString& up, const TString& down, const TString& over, const TString& disabled) {
  images_[kUp] = StaticEntity2D::Create(up, TVec2());
  images_[kDown] = StaticEntity2D::Create(down, TVec2());
  images_[kDown]->SetVisible(false);
  images_[kOver] = StaticEntity2D::Create(over, TVec2());
  images_[kOver]->SetVisible(false);
  // Without a disabled image the slot stays null, and SetState then hides the whole button in that
  // state.
  images_[kDisabled] = nullptr;
  if (!disabled.IsEmpty()) {
    images_[kDisabled] = StaticEntity2D::Create(disabled, TVec2());
    images_[kDisabled]->SetVisible(false);
  }
}

void Button2D::AttachImages() {
  for (const auto& image : images_)
    if (image) AddChild(image, false);
}

void Button2D::SetState(int32_t state) {
  if (state == state_ || state < kUp || state > kDisabled) return;
  state_ = state;
  for (const auto& image : images_)
    if (image) image->SetVisible(false);
  const std::shared_ptr<StaticEntity2D>& image = images_[state];
  // The state is kept although nothing can be shown. A later SetState does not undo this hiding,
  // which is why SetEnabled and Refresh call SetVisible first.
  if (!image) {
    SetVisible(false);
    return;
  }
  image->SetVisible(true);
  if (label_) {
    // Integer halves: an image 101 by 40 puts the label at (50, 20).
    label_->SetPosition(TVec2(static_cast<float>(image->GetWidth() / 2), static_cast<float>(image->GetHeight() / 2)));
  }
}

void Button2D::Refresh() {
  command = TString();
  if (listening_allowed_) {
    // Passing through disabled makes the later switch to up a real change, even if the button was
    // up already. It may hide the button when there is no disabled image, hence the visibility
    // check that follows.
    SetState(kDisabled);
    SetListening(false);
    if (!visible_) SetVisible(true);
    SetState(kUp);
    SetListening(true);
  }
  if (label_) AddChild(label_, true);
  AttachImages();
}

void Button2D::SetListening(bool listening) {
  if (!listening_allowed_ || listening == listening_) return;
  const std::shared_ptr<KVEntity> self = SharedEntity();
  // The flag is left unchanged here, so a later call can try the registration again.
  if (!self) return;
  KVMouseContext::Instance()->SetListener(self, listening);
  listening_ = listening;
}

void Button2D::SetEnabled(bool enabled) {
  if (enabled) {
    if (!visible_) SetVisible(true);
    SetState(kUp);
    SetListening(true);
  } else {
    SetState(kDisabled);
    SetListening(false);
  }
}

void Button2D::SetLabelKey(const TString& key) {
  if (label_) label_->SetTextKey(key);
}

void Button2D::SetVisible(bool visible) {
  StaticEntity2D::SetVisible(visible);
  if (label_) label_->SetVisible(visible);
}

// The usable flag tells a miss from having no sprite to test. The range check also keeps the
// initial -1 from indexing the array.
bool Button2D::CurrentImageHit(const TPoint& point, bool* usable) const {
  *usable = false;
  if (state_ < kUp || state_ >= kDisabled) return false;
  const std::shared_ptr<StaticEntity2D>& image = images_[state_];
  if (!image || !image->GetSprite()) return false;
  *usable = true;
  return SpriteHit(image->GetSprite(), point);
}

bool Button2D::OnMouseDown(const TPoint& point) {
  bool usable = false;
  if (CurrentImageHit(point, &usable)) SetState(kDown);
  return false;
}

bool Button2D::OnMouseMove(const TPoint& point) {
  bool usable = false;
  const bool hit = CurrentImageHit(point, &usable);
  if (!usable) return false;
  // Only up leads to over, so the hover sound plays once per entry and a pressed button stays
  // down. Dragging off while pressed returns to up; coming back gives over, so releasing there is
  // no click.
  if (hit && state_ == kUp) {
    PlayButtonSound(kButtonHoverSound);
    SetState(kOver);
  } else if (!hit && (state_ == kOver || state_ == kDown)) {
    SetState(kUp);
  }
  return false;
}

bool Button2D::OnMouseUp(const TPoint& point) {
  bool usable = false;
  if (!CurrentImageHit(point, &usable)) return false;
  // Read before SetState overwrites it.
  const bool click = state_ == kDown;
  // Back to up before the command goes, so a handler that disables the
  // button has the last word.
  SetState(kUp);
  if (click) Click();
  return false;
}

void Button2D::Click() {
  // The window may drop the button while it handles the command.
  const std::shared_ptr<KVEntity> keep_alive = SharedEntity();
  PlayButtonSound(kButtonClickSound);
  if (core::ManagedWindow* window = core::WindowManager::FindTopWindow()) {
    window->SendCustomGameMessage(command);
  } else {
    TraceLog("Button %s: no game window for the command %s", GetLabel().CStr(),
             command.CStr());
  }
}

bool Button2D::HitTest(const TPoint& point) {
  if (!visible_) return false;
  bool usable = false;
  return CurrentImageHit(point, &usable);
}

void Button2D::LoadFromTable(const TLuaTable& table) {
  StaticEntity2D::LoadFromTable(table);
  TString names[4];
  if (std::unique_ptr<TLuaTable> style = GetLayerGlobalTable(RawString(table, "Button_Style", TString()))) {
    const char* keys[] = {"Button_Up", "Button_Down", "Button_Over", "Button_Disable"};
    for (int i = 0; i < 4; ++i) names[i] = RawString(*style, keys[i], TString());
  }
  // The old images must leave the children first, because MakeImages overwrites the only pointers
  // this class keeps to them.
  for (const auto& image : images_)
    if (image) RemoveChild(image);
  MakeImages(names[0], names[1], names[2], names[3]);
  // The images are new: state 0 is shown afresh.
  state_ = -1;
  SetState(kUp);
  AttachImages();
}
