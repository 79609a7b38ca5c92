// Layered windows: children join the current layer or every layer, and the
// shown children are exactly the selected layer's after every step.
#include <set>

#include "engine/windows/layered_window.h"
#include "engine/windows/tests/support/widget_test_support.h"

namespace {

// Checks how a three-layer window files its children into layers and which of them it then shows.
// Tests add children between calls to SelectLayer, so the layer selected at the time of an add
// decides where the child goes. They then compare what the children report through IsShown with
// the contents of a layer. SetUp puts the layered window under the root before a test body runs,
// and the helpers depend on that.
class LayeredWindowTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    layered_ = Add(root_, new TLayeredWindow(3), TRect{0, 0, 100, 100});
  }
  TWindow* Child(const std::string& name) {
    auto* child = new ProbeWindow(&log_, name);
    layered_->AddChild(child, true);
    return child;
  }
  std::set<TWindow*> Shown() const {
    std::set<TWindow*> shown;
    for (TWindow* child : layered_->GetChildren()) {
      if (child->IsShown()) shown.insert(child);
    }
    return shown;
  }
  // A set drops duplicates, so a child that joined a layer twice counts once here. Tests that care
  // about double entries look at GetLayer itself.
  std::set<TWindow*> LayerSet(int32_t layer) const {
    const auto& windows = layered_->GetLayer(layer);
    return std::set<TWindow*>(windows.begin(), windows.end());
  }

  TLayeredWindow* layered_ = nullptr;
};

TEST_F(LayeredWindowTest, SelectingShowsExactlyTheLayer) {
  TWindow* up = Child("up");
  layered_->SelectLayer(1);
  TWindow* down = Child("down");
  layered_->SelectLayer(TLayeredWindow::kAllLayers);
  TWindow* label = Child("label");
  // The first child was added before SelectLayer was called, so this also pins layer 0 as the
  // starting layer.
  EXPECT_EQ(LayerSet(0), (std::set<TWindow*>{up, label}));
  EXPECT_EQ(LayerSet(1), (std::set<TWindow*>{down, label}));
  EXPECT_EQ(LayerSet(2), (std::set<TWindow*>{label}));

  // Out-of-range layers (scripts reach SelectLayer with any number) change
  // nothing.
  const int32_t steps[] = {0, 2, 1, -1, 3, 1, -2, INT32_MAX, INT32_MIN, 2, 0};
  int32_t current = layered_->GetCurrentLayer();
  std::set<TWindow*> shown = Shown();
  for (int32_t layer : steps) {
    layered_->SelectLayer(layer);
    const bool valid = layer >= -1 && layer < 3;
    if (valid) {
      current = layer;
      // Selecting -1 shows layer 0's children while the current layer stays -1. After step 1 the
      // set is {down, label}, step -1 makes it {up, label}, and the rejected 3 leaves both values
      // as they were.
      shown = LayerSet(layer == -1 ? 0 : layer);
    }
    EXPECT_EQ(layered_->GetCurrentLayer(), current) << layer;
    EXPECT_EQ(Shown(), shown) << layer;
  }
}

TEST_F(LayeredWindowTest, ReselectingTheCurrentLayerKeepsWhatAScriptChanged) {
  TWindow* up = Child("up");
  layered_->SelectLayer(1);
  TWindow* down = Child("down");
  layered_->SelectLayer(0);
  // Both changes go against layer 0. If selecting the current layer again applied it afresh, up
  // would come back and down would be hidden.
  up->Hide();
  down->Show();
  layered_->SelectLayer(0);
  EXPECT_FALSE(up->IsShown());
  EXPECT_TRUE(down->IsShown());
}

TEST_F(LayeredWindowTest, RemovedChildLeavesEveryLayer) {
  layered_->SelectLayer(TLayeredWindow::kAllLayers);
  TWindow* everywhere = Child("everywhere");
  layered_->SelectLayer(2);
  layered_->AddChild(everywhere, false);  // already a child: joins layer 2 once more
  EXPECT_EQ(layered_->GetLayer(2).size(), 2u);
  // Moving it to another parent takes every entry out of the layers: one
  // left behind would outlive the window.
  auto* other = Add(root_, new TWindow(), TRect{0, 0, 10, 10});
  other->AddChild(everywhere, false);
  for (int32_t layer = 0; layer < 3; ++layer) {
    const auto& windows = layered_->GetLayer(layer);
    // Layer 2 held the window twice, so a removal that erased just the first match would fail
    // here.
    EXPECT_EQ(std::count(windows.begin(), windows.end(), everywhere), 0) << layer;
  }
  layered_->SelectLayer(0);
  EXPECT_TRUE(everywhere->IsShown()) << "a window of another parent is not touched";
}

TEST_F(LayeredWindowTest, RefusedChildJoinsNoLayer) {
  EXPECT_FALSE(layered_->AddChild(layered_, false));
  EXPECT_FALSE(layered_->AddChild(nullptr, false));
  EXPECT_TRUE(layered_->GetLayer(0).empty());
}

TEST_F(LayeredWindowTest, CannotBeMadeByName) {
  EXPECT_EQ(TLayeredWindow::GetFactory()(), nullptr);
  EXPECT_TRUE(layered_->IsKindOf(TLayeredWindow::GetFactory()));
  EXPECT_TRUE(layered_->IsKindOf(TWindow::GetFactory()));
  EXPECT_STREQ(layered_->GetClassName(), "TLayeredWindow");
}

}  // namespace
