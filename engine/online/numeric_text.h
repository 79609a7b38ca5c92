#pragma once
// Numbers in texts from outside (the high-score file, the service's
// answers): decimal as atoi reads them, but clamped to the int range rather
// than wrapped. Empty or non-numeric text is 0.
#include "engine/foundation/tstring.h"

int ClampedDecimal(const TString& text);
