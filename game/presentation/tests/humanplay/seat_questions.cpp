#include "game/presentation/tests/humanplay/seat_questions.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "game/rules/card.h"
#include "game/rules/choice_commands.h"
#include "game/rules/district_choice_command.h"
#include "game/rules/jail_command.h"
#include "game/rules/player.h"
#include "game/rules/space_choice_command.h"
#include "game/rules/taxi_command.h"

namespace {

std::string HexAnswer(const char* what, uint64_t mask) {
  char text[48];
  std::snprintf(text, sizeof text, "%s 0x%llx", what, static_cast<unsigned long long>(mask));
  return text;
}

bool SeatHoldsTaxiCard(const GameCommand& command) {
  const Player* player = command.GetCurrentPlayer();
  return player != nullptr && player->FindCard(kCardTaxi) != nullptr;
}

// The answers named for the bits of an offered mask.
struct OfferedAnswer {
  int bit;
  const char* answer;
};

std::set<std::string> OfferedAnswers(const OfferedChoiceCommand& command, std::initializer_list<OfferedAnswer> names) {
  std::set<std::string> answers;
  for (const OfferedAnswer& name : names) {
    if (command.IsOffered(name.bit)) answers.insert(name.answer);
  }
  return answers;
}

// The district choices in which a human may take the taxi instead: those
// the screen offers it in (the card states would take one in others too,
// which only a computer player's taxi decision uses).
bool TaxiReplacesDistrictChoice(int kind) {
  return kind == kChoosePlanningPermissionDistrict || kind == kChooseAuctionDistrict ||
         kind == kChooseEarthquakeDistrict;
}

std::optional<SeatQuestion> TurnActionQuestion(const DefaultChoiceCommand& command) {
  const Player* player = command.GetCurrentPlayer();
  // An intervention (asked of a player who interrupted another's turn) is
  // no question of this game's single human seat.
  if (!command.IsOffered(kActionIntervention) && command.IsOffered(kActionEndIntervention) && player != nullptr &&
      player->GetMoney() >= 0) {
    return std::nullopt;
  }
  SeatQuestion question{"turn action", {}};
  // The request to intervene is made with the keys, by another seat.
  for (uint32_t bit = 1; bit != 0; bit <<= 1) {
    if (bit != kActionIntervention && command.IsOffered(static_cast<int>(bit))) {
      question.answers.insert(TurnActionAnswer(bit));
    }
  }
  return question;
}

std::optional<SeatQuestion> DistrictChoiceQuestion(const DistrictChoiceCommand& command) {
  SeatQuestion question{"district choice " + std::to_string(command.GetKind()), {}};
  if (command.GetCandidateMask() != 0) question.answers.insert(DistrictsAnswer(command.GetCandidateMask()));
  if (command.CanCancel()) question.answers.insert("cancel");
  if (TaxiReplacesDistrictChoice(command.GetKind()) && SeatHoldsTaxiCard(command)) question.answers.insert("taxi");
  return question;
}

std::optional<SeatQuestion> SpaceQuestion(const SpaceChoiceCommand& command) {
  SeatQuestion question{"space choice", {"cancel"}};
  if (command.GetCandidatesLow() != 0 || command.GetCandidatesHigh() != 0) {
    question.answers.insert(SpacesAnswer(command.GetCandidatesLow(), command.GetCandidatesHigh()));
  }
  return question;
}

}  // namespace

std::string DescribeQuestion(const SeatQuestion& question) {
  std::string text = question.about + ":";
  for (const std::string& answer : question.answers) text += " [" + answer + "]";
  return text;
}

std::string TurnActionAnswer(uint32_t action) {
  switch (action) {
    case kActionBankrupt:
      return "bankrupt";
    case kActionClearHazard:
      return "clear hazard";
    case kActionMortgage:
      return "mortgage";
    case kActionRailroad:
      return "railroad";
    case kActionDeal:
      return "deal";
    case kActionDiceRoll:
      return "roll";
    case kActionBuild:
      return "build";
    case kActionBuildSpecial:
      return "build special";
    case kActionTaxi:
      return "taxi";
    case kActionDone:
      return "done";
    case kActionIntervention:
      return "intervene";
    case kActionEndIntervention:
      return "end intervention";
    default:
      return "action " + std::to_string(action);
  }
}

std::string DistrictsAnswer(uint32_t mask) { return HexAnswer("districts", mask); }

std::string SpacesAnswer(uint32_t low, uint32_t high) {
  return HexAnswer("spaces", (uint64_t{high} << 32) | low);
}

