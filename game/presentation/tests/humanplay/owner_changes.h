#pragma once
// The changes of owner of the districts, watched frame after frame, and the
// game log's account of them: each change must have a line that says it,
// naming the district with its new owner (a purchase, an auction, a chance
// card), the old and the new owner together (a deal, a bankruptcy to a
// player), or the old owner alone when the bank takes the district back.
#include <algorithm>
#include <string>
#include <vector>

#include "game/base/log_message.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/GameModelData.pb.h"

class OwnerChanges {
 public:
  static constexpr int kDistrictCount = 22;
  // The lines a change's account may lie before or after the frame in which
  // the model changed (an auction's line waits for its win pop-up).
  static constexpr int kLinesBefore = 10;
  static constexpr int kLinesAfter = 40;

  // Notes the changes since the last call; the first call notes the owners.
  void Observe(const GameModel& model) {
    const bool first = owners_.empty();
    if (first) owners_.assign(kDistrictCount, -1);
    const int lines = model.GetData()->history_entry_size();
    for (int id = 0; id < kDistrictCount; ++id) {
      const Player* owner = model.GetDistrictById(id)->GetOwner();
      const int now = owner != nullptr ? owner->GetIndex() : -1;
      int& before = owners_[static_cast<size_t>(id)];
      if (!first && now != before) changes_.push_back({id, before, now, lines});
      before = now;
    }
  }

  // The changes without a line; empty when the log accounts for each.
  std::vector<std::string> Unlogged(const GameModel& model) const {
    const auto& history = model.GetData()->history_entry();
    std::vector<std::string> faults;
    for (const Change& change : changes_) {
      const std::string district = ColoredDistrictName(model.GetDistrictById(change.district)).CStr();
      const std::string from = Name(model, change.from);
      const std::string to = Name(model, change.to);
      bool said = false;
      const int first = std::max(0, change.line - kLinesBefore);
      const int last = std::min(history.size(), change.line + kLinesAfter);
      for (int i = first; i < last && !said; ++i) {
        const std::string& line = history.Get(i);
        const auto has = [&line](const std::string& part) {
          return !part.empty() && line.find(part) != std::string::npos;
        };
        said = change.to >= 0 ? (has(district) && has(to)) || (has(from) && has(to)) : has(from);
      }
      if (!said) {
        faults.push_back("district " + std::to_string(change.district) + " from seat " + std::to_string(change.from) +
                         " to seat " + std::to_string(change.to) + " near log line " + std::to_string(change.line));
      }
    }
    return faults;
  }

  size_t Count() const { return changes_.size(); }

 private:
  struct Change {
    int district;
    int from;  // a seat, or -1 for the bank
    int to;
    int line;  // the log's length when the change was seen
  };

  static std::string Name(const GameModel& model, int seat) {
    return seat >= 0 ? std::string(ColoredPlayerName(model.GetPlayer(seat)).CStr()) : std::string();
  }

  std::vector<int> owners_;
  std::vector<Change> changes_;
};
