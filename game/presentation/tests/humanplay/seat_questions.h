#pragma once
// The questions a game puts to the human seat, each with the answers open
// to the seat, named by what they do in the rules: on the screen the
// answers its windows offer (the shown answer controls), in the simulator's
// game the answers the rules leave the seat in the question's command. The
// two games must ask the same questions with the same answers, a question
// with a single answer too; only a space's notice with a single press may
// be shown by one side alone (the screen leaves it out where the card that
// sent the player there has told the space).
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

class GameCommand;

struct SeatQuestion {
  // What is asked: "buy", "rent", "turn action", "taxi offer 3"...
  std::string about;
  // "buy", "auction", "taxi", "pay", "cancel", "districts 0x..."...
  std::set<std::string> answers;

  bool operator==(const SeatQuestion&) const = default;
};

// The question and its answers, on one line.
std::string DescribeQuestion(const SeatQuestion& question);

// The answer of a turn action bit ("roll", "done", "bankrupt"...).
std::string TurnActionAnswer(uint32_t action);
// The answer of picking one of the districts of the mask, or of the spaces
// of the two words.
std::string DistrictsAnswer(uint32_t mask);
std::string SpacesAnswer(uint32_t low, uint32_t high);

// The answers the rules leave the current player in the command: nothing
// for a command the seat answers on no window (the build panels are silent
// stand-ins; an intervention is asked with the keys).
std::optional<SeatQuestion> RulesQuestion(const GameCommand& command);

// Whether the question is a space's notice (Go, Free Parking, Go to jail,
// the jail's).
bool IsSpaceNotice(const SeatQuestion& question);

// Where the questions of the screen's game and of the simulator's part, in
// order, all but the space notices with a single answer; empty when they
// do not. A game cut short at a cap is compared as far as both went.
std::string QuestionsParting(const std::vector<SeatQuestion>& screen, const std::vector<SeatQuestion>& simulated,
                             bool cut_short);
