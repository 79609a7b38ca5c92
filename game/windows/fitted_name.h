#pragma once
// A player's name where its box has room for one line only: the whole name
// when it fits, else its longest start followed by "…". Names take 16
// characters, and 16 wide letters are wider than any panel's name plate.
// A number closing the name (" 2", telling seats of one name apart) stays
// after the "…".
#include <cstdint>
#include <string>

#include "engine/foundation/tstring.h"

class TText;

// The name as markup (escaped) that fits the width in the font.
TString FittedNameLabel(const std::string& name, int32_t width, const TString& font_name, int32_t font_size);
// The name fitted to the text's font and width (escaped only, without a
// layout).
TString FittedNameFor(const TText& text, const std::string& name);
// Sets the fitted name as the text's label, in the text's font and width.
void SetFittedName(TText* text, const std::string& name);
