#pragma once
// The set-up rows' pop-ups, both over ModalBG so the presses behind them
// are swallowed, both hidden once laid out.
//
// ProfileSelectionDropDown ("profilechooser_%d"): a row's profile list, six
// entries from scrollOffset; positions 0..profileCount-1 are the stored
// profiles of the row's kind, position profileCount the new-profile entry.
// Its "profile_slider" follows the list and a dragged slider scrolls it.
//
// AvatarSelectionDropDown ("avatarchooser_%d", and the computer profile
// editor's "favored_token_popup"): the six token buttons; their commands
// call the screen's script functions.
#include "game/base/small_widgets.h"

class ProfileSelectionDropDown : public ModalBG {
 public:
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "ProfileSelectionDropDown"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || ModalBG::IsKindOf(class_id);
  }

  void Init(TWindowStyle* style) override;
  void PostInit(TWindowStyle* style) override;
  // Follows a dragged slider.
  bool Update() override;

  // Moves the list by delta within 0..profileCount-5; with update_slider
  // the slider shows the new place. The set-up screen refills its lists.
  void Scroll(int delta, bool update_slider);

  int GetScrollOffset() const { return scroll_offset_; }
  int GetProfileCount() const { return profile_count_; }
  void SetProfileCount(int count) { profile_count_ = count; }
  float GetSliderValue() const { return slider_value_; }

 private:
  int scroll_offset_ = 0;
  int profile_count_ = 0;
  float slider_value_ = 0.0f;
};

class AvatarSelectionDropDown : public ModalBG {
 public:
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "AvatarSelectionDropDown"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || ModalBG::IsKindOf(class_id);
  }

  void PostInit(TWindowStyle* style) override;
};

// The rows' list positions the slider's value f asks for, given the list's
// position: the whole number of positions to scroll (0: stay). With n =
// profileCount - 4, a move of more than one step (1/n) from the list's
// place scrolls by f*n - offset, truncated toward zero.
int SliderScrollDelta(float value, float last_value, int scroll_offset, int profile_count);
