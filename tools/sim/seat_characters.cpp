/*
 * Turns the character options of the command line into one SeatCharacter per seat. Constant tables
 * pair each accepted name with its AIData value, and kStrategies ties a strategy option to its
 * table and to the field it fills. ParseSeatCharacters splits each option's list into seat entries
 * and looks them up in these tables, stopping at the first bad one with a message. Callers pick
 * the options with IsCharacterOption first, since an option unknown here is reported as an unknown
 * entry.
 */
#include "tools/sim/seat_characters.h"

#include <span>
#include <sstream>

#include "gen_src/AIData.pb.h"

namespace {

struct Named {
  const char* name;
  int value;
};

// ParseTraits combines these values with OR into one mask, while a value from the strategy tables
// below is stored as it is.
constexpr Named kTraits[] = {
    {"vengeful", AIData::PERSONALITYTRAIT_VENGEFUL},
    {"fairplayer", AIData::PERSONALITYTRAIT_FAIRPLAYER},
    {"stingy", AIData::PERSONALITYTRAIT_STINGY},
    {"gambler", AIData::PERSONALITYTRAIT_GAMBLER},
    {"schemer", AIData::PERSONALITYTRAIT_SCHEMER},
    {"bigshot", AIData::PERSONALITYTRAIT_BIGSHOT},
    {"eager", AIData::PERSONALITYTRAIT_EAGER},
};
constexpr Named kRisk[] = {{"norisk", AIData::RISKSTRATEGY_NORISK},
                           {"lowrisk", AIData::RISKSTRATEGY_LOWRISK},
                           {"highrisk", AIData::RISKSTRATEGY_HIGHRISK}};
constexpr Named kPlanning[] = {{"offensive", AIData::PLANNINGPERMISSIONSTRATEGY_OFFENSIVE},
                               {"balanced", AIData::PLANNINGPERMISSIONSTRATEGY_BALANCED},
                               {"defensive", AIData::PLANNINGPERMISSIONSTRATEGY_DEFENSIVE}};
constexpr Named kBargainer[] = {{"generous", AIData::BARGAINERSTRATEGY_GENEROUS},
                                {"average", AIData::BARGAINERSTRATEGY_AVERAGE},
                                {"hard", AIData::BARGAINERSTRATEGY_HARD}};
constexpr Named kExpansion[] = {{"horizontal", AIData::EXPANSIONSTRATEGY_HORIZONTAL},
                                {"balanced", AIData::EXPANSIONSTRATEGY_BALANCED},
                                {"vertical", AIData::EXPANSIONSTRATEGY_VERTICAL}};

// One strategy option: its names and the field of the character it sets.
struct StrategyOption {
  const char* option;
  std::span<const Named> names;
  // A pointer to member, so that one loop in ParseSeatCharacters can fill whichever field the
  // option stands for.
  int SeatCharacter::*field;
};
constexpr StrategyOption kStrategies[] = {
    {"--risk", kRisk, &SeatCharacter::risk},
    {"--planning", kPlanning, &SeatCharacter::planning_permission},
    {"--bargainer", kBargainer, &SeatCharacter::bargainer},
    {"--expansion", kExpansion, &SeatCharacter::expansion},
};

// The match is exact, case included; on a miss *value stays as it was.
bool Find(std::span<const Named> names, const std::string& name, int* value) {
  for (const Named& named : names) {
    if (name == named.name) {
      *value = named.value;
      return true;
    }
  }
  return false;
}

// "none", or trait names joined by '+'.
bool ParseTraits(const std::string& entry, uint32_t* traits) {
  *traits = 0;
  // Only valid as the whole entry: "none+eager" fails, because "none" is not in kTraits.
  if (entry == "none") return true;
  std::stringstream in(entry);
  for (std::string name; std::getline(in, name, '+');) {
    int bit = 0;
    // The empty name in the middle of "eager++schemer" is refused here too.
    if (!Find(kTraits, name, &bit)) return false;
    *traits |= static_cast<uint32_t>(bit);
  }
  // getline gives no empty piece after a final '+', so "eager+" passes the loop, and an empty
  // entry never enters it; both are refused here.
  return !entry.empty() && entry.back() != '+';
}

// Splits a list at commas; one entry stands for every seat.
bool SplitForSeats(const std::string& list, int seat_count, std::vector<std::string>* entries) {
  entries->clear();
  std::stringstream in(list);
  for (std::string entry; std::getline(in, entry, ',');) entries->push_back(entry);
  // getline also drops the empty piece after a final comma. Adding it makes "hard,average," count
  // as three entries, not two.
  if (!list.empty() && list.back() == ',') entries->push_back("");
  if (entries->size() == 1) entries->assign(static_cast<std::size_t>(seat_count), entries->front());
  // On a mismatch the entries stay filled, as the caller's message gives their number. An empty
  // list has none and fails for any positive seat count.
  return static_cast<int>(entries->size()) == seat_count;
}

}  // namespace

bool IsCharacterOption(const std::string& option) {
  if (option == "--traits") return true;
  for (const StrategyOption& strategy : kStrategies) {
    if (option == strategy.option) return true;
  }
  return false;
}

bool ParseSeatCharacters(const std::map<std::string, std::string>& options, int seat_count,
                         std::vector<SeatCharacter>* characters, std::string* error) {
  // Every seat starts from the defaults, which stay for options that are not given. After a
  // failure the seats may be partly filled.
  characters->assign(static_cast<std::size_t>(seat_count), SeatCharacter{});
  std::vector<std::string> entries;
  for (const auto& [option, list] : options) {
    if (!SplitForSeats(list, seat_count, &entries)) {
      *error = option + " names " + std::to_string(entries.size()) + " entries for " +
               std::to_string(seat_count) + " players";
      return false;
    }
    for (int seat = 0; seat < seat_count; ++seat) {
      const std::string& entry = entries[static_cast<std::size_t>(seat)];
      SeatCharacter& character = (*characters)[static_cast<std::size_t>(seat)];
      bool known = false;
      if (option == "--traits") {
        known = ParseTraits(entry, &character.traits);
      } else {
        for (const StrategyOption& strategy : kStrategies) {
          if (option == strategy.option) {
            // The member access binds tighter than .*, so this reads strategy.field first and then
            // applies it to character.
            known = Find(strategy.names, entry, &(character.*strategy.field));
          }
        }
      }
      if (!known) {
        *error =
            option + ": unknown entry \"" + entry + "\" for player " + std::to_string(seat + 1);
        return false;
      }
    }
  }
  return true;
}

// This text is not built from the tables above, so a name added or changed there must be changed
// here as well.
const char* CharacterOptionsUsage() {
  return "  each computer player's character, one entry per player or one for all\n"
         "  (default: no traits, norisk, offensive, generous, horizontal):\n"
         "  --traits T     none, or traits joined by +: vengeful, fairplayer, stingy,\n"
         "                 gambler, schemer, bigshot, eager (e.g. eager+schemer,none)\n"
         "  --risk R       norisk, lowrisk or highrisk\n"
         "  --planning P   offensive, balanced or defensive\n"
         "  --bargainer B  generous, average or hard\n"
         "  --expansion E  horizontal, balanced or vertical\n"
         "  with --paired the characters turn with the candidate: it always plays\n"
         "  the first entry, and the others keep their order after it\n";
}
