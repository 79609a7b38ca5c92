#include "game/windows/unit_before_amount.h"

#include "engine/windows/text.h"

namespace {

constexpr int32_t kGap = 2;

// The glyph bounds of the unit and the amount; false while either is empty.
bool Bounds(TWindow* unit, const TText* amount, TRect* sign, TRect* digits) {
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
  unit->SetPosition(amount->GetRect().left + digits.left - kGap - sign.right, unit->GetRect().top);
}

void PlaceUnitAfterAmount(TWindow* unit, const TText* amount) {
  TRect sign, digits;
  if (!Bounds(unit, amount, &sign, &digits)) return;
  unit->SetPosition(amount->GetRect().left + digits.right + kGap - sign.left, unit->GetRect().top);
}
