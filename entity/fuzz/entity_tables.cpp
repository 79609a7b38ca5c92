// Fuzz target for the entity layer's table reading: the input is a script
// that defines global tables (run with capped memory and instructions);
// then every table reader, the class table and the static, text and button
// entities' description reading run over the globals T1 to T4 and fields of
// them. Wrong types, NaN, huge numbers, a huge "n" and metatables must end
// in defaults: no crash, no sanitizer report, no hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/foundation/tests/fake_platform.h"
#include "engine/script/fuzz/capped_state.h"
#include "engine/script/lua_table.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "entity/button_2d.h"
#include "entity/class_definition.h"
#include "entity/collision_object_2d.h"
#include "entity/lua_readers.h"
#include "entity/static_entity_2d.h"
#include "entity/text_entity_2d.h"
#include "entity/mouse_context.h"
#include "entity/time_context.h"

namespace {

// Memory is capped while the fuzzed script runs; the readers afterwards may
// allocate freely, since an allocation failure outside a protected call
// aborts.
struct FuzzAllocator {
  script_fuzz::Budget budget;
  bool capped = true;
};

void* FuzzAlloc(void* ud, void* block, size_t old_size, size_t new_size, int a, int b) {
  auto* allocator = static_cast<FuzzAllocator*>(ud);
  if (allocator->capped) return script_fuzz::CappedAlloc(&allocator->budget, block, old_size, new_size, a, b);
  if (new_size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, new_size);
}

void ReadAsEverything(const TString& name) {
  TVec2 point;
  LoadLuaPoint(name, point);
  LuaGrid grid;
  LoadLuaGrid(name, grid);
  LuaTextStyle text_style;
  LoadLuaTextStyle(name, text_style);
  LuaFontRecord font_record;
  LoadLuaFontStyle(name, font_record);
  LuaButtonStyle button_style;
  LoadLuaFontAndGraphics(name, button_style);

  std::unique_ptr<TLuaTable> table = GetLayerGlobalTable(name);
  if (!table) return;
  core::ClassDefinition classes;
  classes.LoadFromTable(*table);
  StaticEntity2D::Create("", TVec2())->LoadFromTable(*table);
  TextEntity2D::CreateAt(name, 0, TVec2(), 10, 10)->LoadFromTable(*table);
  Button2D::Create(name, name)->LoadFromTable(*table);
  LuaColor colour;
  LuaFont font;
  DDimension2D<float> size;
  std::shared_ptr<KVCollisionObject2D> shape;
  ReadLuaColor(table.get(), colour);
  ReadLuaFont(table.get(), font);
  ReadLuaRect(table.get(), shape);
  ReadLuaFontRecord(table.get(), font_record);
  ReadLuaGraphics(table.get(), button_style);
  for (const char* key : {"color", "police", "font", "graphics", "HotSpot", "CollisionRect", "scale", "tint"}) {
    ReadLuaColorField(key, table.get(), colour);
    ReadLuaFontField(key, table.get(), font);
    ReadLuaSize(key, table.get(), size);
    ReadLuaRectField(key, table.get(), shape);
  }
  ForEachListTable(*table, [](const TLuaTable& entry) {
    LuaFontRecord record;
    LuaButtonStyle style;
    ReadLuaFontRecord(&entry, record);
    ReadLuaGraphics(&entry, style);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakePlatform* platform = new FakePlatform();
  TWindowManager manager;
  platform->window_manager = &manager;
  auto* script = new TWindowScript();
  manager.SetScript(script);

  lua_State* L = script->GetState();
  FuzzAllocator allocator;
  void* old_ud = nullptr;
  lua_Alloc old_alloc = lua_getallocf(L, &old_ud);
  lua_setallocf(L, FuzzAlloc, &allocator);
  lua_sethook(L, script_fuzz::StopRun, LUA_MASKCOUNT, script_fuzz::kInstructionBudget);
  const std::string text(reinterpret_cast<const char*>(data), size);
  script->DoLuaString(text.c_str(), static_cast<int>(text.size()));
  allocator.capped = false;

  // The instruction cap stays while the readers run: script code they
  // started (a global's __index, say) ends at the cap, so a run that still
  // takes long is the readers' own loop, which the fuzzer reports as a hang.
  for (const char* name : {"T1", "T2", "T3", "T4"}) ReadAsEverything(name);
  lua_sethook(L, nullptr, 0, 0);
  // The entities registered themselves with the contexts.
  KVTimeContext::Reset();
  KVMouseContext::Reset();

  lua_setallocf(L, old_alloc, old_ud);
  platform->window_manager = nullptr;
  return 0;
}
