#pragma once
// SaveNotice: the game screen's line that tells the player a save went
// wrong ("save_notice"): a checkpoint that could not be written, or a slot
// saved without the profiles. It shows for a few seconds of play, ticking
// with the live TickController, and hides itself.
//
// Main thread only.
#include "engine/foundation/tstring.h"
#include "game/base/tick_listener.h"

class TText;

class SaveNotice : public TickListener {
 public:
  // About five seconds of 16 ms frames.
  static constexpr int kShownTicks = 320;

  SaveNotice() = default;
  ~SaveNotice();
  SaveNotice(const SaveNotice&) = delete;
  SaveNotice& operator=(const SaveNotice&) = delete;

  // The text window it fills (not owned; null shows nothing). Hidden.
  void Bind(TText* text);
  // Shows the text (already localised) for kShownTicks ticks from now.
  void Show(const TString& text);
  void Hide();
  bool IsShown() const;

  void Tick() override;

 private:
  void LeaveTicks();

  TText* text_ = nullptr;
  int ticks_left_ = 0;
};
