// The window tree: attachment, lookups, hit tests, flags and covering.
#include "engine/windows/tests/support/windows_test_support.h"
#include "engine/windows/window_anim.h"

namespace {

class TreeTest : public WindowSystemTest {};

class RefusingWindow : public TWindow {
 public:
  bool Activate() override { return false; }
};

TEST_F(TreeTest, IdentityAndIdString) {
  TWindow window;
  TModalWindow modal;
  EXPECT_TRUE(window.IsKindOf(TWindow::GetFactory()));
  EXPECT_FALSE(window.IsKindOf(TModalWindow::ClassId));
  EXPECT_TRUE(modal.IsKindOf(TModalWindow::ClassId));
  EXPECT_TRUE(modal.IsKindOf(TWindow::GetFactory()));
  EXPECT_STREQ(modal.GetClassName(), "TModalWindow");
  EXPECT_EQ(TModalWindow::ClassId(), nullptr) << "the identity function makes no window";
  EXPECT_EQ(modal.GetId(), window.GetId() + 1);
  EXPECT_EQ(modal.GetIdString(), TString::Format("%8x", static_cast<unsigned>(modal.GetId())));
  EXPECT_EQ(modal.GetIdString().Length(), 8);
  EXPECT_EQ(modal.GetFlags(), 0x103u);
  EXPECT_EQ(window.GetFlags(), 0x100u);
}

TEST_F(TreeTest, AddChildRefusedByActivateLeavesEverythingAsBefore) {
  TWindow parent;
  auto* other = new TWindow();
  parent.AddChild(other, false);
  RefusingWindow refusing;
  EXPECT_FALSE(parent.AddChild(&refusing, true));
  EXPECT_EQ(parent.GetChildren().size(), 1u);
  EXPECT_EQ(refusing.GetParent(), nullptr);
  EXPECT_TRUE(parent.AddChild(new TWindow(), true));
  EXPECT_EQ(parent.GetChildren().size(), 2u);
}

TEST_F(TreeTest, AddChildRefusesCyclesAndMovesBetweenParents) {
  auto* a = new TWindow();
  auto* b = new TWindow();
  TWindow root;
  root.AddChild(a, false);
  a->AddChild(b, false);
  EXPECT_FALSE(b->AddChild(a, false)) << "an ancestor cannot become a child";
  EXPECT_FALSE(a->AddChild(a, false));
  EXPECT_TRUE(root.AddChild(b, false));
  EXPECT_TRUE(a->GetChildren().empty()) << "b left its old parent's list";
  EXPECT_EQ(b->GetParent(), &root);
  EXPECT_EQ(root.GetChildren().front(), b) << "the newest child is the topmost";
}

TEST_F(TreeTest, FindChildDepthAndFindWindowAt) {
  TWindow root;
  root.SetSize(100, 100);
  auto* a = new TWindow();
  a->SetName("a");
  a->SetPosition(10, 10);
  a->SetSize(50, 50);
  auto* b = new TWindow();
  b->SetName("b");
  b->SetPosition(5, 5);
  b->SetSize(10, 10);
  root.AddChild(a, false);
  a->AddChild(b, false);
  EXPECT_EQ(root.FindChild("b", -1), b);
  EXPECT_EQ(root.FindChild("b", 1), nullptr);
  EXPECT_EQ(root.FindChild("b", 2), b);
  EXPECT_EQ(root.FindWindowAt(TPoint{16, 16}, -1), b);
  EXPECT_EQ(root.FindWindowAt(TPoint{30, 30}, -1), a);
  EXPECT_EQ(root.FindWindowAt(TPoint{16, 16}, 0), nullptr);
  EXPECT_EQ(root.FindWindowAt(TPoint{500, 500}, -1), &root) << "the own rectangle is not tested";
  a->Hide();
  EXPECT_EQ(root.FindWindowAt(TPoint{16, 16}, -1), &root) << "hidden children are passed over";
  EXPECT_FALSE(b->IsShownUpToModal()) << "no modal window above";
}

TEST_F(TreeTest, HiddenSiblingPassesTheHitToTheOneBelow) {
  TWindow root;
  root.SetSize(100, 100);
  auto* below = new TWindow();
  below->SetSize(50, 50);
  auto* above = new TWindow();
  above->SetSize(50, 50);
  root.AddChild(below, false);
  root.AddChild(above, false);
  EXPECT_EQ(root.ChildAtPoint(TPoint{5, 5}), above);
  above->Hide();
  EXPECT_EQ(root.ChildAtPoint(TPoint{5, 5}), below);
  below->Hide();
  EXPECT_EQ(root.ChildAtPoint(TPoint{5, 5}), &root);
}

TEST_F(TreeTest, FitToChildrenNeverShrinks) {
  TWindow window;
  window.SetSize(300, 200);
  auto* wide = new TWindow();
  wide->SetPosition(200, 0);
  wide->SetSize(50, 10);
  auto* tall = new TWindow();
  tall->SetPosition(0, 240);
  tall->SetSize(10, 20);
  window.AddChild(wide, false);
  window.AddChild(tall, false);
  window.FitToChildren();
  EXPECT_EQ(window.GetWidth(), 300);
  EXPECT_EQ(window.GetHeight(), 260);
}

TEST_F(TreeTest, SetFlagsKeepsTheClassBitsAndScreenRectAddsAncestors) {
  TWindow parent;
  parent.SetPosition(100, 50);
  auto* child = new TWindow();
  parent.AddChild(child, false);
  child->SetPosition(10, 20);
  child->SetSize(5, 5);
  child->SetFlags(0xFFFFFFFFu);
  EXPECT_EQ(child->GetFlags(), 0xFF00u);
  EXPECT_EQ(child->GetScreenRect(), (TRect{110, 70, 115, 75}));
  TPoint p{0, 0};
  EXPECT_EQ(child->ClientToScreen(p).x, 110);
  EXPECT_EQ(child->ScreenToClient(p).x, 0);
}

TEST_F(TreeTest, OpaqueFullSizeChildCoversItsModalWindow) {
  TModalWindow* root = MakeRoot();
  auto* dialog = new TModalWindow();
  manager_->PushModal(dialog);  // takes the root's size
  ASSERT_EQ(dialog->GetWidth(), 800);
  auto* panel = new TWindow();
  dialog->AddChild(panel, false);
  EXPECT_FALSE(dialog->IsCovered());
  panel->SetSize(800, 600);
  EXPECT_FALSE(dialog->IsCovered()) << "not opaque";
  // An opaque window (an image window's class bit) of the full size.
  struct Opaque : TWindow {
    Opaque() { flags_ |= kWindowOpaque; }
  };
  auto* cover = new Opaque();
  dialog->AddChild(cover, false);
  cover->SetSize(800, 600);
  EXPECT_TRUE(dialog->IsCovered());
  EXPECT_TRUE(dialog->GetFlags() & kWindowOpaque);
  EXPECT_TRUE(root->IsCovered()) << "the covered dialog covers the root in turn";
  // A subtree that leaves takes its covering windows with it.
  auto* holder = new TWindow();
  dialog->AddChild(holder, false);
  dialog->RemoveChild(cover);
  holder->AddChild(cover, false);
  cover->SetSize(800, 600);
  EXPECT_TRUE(dialog->IsCovered());
  dialog->RemoveChild(holder);
  EXPECT_FALSE(dialog->IsCovered());
  EXPECT_FALSE(root->IsCovered());
  manager_->DestroyWindow(holder);
}

TEST_F(TreeTest, AnimationRunsOnTheHostClockAndEndsWithTheWindow) {
  auto* root = MakeRoot();
  auto* window = new ProbeWindow(&log_, "w", "update");
  root->AddChild(window, false);
  window->StartAnimation(100, true, true, false);
  ASSERT_NE(window->GetAnimation(), nullptr);
  root->RunTasks(0);
  EXPECT_TRUE(log_.empty());
  time_.Advance(100);
  root->RunTasks(0);
  EXPECT_EQ(log_, std::vector<std::string>{"w:update"});
  // The window goes first: its task ends at the next tick.
  root->RemoveChild(window);
  delete window;
  time_.Advance(100);
  root->RunTasks(0);
  EXPECT_EQ(log_.size(), 1u);
  TWindow orphan;
  EXPECT_EQ(orphan.GetAnimation(), nullptr) << "no modal host";
}

}  // namespace
