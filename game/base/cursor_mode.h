#pragma once
// CursorMode: which mouse cursor the game screen shows: 0 the arrow (also
// for any unknown mode), 1 zoom in, 2 zoom out, 3 the dice. Setting a new
// mode installs its picture with its hot spot as the platform's cursor;
// setting the current one does nothing. Each picture is fetched once (a
// missing one stays missing). The game screen owns one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class TTexture;

class CursorMode {
 public:
  static constexpr int32_t kArrow = 0;
  static constexpr int32_t kZoomIn = 1;
  static constexpr int32_t kZoomOut = 2;
  static constexpr int32_t kDice = 3;
  static constexpr size_t kModeCount = 4;

  void Set(int32_t mode);
  int32_t Get() const { return mode_; }

 private:
  int32_t mode_ = kArrow;
  // Each mode's picture, by mode (null when missing), once fetched.
  std::array<std::shared_ptr<TTexture>, kModeCount> pictures_;
  std::array<bool, kModeCount> fetched_{};
};
