/*
 * Finds the string table through the platform on every call, so nothing is kept here and a missing
 * platform counts as a missing table.
 */
#include "game/base/local_text.h"

#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"

TString LocalText(const TString& label, const TString& argument, const TString& second, const TString& third) {
  TPlatform* platform = TPlatform::Instance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetStringOfValues(label, argument, second, third) : TString(kMissingString);
}
