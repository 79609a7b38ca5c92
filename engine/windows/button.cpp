// TButton: construction, style, states, mouse handling and the press.
// The script action is in button_action.cpp.
//
// [SECTION] Construction and style
// [SECTION] States, flags, sounds and the mask
// [SECTION] Mouse handling
// [SECTION] Press and command
#include "engine/windows/button.h"

#include <algorithm>
#include <cstring>

#include "engine/foundation/config.h"
#include "engine/render/texture.h"
#include "engine/script/lua_function.h"
#include "engine/script/lua_table.h"
#include "engine/sound/sound.h"
#include "engine/windows/image.h"
#include "engine/windows/message.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/radio_button_spider.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_style.h"

namespace {

constexpr uint32_t kButtonLayerCount = 4;
// Mask pixels darker than this in red, green and blue do not click.
constexpr uint32_t kMaskDarkLimit = 20;

// The layer a state shows; -1 for none (the pressed state keeps the layer).
int32_t LayerForState(uint32_t kind, bool on, uint32_t state) {
  if (kind == kButtonPush) return state <= kButtonOver ? static_cast<int32_t>(state) : -1;
  switch (state) {
    case kButtonUp:
      return on ? 1 : 0;
    case kButtonDown:
      return on ? 0 : 1;
    case kButtonOver:
      return on ? 3 : 2;
    default:
      return -1;
  }
}

bool RunLinkedButton(TWindow* window) {
  TButton* button = TButton::Cast(window);
  if (!button) return false;
  button->DoCommand();
  return true;
}

}  // namespace

void InstallButtonLinkRunner() { SetLinkButtonRunner(&RunLinkedButton); }

// ---------------------------------------------------------------------------
// [SECTION] Construction and style
// ---------------------------------------------------------------------------

TButton::TButton() : TLayeredWindow(kButtonLayerCount) { SelectLayer(0); }

TButton::~TButton() { OnMouseLeave(); }

TWindow* TButton::Create() { return new TButton(); }

TButton* TButton::Cast(TWindow* window) {
  return window && window->IsKindOf(GetFactory()) ? static_cast<TButton*>(window) : nullptr;
}

bool TButton::Activate() {
  SetState(kButtonUp);
  return true;
}

void TButton::Init(TWindowStyle* style) {
  TWindow::Init(style);
  SetKind(static_cast<uint32_t>(std::clamp(style->GetInt("type", 0), 0, 15)));
  // Before the flags: a radio button's own "beginGroup" does not count yet.
  if (style->GetBool("on", false)) SetToggleState(true);
  uint32_t bits = 0;
  if (style->GetBool("beginGroup", false)) bits |= kButtonArgBeginGroup;
  if (style->GetBool("sendToParent", false)) bits |= kButtonArgSendToParent;
  if (style->GetBool("close", false)) bits |= kButtonArgClose;
  if (style->GetBool("default", false)) bits |= kButtonArgDefault;
  if (style->GetBool("cancel", false)) bits |= kButtonArgCancel;
  SetButtonFlags(bits);
  SetSound(kButtonPressSound, style->GetString("sound", TString()));
  SetSound(kButtonRolloverSound, style->GetString("rolloversound", TString()));
  const TString mask = style->GetString("mask", TString());
  if (!mask.IsEmpty()) SetMask(TTexture::Get(mask, 0));

  if (std::unique_ptr<TLuaTable> graphics{style->GetTable("graphics")}) {
    const float scale = ClampToFloat(style->GetNumber("scale", 1.0));
    uint32_t flip = 0;
    if (style->GetBool("hflip", false)) flip |= TImage::kFlipHorizontal;
    if (style->GetBool("vflip", false)) flip |= TImage::kFlipVertical;
    const bool rotate = style->GetBool("rotate", false);
    const int entries = GetKind() == kButtonPush ? 3 : 4;
    TImage* previous = nullptr;
    for (int i = 0; i < entries; ++i) {
      const TString name = graphics->GetStringAt(i + 1, TString());
      if (name.IsEmpty()) {
        if (!previous) continue;
        SelectLayer(i);
        AddChild(previous, true);
        continue;
      }
      auto* image = new TImage(true);
      image->SetName(TString::Format("image%d", i));
      image->SetFlip(flip);
      image->SetRotate(rotate);
      image->SetImage(TTexture::Get(name, 0), scale);
      SelectLayer(i);
      if (!AddChild(image, true)) {
        delete image;
        continue;
      }
      previous = image;
    }
    FitToChildren();
  }
  if (TLuaFunction* command = style->GetFunction("command")) {
    SetAction(new LuaAction(std::unique_ptr<TLuaFunction>(command)));
  }
  // The windows the script creates inside the button (its label) belong to
  // every layer.
  SelectLayer(-1);
}

