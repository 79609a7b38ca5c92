// Window manager scenarios with a hand-stepped engine time and the real
// renderer on the recording fake display.
#include "engine/windows/tests/support/windows_test_support.h"
#include "engine/windows/window_script.h"

namespace {

class ManagerTest : public WindowSystemTest {
 protected:
  void Idle() { manager_->HandleEvent(Event(kEventIdle)); }
};

// Releases its capture when the pointer leaves, as buttons do.
class TrackingWindow : public ProbeWindow {
 public:
  using ProbeWindow::ProbeWindow;
  bool OnMouseLeave() override {
    ProbeWindow::OnMouseLeave();
    GetWindowManager()->ReleaseCapture(this);
    return true;
  }
};

// Pushes a modal window when it receives a move.
class PushingWindow : public ProbeWindow {
 public:
  using ProbeWindow::ProbeWindow;
  bool OnMouseMove(TPoint p) override {
    ProbeWindow::OnMouseMove(p);
    GetWindowManager()->PushModal(new TModalWindow());
    return true;
  }
};

struct OpaqueWindow : TWindow {
  OpaqueWindow() { flags_ |= kWindowOpaque; }
};

TEST_F(ManagerTest, NoneEventLeavesTheDestructionQueueAlone) {
  MakeRoot();
  auto* doomed = new ProbeWindow(&log_, "doomed");
  manager_->GetTopModal()->AddChild(doomed, false);
  manager_->DestroyWindow(doomed);
  EXPECT_TRUE(manager_->GetTopModal()->GetChildren().empty()) << "detached at once";
  manager_->DestroyWindow(doomed);  // queued once only
  manager_->HandleEvent(Event(kEventNone));
  EXPECT_TRUE(manager_->GetTopModal()->FindChild("doomed", -1) == nullptr);
  // The window still exists: it can still be asked its name.
  EXPECT_EQ(doomed->GetName(), TString("doomed"));
  manager_->HandleEvent(Event(kEventActivate));
  EXPECT_TRUE(Take().empty());
}

TEST_F(ManagerTest, TrackingWindowGetsTheLeaveAndNothingElseDoes) {
  TModalWindow* root = MakeRoot();
  auto* other = Add(root, new ProbeWindow(&log_, "other"), TRect{200, 0, 300, 100});
  auto* button = Add(root, new TrackingWindow(&log_, "button"), TRect{0, 0, 100, 100});
  manager_->SetCapture(button);
  manager_->HandleEvent(Event(kEventMouseMove, 50, 50));
  EXPECT_EQ(Take(), std::vector<std::string>{"button:move@50,50"});
  manager_->HandleEvent(Event(kEventMouseMove, 250, 50));
  EXPECT_EQ(Take(), std::vector<std::string>{"button:leave"}) << "no hit test while tracking";
  manager_->HandleEvent(Event(kEventMouseMove, 250, 50));
  EXPECT_EQ(Take(), std::vector<std::string>{"other:move@50,50"});
  (void)other;
}

TEST_F(ManagerTest, PushDuringTrackedClickStopsTheWalk) {
  TModalWindow* root = MakeRoot();
  auto* second = Add(root, new ProbeWindow(&log_, "second"), TRect{0, 0, 100, 100});
  auto* first = Add(root, new PushingWindow(&log_, "first"), TRect{0, 0, 100, 100});
  manager_->SetCapture(second);
  manager_->SetCapture(first);  // the front of the list
  manager_->HandleEvent(Event(kEventMouseMove, 10, 10));
  EXPECT_EQ(Take(), (std::vector<std::string>{"first:move@10,10", "first:leave", "second:leave"}))
      << "the push empties the tracking list, telling each window; the walk then stops";
  EXPECT_EQ(manager_->GetModalDepth(), 2);
  EXPECT_FALSE(manager_->IsTracking(first));
}

TEST_F(ManagerTest, TrackingWalkResumesAfterListChanges) {
  TModalWindow* root = MakeRoot();
  auto* c = Add(root, new ProbeWindow(&log_, "c", "move"), TRect{0, 0, 100, 100});
  auto* b = Add(root, new TrackingWindow(&log_, "b"), TRect{500, 0, 600, 100});
  auto* a = Add(root, new ProbeWindow(&log_, "a", "move"), TRect{0, 0, 100, 100});
  manager_->SetCapture(c);
  manager_->SetCapture(b);
  manager_->SetCapture(a);
  manager_->HandleEvent(Event(kEventMouseMove, 10, 10));
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:move@10,10", "b:leave", "c:move@10,10"}));
  EXPECT_FALSE(manager_->IsTracking(b));
}

TEST_F(ManagerTest, RedrawPacing) {
  MakeRoot();
  struct Case {
    bool foreground;
    bool embedded;
    bool host_page;
    uint32_t step;
    int expected_frames;
    const char* why;
  };
  const Case cases[] = {
      {true, false, false, 5, 1, "foreground: not again within 12 ms"},
      {true, false, false, 12, 2, "foreground: again after 12 ms"},
      {false, false, false, 100, 1, "background: not within 200 ms"},
      {false, false, false, 200, 2, "background: after 200 ms"},
      {false, true, false, 12, 2, "embedded counts as foreground"},
      {false, false, true, 12, 2, "-pq= counts as foreground"},
  };
  for (const Case& c : cases) {
    platform_.foreground = c.foreground;
    platform_.embedded = c.embedded;
    platform_.host_page = c.host_page;
    time_.Advance(1000);
    display_->Clear();
    manager_->Invalidate();
    Idle();
    time_.Advance(c.step);
    manager_->Invalidate();
    Idle();
    EXPECT_EQ(display_->FramesEnded(), c.expected_frames) << c.why;
  }
  display_->Clear();
  time_.Advance(1000);
  Idle();
  EXPECT_EQ(display_->FramesBegun(), 0) << "without a redraw request no frame";
  manager_->Invalidate();
  platform_.display_ready = false;
  Idle();
  EXPECT_EQ(display_->FramesBegun(), 0) << "display not ready";
  platform_.display_ready = true;
  display_->RefuseFrames(true);
  Idle();
  EXPECT_TRUE(manager_->IsRedrawRequested()) << "a refused frame keeps the request";
  manager_->SetDrawingSuspended(true);
  display_->RefuseFrames(false);
  time_.Advance(1000);
  Idle();
  EXPECT_EQ(display_->FramesEnded(), 0) << "drawing suspended";
}

// What the idle loop may wait for before the next frame: the rest of the
// pace after a frame drawn, the whole wait asked for when nothing asks to
// be drawn, a millisecond while drawing is suspended or the display is not
// ready; never a wait that ends before a frame due now.
TEST_F(ManagerTest, TheNextFrameIsDueAfterThePace) {
  MakeRoot();
  platform_.foreground = true;
  time_.Advance(1000);
  manager_->Invalidate();
  Idle();
  ASSERT_EQ(display_->FramesEnded(), 1);
  EXPECT_EQ(manager_->MsUntilNextFrame(50), 50u) << "nothing to draw";
  manager_->Invalidate();
  EXPECT_EQ(manager_->MsUntilNextFrame(50), 12u);
  EXPECT_EQ(manager_->MsUntilNextFrame(5), 5u);
  time_.Advance(7);
  EXPECT_EQ(manager_->MsUntilNextFrame(50), 5u);
  time_.Advance(5);
  EXPECT_EQ(manager_->MsUntilNextFrame(50), 0u);
  time_.Advance(100);
  EXPECT_EQ(manager_->MsUntilNextFrame(50), 0u);
  platform_.foreground = false;
  time_.Advance(1000);
  Idle();
  manager_->Invalidate();
  EXPECT_EQ(manager_->MsUntilNextFrame(500), 200u) << "the background's pace";
  platform_.display_ready = false;
  EXPECT_EQ(manager_->MsUntilNextFrame(50), 1u);
  platform_.display_ready = true;
  manager_->SetDrawingSuspended(true);
  EXPECT_EQ(manager_->MsUntilNextFrame(50), 1u);
}

TEST_F(ManagerTest, PacingSurvivesTheTimerWrap) {
  MakeRoot();
  time_.Set(0xFFFFFFF8u);
  Idle();
  time_.Set(0xFFFFFFFAu);
  manager_->Invalidate();
  Idle();
  EXPECT_EQ(display_->FramesEnded(), 1) << "2 ms later, although the due time wrapped";
  time_.Set(4);
  Idle();
  EXPECT_EQ(display_->FramesEnded(), 2) << "12 ms later, across the wrap";
}

TEST_F(ManagerTest, DrawsFromTheHighestOpaqueFullScreenModal) {
  MakeRoot("root");
  auto* menu = new ProbeModal(&log_, "menu");
  manager_->PushModal(menu);
  auto* backdrop = new OpaqueWindow();
  menu->AddChild(backdrop, false);
  backdrop->SetSize(800, 600);
  auto* dialog = new ProbeModal(&log_, "dialog");
  manager_->PushModal(dialog);
  dialog->SetSize(200, 100);
  dialog->SetPosition(300, 250);
  Take();
  manager_->Invalidate();
  Idle();
  EXPECT_EQ(Take(), (std::vector<std::string>{"menu:draw", "dialog:draw"}));
  manager_->SetTopModalOnly(true);
  time_.Advance(100);
  manager_->Invalidate();
  Idle();
  EXPECT_EQ(Take(), std::vector<std::string>{"dialog:draw"});
  manager_->SetTopModalOnly(false);
  backdrop->SetSize(100, 100);
  time_.Advance(100);
  manager_->Invalidate();
  Idle();
  EXPECT_EQ(Take(), (std::vector<std::string>{"root:draw", "menu:draw", "dialog:draw"}))
      << "nothing covers the screen: the whole stack from the root up";
}

TEST_F(ManagerTest, QuitNowEndsTheApplicationWhereverItIsQueued) {
  TModalWindow* root = MakeRoot();
  auto* target = Add(root, new ProbeWindow(&log_, "t", "message"), TRect{0, 0, 10, 10});
  manager_->SetFocus(target);
  manager_->PostMessage(new TMessage(kGeneric, "before"));
  manager_->PostMessage(new TMessage(kQuitNow, ""));
  manager_->PostMessage(new TMessage(kGeneric, "after"));
  Take();
  manager_->ProcessMessages();
  EXPECT_EQ(platform_.quit_codes, std::vector<int>{0});
  EXPECT_EQ(Take(), (std::vector<std::string>{"t:message0:before", "t:message0:after"}));
}

// With the modal stack empty no window takes an event, yet whatever event
// comes still delivers the queued messages: a quit ends the program, and
// the rest, having nowhere to go, are dropped.
TEST_F(ManagerTest, QueuedMessagesAreDeliveredWithAnEmptyStack) {
  MakeRoot();
  manager_->PopModal();
  ASSERT_EQ(manager_->GetTopModal(), nullptr);
  const int32_t types[] = {kEventIdle,    kEventClose,   kEventPaint,   kEventLeftButtonDown,
                           kEventMouseMove, kEventKeyDown, kEventActivate, kEventDisplayChanged};
  for (int32_t type : types) {
    platform_.quit_codes.clear();
    manager_->PostMessage(new TMessage(kGeneric, "nowhere to go"));
    manager_->PostMessage(new TMessage(kQuitNow, ""));
    manager_->HandleEvent(Event(type, 5, 5, 'a'));
    EXPECT_EQ(platform_.quit_codes, std::vector<int>{0}) << "event " << type;
    EXPECT_EQ(manager_->QueuedMessageCount(), 0) << "event " << type;
  }
  manager_->PostMessage(new TMessage(kQuitNow, ""));
  manager_->HandleEvent(Event(kEventNone));
  EXPECT_EQ(manager_->QueuedMessageCount(), 1) << "a none event does nothing at all";
}

TEST_F(ManagerTest, MessageToADestroyedWindowGoesToTheFocusInstead) {
  TModalWindow* root = MakeRoot();
  auto* holder = Add(root, new ProbeWindow(&log_, "holder"), TRect{0, 0, 10, 10});
  auto* inner = Add(holder, new ProbeWindow(&log_, "inner"), TRect{0, 0, 10, 10});
  auto* focus = Add(root, new ProbeWindow(&log_, "focus", "message"), TRect{20, 20, 30, 30});
  manager_->SetFocus(focus);
  manager_->PostMessage(new TMessage(kGeneric, "queued", inner));
  auto* held = new TMessage(kGeneric, "held", inner);
  manager_->DestroyWindow(holder);
  Take();
  manager_->ProcessMessages();
  EXPECT_EQ(Take(), std::vector<std::string>{"focus:message0:queued"});
  EXPECT_EQ(held->target, inner) << "only queued messages lose their target when it is queued";
  manager_->HandleEvent(Event(kEventPaint));  // deletes holder and inner
  EXPECT_EQ(held->target, nullptr) << "every live message forgets a deleted window";
  delete held;
}

TEST_F(ManagerTest, DestroyedWindowsAreForgottenEverywhere) {
  TModalWindow* root = MakeRoot();
  auto* w = Add(root, new ProbeWindow(&log_, "w"), TRect{0, 0, 10, 10});
  manager_->SetCapture(w);
  manager_->SetFocus(w);
  root->SetFocusChild(w);
  manager_->DestroyWindow(w);
  manager_->HandleEvent(Event(kEventPaint));
  EXPECT_EQ(manager_->GetFocus(), nullptr);
  EXPECT_EQ(root->GetFocusChild(), nullptr);
  EXPECT_FALSE(manager_->IsTracking(w));
  // A stacked modal window destroyed through a window that held it leaves
  // the stack.
  auto* dialog = new TModalWindow();
  manager_->PushModal(dialog);
  ASSERT_EQ(manager_->GetModalDepth(), 2);
  manager_->DestroyWindow(dialog);
  manager_->HandleEvent(Event(kEventPaint));
  EXPECT_EQ(manager_->GetModalDepth(), 1);
  EXPECT_EQ(manager_->GetTopModal(), root);
}

// Destroying a stacked modal window, or a window that holds one, pops the
// stack down to below it at once, as a pop would: the window below is the
// top again, with the focus and its clock running, and the windows above
// go too.
TEST_F(ManagerTest, DestroyingAStackedModalWindowPopsItAndWhatIsAbove) {
  TModalWindow* root = MakeRoot();
  auto* holder = Add(root, new ProbeWindow(&log_, "holder"), TRect{0, 0, 10, 10});
  auto* menu = new ProbeModal(&log_, "menu");
  holder->AddChild(menu, false);
  // Pushed by hand as scripts and windows do: the stack is root, menu,
  // dialog, while the menu's parent is the holder.
  manager_->PushModal(menu);
  holder->AddChild(menu, false);
  auto* dialog = new ProbeModal(&log_, "dialog");
  manager_->PushModal(dialog);
  ASSERT_EQ(manager_->GetModalDepth(), 3);
  ASSERT_TRUE(root->GetClock()->IsPaused());
  Take();
  manager_->DestroyWindow(holder);
  EXPECT_EQ(manager_->GetModalDepth(), 1);
  EXPECT_EQ(manager_->GetTopModal(), root);
  EXPECT_EQ(manager_->GetFocus(), root);
  EXPECT_FALSE(root->GetClock()->IsPaused());
  EXPECT_TRUE(root->GetChildren().empty());
  manager_->HandleEvent(Event(kEventPaint));
  // Each went once; the modal windows said so.
  manager_->ProcessMessages();
  EXPECT_EQ(manager_->QueuedMessageCount(), 0);
}

// Deleting a window's children one after the other: destroying the first
// pops a modal window stacked above the one it holds, and that window is
// the next child of the same parent.
TEST_F(ManagerTest, DeletingChildrenThatPopEachOther) {
  TModalWindow* root = MakeRoot();
  auto* menu = new ProbeModal(&log_, "menu");
  manager_->PushModal(menu);
  auto* dialog = new ProbeModal(&log_, "dialog");
  manager_->PushModal(dialog);
  // The dialog, stacked above the menu, moves under the root after it
  // (a child added goes first).
  root->AddChild(dialog, false);
  root->RemoveChild(menu);
  root->AddChild(menu, false);
  ASSERT_EQ(root->GetChildren().front(), menu);
  ASSERT_EQ(root->GetChildren().size(), 2u);
  ASSERT_EQ(manager_->GetModalDepth(), 3);
  root->DeleteChildren();
  EXPECT_TRUE(root->GetChildren().empty());
  EXPECT_EQ(manager_->GetModalDepth(), 1);
  EXPECT_EQ(manager_->GetTopModal(), root);
  manager_->HandleEvent(Event(kEventPaint));
  manager_->ProcessMessages();
}

TEST_F(ManagerTest, ModalStackByNameAndIdString) {
  TModalWindow* root = MakeRoot();
  auto* menu = new TModalWindow();
  menu->SetName("menu");
  manager_->PushModal(menu);
  EXPECT_EQ(menu->GetRect(), (TRect{0, 0, 800, 600})) << "width 0 takes the parent's size";
  EXPECT_TRUE(root->GetClock()->IsPaused());
  auto* dialog = new TModalWindow();
  manager_->PushModal(dialog);
  EXPECT_EQ(manager_->GetFocus(), dialog);
  // An unknown name pops nothing, and still resumes the top modal's clock.
  dialog->GetClock()->Pause();
  manager_->DoPopModal("nobody");
  EXPECT_EQ(manager_->GetModalDepth(), 3);
  EXPECT_FALSE(dialog->GetClock()->IsPaused());
  // By id string: only the dialog.
  manager_->DoPopModal(dialog->GetIdString());
  EXPECT_EQ(manager_->GetTopModal(), menu);
  EXPECT_EQ(manager_->GetFocus(), menu);
  EXPECT_FALSE(menu->GetClock()->IsPaused());
  // By name, from below: everything above goes too.
  manager_->PushModal(new TModalWindow());
  manager_->DoPopModal("menu");
  EXPECT_EQ(manager_->GetTopModal(), root);
  manager_->HandleEvent(Event(kEventPaint));
}

TEST_F(ManagerTest, PoppingTellsTheDescendantsChildrenFirst) {
  MakeRoot();
  auto* dialog = new TModalWindow();
  manager_->PushModal(dialog);
  auto* outer = new ProbeWindow(&log_, "outer");
  dialog->AddChild(outer, false);
  outer->AddChild(new ProbeWindow(&log_, "inner"), false);
  manager_->PopModal();
  EXPECT_EQ(Take(), (std::vector<std::string>{"inner:closed", "outer:closed"}));
  manager_->ProcessMessages();
  manager_->HandleEvent(Event(kEventPaint));
}

TEST_F(ManagerTest, PopDuringDrawingStopsTheStackPass) {
  MakeRoot("root");
  struct PoppingModal : ProbeModal {
    using ProbeModal::ProbeModal;
    void Draw() override {
      ProbeModal::Draw();
      GetWindowManager()->PopModal();
    }
  };
  manager_->PushModal(new PoppingModal(&log_, "lower"));
  auto* top = new ProbeModal(&log_, "top");
  manager_->PushModal(top);
  top->SetSize(10, 10);
  Take();
  manager_->DrawModalStack();
  EXPECT_EQ(Take(), (std::vector<std::string>{"root:draw", "lower:draw"}));
  display_->BreakDevice();
  manager_->DrawModalStack();
  EXPECT_TRUE(Take().empty()) << "no drawing on an invalid device";
  manager_->Invalidate();
  time_.Advance(100);
  Idle();
  EXPECT_TRUE(Take().empty()) << "no frame on an invalid device";
}

TEST_F(ManagerTest, ShutDownTakesTheScriptOutOfThePlatformTaskList) {
  auto* script = new TWindowScript();
  manager_->SetScript(script);
  EXPECT_TRUE(platform_.tasks.Contains(script));
  MakeRoot();
  manager_->PushModal(new TModalWindow());
  manager_->PostMessage(new TMessage(kGeneric, "left over"));
  DeleteManager();
  EXPECT_FALSE(platform_.tasks.Contains(script));
  EXPECT_EQ(platform_.tasks.Count(), 0);
}

}  // namespace
