/*
 * Runs the button's hint as a small state machine and plays its sounds. A move over an idle button
 * starts the wait and the window animation; Update then adds up clock time and takes the state
 * through fading to shown, while a press or leaving returns it to idle. The buttons share one
 * tooltip window through g_shared_tooltip, and without it no wait begins. TButton's own handler
 * still runs for each mouse event.
 */
#include "game/base/kestrane_button.h"

#include <algorithm>
#include <vector>

#include "engine/windows/text.h"
#include "engine/windows/window_anim.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_style.h"
#include "entity/time_context.h"
#include "game/base/interface_sounds.h"
#include "game/base/sound_bank.h"
#include "game/base/tooltip_fade.h"
#include "game/base/tooltip_window.h"

namespace {

constexpr int32_t kButtonTickMs = 16;
constexpr int32_t kDefaultTooltipMs = 100;

TooltipWindow* g_shared_tooltip = nullptr;

// Guards style values and clock steps alike: a negative step counts as 0, so the hint's time does
// not run backwards.
int32_t NotNegative(int32_t value) { return std::max(value, 0); }

}  // namespace

int32_t ExitSoundOf(const TString& name) {
  if (name == "eINTERFACE_CLICK_SLIDER") return kSoundInterfaceOver;
  if (name == "eINTERFACE_OK") return kSoundInterfaceOk;
  if (name == "eINTERFACE_CANCEL") return kSoundInterfaceCancel;
  return -1;
}

TWindow* KestraneButton::Create() { return new KestraneButton(); }

void KestraneButton::SetTooltipWindow(TooltipWindow* window) { g_shared_tooltip = window; }

TooltipWindow* KestraneButton::GetTooltipWindow() { return g_shared_tooltip; }

void KestraneButton::Init(TWindowStyle* style) {
  const int32_t x = GetRect().left;
  const int32_t y = GetRect().top;
  tooltip_key_ = style->GetString("tooltip", TString());
  tooltip_x_ = style->GetInt("tooltip_x", x);
  tooltip_y_ = style->GetInt("tooltip_y", y);
  tooltip_delay_ = NotNegative(style->GetInt("tooltipDelay", kDefaultTooltipMs));
  tooltip_fade_time_ = NotNegative(style->GetInt("tooltipFadeTime", kDefaultTooltipMs));
  hover_sound_enabled_ = style->GetBool("sfxOver", true);
  exit_sound_ = ExitSoundOf(style->GetString("sfxEx", TString()));
  TButton::Init(style);
}

void KestraneButton::PostInit(TWindowStyle* style) {
  // One label: further "label" texts would fight over the button's label.
  std::vector<TWindow*> extra_labels;
  bool kept = false;
  for (TWindow* child : GetChildren()) {
    if (child->GetName() != "label" || !child->IsKindOf(TText::GetFactory())) continue;
    if (kept) extra_labels.push_back(child);
    kept = true;
  }
  // Removed only after the walk above, because RemoveChild would change the child list in the
  // middle of it.
  for (TWindow* label : extra_labels) {
    label->Hide();
    RemoveChild(label);
    if (TWindowManager* manager = GetWindowManager()) {
      manager->DestroyWindow(label);
    } else {
      delete label;
    }
  }
  StartAnimation(kButtonTickMs, true, true, false);
  TButton::PostInit(style);
}

bool KestraneButton::Update() {
  if (tooltip_state_ == kTooltipIdle || !IsShownUpToModal()) {
    tooltip_state_ = kTooltipIdle;
    // Nothing to time until the pointer comes back: the tick rests.
    if (TWindowAnim* animation = GetAnimation()) animation->Stop();
    return true;
  }
  if (tooltip_state_ == kTooltipShown) return true;
  tooltip_elapsed_ += NotNegative(KVTimeContext::Instance()->GetLastElapsed());
  TooltipWindow* tooltip = g_shared_tooltip;
  if (!tooltip) return true;
  // With 100 ms for both times and steps of 16 ms, 112 is the first sum above the delay and starts
  // the fade, and 208 is the first above 200 and ends it.
  if (tooltip_elapsed_ > tooltip_delay_) tooltip_state_ = kTooltipFading;
  tooltip->draw_alpha = StepTooltipFade(*tooltip, tooltip_elapsed_, tooltip_delay_, tooltip_fade_time_, tooltip_key_,
                                        tooltip_x_, tooltip_y_);
  // Summed in 64 bits, since two large style values could overflow an int32_t.
  if (int64_t{tooltip_elapsed_} > int64_t{tooltip_delay_} + tooltip_fade_time_) tooltip_state_ = kTooltipShown;
  return true;
}

bool KestraneButton::OnMouseMove(TPoint point) {
  if (g_shared_tooltip && !tooltip_key_.IsEmpty() && tooltip_state_ == kTooltipIdle) {
    tooltip_state_ = kTooltipWaiting;
    StartAnimation(kButtonTickMs, true, true, false);
    if (IsShownUpToModal()) PlaySound(kSoundInterfaceOver);
  }
  // Each move while waiting restarts the count, so only a resting pointer reaches the delay; once
  // the fade has begun, moves no longer affect it.
  if (tooltip_state_ == kTooltipWaiting) tooltip_elapsed_ = 0;
  if (!hover_sound_played_ && hover_sound_enabled_) {
    hover_sound_played_ = true;
    PlaySound(kSoundInterfaceOver);
  }
  return TButton::OnMouseMove(point);
}

void KestraneButton::ResetTooltip() {
  tooltip_elapsed_ = 0;
  if (g_shared_tooltip) g_shared_tooltip->Hide();
  tooltip_state_ = kTooltipIdle;
}

bool KestraneButton::OnMouseDown(TPoint point) {
  ResetTooltip();
  const bool handled = TButton::OnMouseDown(point);
  // Set by the first press and cleared only by a release, so repeated presses without a release
  // play the radio sound once.
  if (!pressed_) {
    pressed_ = true;
    if (GetKind() == kButtonRadio) PlaySound(kSoundInterfaceOk);
  }
  return handled;
}

bool KestraneButton::OnMouseUp(TPoint point) {
  PlaySound(kSoundInterfaceOk);
  if (pressed_) {
    // Needs an earlier press on this button; a release whose press began elsewhere plays just the
    // click.
    if (exit_sound_ != -1) PlaySound(exit_sound_);
    pressed_ = false;
  }
  return TButton::OnMouseUp(point);
}

bool KestraneButton::OnMouseLeave() {
  ResetTooltip();
  hover_sound_played_ = false;
  return TButton::OnMouseLeave();
}
