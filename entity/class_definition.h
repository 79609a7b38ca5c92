#pragma once
// core::ClassDefinition: the game's entity class table, read once from the
// script table "ClassDefinition" (a list of {Name, Id, ParentId}) and kept
// for the rest of the run.
#include <cstdint>
#include <map>

#include "engine/foundation/tstring.h"

class TLuaTable;

namespace core {

class ClassDefinition {
 public:
  struct Entry {
    TString name;
    int32_t parent_id = 0;
  };

  // Built from the table on the first call; later calls answer the same
  // instance and ignore their table. A null table on the first call makes
  // an empty table.
  static ClassDefinition* Create(const TLuaTable* table);
  // Null until Create ran.
  static ClassDefinition* Instance();
  // Tests only: forgets the instance so the next Create builds anew.
  static void ResetForTests();

  ClassDefinition() = default;
  virtual ~ClassDefinition() = default;
  ClassDefinition(const ClassDefinition&) = delete;
  ClassDefinition& operator=(const ClassDefinition&) = delete;

  // Entries 1 to the length, stopping at the first that is not a table;
  // an id already present keeps its first entry.
  void LoadFromTable(const TLuaTable& table);

  // Null when the id is unknown.
  const Entry* Find(int32_t id) const;
  const std::map<int32_t, Entry>& GetEntries() const { return entries_; }

 private:
  std::map<int32_t, Entry> entries_;
};

}  // namespace core
