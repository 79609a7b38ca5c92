#pragma once
// Raw reads of the tables that describe entities, styles and classes: no
// metamethod runs. A description with a metatable could otherwise answer
// every key, a fresh table for each list entry say, and make a list walk
// (and so start-up) endless; and no script code runs while the layer builds
// an entity. Otherwise they read as TLuaTable's readers do: a missing field,
// or a handle on a value that is not a table, gives the fallback; numbers
// and strings convert into each other as the script converts them.
#include <memory>

#include "engine/foundation/tstring.h"

class TLuaTable;

// Pushes the field onto the table's state and answers true; a missing
// field pushes nothing and answers false.
bool PushRawField(const TLuaTable& table, const TString& key);
bool PushRawFieldAt(const TLuaTable& table, int index);

double RawNumber(const TLuaTable& table, const TString& key, double fallback);
double RawNumberAt(const TLuaTable& table, int index, double fallback);
TString RawString(const TLuaTable& table, const TString& key, const TString& fallback);
TString RawStringAt(const TLuaTable& table, int index, const TString& fallback);
// Only false is false: 0 and "" read as true.
bool RawBoolean(const TLuaTable& table, const TString& key, bool fallback);
// Null when the field is missing or not a table.
std::unique_ptr<TLuaTable> RawTable(const TLuaTable& table, const TString& key);
std::unique_ptr<TLuaTable> RawTableAt(const TLuaTable& table, int index);
