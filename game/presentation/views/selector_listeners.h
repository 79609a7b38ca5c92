#pragma once
// What the board's picking tells of the districts and spaces under the
// mouse: a district by id (0..21), a space by board position (0..39). Each
// handler does nothing by default and answers false; only the answers of
// the clicks mean something to the board (true: the click was used).
class DistrictSelectorListener {
 public:
  virtual ~DistrictSelectorListener() = default;
  virtual bool OnDistrictClicked(int district_id) {
    (void)district_id;
    return false;
  }
  virtual bool OnDistrictHovered(int district_id) {
    (void)district_id;
    return false;
  }
  virtual bool OnDistrictLeft(int district_id) {
    (void)district_id;
    return false;
  }
};

class SpaceSelectorListener {
 public:
  virtual ~SpaceSelectorListener() = default;
  virtual bool OnSpaceClicked(int position) {
    (void)position;
    return false;
  }
  virtual bool OnSpaceEntered(int position) {
    (void)position;
    return false;
  }
  virtual bool OnSpaceLeft(int position) {
    (void)position;
    return false;
  }
};
