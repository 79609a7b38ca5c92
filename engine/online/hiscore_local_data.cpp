/*
 * Holds score tables, medals and accounts in three maps and keeps their rules as they change. A
 * table's rows run from highest to lowest score, and equal scores share a rank. AddScore finds a
 * row's place from that order, so rows filled in from elsewhere must first go through
 * NormalizeHiscoreTable. Ranks are read off the finished order, so RerankHiscoreTable comes after
 * any change to the rows.
 */
#include "engine/online/hiscore_local_data.h"

#include <algorithm>
#include <utility>

namespace {

// The same medal as far as holding it goes: one per "game" medal, one per
// score type of a "type" medal.
bool SameMedal(const HiscoreMedal& a, const HiscoreMedal& b) {
  // The game data and the submitted mark play no part. Two "m" medals of modes "a" and "b" are
  // different when per is kMedalPerType, and the same otherwise.
  return a.name == b.name && a.per == b.per && (a.per != TString(kMedalPerType) || a.mode == b.mode);
}

}  // namespace

// True means the row is now in the table. On false the table is unchanged.
bool HiscoreLocalData::AddScore(const TString& table_name, HiscoreEntry row, bool keep_best_only) {
  auto found = tables_.find(table_name);
  if (found == tables_.end()) {
    HiscoreTable table;
    table.name = table_name;
    row.rank = 1;
    table.rows.push_back(std::move(row));
    tables_.emplace(table_name, std::move(table));
    return true;
  }
  std::vector<HiscoreEntry>& rows = found->second.rows;
  const auto same_guid = [&](const HiscoreEntry& r) { return r.guid == row.guid; };
  // A row without a guid is never taken for a duplicate.
  if (!row.guid.IsEmpty() && std::any_of(rows.begin(), rows.end(), same_guid)) return false;
  if (keep_best_only) {
    // Rows are sorted, so the first one of this name is also its best.
    auto own = std::find_if(rows.begin(), rows.end(), [&](const HiscoreEntry& r) { return r.name == row.name; });
    if (own != rows.end()) {
      if (own->score >= row.score) return false;
      // The better row takes over the old guid, which must be copied before erase ends the
      // iterator's life.
      row.guid = own->guid;
      rows.erase(own);
    }
  }
  // Before the first lower score, so that equal scores keep the older rows
  // first. A removed row of the same name scored lower, so the place is
  // never past the 500th in that case.
  const auto place = std::find_if(rows.begin(), rows.end(), [&](const HiscoreEntry& r) { return r.score < row.score; });
  // In a full table, a score that beats no row would land past the limit.
  if (place - rows.begin() >= kMaxHiscoreRows) return false;
  rows.insert(place, std::move(row));
  // Drops the lowest row when the new one made the table too long; the new row itself lies within
  // the limit.
  if (rows.size() > static_cast<size_t>(kMaxHiscoreRows)) rows.resize(kMaxHiscoreRows);
  RerankHiscoreTable(found->second);
  return true;
}

bool HiscoreLocalData::AwardMedal(const TString& user, const HiscoreMedal& medal) {
  if (HoldsMedal(user, medal)) return false;
  medals_[user].push_back(medal);
  return true;
}

bool HiscoreLocalData::HoldsMedal(const TString& user, const HiscoreMedal& medal) const {
  const HiscoreMedalList* list = FindMedals(user);
  return list && std::any_of(list->begin(), list->end(), [&](const HiscoreMedal& m) { return SameMedal(m, medal); });
}

void HiscoreLocalData::RemoveUser(const TString& user) {
  for (auto& [name, table] : tables_) {
    // Erasing keeps the order, so new ranks are enough. A table that loses its last row stays in
    // the map, empty.
    const auto removed = std::erase_if(table.rows, [&](const HiscoreEntry& r) { return r.name == user; });
    if (removed > 0) RerankHiscoreTable(table);
  }
  medals_.erase(user);
}

void HiscoreLocalData::MarkRowsSubmitted(const TString& table_name, const std::vector<HiscoreEntry>& rows) {
  HiscoreTable* table = FindTable(table_name);
  if (!table) return;
  for (HiscoreEntry& row : table->rows) {
    for (const HiscoreEntry& sent : rows) {
      // The score must match too: AddScore can put a better score under the same guid after the
      // rows were sent, and that one still has to be submitted.
      if (row.guid == sent.guid && row.score == sent.score) row.submitted = true;
    }
  }
}

void HiscoreLocalData::MarkMedalsSubmitted(const TString& user, const HiscoreMedalList& medals) {
  HiscoreMedalList* list = FindMedals(user);
  if (!list) return;
  for (HiscoreMedal& medal : *list) {
    for (const HiscoreMedal& sent : medals) {
      if (SameMedal(medal, sent)) medal.submitted = true;
    }
  }
}

void HiscoreLocalData::RememberAccount(const TString& player, const TString& account_name,
                                       const TString& password) {
  // Creates the account or overwrites the one held, so each player has at most one.
  HiscoreAccount& account = accounts_[player];
  account.player = player;
  account.account_name = account_name;
  account.password = password;
}

void HiscoreLocalData::ForgetAccount(const TString& player) { accounts_.erase(player); }

const HiscoreTable* HiscoreLocalData::FindTable(const TString& name) const {
  auto found = tables_.find(name);
  return found == tables_.end() ? nullptr : &found->second;
}

HiscoreTable* HiscoreLocalData::FindTable(const TString& name) {
  auto found = tables_.find(name);
  return found == tables_.end() ? nullptr : &found->second;
}

const HiscoreMedalList* HiscoreLocalData::FindMedals(const TString& user) const {
  auto found = medals_.find(user);
  return found == medals_.end() ? nullptr : &found->second;
}

HiscoreMedalList* HiscoreLocalData::FindMedals(const TString& user) {
  auto found = medals_.find(user);
  return found == medals_.end() ? nullptr : &found->second;
}

const HiscoreAccount* HiscoreLocalData::FindAccount(const TString& player) const {
  auto found = accounts_.find(player);
  return found == accounts_.end() ? nullptr : &found->second;
}

void HiscoreLocalData::Clear() {
  tables_.clear();
  medals_.clear();
  accounts_.clear();
}

// Rows must already be sorted, as only neighbours are compared. Scores 90, 70, 70, 50 get ranks 1,
// 2, 2, 4: the row after a tie is ranked by its position.
void RerankHiscoreTable(HiscoreTable& table) {
  std::vector<HiscoreEntry>& rows = table.rows;
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool shares = i > 0 && rows[i].score == rows[i - 1].score;
    rows[i].rank = shares ? rows[i - 1].rank : static_cast<int>(i + 1);
  }
}

void NormalizeHiscoreTable(HiscoreTable& table) {
  if (table.rows.size() > static_cast<size_t>(kMaxHiscoreRows)) table.rows.resize(kMaxHiscoreRows);
  // A stable sort keeps equal scores in their stored order, which AddScore made older first.
  std::stable_sort(table.rows.begin(), table.rows.end(),
                   [](const HiscoreEntry& a, const HiscoreEntry& b) { return a.score > b.score; });
  RerankHiscoreTable(table);
}
