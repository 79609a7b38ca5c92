/*
 * Animates one leg of a token's move from last_board_position to board_position, both already set
 * in the player's data. BeginHuman chooses a walk, a glide or a jump and starts the first phase;
 * UpdateHuman then advances sub_state_ by the elapsed time. A taxi ride leads into steps, a lifted
 * move goes through lift-off, steps and landing, and each phase starts the next until kMoveDone. A
 * move may be split into legs: GetDestination is where this leg stops, GetFinalPosition where the
 * whole move ends, and only the leg that reaches the latter lands the token and resets the space
 * selector.
 */
#include "game/presentation/commands/qm_move_command.h"

#include <cmath>

#include "engine/render/animated_sprite.h"
#include "game/base/sound_bank.h"
#include "game/presentation/animated_sprites.h"
#include "game/presentation/animation_rand.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/board_tables.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/board_input_manager_interface.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Log ids of the moves.
constexpr int kLogTaxi = 11;
constexpr int kLogPassGo = 12;
constexpr int kLogLandGo = 32;
constexpr int kLogAdvanceToMiddleton = 52;
constexpr int kLogAdvanceToDiamondHills = 53;
constexpr int kLogAdvanceToGo = 54;
constexpr int kLogAdvanceToFreeParking = 78;
constexpr int kLogBackThreeSpaces = 50;
constexpr int kLogRailroad = 60;
constexpr int kGoPosition = 0;
constexpr int kFreeParkingPosition = 20;
constexpr int kMiddletonPosition = 24;
constexpr int kDiamondHillsPosition = 39;
// Where the Go spinner and the train show: right of a district's space.
const TVec2 kBesideSpace{50.0f, 0.0f};
// The lift-off: the jump slow at first, fading out from 40 % and shrinking
// from half-way (the drop mirrors it); the glide slowing at the end.
constexpr float kJumpEaseIn = 0.05f;
constexpr float kJumpFade = 0.4f;
constexpr float kJumpScale = 0.5f;
constexpr float kGlideEaseOut = 0.95f;
// Multiplied by the offset's length in TweenSpeed, so these set a duration rather than a pace:
// before easing, 2 gives a lift of about half a second and 5 one of about a fifth, whatever the
// length.
constexpr float kJumpSpeedPerPixel = 2.0f;
constexpr float kGlideSpeedPerPixel = 5.0f;

// In C++ the remainder of a negative number is negative, so the count is added before the second
// remainder: -1, one step back from Go, becomes the last space.
int WrapPosition(int position) { return (position % kBoardSpaceCount + kBoardSpaceCount) % kBoardSpaceCount; }

bool IsBoardPosition(int position) { return position >= 0 && position < kBoardSpaceCount; }

// The third row of the draw matrix holds the translation, so the sprite's position is read and
// written there directly.
TVec2 SpritePosition(const TSpritePtr& sprite) {
  const TMat3& m = sprite->GetDrawParams().matrix;
  return TVec2(m.row[2].x, m.row[2].y);
}

void PutSprite(const TSpritePtr& sprite, const TVec2& point) {
  TMat3& m = sprite->GetDrawParams().matrix;
  m.row[2].x = point.x;
  m.row[2].y = point.y;
}

// Pixels per second of a lift or drop over the offset: the factor times
// the whole pixels of its length (0 under a pixel).
float TweenSpeed(float factor, const TVec2& offset) {
  // An offset of (3, 4) is 5 pixels long and gives 10 pixels per second with factor 2. A result of
  // 0 tells the callers to skip the tween.
  return factor * std::floor(std::sqrt(offset.x * offset.x + offset.y * offset.y));
}

}  // namespace

QMMoveCommand::QMMoveCommand(QMGameController* controller) : MoveCommand(controller), frame_(controller) {}

// The window's overlay list also holds the taxi sprite, so it has to be taken out when the command
// goes away in mid-ride.
QMMoveCommand::~QMMoveCommand() { DropTaxi(); }

// Looked up on each call; -1 means there is no model.
int QMMoveCommand::CurrentSeat() const {
  GameModel* model = frame_.GetModel();
  return model ? model->GetCurrentPlayerId() : -1;
}

