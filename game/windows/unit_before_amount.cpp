/*
 * Closes the gap between a unit and its amount by measuring the glyphs instead of the boxes, then
 * moves the unit sideways only.
 */
#include "game/windows/unit_before_amount.h"

#include "engine/windows/text.h"

namespace {

// The glyph bounds of the unit and the amount; false while either is empty.
bool Bounds(TWindow* unit, const TText* amount, TRect* sign, TRect* digits) {
  // The cast also gives null for a null unit, so either window may be missing.
  const auto* unit_text = dynamic_cast<const TText*>(unit);
  if (unit_text == nullptr || amount == nullptr) return false;
  *digits = amount->GetTextBounds();
  *sign = unit_text->GetTextBounds();
  return digits->right > digits->left && sign->right > sign->left;
}

}  // namespace

void PlaceUnitBeforeAmount(TWindow* unit, const TText* amount) {
  TRect sign, digits;
  if (!Bounds(unit, amount, &sign, &digits)) return;
  // With the amount's box at 100, its glyphs from 30 and the unit's ending at 12, the unit goes to
  // 116: its glyphs end at 128, 2 before 130.
  unit->SetPosition(amount->GetRect().left + digits.left - kUnitGap - sign.right, unit->GetRect().top);
}

void PlaceUnitAfterAmount(TWindow* unit, const TText* amount, int32_t gap) {
  TRect sign, digits;
  if (!Bounds(unit, amount, &sign, &digits)) return;
  unit->SetPosition(amount->GetRect().left + digits.right + gap - sign.left, unit->GetRect().top);
}
