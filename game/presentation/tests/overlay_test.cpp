// The screen's timed overlay actions and what its PostDraw draws over the
// scene: the actions and the entity holding the mouse, in a 2D bracket that
// it closes only when it opened it.
#include "engine/render/renderer.h"
#include "game/presentation/tests/support/screen_test_support.h"

namespace {

using Log = std::vector<std::string>;

class NotingAction : public TimedAction {
 public:
  NotingAction(std::string name, int frames, Log* log) : name_(std::move(name)), frames_(frames), log_(log) {}
  ~NotingAction() override { log_->push_back(name_ + " deleted"); }
  bool Update(float seconds) override {
    log_->push_back(name_ + " " + std::to_string(static_cast<int>(seconds * 1000.0f + 0.5f)) + "ms");
    return --frames_ > 0;
  }
  void Draw(float alpha, int32_t flags) override {
    log_->push_back(name_ + " draw " + std::to_string(alpha) + "/" + std::to_string(flags));
  }

 private:
  std::string name_;
  int frames_;
  Log* log_;
};

TEST(TimedActionMapTest, FinishedActionsAreDeletedInTheSamePassInKeyOrder) {
  Log log;
  {
    TimedActionMap map;
    map.Add(3, std::make_unique<NotingAction>("c", 2, &log));
    map.Add(1, std::make_unique<NotingAction>("a", 1, &log));
    map.Add(2, std::make_unique<NotingAction>("b", 5, &log));
    map.Update(0.016f);
    EXPECT_EQ(log, (Log{"a 16ms", "a deleted", "b 16ms", "c 16ms"}));
    log.clear();
    map.Update(0.032f);
    EXPECT_EQ(log, (Log{"b 32ms", "c 32ms", "c deleted"}));
    log.clear();
    map.Add(2, std::make_unique<NotingAction>("d", 5, &log));  // replaces b
    EXPECT_EQ(log, (Log{"b deleted"}));
    log.clear();
  }
  EXPECT_EQ(log, (Log{"d deleted"})) << "destroyed with the map";
}

class OverlayTest : public ScreenTest {
 protected:
  // Outlives the screens, whose actions note their deletion in it.
  Log log;
};

// The running phase updates the actions with the clock's last frame time.
TEST_F(OverlayTest, TheRunningPhaseUpdatesTheActions) {
  ProbeGame* screen = BuildScreen();
  screen->GetTimedActions().Add(1, std::make_unique<NotingAction>("a", 9, &log));
  // The frames draw it too; only the updates count here.
  auto updates = [this] {
    Log kept;
    for (const std::string& line : log) {
      if (line.find("draw") == std::string::npos) kept.push_back(line);
    }
    return kept;
  };
  Frame(2);
  EXPECT_EQ(updates(), Log{}) << "entering: not updated";
  screen->SetState(CustomWindow::kPhaseRunning);
  Frame(2);
  EXPECT_EQ(updates(), (Log{"a 16ms", "a 16ms"}));
}

TEST_F(OverlayTest, PostDrawClosesOnlyTheBracketItOpened) {
  ProbeGame* screen = BuildScreen();
  screen->GetTimedActions().Add(1, std::make_unique<NotingAction>("a", 9, &log));
  auto held = TestEntity::Create("held");
  held->draw_log = &log;
  KVMouseContext::Instance()->SetCapturedEntity(held);
  TRenderer* renderer = TRenderer::Instance();
  const Log drawn{"a draw 1.000000/0", "held"};

  ASSERT_TRUE(renderer->BeginDraw(false));
  screen->PostDraw();
  EXPECT_EQ(log, drawn);
  EXPECT_FALSE(renderer->IsIn2d()) << "opened and closed";

  // A bracket already open: the renderer refuses a second one, so the
  // screen draws inside the caller's and leaves it open.
  log.clear();
  ASSERT_TRUE(renderer->Begin2d());
  screen->PostDraw();
  EXPECT_EQ(log, drawn);
  EXPECT_TRUE(renderer->IsIn2d());
  renderer->End2d();
  renderer->EndDraw(false);
}

}  // namespace
