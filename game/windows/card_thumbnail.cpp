/*
 * Drives a hover pop-up as a small state machine: a mouse move takes it from idle to waiting, and
 * Update carries it through the delay and the fade to shown. A press or the mouse leaving resets
 * it to idle from any state. Live thumbnails register in one shared list, through which a target
 * being destroyed clears the raw pointers to it.
 */
#include "game/windows/card_thumbnail.h"

#include <algorithm>
#include <vector>

#include "engine/windows/window_manager.h"
#include "engine/windows/window_style.h"
#include "entity/time_context.h"
#include "game/base/sound_bank.h"
#include "game/windows/card_window.h"
#include "game/windows/district_card.h"

namespace {

std::vector<CardThumbnail*>& LiveThumbnails() {
  static std::vector<CardThumbnail*> thumbnails;
  return thumbnails;
}

}  // namespace

CardThumbnail::CardThumbnail() : TImage(true) { LiveThumbnails().push_back(this); }

CardThumbnail::~CardThumbnail() {
  std::erase(LiveThumbnails(), this);
  // An idle thumbnail leaves the target alone, because another thumbnail may be showing the same
  // window.
  if (state_ != kIdle) Reset();
}

TWindow* CardThumbnail::Create() { return new CardThumbnail(); }

void CardThumbnail::ForgetTarget(const Tooltip* target) {
  for (CardThumbnail* thumbnail : LiveThumbnails()) {
    // The target is compared but never called: this runs from CardWindow's destructor, when the
    // object is already going, so Reset with its Hide must not be used here.
    if (thumbnail->target_ != target) continue;
    thumbnail->target_ = nullptr;
    thumbnail->district_card_ = nullptr;
    thumbnail->card_window_ = nullptr;
    thumbnail->state_ = kIdle;
  }
}

void CardThumbnail::Init(TWindowStyle* style) {
  TImage::Init(style);
  StartAnimation(kTickMs, true, true, false);
  const TRect rect = GetRect();
  text_ = style->GetString("tooltip", TString());
  popup_ = TPoint{style->GetInt("tooltip_x", rect.left), style->GetInt("tooltip_y", rect.top)};
  // Negative style values become 0 before the cast; -1 would otherwise turn into a wait of about
  // 49 days.
  delay_ = static_cast<uint32_t>(std::max(0, style->GetInt("tooltipDelay", kDefaultDelayMs)));
  fade_ = static_cast<uint32_t>(std::max(0, style->GetInt("tooltipFadeTime", kDefaultFadeMs)));
  over_sound_ = style->GetBool("sfxOver", true);
}

void CardThumbnail::SetDistrictCard(DistrictCard* card) {
  district_card_ = card;
  // One typed pointer is cleared as the other is set, because Update picks its branch by
  // district_card_ and then works through target_.
  card_window_ = nullptr;
  target_ = card;
  const TRect screen = GetScreenRect();
  // Replaces the point read in Init. It depends on the present screen place, so the thumbnail must
  // be positioned first: left 399 gives x 50, left 400 gives 620.
  popup_ = TPoint{screen.left < kHalfWidth ? 50 : 620, 150};
}

void CardThumbnail::SetCardWindow(CardWindow* window) {
  card_window_ = window;
  district_card_ = nullptr;
  target_ = window;
  const TRect screen = GetScreenRect();
  popup_ = TPoint{screen.left < kHalfWidth ? 20 : 520, screen.top < kHalfHeight ? 150 : 300};
}

bool CardThumbnail::HasSubject() const {
  return (district_card_ && district_) || (card_window_ && card_);
}

bool CardThumbnail::OnMouseMove(TPoint point) {
  (void)point;
  if (target_ && HasSubject() && state_ == kIdle) {
    state_ = kWaiting;
    if (IsShownUpToModal()) PlaySound(kOverSound);
  }
  // Each move during the wait restarts the delay; once the fade has begun, moves no longer affect
  // it.
  if (state_ == kWaiting) elapsed_ = 0;
  // Needs no target or card, and sounds once per hover until OnMouseLeave rearms it.
  if (!over_sound_played_ && over_sound_) {
    PlaySound(kOverSound);
    over_sound_played_ = true;
  }
  return false;
}

bool CardThumbnail::Update() {
  if (state_ == kIdle || !active_ || !target_ || !HasSubject()) {
    state_ = kIdle;
    return true;
  }
  if (state_ == kShown) return true;
  elapsed_ += static_cast<uint32_t>(std::max(0, KVTimeContext::Instance()->GetLastElapsed()));
  if (elapsed_ <= delay_) return true;
  state_ = kShowing;
  // The first tick past the delay fills and places the target; later ticks find it shown and only
  // advance the fade.
  if (!target_->IsShown()) {
    if (district_card_) {
      district_card_->Show();
      district_card_->UpdateDistrict(district_);
    } else {
      card_window_->SetCard(card_);
    }
    target_->SetText(text_);
    target_->SetPosition(popup_.x, popup_.y);
    if (TWindowManager* manager = GetWindowManager()) manager->SetCapture(this);
  }
  // With delay 100 and fade 100, elapsed 150 gives alpha 0.5 and 201 ends the fade. A zero fade
  // always lands in this branch, since elapsed_ already exceeds delay_, so the division below
  // never sees zero.
  if (elapsed_ > delay_ + fade_) {
    target_->alpha = 1.0f;
    state_ = kShown;
  } else {
    target_->alpha = static_cast<float>(elapsed_ - delay_) / static_cast<float>(fade_);
  }
  return true;
}

void CardThumbnail::Reset() {
  elapsed_ = 0;
  if (target_) target_->Hide();
  state_ = kIdle;
  if (TWindowManager* manager = GetWindowManager()) manager->ReleaseCapture(this);
}

bool CardThumbnail::OnMouseDown(TPoint point) {
  (void)point;
  // The sound flag stays set, so after a press the next move starts a new wait without repeating
  // the hover sound below it.
  Reset();
  return false;
}

bool CardThumbnail::OnMouseLeave() {
  Reset();
  over_sound_played_ = false;
  return false;
}
