#pragma once
// The district card: the tooltip that shows a district's page, placed
// beside the pop-ups and dialogs that concern the district.
#include "engine/foundation/rect.h"

class District;

class DistrictCardInterface {
 public:
  // Every tab group of ShowTabs.
  static constexpr int kAllTabs = -1;

  virtual ~DistrictCardInterface() = default;

  // The left edge of the card's panel lands on the point.
  virtual void SetPosition(const TPoint& point) = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
  // Shows the card filled with the district.
  virtual void SetDistrict(const District* district) = 0;
  // Refills the card in place, shown or not (the board's hover, the
  // panels' thumbnails).
  virtual void UpdateDistrict(const District* district) { (void)district; }
  virtual void ShowTabs(int group_mask, bool shown) = 0;
  virtual void ShowOwner(bool shown) { (void)shown; }
};
