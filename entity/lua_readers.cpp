/*
 * Copies script tables into the layer's plain structs, putting a default where an entry is
 * missing. The Load functions find a global by name through GetLayerGlobalTable, then read it
 * directly or hand it, or a table inside it, to the Read functions. Those return false on a null
 * table, so the result of a failed lookup can be passed straight on. A false result does not
 * always mean an untouched output: the font record and graphics readers store what they find
 * before they report an incomplete table.
 */
#include "entity/lua_readers.h"

#include "engine/script/lua_table.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "entity/collision_rect.h"
#include "entity/raw_table_reads.h"

namespace {

std::unique_ptr<TLuaTable> SubTable(const TLuaTable* table, const TString& key) {
  return table ? RawTable(*table, key) : nullptr;
}

bool HasEntryAt(const TLuaTable& table, int index) {
  if (!PushRawFieldAt(table, index)) return false;
  // Takes the pushed value off again to keep the Lua stack level; a failed push leaves nothing to
  // pop.
  lua_pop(table.GetState(), 1);
  return true;
}

// Entries 1 to 4 of the list at the index, each 1 when missing (white).
TVec4 UnitColorAt(const TLuaTable& table, int index) {
  std::unique_ptr<TLuaTable> colour = RawTableAt(table, index);
  if (!colour) return TVec4(1, 1, 1, 1);
  return TVec4(static_cast<float>(RawNumberAt(*colour, 1, 1)), static_cast<float>(RawNumberAt(*colour, 2, 1)),
               static_cast<float>(RawNumberAt(*colour, 3, 1)), static_cast<float>(RawNumberAt(*colour, 4, 1)));
}

// A colour component of a script number 0 to 1.
int32_t UnitToByte(float unit) { return LuaNumberToInt(static_cast<double>(unit) * 255.0); }

}  // namespace

// Gives null for an empty name and also when there is no window manager or script, so the Load
// functions turn all of these into one false.
std::unique_ptr<TLuaTable> GetLayerGlobalTable(const TString& name) {
  if (name.IsEmpty()) return nullptr;
  TWindowManager* manager = GetWindowManager();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  if (!script) return nullptr;
  return std::unique_ptr<TLuaTable>(script->GetGlobalTable(name));
}

void ForEachListTable(const TLuaTable& list, const std::function<void(const TLuaTable&)>& visit) {
  const int length = list.GetLength();
  for (int i = 1; i <= length; ++i) {
    std::unique_ptr<TLuaTable> entry = RawTableAt(list, i);
    // The first entry that is not a table ends the walk, whatever length the list claims: with
    // tables at 1, 2 and 4 but not at 3, only 1 and 2 are visited.
    if (!entry) return;
    visit(*entry);
  }
}

int32_t ReadLuaInt(const TLuaTable& table, const TString& key, int32_t fallback) {
  return LuaNumberToInt(RawNumber(table, key, fallback));
}

bool LoadLuaPoint(const TString& table_name, TVec2& point) {
  std::unique_ptr<TLuaTable> table = GetLayerGlobalTable(table_name);
  if (!table) return false;
  // A missing coordinate becomes 0 and does not keep the caller's value; only a missing table
  // leaves the point alone.
  point = TVec2(static_cast<float>(RawNumber(*table, "x", 0)), static_cast<float>(RawNumber(*table, "y", 0)));
  return true;
}

bool LoadLuaGrid(const TString& table_name, LuaGrid& grid) {
  std::unique_ptr<TLuaTable> table = GetLayerGlobalTable(table_name);
  if (!table) return false;
  grid.kXInit = ReadLuaInt(*table, "kXInit", 0);
  grid.kYInit = ReadLuaInt(*table, "kYInit", 0);
  grid.kXSpace = ReadLuaInt(*table, "kXSpace", 0);
  grid.kYSpace = ReadLuaInt(*table, "kYSpace", 0);
  return true;
}

bool LoadLuaTextStyle(const TString& table_name, LuaTextStyle& style) {
  std::unique_ptr<TLuaTable> table = GetLayerGlobalTable(table_name);
  if (!table) return false;
  // The result is ignored: without a colour table the style keeps its colour and the load still
  // succeeds.
  ReadLuaColorField("color", table.get(), style.color);
  // Reading into a local replaces name and size together or not at all.
  LuaFont font;
  if (ReadLuaFontField("police", table.get(), font)) {
    style.font_name = font.name;
    style.size = font.size;
  }
  return true;
}

bool LoadLuaFontStyle(const TString& table_name, LuaFontRecord& font) {
  std::unique_ptr<TLuaTable> table = GetLayerGlobalTable(table_name);
  return table && ReadLuaFontRecord(table.get(), font);
}

