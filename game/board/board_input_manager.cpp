/*
 * Passes each mouse event to the selectors the pick mode feeds, districts first.
 */
#include "game/board/board_input_manager.h"

BoardInputManager::BoardInputManager(BoardView* board) : districts_(board), spaces_(board) {}

bool BoardInputManager::OnMouseMove(TPoint point) {
  bool used = false;
  if (FeedsDistricts()) used = districts_.OnMouseMove(point) || used;
  // The call stands left of the ||, so it runs even when the districts used the event.
  if (FeedsSpaces()) used = spaces_.OnMouseMove(point) || used;
  return used;
}

bool BoardInputManager::OnMouseDown(TPoint point) {
  bool used = false;
  if (FeedsDistricts()) used = districts_.OnMouseDown(point) || used;
  if (FeedsSpaces()) used = spaces_.OnMouseDown(point) || used;
  return used;
}
