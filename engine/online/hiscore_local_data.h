#pragma once
// HiscoreLocalData: what the high-score client keeps for every user of the
// machine: one score table per score type, the medals each user earned and
// the service accounts users asked to have remembered. Each map is ordered
// by TString comparison, the order the file lists them in.
//
// Pure data and rules; the client adds the current user and score type,
// the file and the saving.
#include <map>

#include "engine/foundation/tstring.h"
#include "engine/online/hiscore_records.h"

class HiscoreLocalData {
 public:
  using TableMap = std::map<TString, HiscoreTable>;
  using MedalMap = std::map<TString, HiscoreMedalList>;
  using AccountMap = std::map<TString, HiscoreAccount>;

  // Records row (its name, game data, version and guid filled in) in the
  // table of that name, created when missing. With keep_best_only an earlier
  // row of the same name that scores at least as much keeps its place and
  // nothing changes; a lower one gives the new row its guid and goes. Equal
  // scores keep the older rows first; a full table whose rows all score at
  // least as much stays as it was. A row whose guid the table holds already
  // is not added again. False when the table did not change.
  bool AddScore(const TString& table_name, HiscoreEntry row, bool keep_best_only);

  // Appends the medal (its mode already the current score type) to the
  // user's list unless one of that name and per value is held, for per
  // "type" one earned in the same mode. False when already held.
  bool AwardMedal(const TString& user, const HiscoreMedal& medal);
  bool HoldsMedal(const TString& user, const HiscoreMedal& medal) const;

  // Removes the user's rows from every table (a table left without rows
  // stays, empty) and the user's medals. Accounts are not touched.
  void RemoveUser(const TString& user);

  // Marks submitted the table's rows of these rows' guids that still hold
  // the score that went up, and the user's medals that are these medals.
  void MarkRowsSubmitted(const TString& table_name, const std::vector<HiscoreEntry>& rows);
  void MarkMedalsSubmitted(const TString& user, const HiscoreMedalList& medals);

  void RememberAccount(const TString& player, const TString& account_name, const TString& password);
  void ForgetAccount(const TString& player);

  const HiscoreTable* FindTable(const TString& name) const;
  HiscoreTable* FindTable(const TString& name);
  const HiscoreMedalList* FindMedals(const TString& user) const;
  HiscoreMedalList* FindMedals(const TString& user);
  const HiscoreAccount* FindAccount(const TString& player) const;

  // Whole maps, for the file and for loading. A table put here by hand
  // should pass through NormalizeHiscoreTable.
  TableMap& tables() { return tables_; }
  const TableMap& tables() const { return tables_; }
  MedalMap& medals() { return medals_; }
  const MedalMap& medals() const { return medals_; }
  AccountMap& accounts() { return accounts_; }
  const AccountMap& accounts() const { return accounts_; }

  void Clear();

 private:
  TableMap tables_;
  MedalMap medals_;
  AccountMap accounts_;
};

// Ranks over the whole table: the first row 1, a row with the score of the
// row before it that row's rank, any other row its position from 1.
void RerankHiscoreTable(HiscoreTable& table);

// A table read from outside: its first kMaxHiscoreRows rows, stably sorted
// by score, highest first, and re-ranked, which is the order AddScore needs.
void NormalizeHiscoreTable(HiscoreTable& table);
