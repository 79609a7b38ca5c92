#pragma once
// A money amount typed in steps, "$" + millions + "." + thousands + "M",
// each in its own text: the millions are right-aligned and the thousands
// left-aligned in boxes wide enough for their most digits, so fixed units
// stood apart from fewer digits ("$    0.01 M"). The units move to stand
// against the digits.
#include <cstdint>

class TText;
class TWindow;

// The pixels between a unit's glyphs and the amount's.
inline constexpr int32_t kUnitGap = 2;

// Moves unit along its row so that its glyphs end a small gap before the
// laid-out glyphs of amount, a sibling; nothing while either has no text.
void PlaceUnitBeforeAmount(TWindow* unit, const TText* amount);
// The same, the unit's glyphs starting the gap after the amount's.
void PlaceUnitAfterAmount(TWindow* unit, const TText* amount, int32_t gap = kUnitGap);
