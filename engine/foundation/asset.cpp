/*
 * Gives TAsset its class id, the address of a function-local static.
 */
#include "engine/foundation/asset.h"

const void* TAsset::ClassId() {
  static const char kId = 0;
  return &kId;
}
