// The window tree: attachment, lookups, hit tests, flags and covering.
#include <random>

#include "engine/windows/tests/support/windows_test_support.h"
#include "engine/windows/window_anim.h"
#include "engine/windows/window_spider.h"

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

// Trees whose covering sets lag behind their windows (opaque windows sized
// before they were attached, modal windows resized, refreshed bits set):
// the frame's refresh pass leaves every flag and covering set as SetFlags
// called on every window, parents first, leaves them.
class RefreshTree {
 public:
  explicit RefreshTree(uint32_t seed) : random_(seed) {
    windows_.push_back(&root_);
    root_.SetSize(800, 600);
    for (int i = 0; i < 60; ++i) {
      TWindow* parent = windows_[Pick(windows_.size())];
      TWindow* window = nullptr;
      switch (Pick(3)) {
        case 0: window = new TModalWindow(); break;
        case 1: window = new OpaqueWindow(); break;
        default: window = new TWindow(); break;
      }
      // Sized before or after it is attached: only the latter registers it.
      const bool full = Pick(2) == 0;
      if (Pick(2) == 0) window->SetSize(full ? 800 : 100, full ? 600 : 100);
      parent->AddChild(window, false);
      if (Pick(2) == 0) window->SetSize(full ? 800 : 100, full ? 600 : 100);
      windows_.push_back(window);
    }
    for (TWindow* window : windows_) {
      if (Pick(3) == 0) window->SetFlags(window->GetFlags() | kWindowRefreshed);
      if (Pick(8) == 0) window->SetSize(Pick(2) ? 800 : 300, 600);
      if (Pick(10) == 0) window->Hide();
    }
  }
  // Each window's flags, and each modal window's covering windows.
  std::string State() const {
    std::string state;
    for (TWindow* window : windows_) {
      state += std::to_string(window->GetFlags()) + (window->IsKindOf(TModalWindow::ClassId) ? "[" : " ");
      if (!window->IsKindOf(TModalWindow::ClassId)) continue;
      const auto* modal = static_cast<const TModalWindow*>(window);
      for (size_t i = 0; i < windows_.size(); ++i) {
        if (modal->IsCoveringChild(windows_[i])) state += std::to_string(i) + ",";
      }
      state += "] ";
    }
    return state;
  }
  TModalWindow& Root() { return root_; }
  const std::vector<TWindow*>& Windows() const { return windows_; }

 private:
  struct OpaqueWindow : TWindow {
    OpaqueWindow() { flags_ |= kWindowOpaque; }
  };
  size_t Pick(size_t count) { return random_() % count; }

  std::mt19937 random_;
  TModalWindow root_;
  std::vector<TWindow*> windows_;
};

// SetFlags on the window, then on its children, as the refresh pass did.
class SetFlagsEverywhere : public TWindowSpider {
 public:
  bool Visit(TWindow* window) override {
    window->SetFlags(window->GetFlags() & ~uint32_t{kWindowRefreshed});
    window->VisitChildren(*this, false);
    return true;
  }
};

TEST_F(TreeTest, RefreshPassLeavesFlagsAndCoveringAsSetFlagsOnEveryWindow) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    RefreshTree expected(seed);
    RefreshTree refreshed(seed);
    ASSERT_EQ(expected.State(), refreshed.State());
    SetFlagsEverywhere every;
    every.Visit(&expected.Root());
    TWindowClearFlags pass(~uint32_t{kWindowRefreshed}, true);
    pass.Visit(&refreshed.Root());
    EXPECT_EQ(refreshed.State(), expected.State());
    // The same from a window inside the tree (its modal chain unsettled).
    TWindow* inner = refreshed.Root().GetChildren().empty() ? nullptr : refreshed.Root().GetChildren().back();
    TWindow* inner_expected = expected.Root().GetChildren().empty() ? nullptr : expected.Root().GetChildren().back();
    if (inner && inner_expected) {
      inner->SetSize(800, 600);
      inner_expected->SetSize(800, 600);
      TWindowClearFlags hide(~uint32_t{kWindowShown}, false);
      hide.Visit(inner);
      inner_expected->SetFlags(inner_expected->GetFlags() & ~uint32_t{kWindowShown});
      EXPECT_EQ(refreshed.State(), expected.State());
    }
  }
}

