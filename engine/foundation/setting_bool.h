#pragma once
// Switch settings: a configuration setting read as a decimal integer, on
// when it is not 0. An absent setting, or text that reads as no number, is
// off.
#include "engine/foundation/tstring.h"

bool GetSettingBool(const TString& key);
