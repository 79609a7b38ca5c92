// The game's child window finds its game screen; the game's text edit
// answers through its listener.
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/event.h"
#include "game/base/game_child_window.h"
#include "game/base/game_screen.h"
#include "game/base/k_text_edit.h"
#include "game/base/tests/support/game_widget_fixture.h"

namespace {

// A window that is also a game screen, which is what the child looks for. Its own answers are
// empty, as the tests only compare which screen was found.
class FakeScreenWindow : public TWindow, public GameScreen {
 public:
  void AddInputListener(InputListener*) override {}
  void RemoveInputListener(InputListener*) override {}
  const std::shared_ptr<ButtonBuffer>& GetButtonBuffer() const override { return buffer_; }
  RentView* GetRentView() const override { return nullptr; }

 private:
  // GetButtonBuffer returns a reference, so there must be a member to refer to; it stays null.
  std::shared_ptr<ButtonBuffer> buffer_;
};

using ChildWindowTest = GameWidgetTest;

TEST_F(ChildWindowTest, AChildKeepsTheGameWindowOnlyWhenItIsAGameScreen) {
  auto* screen = Build(new FakeScreenWindow(), "{ w = 800, h = 600 }");
  // The name is set before the child is built, so the screen can already be found under it.
  screen->SetName(GameChildWindow::kGameScreenName);
  auto* child = Build(new GameChildWindow(), "{ w = 10, h = 10 }", screen);
  // The cast matters: the GameScreen part of the object lies at another address than its TWindow
  // part.
  EXPECT_EQ(child->GetGameScreen(), static_cast<GameScreen*>(screen));
  child->Hide();
  EXPECT_FALSE(child->IsShown());

  // Takes the screen out of the search: the next child finds no window of the name, and the one
  // after it finds only the plain window.
  screen->SetName("elsewhere");
  auto* outside = Build(new GameChildWindow(), "{ w = 10, h = 10 }");
  EXPECT_EQ(outside->GetGameScreen(), nullptr);

  auto* plain = Build(new TWindow(), "{ w = 10, h = 10 }");
  plain->SetName(GameChildWindow::kGameScreenName);
  auto* fooled = Build(new GameChildWindow(), "{ w = 10, h = 10 }");
  EXPECT_EQ(fooled->GetGameScreen(), nullptr) << "a window of that name that is no game screen";
}

// Notes the mouse and key calls in order and refuses the character x, so a test sees both what was
// passed on and whether the answer counted.
class NotingListener : public KTextEditListener {
 public:
  bool OnMouseDown(KTextEdit*, TPoint) override {
    notes.push_back("down");
    return true;
  }
  void OnKeyDown(KTextEdit*, int8_t key, int) override { notes.push_back("key " + std::to_string(key)); }
  bool AllowCharacter(char character) override { return character != 'x'; }
  std::vector<std::string> notes;
};

TEST_F(ChildWindowTest, TheGameTextEditAsksItsListener) {
  auto* edit = Build(new KTextEdit(), "{ w = 200, h = 20, length = 20 }");
  edit->OnChar('x');
  EXPECT_EQ(edit->GetLabel(), TString("x")) << "without a listener, as its base";
  NotingListener listener;
  edit->SetListener(&listener);
  // Refused now, though the same character was accepted before the listener was set; only y is
  // added to the label.
  edit->OnChar('x');
  edit->OnChar('y');
  EXPECT_EQ(edit->GetLabel(), TString("xy"));
  edit->SetInputMode(QMTextEdit::kInputNumeric);
  // A digit passes both the numeric filter and the listener, which refuses only x.
  edit->OnChar('7');
  EXPECT_EQ(edit->GetLabel(), TString("xy7")) << "the filter first, then the listener";
  EXPECT_TRUE(edit->OnMouseDown(TPoint{1, 1}));
  edit->OnKeyDown(kKeyArrowLeft, 0);
  EXPECT_EQ(listener.notes, (std::vector<std::string>{"down", "key " + std::to_string(kKeyArrowLeft)}));
  // The listener is a local and ends with this body, while the edit lives on in the window tree,
  // so it must let go of the pointer first.
  edit->SetListener(nullptr);
}

}  // namespace