TSpritePtr QMMoveCommand::MoverSprite() const {
  BoardViewInterface* board = frame_.GetBoard();
  return board ? board->GetMoverSprite(CurrentSeat()) : TSpritePtr();
}

TVec2 QMMoveCommand::ScreenOffset(const TVec2& cells) const {
  BoardViewInterface* board = frame_.GetBoard();
  return board ? board->GetSpaceCellOffset(cells) : TVec2(0, 0);
}

bool QMMoveCommand::BeginHuman() {
  Player* player = GetCurrentPlayer();
  // Every early return below leaves this state, so the first update reports the move as finished.
  sub_state_ = kMoveDone;
  // Without a live screen there is nothing to walk.
  if (player == nullptr || frame_.GetWindow() == nullptr) return true;
  const int from = static_cast<int>(player->GetData()->last_board_position());
  const int to = static_cast<int>(player->GetData()->board_position());
  if (!IsBoardPosition(from) || !IsBoardPosition(to) || !IsBoardPosition(GetDestination()) ||
      !IsBoardPosition(GetFinalPosition())) {
    Log(kLogTrace, "Move from %d to %d (leg %d of %d): nothing shown", from, to, GetDestination(),
        GetFinalPosition());
    return true;
  }
  // No taxi is offered on the way: the taxi button is the landing's
  // questions' to show, and a press now would outlive them into the turn.
  walk_position_ = from;
  direction_ = Backwards() ? -1 : 1;
  // The distance is taken along the direction of travel and wrapped if negative. With 40 spaces,
  // 38 forwards to 3 is -35 and becomes 5; 2 backwards to 39 is -37 and becomes 3.
  steps_left_ = Backwards() ? from - to : to - from;
  if (steps_left_ < 0) steps_left_ += kBoardSpaceCount;
  GameModel* model = frame_.GetModel();
  BoardViewInterface* board = frame_.GetBoard();
  if (GetKind() == kMoveByRailroad && board != nullptr) {
    // walk_position_ is still the starting space here, so the train shows at the station the token
    // leaves.
    if (District* station = model->GetDistrictAtPosition(walk_position_)) {
      if (GameWindow* window = frame_.GetWindow()) {
        window->GetBoardAnimation(0).Start(kTrainAnimation,
                                           board->GetDistrictScreenPosition(station->GetId()) + kBesideSpace);
      }
    }
  }
  // A ride by railroad or a card's advance glides and going to jail jumps; the other kinds walk, a
  // taxi ride among them.
  motion_ = GetKind() == kMoveByRailroad || GetKind() == kMoveByCardAdvance ? kGlide
            : GetKind() == kMoveToJail                                      ? kJump
                                                                             : kWalk;
  step_progress_ = 0.0f;
  WriteMoveLine(steps_left_);
  // Tested before the step count, because the taxi animation plays even when there is nothing to
  // walk; StartTaxi and UpdateHuman deal with zero steps themselves.
  if (GetKind() == kMoveByTaxi) {
    StartTaxi();
  } else if (steps_left_ == 0 && motion_ != kJump) {
    // Nothing to walk, but the token still settles on its cell; a jump in
    // place (to jail from the visitors' side) drops it on the jail cell.
    StepsComplete();
  } else if (Lifted()) {
    StartLiftOff();
  } else {
    StartStep();
  }
  if (Lifted() && board != nullptr) {
    if (BoardInputManagerInterface* input = board->GetInputManager()) {
      input->SetPickMode(BoardInputManagerInterface::kPickSpaces);
      if (SpaceSelectorInterface* spaces = input->GetSpaceSelector()) {
        // One bit per space, split into two 32-bit words: space 39 is bit 7 of the high word. The
        // shift needs 64 bits, as a 32-bit one is undefined from 32 on. The bit is that of the
        // final position, so the first leg of a move past Go already lights the space where the
        // token will end.
        const uint64_t target = uint64_t{1} << GetFinalPosition();
        spaces->SetMask(static_cast<uint32_t>(target), static_cast<uint32_t>(target >> 32));
        spaces->SetMode(kSelectorLit);
      }
    }
  }
  return true;
}

