#pragma once
// The special, railroad, hazard, earthquake and planning-permission panels
// built the way the layout builds them: each with its placement buttons,
// its kind buttons and greyed windows and its texts, over the shipped
// strings, with the window script running; a listener that notes what the
// panels report, and a game screen with a fake action bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/windows/button.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "engine/windows/text.h"
#include "engine/windows/window_style.h"
#include "game/base/button_buffer.h"
#include "game/base/game_child_window.h"
#include "game/base/game_screen.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "game/windows/tests/support_panel.h"

// Notes the building types reported and every other report by name.
class NotingBuildListener : public BuildListener {
 public:
  void OnBuildingTypeChosen(int code) override { codes.push_back(code); }
  void OnBuy() override { notes.push_back("buy"); }
  void OnCancel() override { notes.push_back("cancel"); }
  void OnBuildingSelected(BuildingViewInterface*) override { notes.push_back("selected"); }
  void OnBuildingPlaced(BuildingViewInterface*) override { notes.push_back("placed"); }
  void OnDestroy(BuildingViewInterface*) override { notes.push_back("destroy"); }
  void OnChoiceDropped(BuildingViewInterface*) override { notes.push_back("dropped"); }
  void OnRotate(BuildingViewInterface*) override { notes.push_back("rotate"); }
  void OnBuildingLifted(BuildingViewInterface*) override { notes.push_back("lifted"); }

  std::vector<int> codes;
  std::vector<std::string> notes;
};

class RailroadNotingBar : public ActionBarViewInterface {
 public:
  void ShowButton(int) override {}
  void HideButton(int) override {}
  void HideAllButtons() override {}
  uint32_t TakePressedAction() override { return 0; }
  void SetBuildLevel(int) override {}
  void ShowRailroadDisabled(bool shown) override { railroad_disabled.push_back(shown); }

  std::vector<bool> railroad_disabled;
};

// A game screen window with the fake bar (or none).
class BarScreenWindow : public TWindow, public GameScreen {
 public:
  void AddInputListener(InputListener*) override {}
  void RemoveInputListener(InputListener*) override {}
  const std::shared_ptr<ButtonBuffer>& GetButtonBuffer() const override { return buffer_; }
  RentView* GetRentView() const override { return nullptr; }
  ActionBarViewInterface* GetActionBar() const override { return bar; }

  ActionBarViewInterface* bar = nullptr;

 private:
  std::shared_ptr<ButtonBuffer> buffer_;
};

class SpecialPanelsTest : public WithWindowScript<PanelTest> {
 protected:
  // What a panel's layout gives it besides the placement buttons.
  enum class ChildKind { kButton, kGreyed, kText };
  using Children = std::vector<std::pair<std::string, ChildKind>>;

  static constexpr const char* kPlacementButtons[] = {"Btn_RotateLeft", "Btn_RotateRight", "Btn_Destroy",
                                                      "Btn_Buy", "Btn_Cancel"};

  void SetUp() override {
    WithWindowScript<PanelTest>::SetUp();
    StartWindowScript();
    screen_ = Build(new BarScreenWindow(), "{ w = 800, h = 600 }");
    screen_->SetName(GameChildWindow::kGameScreenName);
  }

  // The panel over the whole screen with the placement buttons and the
  // children, initialised as the layout initialises it.
  template <class W>
  W* MakePanel(W* panel, const Children& children, bool placement_buttons = true) {
    Add(screen_, panel, TRect{0, 0, 800, 600});
    int y = 0;
    if (placement_buttons) {
      for (const char* name : kPlacementButtons) {
        Child(panel, new TButton(), name, TRect{0, y, 40, y + 30});
        y += 32;
      }
    }
    for (const auto& [name, kind] : children) {
      TWindow* child = kind == ChildKind::kButton   ? static_cast<TWindow*>(new TButton())
                       : kind == ChildKind::kGreyed ? new TWindow()
                                                    : static_cast<TWindow*>(new TText(true));
      Child(panel, child, name.c_str(), TRect{600, y % 560, 780, y % 560 + 30});
      y += 32;
    }
    TWindowStyle style(tables_.Make("{}"));
    panel->Init(&style);
    panel->PostInit(&style);
    return panel;
  }
  // Each kind's button and its greyed window.
  static Children KindPairs(const std::vector<std::string>& buttons) {
    Children children;
    for (const std::string& button : buttons) {
      children.emplace_back(button, ChildKind::kButton);
      children.emplace_back(button + "_Disabled", ChildKind::kGreyed);
    }
    return children;
  }
  static Children With(Children children, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) children.emplace_back(text, ChildKind::kText);
    return children;
  }

  static bool Shown(TWindow* panel, const std::string& name) {
    TWindow* child = panel->FindChild(name.c_str(), -1);
    return child && child->IsShown();
  }
  static std::string Label(TWindow* panel, const std::string& name) {
    return static_cast<TText*>(panel->FindChild(name.c_str(), -1))->GetLabel().CStr();
  }
  // The names of the given windows that show, in their order.
  static std::vector<std::string> ShownOf(TWindow* panel, const std::vector<std::string>& names) {
    std::vector<std::string> shown;
    for (const std::string& name : names)
      if (Shown(panel, name)) shown.push_back(name);
    return shown;
  }

  BarScreenWindow* screen_ = nullptr;
  NotingBuildListener listener_;
};
