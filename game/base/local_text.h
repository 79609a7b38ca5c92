#pragma once
// The string table's texts, as every screen shows them.
#include "engine/foundation/tstring.h"

// The string table's text of the label with up to three arguments, each
// shown as it stands (a player's name may begin with "%"); the missing-string
// mark without a table.
TString LocalText(const TString& label, const TString& argument = TString(), const TString& second = TString(),
                  const TString& third = TString());