void QMMoveCommand::WriteMoveLine(int steps) const {
  Player* player = GetCurrentPlayer();
  GameModel* model = frame_.GetModel();
  District* destination = model->GetDistrictAtPosition(GetDestination());
  switch (GetKind()) {
    case kMoveByTaxi:
      // The first value is 1 for a ride backwards and 0 for one forwards, the second the number of
      // spaces.
      frame_.WriteLogLine(kLogTaxi, player, {Backwards() ? 1 : 0, steps});
      break;
    case kMoveByRailroad:
      if (destination != nullptr) frame_.WriteLogLine(kLogRailroad, player, {destination});
      break;
    case kMoveByCardAdvance:
      // Once per card, on its first leg, naming where the card sends the
      // token: a move past Go is two legs, the first stopping on Go.
      if ((GetFlags() & kMoveFlagFirstLeg) != 0) WriteAdvanceLine(*player);
      break;
    case kMoveBackThreeSpaces:
      frame_.WriteLogLine(kLogBackThreeSpaces, player);
      break;
    default:
      break;
  }
}

void QMMoveCommand::WriteAdvanceLine(const Player& player) const {
  // Chosen by the final position and not by this leg's stop, which may be Go for a card that sends
  // the token further.
  switch (GetFinalPosition()) {
    case kGoPosition:
      frame_.WriteLogLine(kLogAdvanceToGo, &player);
      break;
    case kFreeParkingPosition:
      frame_.WriteLogLine(kLogAdvanceToFreeParking, &player);
      break;
    case kMiddletonPosition:
      frame_.WriteLogLine(kLogAdvanceToMiddleton, &player);
      break;
    case kDiamondHillsPosition:
      frame_.WriteLogLine(kLogAdvanceToDiamondHills, &player);
      break;
    default:
      Log(kLogWarning, "Card advance to %d has no log line", GetFinalPosition());
      break;
  }
}

// Puts the taxi over the token and leaves the token where it is; the steps start in UpdateHuman
// once the animation has finished. The sprite added to the window here is removed by DropTaxi.
void QMMoveCommand::StartTaxi() {
  sub_state_ = kTaxiRide;
  PlaySound(kTaxiSound);
  BoardViewInterface* board = frame_.GetBoard();
  GameWindow* window = frame_.GetWindow();
  const TVec2 point = board ? board->GetMoverScreenPosition(CurrentSeat(), walk_position_) : TVec2(0, 0);
  taxi_ = window ? MakeAnimationSprite(kTaxiAnimation, point) : nullptr;
  if (taxi_ == nullptr) {
    // No taxi to wait for: the ride goes on at once.
    if (steps_left_ > 0) {
      StartStep();
    } else {
      sub_state_ = kMoveDone;
    }
    return;
  }
  taxi_->SetVisible(true);
  taxi_->Play("DoAnim");
  if (board != nullptr) board->PlayMoverAnimation(CurrentSeat(), walk_position_, kMoverHappy);
  window->AddOverlaySprite(taxi_);
}

void QMMoveCommand::DropTaxi() {
  if (taxi_ == nullptr) return;
  taxi_->SetVisible(false);
  if (GameWindow* window = frame_.GetWindow()) window->RemoveOverlaySprite(taxi_);
  taxi_.reset();
}

// Starts the tween that raises the token before a glide or jump. Whenever it returns early,
// tween_running_ stays false, AdvanceTween reports completion and the next update goes straight to
// the steps.
void QMMoveCommand::StartLiftOff() {
  sub_state_ = kLiftOff;
  tween_running_ = false;
  const TSpritePtr sprite = MoverSprite();
  if (motion_ == kWalk || sprite == nullptr) return;
  const TVec2 offset = ScreenOffset(motion_ == kJump ? kJumpOffset : kGlideOffset);
  const float speed = TweenSpeed(motion_ == kJump ? kJumpSpeedPerPixel : kGlideSpeedPerPixel, offset);
  // Under a pixel there is nothing to lift.
  if (speed <= 0.0f) return;
  tween_.Start(sprite, SpritePosition(sprite) + offset, speed);
  if (motion_ == kJump) {
    tween_.SetEaseIn(kJumpEaseIn);
    tween_.SetAlphaOut(kJumpFade);
    tween_.SetScaleOut(kJumpScale);
  } else {
    tween_.SetEaseOut(kGlideEaseOut);
  }
  tween_running_ = true;
}

