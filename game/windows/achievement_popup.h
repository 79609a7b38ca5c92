#pragma once
// AchievementPopup: the pop-up ("achievement_popup") that names a player
// and the achievement just unlocked while a medal animation plays, over the
// shade "modal_background". It closes itself on the first tick after the
// animation has ended and then reports that it is done, so that the next
// unlock can be shown; while it is shown the game screen does not advance.
//
// It ticks with the live TickController while shown, listed once however
// often shown (and again after the controller forgot its listeners), and
// leaves it when it hides or goes.
//
// Main thread only.
#include <functional>
#include <memory>

#include "engine/windows/window.h"
#include "game/base/tick_listener.h"

class TAnimatedSprite;
class TText;

class AchievementPopup : public TWindow, public TickListener {
 public:
  static constexpr const char* kAnimation = "characters/unlocking/unlocking";
  static constexpr const char* kShadeName = "modal_background";

  AchievementPopup() = default;
  ~AchievementPopup() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "AchievementPopup"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;
  void PostDraw() override;

  // Called once each time a shown pop-up hides or goes (the achievement
  // manager's Done).
  void SetDoneHandler(std::function<void()> done) { done_ = std::move(done); }

  // id: 0-based.
  void Show(const TString& player_name, int achievement_id);
  void SetTitle(int achievement_id);
  // Only a shown pop-up hides (and reports).
  void Hide();
  // TickListener: hides once the animation no longer plays.
  void Tick() override;

  const std::shared_ptr<TAnimatedSprite>& GetSprite() const { return sprite_; }

 private:
  void LeaveTicks();
  TWindow* Shade() const;

  TText* player_name_ = nullptr;
  TText* achievement_text_ = nullptr;
  std::shared_ptr<TAnimatedSprite> sprite_;
  std::function<void()> done_;
};
