#include "engine/foundation/setting_bool.h"

#include <cstdlib>

#include "engine/foundation/config.h"

bool GetSettingBool(const TString& key) {
  // strtol, not atoi: the same reading of ordinary text without atoi's
  // undefined result for numbers out of range.
  return std::strtol(GetConfig(key).CStr(), nullptr, 10) != 0;
}