bool LoadLuaFontAndGraphics(const TString& table_name, LuaButtonStyle& style) {
  std::unique_ptr<TLuaTable> table = GetLayerGlobalTable(table_name);
  if (!table) return false;
  std::unique_ptr<TLuaTable> font = SubTable(table.get(), "font");
  if (!font) return false;
  // An incomplete font record does not stop the load, but style.font may already have changed when
  // a missing graphics table returns false.
  ReadLuaFontRecord(font.get(), style.font);
  std::unique_ptr<TLuaTable> graphics = SubTable(table.get(), "graphics");
  if (!graphics) return false;
  return ReadLuaGraphics(graphics.get(), style);
}

bool ReadLuaColor(const TLuaTable* table, LuaColor& color) {
  if (!table) return false;
  // Components are taken as whole numbers without scaling, unlike the 0 to 1 colours of
  // ReadLuaFontRecord. A table with only r = 255 gives 255, 0, 0 and alpha 0.
  color.red = ReadLuaInt(*table, "r", 0);
  color.green = ReadLuaInt(*table, "g", 0);
  color.blue = ReadLuaInt(*table, "b", 0);
  color.alpha = ReadLuaInt(*table, "a", 0);
  return true;
}

bool ReadLuaColorField(const TString& key, const TLuaTable* table, LuaColor& color) {
  return ReadLuaColor(SubTable(table, key).get(), color);
}

bool ReadLuaFont(const TLuaTable* table, LuaFont& font) {
  if (!table) return false;
  font.size = ReadLuaInt(*table, "size", 0);
  font.name = RawString(*table, "font", TString());
  return true;
}

bool ReadLuaFontField(const TString& key, const TLuaTable* table, LuaFont& font) {
  return ReadLuaFont(SubTable(table, key).get(), font);
}

bool ReadLuaSize(const TString& key, const TLuaTable* table, DDimension2D<float>& size) {
  std::unique_ptr<TLuaTable> sub = SubTable(table, key);
  if (!sub) return false;
  size.width = static_cast<float>(RawNumber(*sub, "w", 1.0));
  size.height = static_cast<float>(RawNumber(*sub, "h", 1.0));
  return true;
}

bool ReadLuaRect(const TLuaTable* table, std::shared_ptr<KVCollisionObject2D>& shape) {
  if (!table) return false;
  const double w = RawNumber(*table, "w", -1);
  const double h = RawNumber(*table, "h", -1);
  // -1 marks a missing size, so a table that spells out -1 is refused too, and the shape keeps its
  // earlier value.
  if (w == -1 || h == -1) return false;
  shape = KVRect::Create(static_cast<float>(RawNumber(*table, "x", 0)), static_cast<float>(RawNumber(*table, "y", 0)),
                         static_cast<float>(w), static_cast<float>(h));
  return true;
}

bool ReadLuaRectField(const TString& key, const TLuaTable* table, std::shared_ptr<KVCollisionObject2D>& shape) {
  return ReadLuaRect(SubTable(table, key).get(), shape);
}

bool ReadLuaFontRecord(const TLuaTable* table, LuaFontRecord& font) {
  if (!table) return false;
  // Presence is tested apart from the value, so an absent entry leaves the caller's field as it
  // was.
  const bool has_name = HasEntryAt(*table, 1);
  const bool has_size = HasEntryAt(*table, 2);
  const bool has_colour = HasEntryAt(*table, 3);
  if (has_name) font.font_name = RawStringAt(*table, 1, TString());
  if (has_size) font.size = LuaNumberToInt(RawNumberAt(*table, 2, 0));
  if (has_colour) {
    const TVec4 unit = UnitColorAt(*table, 3);
    // A colour list of 1, 0, 0 gives 255, 0, 0 and alpha 255, since the missing fourth entry
    // counts as 1.
    font.color = LuaColor{UnitToByte(unit.x), UnitToByte(unit.y), UnitToByte(unit.z), UnitToByte(unit.w)};
  }
  return has_name && has_size && has_colour;
}

bool ReadLuaGraphics(const TLuaTable* table, LuaButtonStyle& style) {
  if (!table) return false;
  TString* names[] = {&style.up, &style.down, &style.over, &style.disabled};
  int read = 0;
  for (TString* name : names) {
    // Stops at the first gap: with entries 1, 2 and 4, only up and down are set and the result is
    // false.
    if (!HasEntryAt(*table, read + 1)) break;
    *name = RawStringAt(*table, read + 1, TString());
    ++read;
  }
  // The fourth name, disabled, is optional.
  return read >= 3;
}
