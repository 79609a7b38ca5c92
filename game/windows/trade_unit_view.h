#pragma once
// TradeUnitView: the trade-unit wheel. It turns through the pictures of the
// values 0 to 3, faster with each turn (steps of 200, then 100, then 50
// ms), stops on the value received once 2.5 s have passed, and holds it
// for 2 s. Mode 0 draws the large pictures in the middle of the screen;
// mode 1 shows the small ones on a computer player's token image at twice
// the speed, and puts the token back at the end.
//
// Not a window: the game screen builds it, draws it and lists it among its
// input listeners while it runs.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "game/base/input_listener.h"
#include "game/view_interfaces/trade_unit_view_interface.h"

class GameScreen;
class StaticEntity2D;
class TTexture;

class TradeUnitView : public TradeUnitViewInterface, public InputListener {
 public:
  static constexpr int kPictureCount = 5;
  static constexpr int kClosedWheel = 4;
  static constexpr int kHighestValue = 3;
  static constexpr uint32_t kFirstStepMs = 200;
  static constexpr uint32_t kSpinMs = 2500;
  static constexpr uint32_t kHoldMs = 2000;
  static constexpr int kStepSound = 74;
  static constexpr int kResultSound = 76;
  static constexpr const char* kPicturePrefix = "characters/tradeunit/trade_unit_0";
  static constexpr const char* kSmallPicturePrefix = "game_static/characters/tradeunit/strade_unit_0";

  // screen: where the view listens while it runs (may be null).
  explicit TradeUnitView(GameScreen* screen);
  ~TradeUnitView() override;

  // TradeUnitViewInterface.
  void SetPanelImage(TImage* image) override;
  void Start(int32_t mode, int32_t value) override;
  void Update(uint32_t elapsed_ms) override;
  void Stop() override;
  int32_t GetPhase() const override { return phase_; }

  // No phase takes a press.
  bool OnMouseDown(TPoint point) override {
    (void)point;
    return false;
  }
  void Draw();

  bool IsActive() const { return active_; }
  int32_t GetTarget() const { return target_; }
  int32_t GetCurrent() const { return current_; }
  uint32_t GetStepInterval() const { return interval_; }
  // The picture Draw shows now, -1 for none.
  int32_t GetDrawnPicture() const;
  const std::shared_ptr<TTexture>& GetSmallTexture(int index) const {
    return small_textures_[static_cast<size_t>(index)];
  }

 private:
  void ShowOnPanel(const std::shared_ptr<TTexture>& texture);
  void StepSpinning(uint32_t elapsed_ms);

  GameScreen* screen_;
  int32_t mode_ = kOnScreen;
  std::array<std::shared_ptr<StaticEntity2D>, kPictureCount> pictures_;
  std::array<std::shared_ptr<TTexture>, kPictureCount> small_textures_;
  std::shared_ptr<TTexture> saved_texture_;
  TImage* panel_image_ = nullptr;
  uint32_t phase_time_ = 0;
  uint32_t step_time_ = 0;
  int32_t phase_ = kIdle;
  uint32_t interval_ = kFirstStepMs;
  int32_t target_ = 0;
  int32_t current_ = 0;
  bool active_ = false;
};