// Setting a window's own flags again may return early; it must leave the
// tree as a change and its undoing leave it, which walk the whole modal chain.
TEST_F(TreeTest, SettingUnchangedFlagsSettlesTheModalChainAsAChangeWould) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    RefreshTree same(seed);
    RefreshTree toggled(seed);
    std::vector<TWindow*> same_windows = same.Windows();
    std::vector<TWindow*> toggled_windows = toggled.Windows();
    std::mt19937 random(seed);
    for (int step = 0; step < 40; ++step) {
      const size_t i = random() % same_windows.size();
      if (random() % 4 == 0) {
        // Sizes change without a SetFlags: covering sets lag behind again.
        const int width = random() % 2 ? 800 : 300;
        same_windows[i]->SetSize(width, 600);
        toggled_windows[i]->SetSize(width, 600);
        continue;
      }
      same_windows[i]->SetFlags(same_windows[i]->GetFlags());
      const uint32_t flags = toggled_windows[i]->GetFlags();
      toggled_windows[i]->SetFlags(flags ^ kWindowRefreshed);
      toggled_windows[i]->SetFlags(flags);
      ASSERT_EQ(toggled.State(), same.State()) << "step " << step;
    }
  }
}

// The frame skips its refresh pass while the refresh revision stands still
// since the last pass. Random edits through the public calls under the
// manager's root (windows made, attached, moved between parents, detached,
// deleted; sizes, among them the root's that SetSize tests smaller modal
// windows against, positions near the coordinates' limits, any flag bits,
// other ClearFlags masks): whenever
// an edit leaves the revision as it was, a pass changes nothing, and a pass
// over a settled tree leaves the revision alone.
class RevisionTree {
 public:
  RevisionTree(uint32_t seed, TWindowManager* manager) : random_(seed), manager_(manager) {
    manager_->SetRootWindow(root_);
    root_->SetSize(800, 600);
    alive_.push_back(root_);
  }
  ~RevisionTree() {
    std::vector<TWindow*> detached;
    for (TWindow* window : alive_) {
      if (window != root_ && !window->GetParent()) detached.push_back(window);
    }
    for (TWindow* window : detached) delete window;
    manager_->PopModal();
    manager_->DestroyPendingWindows();
  }
  void Edit() {
    TWindow* window = alive_[Pick(alive_.size())];
    TWindow* other = alive_[Pick(alive_.size())];
    const bool full = Pick(2) == 0;
    switch (Pick(11)) {
      case 0: {
        TWindow* made = nullptr;
        switch (Pick(3)) {
          case 0: made = new TModalWindow(); break;
          case 1: made = new OpaqueWindow(); break;
          default: made = new TWindow(); break;
        }
        if (Pick(2) == 0) made->SetSize(full ? 800 : 100, full ? 600 : 100);
        alive_.push_back(made);
        if (Pick(4) != 0) other->AddChild(made, Pick(2) == 0);
        break;
      }
      case 1: {
        // Few sizes, so that windows often match their modal window, the
        // root or neither.
        static constexpr int32_t kWidths[] = {800, 900, 300, 100};
        window->SetSize(kWidths[Pick(4)], full ? 600 : 100);
        break;
      }
      case 2: {
        const int32_t far = Pick(2) == 0 ? INT32_MAX - static_cast<int32_t>(Pick(1000)) : 0;
        window->SetPosition(far, static_cast<int32_t>(Pick(50)));
        break;
      }
      case 3: window->SetFlags(static_cast<uint32_t>(random_())); break;
      case 4: window->SetFlags(window->GetFlags() ^ (Pick(2) ? kWindowShown : kWindowRefreshed)); break;
      case 5:
        if (window != root_ && window->GetParent()) window->GetParent()->RemoveChild(window);
        break;
      case 6:
        if (window != root_) other->AddChild(window, Pick(2) == 0);
        break;
      case 7: {
        if (window == root_) break;
        std::erase_if(alive_, [window](TWindow* w) { return w != window && window->IsAncestorOf(w); });
        std::erase(alive_, window);
        delete window;
        break;
      }
      case 8: window->ClearFlags(~(Pick(2) ? uint32_t{kWindowOpaque} : uint32_t{kWindowShown}), Pick(2) == 0); break;
      // Registered again against the root, as SetSize judges covering.
      case 9: window->SetSize(window->GetWidth(), window->GetHeight()); break;
      default: window->SetFlags(window->GetFlags() | kWindowOpaque); break;
    }
  }
  // Each live window's flags and size, and each modal window's covering
  // windows, in the order they were made.
  std::string State() const {
    std::string state;
    for (TWindow* window : alive_) {
      state += std::to_string(window->GetFlags()) + ":" + std::to_string(window->GetWidth()) + "x" +
               std::to_string(window->GetHeight());
      if (window->IsKindOf(TModalWindow::ClassId)) {
        const auto* modal = static_cast<const TModalWindow*>(window);
        state += "[";
        for (size_t i = 0; i < alive_.size(); ++i) {
          if (modal->IsCoveringChild(alive_[i])) state += std::to_string(i) + ",";
        }
        state += "]";
      }
      state += " ";
    }
    return state;
  }
  TModalWindow& Root() { return *root_; }