// Returns true when the tween is over or was never started, so callers need no separate case for a
// lift or drop that was skipped.
bool QMMoveCommand::AdvanceTween(int32_t elapsed_ms) {
  if (!tween_running_) return true;
  tween_.Update(elapsed_ms);
  if (tween_.GetProgress() < 1.0f) return false;
  tween_running_ = false;
  return true;
}

void QMMoveCommand::StartStep() {
  sub_state_ = kStepping;
  step_progress_ = 0.0f;
  // A jump crosses no spaces: the position is switched here, while the token is up, and the next
  // Step call goes on to the landing.
  if (motion_ == kJump) {
    walk_position_ = GetDestination();
    return;
  }
  BoardViewInterface* board = frame_.GetBoard();
  if (board == nullptr) return;
  const int next = WrapPosition(walk_position_ + direction_);
  step_start_ = board->GetMoverCell(CurrentSeat(), walk_position_);
  step_end_ = board->GetMoverCell(CurrentSeat(), next);
  // The lift-off has raised the token by this same offset, so both ends of the step are raised
  // too; otherwise it would fall back to the board as soon as it moved.
  if (motion_ == kGlide) {
    step_start_ = step_start_ + kGlideOffset;
    step_end_ = step_end_ + kGlideOffset;
  }
  step_delta_ = step_end_ - step_start_;
  if (motion_ == kGlide) {
    board->PlayMoverAnimation(CurrentSeat(), walk_position_, kMoverIdle);
  } else {
    board->PlayMoverAnimation(CurrentSeat(), walk_position_, kMoverMove);
    // The engine's generator: a step's sound must not draw from the dice.
    PlaySound(kStepSounds[AnimationRand() % 8]);
  }
}

// Advances the current step by the elapsed time and, on arrival, counts the space and starts the
// next step or ends the leg.
void QMMoveCommand::Step(int32_t elapsed_ms) {
  if (motion_ == kJump) {
    walk_position_ = GetDestination();
    StepsComplete();
    return;
  }
  const float seconds = static_cast<float>(elapsed_ms) / 1000.0f;
  // The two constants are inverse to each other: a walk is given in seconds per space, hence the
  // division, and a glide in spaces per second, hence the product.
  step_progress_ += motion_ == kWalk ? seconds / kWalkSecondsPerSpace : seconds * kGlideSpacesPerSecond;
  // Time beyond the end of a step is dropped, so a long frame moves the token by at most one space
  // and no space's arrival, Go included, is skipped.
  if (step_progress_ > 1.0f) step_progress_ = 1.0f;
  BoardViewInterface* board = frame_.GetBoard();
  if (board != nullptr) board->SetMoverCell(CurrentSeat(), step_start_ + step_delta_ * step_progress_);
  if (step_progress_ < 1.0f) return;
  walk_position_ = WrapPosition(walk_position_ + direction_);
  --steps_left_;
  // Only forward steps count as reaching Go. A token walking backwards over it gets neither
  // spinner nor line, and a jump to jail has returned above.
  if (walk_position_ == 0 && direction_ > 0) {
    if (GameWindow* window = frame_.GetWindow()) {
      const TVec2 point = board ? board->GetDistrictScreenPosition(0) + kBesideSpace : kBesideSpace;
      window->GetSpinnerAnimation().Start(kGoSpinner, point);
    }
    // A leg that stops on Go on the way to a space beyond it passes Go.
    const bool lands = steps_left_ == 0 && GetDestination() == GetFinalPosition();
    // A leg to 0 with final position 24 writes the passing line, one with final position 0 the
    // landing line, and so does neither stop at 0 but walk on: steps are then left, and it passes.
    frame_.WriteLogLine(lands ? kLogLandGo : kLogPassGo, GetCurrentPlayer());
  }
  if (steps_left_ <= 0) {
    StepsComplete();
  } else {
    StartStep();
  }
}