void TButton::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  SetState(kButtonUp);
}

// ---------------------------------------------------------------------------
// [SECTION] States, flags, sounds and the mask
// ---------------------------------------------------------------------------

void TButton::SetState(uint32_t state) {
  const uint32_t old_state = GetState();
  kind_state_ = (kind_state_ & ~0x70u) | ((state & 0x7) << 4);
  OnStateChanged(state & 0x7, old_state);
}

void TButton::OnStateChanged(uint32_t new_state, uint32_t old_state) {
  if (new_state != old_state && new_state != kButtonDown && old_state != kButtonPressed && new_state < 3 &&
      sounds_[new_state] && IsShown()) {
    sounds_[new_state]->Play(false);
  }
  const int32_t layer = LayerForState(GetKind(), IsToggledOn(), new_state);
  if (layer >= 0) SelectLayer(layer);
}

void TButton::SetButtonFlags(uint32_t bits) {
  if (bits & kButtonArgBeginGroup) flags_ |= kWindowBeginGroup;
  if (bits & kButtonArgSendToParent) button_flags_ |= kButtonSendToParent;
  if (bits & kButtonArgClose) button_flags_ |= kButtonClose;
  if (bits & kButtonArgDefault) button_flags_ |= kButtonDefault;
  if (bits & kButtonArgCancel) button_flags_ |= kButtonCancel;
}

void TButton::Toggle() {
  button_flags_ ^= kButtonToggledOn;
  SetState(GetState());
}

void TButton::SetToggleState(bool on) {
  if (on && GetKind() == kButtonRadio && GetParent()) {
    TRadioButtonSpider spider(this);
    spider.Run(GetParent());
  }
  if (on) {
    button_flags_ |= kButtonToggledOn;
  } else {
    button_flags_ &= static_cast<uint8_t>(~kButtonToggledOn);
  }
  SetState(GetState());
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
}

void TButton::SetSound(int index, const TString& name) {
  if (index < 0 || index > 2 || name.IsEmpty()) return;
  sounds_[index] = TSound::Get(name, true, 0);
}

const std::shared_ptr<TSound>& TButton::GetSound(int index) const {
  static const std::shared_ptr<TSound> kNone;
  return index < 0 || index > 2 ? kNone : sounds_[index];
}

void TButton::SetMask(const std::shared_ptr<TTexture>& texture) {
  if (!texture) return;
  const int32_t width = texture->GetWidth();
  const int32_t height = texture->GetHeight();
  uint32_t* pixels = nullptr;
  int32_t pitch = 0;
  if (width < 1 || height < 1 || !texture->Lock(&pixels, &pitch)) return;
  // The pitch (in pixels) may exceed the width; never below it.
  if (!pixels || pitch < width) {
    texture->Unlock();
    return;
  }
  std::vector<uint32_t> mask(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(&mask[static_cast<size_t>(y) * static_cast<size_t>(width)],
                pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch), static_cast<size_t>(width) * 4);
  }
  texture->Unlock();
  mask_ = std::move(mask);
  mask_width_ = width;
  mask_height_ = height;
}

void TButton::SetAction(Action* action) { action_.reset(action); }

void TButton::SetLabel(const TString& text) {
  TWindow* label = FindChild("label", -1);
  if (label && label->IsKindOf(TText::GetFactory())) static_cast<TText*>(label)->SetLabel(text);
}

TString TButton::GetLabel() {
  TWindow* label = FindChild("label", -1);
  if (label && label->IsKindOf(TText::GetFactory())) return static_cast<TText*>(label)->GetLabel();
  return TString();
}

// ---------------------------------------------------------------------------
// [SECTION] Mouse handling
// ---------------------------------------------------------------------------

