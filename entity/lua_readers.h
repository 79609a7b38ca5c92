#pragma once
// The entity layer's readers of small script tables: points, grids,
// colours, fonts, text and button styles, sizes and rectangles. Global
// tables are fetched by name from the window manager's script; their fields
// are read raw (entity/raw_table_reads.h), so no metamethod runs. Numbers
// become int32 through LuaNumberToInt (NaN gives 0, out of range INT_MIN),
// lists are read by key from 1 in order, and every record starts with
// defined values, so a reader that answers false leaves nothing undefined.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "engine/script/lua/lua.h"
#include "entity/dimension_2d.h"

class KVCollisionObject2D;
class TLuaTable;

// Origin and spacing of a grid of HUD items.
struct LuaGrid {
  int32_t kXInit = 0;
  int32_t kYInit = 0;
  int32_t kXSpace = 0;
  int32_t kYSpace = 0;
};

// Components 0 to 255.
struct LuaColor {
  int32_t red = 255;
  int32_t green = 255;
  int32_t blue = 255;
  int32_t alpha = 255;
};

struct LuaFont {
  int32_t size = 0;
  TString name;
};

// A font name, size and colour: a font record of a button style, or a
// text style.
struct LuaFontRecord {
  TString font_name;
  int32_t size = 0;
  LuaColor color;
};
using LuaTextStyle = LuaFontRecord;

// Image names by button state order of the "graphics" list: up, down,
// over, disabled (the last may be empty).
struct LuaButtonStyle {
  TString up;
  TString down;
  TString over;
  TString disabled;
  LuaFontRecord font;
};

// The global table of the window manager's script, owned by the caller;
// null without a window manager, a script, a name or such a table.
std::unique_ptr<TLuaTable> GetLayerGlobalTable(const TString& name);

// Calls visit with entries 1, 2, ... of the list up to its length, stopping
// at the first that is not a table. The entries are read raw, so the walk
// ends with the entries the table holds: a huge "n" costs nothing, and an
// __index that answers a table for every key is never asked.
void ForEachListTable(const TLuaTable& list, const std::function<void(const TLuaTable&)>& visit);

// The field truncated to int32.
int32_t ReadLuaInt(const TLuaTable& table, const TString& key, int32_t fallback);

// From global tables; false (the record untouched) without the table.
bool LoadLuaPoint(const TString& table_name, TVec2& point);
bool LoadLuaGrid(const TString& table_name, LuaGrid& grid);
bool LoadLuaTextStyle(const TString& table_name, LuaTextStyle& style);
bool LoadLuaFontStyle(const TString& table_name, LuaFontRecord& font);
// "font" by ReadLuaFontRecord, then "graphics" by ReadLuaGraphics; false
// without either, else the graphics answer.
bool LoadLuaFontAndGraphics(const TString& table_name, LuaButtonStyle& style);

// From a table (null: false) or a sub-table of it.
bool ReadLuaColor(const TLuaTable* table, LuaColor& color);
bool ReadLuaColorField(const TString& key, const TLuaTable* table, LuaColor& color);
bool ReadLuaFont(const TLuaTable* table, LuaFont& font);
bool ReadLuaFontField(const TString& key, const TLuaTable* table, LuaFont& font);
// "w" and "h", each 1.0 when missing.
bool ReadLuaSize(const TString& key, const TLuaTable* table, DDimension2D<float>& size);
// {x, y, w, h}: false without the table or when w or h is -1; otherwise a
// new KVRect in shape.
bool ReadLuaRect(const TLuaTable* table, std::shared_ptr<KVCollisionObject2D>& shape);
bool ReadLuaRectField(const TString& key, const TLuaTable* table, std::shared_ptr<KVCollisionObject2D>& shape);
// Entries 1 to 3: font name, size, colour (a list of four numbers 0 to 1,
// stored times 255). False when one of the three is missing.
bool ReadLuaFontRecord(const TLuaTable* table, LuaFontRecord& font);
// Entries 1 to 4 as image names, up to the first missing one; true when at
// least three were read.
bool ReadLuaGraphics(const TLuaTable* table, LuaButtonStyle& style);
