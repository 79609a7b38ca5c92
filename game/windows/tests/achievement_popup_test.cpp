// The achievement pop-up: its texts by id, the shade, one tick registration
// however often shown, and closing once the medal animation has ended.
#include "game/windows/achievement_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/animated_sprite.h"
#include "engine/render/markup.h"
#include "engine/windows/text.h"
#include "game/base/tick_controller.h"
#include "game/windows/tests/support_panel.h"

namespace {

class AchievementPopupTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    ticks_ = TickController::Create();
    ASSERT_TRUE(ticks_);
    shade_ = Add(root_, new TWindow(), TRect{0, 0, 800, 600});
    shade_->SetName(AchievementPopup::kShadeName);
    popup_ = new AchievementPopup();
    Add(root_, popup_, TRect{300, 130, 500, 420});
    name_ = Child(popup_, new TText(true), "player_name", TRect{0, 214, 200, 238});
    title_ = Child(popup_, new TText(true), "achievement_text", TRect{0, 242, 200, 272});
    TWindowStyle style(tables_.Make("{}"));
    popup_->Init(&style);
    popup_->PostInit(&style);
    popup_->SetDoneHandler([this] { ++done_; });
  }
  void TearDown() override {
    // Lets the sprite's parked coroutine go before the task list does.
    platform_.tasks.Run(0);
    popup_ = nullptr;
    DeleteManager();
    ticks_.reset();
    PanelTest::TearDown();
  }
  int Registrations() const { return Registrations(popup_); }
  int Registrations(const TickListener* listener) const {
    const std::vector<TickListener*> listeners = ticks_->GetListeners();
    return static_cast<int>(std::count(listeners.begin(), listeners.end(), listener));
  }
  // Frames of the game screen: the clock moves, the listeners tick.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      platform_.tasks.Run(0);
      ticks_->Tick();
    }
  }

  std::shared_ptr<TickController> ticks_;
  TWindow* shade_ = nullptr;
  AchievementPopup* popup_ = nullptr;
  TText* name_ = nullptr;
  TText* title_ = nullptr;
  int done_ = 0;
};

TEST_F(AchievementPopupTest, NamesThePlayerAndTheAchievementOfTheId) {
  EXPECT_FALSE(popup_->IsShown());
  EXPECT_EQ(done_, 0) << "hidden at the start without a report";
  struct Case {
    int id;
    const char* title;
  };
  for (const Case& c : std::vector<Case>{{0, "Last One Standing"}, {9, "Collector"}, {19, "Card Trader"}}) {
    popup_->Show("<i>Ann", c.id);
    EXPECT_EQ(std::string(title_->GetLabel().CStr()), c.title) << c.id;
    EXPECT_EQ(name_->GetLabel(), EscapeMarkup("<i>Ann") + " unlocked an achievement!");
  }
  EXPECT_TRUE(shade_->IsShown());
  EXPECT_EQ(Registrations(), 1) << "registered once however often shown";
}

TEST_F(AchievementPopupTest, ClosesOnTheFirstTickAfterTheAnimationAndReportsOnce) {
  ASSERT_TRUE(popup_->GetSprite());
  EXPECT_FALSE(popup_->GetSprite()->GetAnimatedTexture()) << "the medal loads with the first pop-up, not before";
  popup_->Show("Ann", 3);
  Play(2);
  EXPECT_TRUE(popup_->IsShown()) << "the medal still turns";
  EXPECT_TRUE(popup_->GetSprite()->IsPlaying(-1));
  int frames = 2;
  while (popup_->IsShown() && frames < 400) {
    Play(1);
    ++frames;
  }
  EXPECT_FALSE(popup_->IsShown());
  // About three seconds of 16 ms frames.
  EXPECT_GT(frames, 150);
  EXPECT_LT(frames, 250);
  EXPECT_EQ(done_, 1);
  EXPECT_FALSE(shade_->IsShown());
  EXPECT_EQ(Registrations(), 0);
  Play(5);
  popup_->Hide();
  EXPECT_EQ(done_, 1) << "a hidden pop-up reports nothing";
  // The next unlock plays the medal again from its start.
  popup_->Show("Bob", 4);
  Play(2);
  EXPECT_TRUE(popup_->IsShown());
}

// Gone while shown (its screen closed), it leaves the ticks and reports
// that it is done, so that the next notification can show.
TEST_F(AchievementPopupTest, AGonePopupLeavesTheTicksAndReportsOnce) {
  popup_->Show("Ann", 1);
  const TickListener* listener = popup_;
  ASSERT_EQ(Registrations(listener), 1);
  root_->RemoveChild(popup_);
  delete popup_;
  popup_ = nullptr;
  EXPECT_EQ(Registrations(listener), 0);
  EXPECT_EQ(done_, 1);
  ticks_->Tick();
}

TEST_F(AchievementPopupTest, AGoneHiddenPopupReportsNothing) {
  root_->RemoveChild(popup_);
  delete popup_;
  popup_ = nullptr;
  EXPECT_EQ(done_, 0);
}

}  // namespace
