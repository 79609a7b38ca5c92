/*
 * Runs a landing as a small state machine around the game window's shared spinner. BeginHuman
 * shows the landing at once and then starts the spinner, waits for a busy one or finishes
 * directly, while UpdateHuman polls wait_state_ until it is kLanded. For a running spinner that
 * state comes from OnSpinnerDone, so the command must hold the spinner's listener slot meanwhile;
 * LeaveSpinner gives it up in EndHuman and in the destructor. Without a player, a window or a
 * known kind the command completes instead of hanging.
 */
#include "game/presentation/commands/qm_landing_command.h"

#include <iterator>

#include "game/base/sound_bank.h"
#include "game/presentation/commands/unlock_achievement.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// What a landing shows besides the spinner: log ids (-1 none), the sound
// (-1 none) and the token's mood (0 none).
struct LandingLook {
  int first_line;
  int second_line;
  int sound;
  int mood;
};

constexpr LandingLook kLandingLooks[] = {
    {-1, -1, -1, 0},                                // district
    {21, -1, 36, 0},                                // planning permission
    {35, -1, 34, 0},                                // chance
    {33, -1, 35, BoardViewInterface::kMoverSad},    // go to jail (the jail writes its line)
    {29, -1, 3, 0},                                 // auction
    {-1, -1, 38, BoardViewInterface::kMoverHappy},  // Go
    {24, -1, 40, 0},                                // industry tax (without industry: below)
    {28, -1, -1, 0},                                // jail, just visiting
    {30, -1, 37, BoardViewInterface::kMoverHappy},  // free parking
};
constexpr int kLandingKindCount = static_cast<int>(std::size(kLandingLooks));

constexpr int kLogNoIndustry = 26;
constexpr int kNoIndustrySound = 39;

}  // namespace

QMLandingCommand::QMLandingCommand(QMGameController* controller, int kind)
    : LandingCommand(controller), frame_(controller), kind_(kind) {}

QMLandingCommand::~QMLandingCommand() { LeaveSpinner(); }

SpinnerAnimation* QMLandingCommand::Spinner() const {
  GameWindow* window = frame_.GetWindow();
  return window ? &window->GetSpinnerAnimation() : nullptr;
}

// Clears the slot only while it still holds this command, so that a listener registered since then
// keeps its callback.
void QMLandingCommand::LeaveSpinner() const {
  SpinnerAnimation* spinner = Spinner();
  if (spinner != nullptr && spinner->GetListener() == this) spinner->SetListener(nullptr);
}

bool QMLandingCommand::BeginHuman() {
  Player* player = GetCurrentPlayer();
  // ShowLanding indexes the table with kind_ and dereferences the player, so both are checked
  // first; kLanded lets the first update finish.
  if (kind_ < 0 || kind_ >= kLandingKindCount || player == nullptr) {
    Log(kLogTrace, "Landing of kind %d for %s: nothing shown", kind_, player ? "a player" : "no player");
    wait_state_ = kLanded;
    return true;
  }
  const bool human = !player->IsComputer();
  if (kind_ == kDistrict && human) OfferDistrictHint(*player);
  if (kind_ == kGo) {
    // The move has shown the pass-Go spinner already.
    wait_state_ = kLanded;
    if (human) {
      frame_.OfferHint(HintSlot::kPassGo);
      frame_.OfferHint(HintSlot::kPassGo2);
    }
  } else {
    SpinnerAnimation* spinner = Spinner();
    if (spinner != nullptr && spinner->GetState() != SpinnerAnimation::kIdle) {
      wait_state_ = kWaitingForSpinner;
    } else {
      StartSpinner();
    }
  }
  // Log, sound, hints and mood do not wait for a busy spinner; only the spinner itself is put off.
  ShowLanding(player);
  return true;
}

void QMLandingCommand::OfferDistrictHint(const Player& player) const {
  GameModel* model = frame_.GetModel();
  District* district = model ? model->GetDistrictAtPosition(static_cast<int>(player.GetData()->board_position()))
                             : nullptr;
  if (district == nullptr || district->GetOwner() == nullptr) return;
  if (district->GetOwner() == &player) {
    frame_.OfferHint(HintSlot::kPlayerDistrictLanding);
  } else if (district->GetData()->mortgage_value() > 0) {
    frame_.OfferHint(HintSlot::kMortgagedDistrictLanding);
  }
}

void QMLandingCommand::ShowLanding(Player* player) const {
  const LandingLook& look = kLandingLooks[kind_];
  const bool human = !player->IsComputer();
  int sound = look.sound;
  if (look.first_line >= 0) frame_.WriteLogLine(look.first_line, player);
  if (look.second_line >= 0) frame_.WriteLogLine(look.second_line, player);
  if (kind_ == kIndustryTax && player->CountIndustrialBuildings() < 1) {
    frame_.WriteLogLine(kLogNoIndustry, player);
    sound = kNoIndustrySound;
  }
  if (sound >= 0) PlaySound(sound);
  if (human && kind_ == kAuction) frame_.OfferHint(HintSlot::kAuctionLanding);
  if (human && kind_ == kFreeParking) {
    frame_.OfferHint(HintSlot::kReserveCard);
    frame_.OfferHint(HintSlot::kRentDodgeCard);
  }
  if (look.mood != 0) {
    if (BoardViewInterface* board = frame_.GetBoard()) board->PlayPlayerMoverAnimation(player->GetIndex(), look.mood);
  }
}

void QMLandingCommand::StartSpinner() {
  // Set before Start, so that a listener call made from inside it would not be overwritten.
  wait_state_ = kSpinnerRunning;
  Player* player = GetCurrentPlayer();
  SpinnerAnimation* spinner = Spinner();
  // Tested at each spinner start, so landing on Go, which starts none here, skips it.
  if (player != nullptr && !player->IsComputer() &&
      player->GetData()->volatile_stats().passed_go_count() >= kPassGoAchievementCount) {
    UnlockAchievement(player, kPassGoAchievement);
  }
  if (spinner == nullptr || player == nullptr) {
    // Nothing to wait for without a screen.
    wait_state_ = kLanded;
    return;
  }
  BoardViewInterface* board = frame_.GetBoard();
  const TVec2 point = board ? board->GetMoverScreenPosition(player->GetIndex(),
                                                            static_cast<int>(player->GetData()->board_position()))
                            : TVec2(0, 0);
  spinner->SetListener(this);
  spinner->Start(kind_, point);
}

bool QMLandingCommand::UpdateHuman() {
  if (wait_state_ == kWaitingForSpinner) {
    SpinnerAnimation* spinner = Spinner();
    // This branch returns false even if StartSpinner finds nothing to wait for and sets kLanded:
    // the command then ends one update later.
    if (spinner == nullptr || spinner->GetState() == SpinnerAnimation::kIdle) StartSpinner();
    return false;
  }
  return wait_state_ == kLanded;
}

bool QMLandingCommand::EndHuman() {
  LeaveSpinner();
  return true;
}
