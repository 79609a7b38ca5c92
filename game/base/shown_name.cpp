/*
 * Builds the names shown for players. Names are first told apart across all seats of a game, then
 * put in capitals where wanted, and escaped last for the markup.
 */
#include "game/base/shown_name.h"

#include <set>

#include "engine/render/markup.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"

std::vector<std::string> TellApart(const std::vector<std::string>& names) {
  // A number is never given where it would make a name that a player typed.
  std::set<std::string> taken;
  // All typed names are reserved before any numbering: "Ann", "ann", "Ann 2" become "Ann", "ann
  // 3", "Ann 2".
  for (const std::string& name : names) taken.insert(UpperCaseName(name));
  std::set<std::string> met;
  std::vector<std::string> shown;
  shown.reserve(names.size());
  for (const std::string& name : names) {
    if (name.empty() || met.insert(UpperCaseName(name)).second) {
      shown.push_back(name);
      continue;
    }
    for (int number = 2;; ++number) {
      std::string numbered = name + " " + std::to_string(number);
      // The insert both tests the candidate and reserves it, so a third "Ann" moves on to the next
      // number.
      if (taken.insert(UpperCaseName(numbered)).second) {
        shown.push_back(std::move(numbered));
        break;
      }
    }
  }
  return shown;
}

std::vector<std::string> SeatNames(const GameModel& model) {
  std::vector<std::string> names;
  for (int seat = 0; seat < model.GetPlayerCount(); ++seat) names.push_back(model.GetPlayer(seat)->GetName());
  return TellApart(names);
}

std::string SeatName(const Player& player) {
  const GameModel* model = player.GetModel();
  // The index counts as a seat only if this very player sits there.
  if (model == nullptr || model->GetPlayer(player.GetIndex()) != &player) return player.GetName();
  return SeatNames(*model)[static_cast<size_t>(player.GetIndex())];
}

TString ShownName(const Player& player) { return EscapeMarkup(TString(SeatName(player).c_str())); }

// Capitals come before escaping, so they cannot alter the escape marks.
TString ShownUpperName(const Player& player) { return EscapeMarkup(TString(UpperCaseName(SeatName(player)).c_str())); }
