#pragma once
// CursorMode: which mouse cursor the game screen shows: 0 the arrow, 1 zoom
// in, 2 zoom out, 3 the dice. A stand-in until the application shell brings
// the cursor pictures: it keeps the mode the screen asked for.
#include <cstdint>

class CursorMode {
 public:
  static constexpr int32_t kArrow = 0;
  static constexpr int32_t kZoomIn = 1;
  static constexpr int32_t kZoomOut = 2;
  static constexpr int32_t kDice = 3;

  void Set(int32_t mode) { mode_ = mode; }
  int32_t Get() const { return mode_; }

 private:
  int32_t mode_ = kArrow;
};
