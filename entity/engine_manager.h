#pragma once
// core::EngineManager: the entity layer's start-up object. Making it runs
// the class-definition script and builds core::ClassDefinition from the
// global table "ClassDefinition". One instance, kept until the process ends.
#include "entity/class_definition.h"

namespace core {

class EngineManager {
 public:
  static constexpr const char* kClassDefinitionScript =
      "dofile('assets/scripts/integration/classdefinition.lua');";

  static EngineManager* Instance();
  // Tests only: forgets the instance and the class table.
  static void ResetForTests();

  virtual ~EngineManager() = default;
  EngineManager(const EngineManager&) = delete;
  EngineManager& operator=(const EngineManager&) = delete;

  // Runs the script through the engine's window manager; without the table
  // (or a window manager) the class table stays unbuilt.
  void LoadClassDefinitions();
  // Null until the table was read.
  ClassDefinition* GetClassDefinition() const { return class_definition_; }

 private:
  EngineManager() = default;

  ClassDefinition* class_definition_ = nullptr;
};

}  // namespace core