std::optional<SeatQuestion> RulesQuestion(const GameCommand& command) {
  const bool taxi_card = SeatHoldsTaxiCard(command);
  std::optional<SeatQuestion> question;
  if (dynamic_cast<const BuyChoiceCommand*>(&command) != nullptr) {
    question = SeatQuestion{"buy", {"buy", "auction"}};
  } else if (const auto* rent = dynamic_cast<const RentChoiceCommand*>(&command)) {
    question = SeatQuestion{"rent", OfferedAnswers(*rent, {{kRentPay, "pay"}, {kRentDeal, "deal"},
                                                          {kRentDodgeCard, "dodge"}})};
  } else if (const auto* jail = dynamic_cast<const JailChoiceCommand*>(&command)) {
    return SeatQuestion{"jail choice", OfferedAnswers(*jail, {{kJailPayBail, "bail"}, {kJailThrowDice, "double"},
                                                             {kJailUseCard, "card"}})};
  } else if (const auto* tax = dynamic_cast<const IndustryTaxCommand*>(&command)) {
    question = SeatQuestion{"industry tax", OfferedAnswers(*tax, {{kTaxPay, "pay"}, {kTaxDodgeCard, "dodge"}})};
  } else if (const auto* action = dynamic_cast<const DefaultChoiceCommand*>(&command)) {
    return TurnActionQuestion(*action);
  } else if (const auto* taxi = dynamic_cast<const TaxiCommand*>(&command)) {
    // A chance space has no notice: without a taxi card its card is drawn
    // at once, nothing asks.
    if (taxi->GetKind() == kTaxiOnChance && !taxi_card) return std::nullopt;
    question = SeatQuestion{"taxi offer " + std::to_string(taxi->GetKind()), {"no taxi"}};
  } else if (const auto* notice = dynamic_cast<const JailCommand*>(&command)) {
    question = SeatQuestion{"jail notice " + std::to_string(notice->GetKind()), {"no taxi"}};
    // Only a visitor may ride off.
    if (notice->GetKind() != kJailVisit) return question;
  } else if (const auto* district = dynamic_cast<const DistrictChoiceCommand*>(&command)) {
    return DistrictChoiceQuestion(*district);
  } else if (const auto* space = dynamic_cast<const SpaceChoiceCommand*>(&command)) {
    return SpaceQuestion(*space);
  }
  // The questions above that a held taxi card answers too.
  if (question && taxi_card) question->answers.insert("taxi");
  return question;
}

bool IsSpaceNotice(const SeatQuestion& question) {
  for (int kind : {kTaxiOnGo, kTaxiOnFreeParking, kTaxiOnGoToJail}) {
    if (question.about == "taxi offer " + std::to_string(kind)) return true;
  }
  return question.about.starts_with("jail notice ");
}

std::string QuestionsParting(const std::vector<SeatQuestion>& screen, const std::vector<SeatQuestion>& simulated,
                             bool cut_short) {
  // The places of the questions compared in each game: those with a
  // choice, and those with a single answer but a space's notice, which
  // the screen leaves out where a card has told the space already.
  const auto choices = [](const std::vector<SeatQuestion>& questions) {
    std::vector<size_t> kept;
    for (size_t i = 0; i < questions.size(); ++i) {
      if (questions[i].answers.size() >= 2 || !IsSpaceNotice(questions[i])) kept.push_back(i);
    }
    return kept;
  };
  // The question at the place, with the one before it (a notice that is
  // not compared shows there).
  const auto told = [](const std::vector<SeatQuestion>& questions, const std::vector<size_t>& kept, size_t i) {
    if (i >= kept.size()) return std::string("no question");
    const size_t place = kept[i];
    std::string text = DescribeQuestion(questions[place]);
    if (place > 0) text += " (after " + DescribeQuestion(questions[place - 1]) + ")";
    return text;
  };
  const std::vector<size_t> shown = choices(screen);
  const std::vector<size_t> asked = choices(simulated);
  const size_t count = cut_short ? std::min(shown.size(), asked.size()) : std::max(shown.size(), asked.size());
  for (size_t i = 0; i < count; ++i) {
    const bool same = i < shown.size() && i < asked.size() && screen[shown[i]] == simulated[asked[i]];
    if (!same) {
      return "question " + std::to_string(i + 1) + " compared: the screen asks " + told(screen, shown, i) +
             ", the simulator's game " + told(simulated, asked, i);
    }
  }
  return "";
}
