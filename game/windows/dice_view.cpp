#include "game/windows/dice_view.h"

#include "engine/foundation/platform.h"
#include "engine/foundation/trace_log.h"
#include "engine/render/draw_params.h"
#include "entity/animated_entity.h"
#include "game/base/sound_bank.h"

namespace {

void DrawDie(const std::shared_ptr<AnimatedEntity>& die) {
  if (die) die->Draw(TDrawParams(TVec2(), 1.0f, 1.0f, 0));
}

void ShowDie(const std::shared_ptr<AnimatedEntity>& die, bool shown) {
  if (die) die->SetVisible(shown);
}

}  // namespace

DiceView::DiceView() : die1_(AnimatedEntity::Create(kAnimation)), die2_(AnimatedEntity::Create(kAnimation)) {
  if (die1_) die1_->SetPosition(TVec2(0, 0));
  if (die2_) die2_->SetPosition(TVec2(0, 50));
  ShowDie(die1_, false);
  ShowDie(die2_, false);
}

DiceView::~DiceView() = default;

void DiceView::WaitForThrow() {
  phase_ = kWaitingForThrow;
  clicked_ = false;
}

bool DiceView::OnMouseDown(TPoint point) {
  (void)point;
  // Once the throw is made, by this press or by the action bar's button,
  // every press goes on to what lies under it (the pop-up that follows).
  if (phase_ != kWaitingForThrow || clicked_) return false;
  clicked_ = true;
  return true;
}

bool DiceView::Roll(uint32_t face1, uint32_t face2) {
  if (face1 < 1 || face1 > 6 || face2 < 1 || face2 > 6) {
    TraceLog("DiceView::Roll: faces %u, %u refused\n", face1, face2);
    return false;
  }
  face1_ = static_cast<int32_t>(face1);
  face2_ = static_cast<int32_t>(face2);
  phase_ = kRollRequested;
  return true;
}

TVec2 DiceView::Die2Start(int32_t face1, int32_t face2) {
  if ((face1 == 1 && face2 == 3) || (face1 == 2 && face2 == 3) || (face1 == 6 && face2 == 5)) return TVec2(50, 60);
  if (face1 == 2 && face2 == 4) return TVec2(0, 60);
  return TVec2(50, 40);
}

void DiceView::StartDie(const std::shared_ptr<AnimatedEntity>& die, const TVec2& position, int32_t face) {
  if (!die) return;
  die->SetPosition(position);
  die->PlayAnimation(TString::Format("Do%d", face));
  die->SetVisible(true);
}

void DiceView::Update(uint32_t elapsed_ms) {
  switch (phase_) {
    case kRollRequested:
      StartDie(die1_, TVec2(0, 0), face1_);
      phase_ = kDie1Rolling;
      phase_time_ = 0;
      break;
    case kDie1Rolling:
      phase_time_ += elapsed_ms;
      if (phase_time_ > kDie2DelayMs) {
        StartDie(die2_, Die2Start(face1_, face2_), face2_);
        phase_time_ = 0;
        phase_ = kBothRolling;
      }
      break;
    case kBothRolling:
      StepBothRolling(elapsed_ms);
      break;
    default:
      break;
  }
}

void DiceView::StepBothRolling(uint32_t elapsed_ms) {
  phase_time_ += elapsed_ms;
  if (phase_time_ > kRollEndMs) {
    roll_sound_played_ = false;
    double_sound_played_ = false;
    for (const auto& die : {die1_, die2_}) {
      if (!die) continue;
      die->SetVisible(false);
      die->PlayAnimation("DoIdle");
    }
    phase_ = kRollFinished;
  } else if (phase_time_ > kDoubleSoundMs && !double_sound_played_) {
    // The frame that passes 2000 ms does only this, even with unequal
    // faces: a roll sound not yet played by then is never played.
    if (face1_ == face2_) {
      PlaySound(kDoubleSound);
      double_sound_played_ = true;
    }
  } else if (phase_time_ > kRollSoundMs && !roll_sound_played_) {
    // The platform's generator, not the game's: the sound must not move
    // the rules' random sequence.
    TPlatform* platform = TPlatform::Instance();
    const uint32_t pick = platform ? platform->Random() & 3u : 0u;
    PlaySound(kFirstRollSound + static_cast<int>(pick));
    roll_sound_played_ = true;
  }
}

bool DiceView::IsRollDone() {
  if (phase_ != kRollFinished) return false;
  phase_ = kIdle;
  return true;
}

void DiceView::Draw() {
  DrawDie(die1_);
  DrawDie(die2_);
}
