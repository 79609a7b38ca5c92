/*
 * Tracks which item the mouse is over and turns moves and presses into lighting and listener
 * calls. The base class holds the logic and reaches the board and the listeners through virtual
 * hooks, which the district and space selectors fill in. A move sets the hovered item, and a press
 * acts on that item rather than picking again, so a press before any move does nothing.
 */
#include "game/board/board_selectors.h"

#include "game/board/board_view.h"
#include "game/rules/board_tables.h"

namespace {

constexpr int kDistrictHoverLevel = 2;
constexpr int kSpaceHoverLevel = 1;
// Both grids: a district is picked on its cells and on its board space.
constexpr int kPickBothGrids = -1;

TVec2 ToVec(TPoint point) { return TVec2(static_cast<float>(point.x), static_cast<float>(point.y)); }

}  // namespace

BoardSelector::BoardSelector(BoardView* board, int item_count, int hover_level)
    : board_(board), item_count_(item_count), mode_hover_level_(hover_level) {}

// Bits above the item count are never read: a shift of 64 would be undefined.
bool BoardSelector::IsSelectable(int item) const {
  return item >= 0 && item < item_count_ && ((mask_ >> item) & 1u) != 0;
}

void BoardSelector::ApplyMode(int mode) {
  if (mode == 0 || mode == 1) {
    base_level_ = mode;
    pressed_level_ = 0;
    hover_level_ = mode_hover_level_;
  }
  // Every item is relit from the mask. SetMask only stores its value, so a new mask shows on the
  // board once SetMode is called.
  for (int item = 0; item < item_count_; ++item) Light(item, IsSelectable(item) ? base_level_ : 0);
  // This comes after the loop, which has just set the hovered item to its base level or 0.
  if (hovered_ != kNone) Light(hovered_, hover_level_);
}

void BoardSelector::Leave() {
  if (hovered_ == kNone) return;
  const int left = hovered_;
  // Cleared before the listeners are told, so a callback that asks for the hovered item gets none.
  hovered_ = kNone;
  Light(left, base_level_);
  TellLeft(left);
}

bool BoardSelector::OnMouseMove(TPoint point) {
  const int item = Pick(ToVec(point));
  if (IsSelectable(item)) {
    if (item != hovered_) {
      // The old item is left before the new one is entered, so listeners hear the two in that
      // order and never have two items entered at once.
      Leave();
      PlayEnterSound();
      hovered_ = item;
      Light(item, hover_level_);
      TellEntered(item);
    }
  } else {
    Leave();
  }
  return false;
}

bool BoardSelector::OnMouseDown(TPoint point) {
  (void)point;
  if (hovered_ == kNone) return false;
  const int item = hovered_;
  // The pressed level stays while the mouse moves within the item, since OnMouseMove lights an
  // item only on entering it.
  Light(item, pressed_level_);
  return TellClicked(item);
}

// ---------------------------------------------------------------------------

DistrictSelector::DistrictSelector(BoardView* board) : ListeningSelector(board, kDistrictCount, kDistrictHoverLevel) {}

int DistrictSelector::Pick(const TVec2& point) const {
  return board_ ? board_->PickDistrict(point, kPickBothGrids) : kNone;
}

void DistrictSelector::Light(int item, int level) {
  if (board_) board_->SetDistrictHighlight(item, level);
}

void DistrictSelector::TellLeft(int item) {
  Notify([item](DistrictSelectorListener* listener) { listener->OnDistrictLeft(item); });
}

void DistrictSelector::TellEntered(int item) {
  Notify([item](DistrictSelectorListener* listener) { listener->OnDistrictHovered(item); });
}

bool DistrictSelector::TellClicked(int item) {
  bool used = false;
  // The listener is called before the || looks at the earlier answers, so one that uses the click
  // does not keep it from the rest.
  Notify(
      [item, &used](DistrictSelectorListener* listener) { used = listener->OnDistrictClicked(item) || used; });
  return used;
}

void DistrictSelector::PlayEnterSound() { BoardView::PlayBoardSound(kHoverSound); }

// ---------------------------------------------------------------------------

SpaceSelector::SpaceSelector(BoardView* board) : ListeningSelector(board, kBoardSpaceCount, kSpaceHoverLevel) {}

int SpaceSelector::Pick(const TVec2& point) const { return board_ ? board_->PickSpace(point) : kNone; }

void SpaceSelector::Light(int item, int level) {
  if (board_) board_->SetSpaceHighlight(item, level);
}

void SpaceSelector::TellLeft(int item) {
  Notify([item](SpaceSelectorListener* listener) { listener->OnSpaceLeft(item); });
}

// Entering a space is silent, as this selector keeps the base's empty PlayEnterSound.
void SpaceSelector::TellEntered(int item) {
  Notify([item](SpaceSelectorListener* listener) { listener->OnSpaceEntered(item); });
}

bool SpaceSelector::TellClicked(int item) {
  bool used = false;
  Notify([item, &used](SpaceSelectorListener* listener) { used = listener->OnSpaceClicked(item) || used; });
  return used;
}
