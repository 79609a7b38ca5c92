/*
 * Turns slider movement and scroll steps into a list position for the profile pop-up, and tells
 * the set-up screen to refill its lists. Scroll owns the position and its limits; Update compares
 * the slider with slider_value_ to notice a drag, asks SliderScrollDelta how far to go and calls
 * Scroll. The avatar pop-up only hides itself after layout.
 */
#include "game/menus/setup_drop_downs.h"

#include <cmath>

#include "engine/windows/slider.h"
#include "game/menus/menu_lookup.h"
#include "game/menus/setup_menu.h"

namespace {

constexpr int32_t kDropDownTickMs = 16;
// Entries shown at once, less one: the last position a list may start at is
// profileCount - 5 (the new-profile entry then shows last).
constexpr int kShownBeyondFirst = 5;

TSlider* ListSlider(TWindow* list) { return FindTyped<TSlider>(list, "profile_slider"); }

}  // namespace

int SliderScrollDelta(float value, float last_value, int scroll_offset, int profile_count) {
  // Four or fewer profiles leave no positions, and the early return also keeps the divisions below
  // from dividing by zero.
  const int positions = profile_count - 4;
  if (positions <= 0) return 0;
  const float n = static_cast<float>(positions);
  const float step = 1.0f / n;
  const float pos = static_cast<float>(scroll_offset) / n;
  const float f = value > last_value ? value : value - last_value;
  if (f >= pos - step && f <= pos + step) return 0;
  // From the top of a list of 10 profiles, positions is 6: a slider moved from 0 to 0.5 is past
  // the step of 1/6 and gives 0.5 * 6 = 3.
  return static_cast<int>(std::trunc(f * n - pos));
}

TWindow* ProfileSelectionDropDown::Create() { return new ProfileSelectionDropDown(); }

void ProfileSelectionDropDown::Init(TWindowStyle* style) {
  TWindow::Init(style);
  StartAnimation(kDropDownTickMs, true, true, false);
}

void ProfileSelectionDropDown::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  Hide();
}

void ProfileSelectionDropDown::Scroll(int delta, bool update_slider) {
  scroll_offset_ += delta;
  if (scroll_offset_ < 0) scroll_offset_ = 0;
  // Applied last: a list of five or fewer starts at 0 or below.
  if (scroll_offset_ > profile_count_ - kShownBeyondFirst) scroll_offset_ = profile_count_ - kShownBeyondFirst;
  // With 3 profiles the limit above is -2, so the position is brought back to 0.
  if (scroll_offset_ < 0) scroll_offset_ = 0;
  if (update_slider) {
    if (TSlider* slider = ListSlider(this)) {
      const int span = profile_count_ - kShownBeyondFirst;
      // Recorded as well as set, so that Update finds no difference and does not take this for a
      // drag.
      slider_value_ = span > 0 ? static_cast<float>(scroll_offset_) / static_cast<float>(span) : 0.0f;
      slider->SetValue(slider_value_, false);
    }
  }
  TWindow* parent = GetParent();
  while (parent && !parent->IsKindOf(SetupMenu::GetFactory())) parent = parent->GetParent();
  if (parent) static_cast<SetupMenu*>(parent)->RefreshProfileChoosers();
}

bool ProfileSelectionDropDown::Update() {
  TSlider* slider = ListSlider(this);
  if (!slider) return true;
  const float value = slider->GetValue();
  if (value == slider_value_) return true;
  if (profile_count_ - 6 <= 0) {
    slider_value_ = 0.0f;
    slider->SetValue(0.0f, false);
    return true;
  }
  const int delta = SliderScrollDelta(value, slider_value_, scroll_offset_, profile_count_);
  // The slider is left alone here, as it is what the player is dragging.
  if (delta != 0) Scroll(delta, false);
  slider_value_ = value;
  return true;
}

TWindow* AvatarSelectionDropDown::Create() { return new AvatarSelectionDropDown(); }

void AvatarSelectionDropDown::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  Hide();
}
