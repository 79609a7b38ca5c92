/*
 * One process-wide table maps class ids to names and parent ids. The first Create builds and fills
 * it, and Find then looks entries up by id.
 */
#include "entity/class_definition.h"

#include <memory>

#include "engine/script/lua_table.h"
#include "entity/lua_readers.h"
#include "entity/raw_table_reads.h"

namespace core {

namespace {
// Lives until the process ends; tests replace it.
ClassDefinition* g_class_definition = nullptr;
}  // namespace

ClassDefinition* ClassDefinition::Create(const TLuaTable* table) {
  if (!g_class_definition) {
    g_class_definition = new ClassDefinition();
    if (table) g_class_definition->LoadFromTable(*table);
  }
  return g_class_definition;
}

ClassDefinition* ClassDefinition::Instance() { return g_class_definition; }

void ClassDefinition::ResetForTests() {
  // Pointers obtained earlier from Create, Instance or Find dangle after this.
  delete g_class_definition;
  g_class_definition = nullptr;
}

void ClassDefinition::LoadFromTable(const TLuaTable& table) {
  ForEachListTable(table, [this](const TLuaTable& entry) {
    // An entry without an id reads as 0, so only the first such entry is kept.
    const int32_t id = LuaNumberToInt(RawNumber(entry, "Id", 0));
    if (entries_.count(id)) return;
    entries_[id] = Entry{RawString(entry, "Name", TString()), LuaNumberToInt(RawNumber(entry, "ParentId", 0))};
  });
}

const ClassDefinition::Entry* ClassDefinition::Find(int32_t id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace core
