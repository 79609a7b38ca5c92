#include "game/presentation/save_notice.h"

#include <algorithm>
#include <vector>

#include "engine/windows/text.h"
#include "game/base/tick_controller.h"

SaveNotice::~SaveNotice() { LeaveTicks(); }

void SaveNotice::Bind(TText* text) {
  text_ = text;
  Hide();
}

void SaveNotice::Show(const TString& text) {
  if (!text_) return;
  // Outlined, so that it reads over any part of the board.
  text_->SetLabel(TString("<outline color=\"333f3b\" size=\"2\">") + text + "</outline>");
  text_->Show();
  ticks_left_ = kShownTicks;
  // Listed once, and again after the screen's controller forgot its
  // listeners.
  if (TickController* ticks = TickController::Current()) {
    const std::vector<TickListener*> listeners = ticks->GetListeners();
    if (std::find(listeners.begin(), listeners.end(), this) == listeners.end()) ticks->AddListener(this);
  }
}

void SaveNotice::Hide() {
  ticks_left_ = 0;
  if (text_) text_->Hide();
  LeaveTicks();
}

bool SaveNotice::IsShown() const { return text_ && text_->IsShown(); }

void SaveNotice::Tick() {
  if (--ticks_left_ <= 0) Hide();
}

void SaveNotice::LeaveTicks() {
  if (TickController* ticks = TickController::Current()) ticks->RemoveListener(this);
}
