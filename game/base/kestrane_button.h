#pragma once
// KestraneButton: the game's push button. Over TButton it adds interface
// sounds (the hover sound on entering, the click on every release, an
// optional release sound after a press) and a hint: resting the pointer on
// it for `tooltipDelay` ms shows the shared tooltip window with its text,
// fading it in over `tooltipFadeTime` ms; a press or leaving hides it.
//
// Style keys: "tooltip" (a string-table label), "tooltip_x", "tooltip_y"
// (the point given to the tooltip; the button's own position by default),
// "tooltipDelay", "tooltipFadeTime" (100 each; below 0 reads 0), "sfxOver"
// (true), "sfxEx" ("eINTERFACE_CLICK_SLIDER", "eINTERFACE_OK",
// "eINTERFACE_CANCEL"), besides TButton's.
//
// Its time is the game clock's (KVTimeContext), read on a 16 ms window
// animation. Main thread only.
#include <cstdint>

#include "engine/windows/button.h"

class TooltipWindow;

class KestraneButton : public TButton {
 public:
  enum TooltipState : int32_t { kTooltipIdle = 0, kTooltipWaiting = 1, kTooltipFading = 2, kTooltipShown = 3 };

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "KestraneButton"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TButton::IsKindOf(class_id);
  }

  void Init(TWindowStyle* style) override;
  void PostInit(TWindowStyle* style) override;
  bool Update() override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override;
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;

  // The tooltip window every game button shares (not owned; the window
  // clears it when it goes).
  static void SetTooltipWindow(TooltipWindow* window);
  static TooltipWindow* GetTooltipWindow();
  void SetTooltipOffset(TPoint point) {
    tooltip_x_ = point.x;
    tooltip_y_ = point.y;
  }

  int32_t GetTooltipState() const { return tooltip_state_; }
  const TString& GetTooltipKey() const { return tooltip_key_; }
  TPoint GetTooltipPoint() const { return TPoint{tooltip_x_, tooltip_y_}; }
  int32_t GetTooltipDelay() const { return tooltip_delay_; }
  int32_t GetTooltipFadeTime() const { return tooltip_fade_time_; }
  int32_t GetExitSound() const { return exit_sound_; }
  bool IsHoverSoundEnabled() const { return hover_sound_enabled_; }

 private:
  // Back to idle with the shared tooltip hidden.
  void ResetTooltip();

  int32_t tooltip_state_ = kTooltipIdle;
  TString tooltip_key_;
  int32_t tooltip_x_ = 0;
  int32_t tooltip_y_ = 0;
  int32_t exit_sound_ = -1;
  bool hover_sound_enabled_ = true;
  bool hover_sound_played_ = false;
  bool pressed_ = false;
  int32_t tooltip_elapsed_ = 0;
  int32_t tooltip_delay_ = 500;
  int32_t tooltip_fade_time_ = 500;
};

// The release sound of an "sfxEx" text: -1 for none.
int32_t ExitSoundOf(const TString& name);