bool TButton::IsOutsideMask(TPoint point) {
  bool outside = !RectContains(GetClientRect(), point);
  if (!outside && !mask_.empty() && mask_width_ >= 1 && mask_height_ >= 1) {
    const float sx = static_cast<float>(GetWidth()) / static_cast<float>(mask_width_);
    const float sy = static_cast<float>(GetHeight()) / static_cast<float>(mask_height_);
    const bool fix = GetSettingBool("fixbuttonmask");
    const float fx = fix ? static_cast<float>(point.x) / sx : static_cast<float>(point.x) * sx;
    const float fy = fix ? static_cast<float>(point.y) / sy : static_cast<float>(point.y) * sy;
    // Checked as floats: out-of-range values must never reach the
    // conversion to int.
    if (!(fx >= 0.0f && fx < static_cast<float>(mask_width_) && fy >= 0.0f &&
          fy < static_cast<float>(mask_height_))) {
      outside = true;
    } else {
      const int32_t mx = std::min(static_cast<int32_t>(fx), mask_width_ - 1);
      const int32_t my = std::min(static_cast<int32_t>(fy), mask_height_ - 1);
      const uint32_t pixel = mask_[static_cast<size_t>(my) * static_cast<size_t>(mask_width_) + mx];
      outside = ((pixel >> 16) & 0xFF) < kMaskDarkLimit && ((pixel >> 8) & 0xFF) < kMaskDarkLimit &&
                (pixel & 0xFF) < kMaskDarkLimit;
    }
  }
  if (outside) OnMouseLeave();
  return outside;
}

bool TButton::OnMouseMove(TPoint point) {
  if (IsOutsideMask(point)) return false;
  if (GetState() == kButtonUp) {
    if (TWindowManager* manager = GetWindowManager()) manager->SetCapture(this);
    SetState(kButtonOver);
  }
  return true;
}

bool TButton::OnMouseDown(TPoint point) {
  if (GetState() == kButtonUp) {
    if (TWindowManager* manager = GetWindowManager()) manager->SetCapture(this);
  }
  SetState(kButtonDown);
  IsOutsideMask(point);
  return true;
}

bool TButton::OnMouseUp(TPoint point) {
  if (GetState() == kButtonUp || IsOutsideMask(point)) return true;
  if (GetState() == kButtonDown && !Press()) return true;
  if (IsShownUpToModal()) {
    SetState(kButtonOver);
  } else {
    OnMouseLeave();
  }
  return true;
}

bool TButton::OnMouseLeave() {
  if (GetState() != kButtonUp) {
    if (TWindowManager* manager = GetWindowManager()) manager->ReleaseCapture(this);
  }
  SetState(kButtonUp);
  return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Press and command
// ---------------------------------------------------------------------------

bool TButton::Press() {
  OnStateChanged(kButtonPressed, kButtonDown);
  if (sounds_[kButtonPressSound] && IsShownUpToModal()) sounds_[kButtonPressSound]->Play(false);
  if (!DoCommand()) {
    if (GetKind() == kButtonRadio) {
      SetToggleState(true);
    } else if (GetKind() == kButtonToggle) {
      Toggle();
    }
    TWindowManager* manager = GetWindowManager();
    if (manager && GetModalParent() == manager->GetTopModal()) return true;
  }
  OnMouseLeave();
  return false;
}

bool TButton::DoCommand() {
  TWindowManager* manager = GetWindowManager();
  if (!manager) return false;
  TModalWindow* modal = GetModalParent();
  if ((button_flags_ & kButtonClose) && modal) {
    manager->PostMessage(new TMessage(kCloseWindow, modal->GetIdString()));
    if (TWindowScript* script = manager->GetScript()) script->SetGlobalString("gReturnValue", GetName());
  }
  TWindow* target = GetParent();
  if (button_flags_ & kButtonSendToParent) {
    TModalWindow* top = manager->GetTopModal();
    target = top ? top->GetParent() : nullptr;
  }
  auto* message = new TMessage(kButtonPress, GetName(), target);
  if (!action_) {
    manager->PostMessage(message);
    return false;
  }
  // Held here: the action may replace itself or destroy this button.
  const std::shared_ptr<Action> running = action_;
  running->Run(this);
  TModalWindow* root = manager->GetRootWindow();
  if (root && root->IsAncestorOf(this)) {
    manager->PostMessage(message);
    return false;
  }
  if (button_flags_ & kButtonSendToParent) {
    manager->PostMessage(message);
  } else {
    delete message;
  }
  return true;
}