void QMMoveCommand::StepsComplete() {
  // Set before StartLanding, which may return without a tween; the next update then finds nothing
  // running and ends the move.
  sub_state_ = kLanding;
  if (GetDestination() == GetFinalPosition()) {
    StartLanding();
  } else {
    // An intermediate leg does not land.
    sub_state_ = kMoveDone;
  }
}

void QMMoveCommand::StartLanding() {
  BoardViewInterface* board = frame_.GetBoard();
  if (board == nullptr) return;
  board->PlayMoverAnimation(CurrentSeat(), walk_position_, kMoverIdle);
  // Puts the sprite exactly on its cell first, because the position read below serves as the
  // resting point of the drop. Read earlier, it would still include the lift.
  board->SetMoverCell(CurrentSeat(), board->GetMoverCell(CurrentSeat(), walk_position_));
  const TSpritePtr sprite = MoverSprite();
  if (motion_ == kWalk || sprite == nullptr) return;
  const TVec2 rest = SpritePosition(sprite);
  if (motion_ == kJump) {
    const TVec2 offset = ScreenOffset(kJumpOffset);
    // The drop runs from the raised point back to rest, so the sprite is moved up before the tween
    // is given its target.
    PutSprite(sprite, rest + offset);
    // The lift-off's speed and easing, fading and growing back in.
    if (tween_.GetSprite() != sprite) tween_.SetSprite(sprite);
    tween_.MoveTo(rest);
    tween_.SetAlphaOut(0.0f);
    // The tween still carries the lift-off's fade and shrink; they are switched off before the
    // opposite pair is set.
    tween_.SetScaleOut(0.0f);
    tween_.SetAlphaIn(kJumpFade);
    tween_.SetScaleIn(kJumpScale);
    tween_.Restart();
    tween_running_ = true;
  } else {
    const TVec2 offset = ScreenOffset(kGlideOffset);
    const float speed = TweenSpeed(kGlideSpeedPerPixel, offset);
    if (speed <= 0.0f) return;
    PutSprite(sprite, rest + offset);
    tween_.Start(sprite, rest, speed);
    tween_.SetEaseOut(kGlideEaseOut);
    tween_running_ = true;
  }
}

// Handles one phase per update: a phase started in this call first advances in the next one. The
// state is tested after the switch, so a move that ends here is reported at once.
bool QMMoveCommand::UpdateHuman() {
  if (const TSpritePtr sprite = MoverSprite()) {
    sprite->SetVisible(!(motion_ == kJump && walk_position_ == 0));
  }
  const int32_t elapsed = static_cast<int32_t>(GetGameController()->GetLastDelta());
  switch (sub_state_) {
    case kTaxiRide:
      // A missing sprite counts as a finished ride, so the move cannot stall on it.
      if (taxi_ != nullptr && !HasFinishedPlaying(*taxi_)) break;
      DropTaxi();
      if (steps_left_ > 0) {
        StartStep();
      } else {
        sub_state_ = kMoveDone;
      }
      break;
    case kLiftOff:
      if (AdvanceTween(elapsed)) StartStep();
      break;
    case kStepping:
      Step(elapsed);
      break;
    case kLanding:
      if (AdvanceTween(elapsed)) sub_state_ = kMoveDone;
      break;
    default:
      break;
  }
  return sub_state_ == kMoveDone;
}

bool QMMoveCommand::EndHuman() {
  // After an intermediate leg the lit target stays, since the next leg still heads for it.
  if (GetDestination() != GetFinalPosition()) return true;
  BoardViewInterface* board = frame_.GetBoard();
  BoardInputManagerInterface* input = board ? board->GetInputManager() : nullptr;
  if (SpaceSelectorInterface* spaces = input ? input->GetSpaceSelector() : nullptr) {
    // Makes all spaces selectable again and unlit. This runs after walks as well, which did not
    // change the selector.
    spaces->SetMask(~0u, ~0u);
    spaces->SetMode(kSelectorUnlit);
  }
  return true;
}