 private:
  struct OpaqueWindow : TWindow {
    OpaqueWindow() { flags_ |= kWindowOpaque; }
  };
  size_t Pick(size_t count) { return random_() % count; }

  std::mt19937 random_;
  TWindowManager* manager_;
  TModalWindow* root_ = new TModalWindow();
  std::vector<TWindow*> alive_;
};

TEST_F(TreeTest, TheRefreshRevisionFollowsEveryChangeThePassWouldMake) {
  int skippable = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE(seed);
    RevisionTree tree(seed, manager_);
    TWindowClearFlags pass(~uint32_t{kWindowRefreshed}, true);
    pass.Visit(&tree.Root());
    uint64_t passed = TWindow::GetRefreshRevision();
    for (int step = 0; step < 150; ++step) {
      SCOPED_TRACE(step);
      tree.Edit();
      const bool unchanged = TWindow::GetRefreshRevision() == passed;
      const std::string before = tree.State();
      pass.Visit(&tree.Root());
      if (unchanged) {
        ++skippable;
        ASSERT_EQ(tree.State(), before) << "a pass the frame would skip changed the tree";
      }
      passed = TWindow::GetRefreshRevision();
      // Settled: a second pass changes nothing and counts nothing.
      const std::string settled = tree.State();
      pass.Visit(&tree.Root());
      ASSERT_EQ(tree.State(), settled);
      ASSERT_EQ(TWindow::GetRefreshRevision(), passed);
    }
  }
  EXPECT_GT(skippable, 1000) << "edits that change nothing the pass reads leave the revision";
}

struct FullOpaqueWindow : TWindow {
  FullOpaqueWindow() { flags_ |= kWindowOpaque; }
};

// SetSize judges covering against the root and SetFlags against the modal
// window: on a modal window wider than the root, each undoes the other with
// the sizes and flags unchanged, and the revision counts it (a second
// covering window keeps the modal window's own opaque bit still).
TEST_F(TreeTest, TheRefreshRevisionCountsCoveringChangesAlone) {
  TModalWindow* root = MakeRoot();
  root->SetSize(800, 600);
  auto* wide = new TModalWindow();
  root->AddChild(wide, false);
  wide->SetSize(900, 600);
  auto* kept = new FullOpaqueWindow();
  auto* cover = new FullOpaqueWindow();
  wide->AddChild(kept, false);
  wide->AddChild(cover, false);
  for (TWindow* window : {kept, cover}) {
    window->SetSize(900, 600);
    window->SetFlags(window->GetFlags());
  }
  ASSERT_TRUE(wide->IsCoveringChild(cover));
  uint64_t revision = TWindow::GetRefreshRevision();
  cover->SetSize(900, 600);
  EXPECT_FALSE(wide->IsCoveringChild(cover));
  EXPECT_NE(TWindow::GetRefreshRevision(), revision) << "SetSize took the window out";
  revision = TWindow::GetRefreshRevision();
  cover->SetFlags(cover->GetFlags());
  EXPECT_TRUE(wide->IsCoveringChild(cover));
  EXPECT_NE(TWindow::GetRefreshRevision(), revision) << "SetFlags put it back";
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
