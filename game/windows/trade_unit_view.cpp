/*
 * Runs the wheel as a small state machine driven by Update: Start sets it spinning, StepSpinning
 * turns it until it may stop on target_, the result is held, and the phase then becomes kDone.
 * Both modes share this timing and differ only in output: ShowOnPanel swaps the panel image's
 * texture, while Draw asks GetDrawnPicture which entity to draw. SetPanelImage has to come before
 * Start, because it saves the texture that is put back later.
 */
#include "game/windows/trade_unit_view.h"

#include "engine/render/draw_params.h"
#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "entity/static_entity_2d.h"
#include "game/base/game_screen.h"
#include "game/base/sound_bank.h"

namespace {

const TVec2 kWheelPoint{320, 220};

}  // namespace

TradeUnitView::TradeUnitView(GameScreen* screen) : screen_(screen) {
  for (int i = 0; i < kPictureCount; ++i) {
    const size_t index = static_cast<size_t>(i);
    pictures_[index] = StaticEntity2D::Create(TString::Format("%s%d.png", kPicturePrefix, i + 1), TVec2());
    if (pictures_[index]) pictures_[index]->SetPosition(kWheelPoint);
    small_textures_[index] = TTexture::Get(TString::Format("%s%d.png", kSmallPicturePrefix, i + 1), 0);
  }
}

TradeUnitView::~TradeUnitView() {
  if (screen_) screen_->RemoveInputListener(this);
}

void TradeUnitView::SetPanelImage(TImage* image) {
  panel_image_ = image;
  saved_texture_ = image ? image->GetTexture() : nullptr;
}

void TradeUnitView::ShowOnPanel(const std::shared_ptr<TTexture>& texture) {
  // Mode 1 without a panel image touches no panel.
  if (mode_ == kOnPanel && panel_image_) panel_image_->SetImage(texture, 1.0f);
}

void TradeUnitView::Start(int32_t mode, int32_t value) {
  mode_ = mode;
  // Needs mode_ set first, since ShowOnPanel tests it.
  ShowOnPanel(small_textures_[kClosedWheel]);
  phase_ = kSpinning;
  active_ = true;
  phase_time_ = 0;
  interval_ = kFirstStepMs;
  // The first step moves on from 3, so the turn begins at 0.
  current_ = kHighestValue;
  // Only 0..3 come round on the wheel: a damaged value must not spin for
  // ever.
  target_ = value < 0 ? 0 : value > kHighestValue ? kHighestValue : value;
  if (screen_) screen_->AddInputListener(this);
}

void TradeUnitView::Update(uint32_t elapsed_ms) {
  // Doubling the time, not halving the limits, speeds up steps, spin and hold alike.
  if (mode_ == kOnPanel) elapsed_ms *= 2;
  if (phase_ == kSpinning) {
    StepSpinning(elapsed_ms);
  } else if (phase_ == kResult) {
    if (phase_time_ >= kHoldMs) {
      phase_ = kDone;
      ShowOnPanel(saved_texture_);
    }
    phase_time_ += elapsed_ms;
  }
}

void TradeUnitView::StepSpinning(uint32_t elapsed_ms) {
  if (step_time_ > interval_) {
    // Modulo 4 leaves out picture 4, the closed wheel.
    current_ = (current_ + 1) % 4;
    ShowOnPanel(small_textures_[static_cast<size_t>(current_)]);
    if (current_ == kHighestValue) {
      // The pace changes only on reaching 3: four steps at 200, four at 100, then 50 for the rest.
      if (interval_ == 100) {
        interval_ = 50;
      } else if (interval_ == 200) {
        interval_ = 100;
      }
    }
    step_time_ = 0;
    PlaySound(kStepSound);
  }
  // Both conditions must hold: if the time runs out on picture 1 and the target is 0, the wheel
  // still passes 2 and 3 first.
  if (phase_time_ >= kSpinMs && current_ == target_) {
    PlaySound(kResultSound);
    phase_ = kResult;
    ShowOnPanel(small_textures_[static_cast<size_t>(target_)]);
    phase_time_ = 0;
    return;
  }
  step_time_ += elapsed_ms;
  phase_time_ += elapsed_ms;
}

void TradeUnitView::Stop() {
  // Stopped before the end (a presenter that went early), the token comes
  // back all the same.
  if (active_ && phase_ != kDone) ShowOnPanel(saved_texture_);
  active_ = false;
  if (screen_) screen_->RemoveInputListener(this);
}

int32_t TradeUnitView::GetDrawnPicture() const {
  if (!active_ || mode_ != kOnScreen) return -1;
  if (phase_ == kIdle || phase_ == kResult) return target_;
  if (phase_ == kSpinning) return current_;
  return -1;
}

void TradeUnitView::Draw() {
  const int32_t picture = GetDrawnPicture();
  if (picture < 0) return;
  if (const auto& entity = pictures_[static_cast<size_t>(picture)]) entity->Draw(TDrawParams(TVec2(), 1.0f, 1.0f, 0));
}
