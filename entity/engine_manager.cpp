/*
 * Creates the manager on first use and has it run the class-definition script, then build the
 * class table from the global the script leaves behind.
 */
#include "entity/engine_manager.h"

#include <memory>

#include "engine/script/lua_table.h"
#include "engine/windows/window_manager.h"
#include "entity/lua_readers.h"

namespace core {

namespace {
EngineManager* g_engine_manager = nullptr;
}  // namespace

EngineManager* EngineManager::Instance() {
  if (!g_engine_manager) {
    // The pointer is stored before the script runs, so a call to Instance during loading gets this
    // object instead of creating another.
    g_engine_manager = new EngineManager();
    g_engine_manager->LoadClassDefinitions();
  }
  return g_engine_manager;
}

void EngineManager::ResetForTests() {
  delete g_engine_manager;
  g_engine_manager = nullptr;
  ClassDefinition::ResetForTests();
}

void EngineManager::LoadClassDefinitions() {
  TWindowManager* manager = GetWindowManager();
  // Instance does not try again later, so the window manager should exist before its first call.
  if (!manager) return;
  manager->RunScriptString(nullptr, kClassDefinitionScript);
  std::unique_ptr<TLuaTable> table = GetLayerGlobalTable("ClassDefinition");
  if (table) class_definition_ = ClassDefinition::Create(table.get());
}

}  // namespace core
