/*
 * Identifies the chunk class by the unique address of a static.
 */
#include "engine/script/script_code.h"

const void* TScriptCode::ClassId() {
  static const char kId = 0;
  return &kId;
}
