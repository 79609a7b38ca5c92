/*
 * Turns feedback ids into string-table keys and implements a command that only carries such an id,
 * so its Apply is empty.
 */
#include "game/rules/feedback_command.h"

namespace {

// Indexed directly by FeedbackId, so the order must match the enum: id 5 gives feedback.noroom.
// Leaving out an entry still compiles, but the last slot becomes a null pointer.
constexpr const char* kFeedbackKeys[kFeedbackCount] = {
    "feedback.nounowned",         "feedback.nobonushazard",   "feedback.nodistrict",
    "feedback.noresidential",     "feedback.noroommydistricts", "feedback.noroom",
    "feedback.nosteal",           "feedback.norailroad",      "feedback.noprison",
    "feedback.nosewage",          "feedback.nosewageowned",   "feedback.noopponentsbonus",
    "feedback.nohazard",          "feedback.noblock",         "feedback.norentmortgaged",
    "feedback.chancebudgetday1",  "feedback.chancebudgetday2", "feedback.chancebudgetday3",
};

}  // namespace

const char* GetFeedbackKey(int feedback_id) {
  if (feedback_id < 0 || feedback_id >= kFeedbackCount) return "";
  return kFeedbackKeys[feedback_id];
}

FeedbackCommand::FeedbackCommand(KestraneController* controller) : GameCommand(controller, true) {}
FeedbackCommand::~FeedbackCommand() = default;

std::string FeedbackCommand::ToString() const { return "FEEDBACK_COMMAND"; }

void FeedbackCommand::Apply() {}
