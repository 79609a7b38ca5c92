// What the menus show a player: every button's hint beside it on the
// screen (through the pointer, as a player rests it), the main menu's
// title and saved notice, the set-up rows' captions and list arrow, and the
// first-profile editor's name box, caret and chosen token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/layered_window.h"
#include "engine/windows/window_manager.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/tests/support/setup_menu_fixture.h"

namespace {

// Lays out the menus and compares what they show in screen pixels. Window rectangles are relative
// to their parent, so ScreenRect converts them before windows of different parents are compared or
// the pointer is placed. CollectHintButtons gathers the shown buttons that have a hint, and
// ExpectHintsOnScreen visits them in turn through the window manager's mouse events. The tests
// switch screens by running the menus' script calls, let a frame pass and then look children up by
// name.
class MenuLooksTest : public SetupMenuTest {
 protected:
  // The window's rectangle on the screen (the menus' modal lies at 0, 0).
  static TRect ScreenRect(const TWindow* window) {
    TRect rect = window->GetRect();
    // The window's own offset is already in rect, so the walk starts at the parent. A button at
    // left 10 in a panel at left 100, under a root at 0, comes out at 110.
    for (const TWindow* w = window->GetParent(); w; w = w->GetParent()) {
      rect = OffsetRect(rect, w->GetRect().left, w->GetRect().top);
    }
    return rect;
  }
  static bool Overlap(const TRect& a, const TRect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: a right of
    // 100 against a left of 100 gives false.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }
  static void CollectHintButtons(TWindow* window, std::vector<KestraneButton*>* buttons) {
    for (TWindow* child : window->GetChildren()) {
      // Skipping before the recursion leaves out the whole subtree of a hidden window, even
      // children whose own flag says shown.
      if (!child->IsShown()) continue;
      if (child->IsKindOf(KestraneButton::GetFactory()) &&
          !static_cast<KestraneButton*>(child)->GetTooltipKey().IsEmpty()) {
        buttons->push_back(static_cast<KestraneButton*>(child));
      }
      CollectHintButtons(child, buttons);
    }
  }
  // Rests the pointer on each hinted button of the screen shown: its hint
  // shows whole on the screen, off the pointer, then goes with the pointer.
  void ExpectHintsOnScreen(MenuWindow* screen) {
    ASSERT_TRUE(screen && screen->IsShown());
    std::vector<KestraneButton*> buttons;
    CollectHintButtons(screen, &buttons);
    // Without this a screen with no hinted button would pass with nothing checked.
    ASSERT_FALSE(buttons.empty()) << screen->GetName().CStr();
    for (KestraneButton* button : buttons) {
      SCOPED_TRACE(button->GetName().CStr());
      const TRect rect = ScreenRect(button);
      const TPoint pointer{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
      manager_->HandleEvent(Event(kEventMouseMove, pointer.x, pointer.y));
      Frame(20);
      TooltipWindow* tooltip = KestraneButton::GetTooltipWindow();
      ASSERT_NE(tooltip, nullptr);
      ASSERT_TRUE(tooltip->IsShown());
      // The tooltip window is reached without naming a button, so comparing the text catches a
      // hint left over from the previous one.
      EXPECT_EQ(std::string(tooltip->GetTextWindow()->GetLabel().CStr()), Text(button->GetTooltipKey().CStr()));
      const TRect box = OffsetRect(tooltip->GetBoxRect(), ScreenRect(tooltip).left, ScreenRect(tooltip).top);
      EXPECT_GE(box.left, 0);
      EXPECT_GE(box.top, 0);
      // Right and bottom lie one past the last pixel, so a box may end exactly at 800 or 600.
      EXPECT_LE(box.right, 800);
      EXPECT_LE(box.bottom, 600);
      EXPECT_FALSE(RectContains(box, pointer)) << "the hint leaves the pointer on its button";
      // Moving to the corner takes the pointer off the button, so the next one starts with no hint
      // showing. No hinted button may lie at this point.
      manager_->HandleEvent(Event(kEventMouseMove, 2, 2));
      Frame();
      EXPECT_FALSE(tooltip->IsShown());
    }
  }
};

TEST_F(MenuLooksTest, EveryHintShowsWholeOnTheScreenBesideItsButton) {
  auto model = MakeGame({SeatKind::kComputer, SeatKind::kComputer});
  // The slots are filled before the menus open, so the load screen has a game in each of them.
  for (int slot = 1; slot <= KestraneGame::kLastSaveSlot; ++slot) SaveSlot(slot, model.get());
  root_ = OpenMenus();
  ASSERT_NE(root_, nullptr);
  ExpectHintsOnScreen(root_->GetMainMenu());
  Run("OnMainMenuButtonLoad()");
  Frame();
  ExpectHintsOnScreen(root_->GetScreen("loadmenu"));
}

TEST_F(MenuLooksTest, TheMainMenuShowsTheGamesNameAndItsNoticeClearOfIt) {
  root_ = OpenMenus();
  ASSERT_NE(root_, nullptr);
  MenuWindow* menu = root_->GetMainMenu();
  TWindow* logo = menu->FindChild("logo", -1);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(Label(menu, "logo_title"), Text("windowtitle"));
  TText* title = Child<TText>(menu, "logo_title");
  ASSERT_NE(title, nullptr);
  // The bounds of the text itself are measured, since the title's window may be larger than its
  // letters.
  const TRect title_box = OffsetRect(title->GetTextBounds(), ScreenRect(title).left, ScreenRect(title).top);
  const TRect logo_rect = ScreenRect(logo);
  EXPECT_TRUE(title_box.left >= logo_rect.left && title_box.right <= logo_rect.right &&
              title_box.top >= logo_rect.top && title_box.bottom <= logo_rect.bottom)
      << "the name lies on the plate";
  TWindow* notice = menu->FindChild("game_saved", -1);
  ASSERT_NE(notice, nullptr);
  for (TWindow* child : menu->GetChildren()) {
    // The notice would overlap itself. Hidden children are still compared, because their place
    // counts once they show.
    if (child == notice) continue;
    EXPECT_FALSE(Overlap(ScreenRect(notice), ScreenRect(child))) << child->GetName().CStr();
  }
}

TEST_F(MenuLooksTest, TheSetupRowsCaptionsClearTheNextChoiceAndTheListHasItsArrow) {
  AddProfile(kProfileHuman, "Ann");
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  for (int row = 1; row <= SetupMenu::kRows; ++row) {
    // Each caption is held against the selector after it, so types 0 and 1 cover the pairs 0-1 and
    // 1-2.
    for (int type = 0; type < 2; ++type) {
      const std::string caption = "player" + std::to_string(row) + "_type_selector_" + std::to_string(type) + ".caption";
      TText* text = Child<TText>(setup, caption);
      TWindow* next = setup->FindChild(
          ("player" + std::to_string(row) + "_type_selector_" + std::to_string(type + 1)).c_str(), -1);
      ASSERT_TRUE(text && next) << caption;
      EXPECT_LT(ScreenRect(text).left + text->GetTextBounds().right, ScreenRect(next).left) << caption;
    }
    const std::string arrow = "player" + std::to_string(row) + "_selector_arrow";
    EXPECT_TRUE(ShowsPicture(setup, arrow, "ui/common/arrow_down_01")) << arrow;
  }
}

TEST_F(MenuLooksTest, TheFirstProfileEditorShowsItsNameBoxCaretAndChosenToken) {
  root_ = OpenMenus();
  ASSERT_NE(root_, nullptr);
  Run("OnMainMenuButtonNew()");
  Frame();
  MenuWindow* editor = root_->GetPlayerProfileMenu();
  ASSERT_TRUE(editor->IsShown());
  auto* field = Child<TCustomTextEdit>(editor, "0_profile_name");
  TWindow* box = editor->FindChild("0_profile_name_box", -1);
  ASSERT_TRUE(field && box);
  const TRect field_rect = ScreenRect(field);
  const TRect box_rect = ScreenRect(box);
  EXPECT_TRUE(box->IsShown());
  EXPECT_TRUE(box_rect.left <= field_rect.left && box_rect.right >= field_rect.right &&
              box_rect.top <= field_rect.top && box_rect.bottom >= field_rect.bottom);
  EXPECT_EQ(manager_->GetFocus(), field) << "typing goes to the name, where the caret blinks";
  field->SetLabel(std::string(16, 'W').c_str());
  EXPECT_LE(field->GetTextBounds().right, field->GetWidth()) << "the longest name fits its box";
  // The width alone is not enough: a name wrapped onto a second line could still be narrow enough.
  EXPECT_EQ(field->GetLayout()->GetLineCount(), 1);

  int chosen = 0;
  for (int column = 1; column <= 6; ++column) {
    auto* button = Child<TButton>(editor, "0_token_btn_" + std::to_string(column));
    ASSERT_NE(button, nullptr);
    const std::vector<TWindow*>& layer = button->GetLayer(button->GetCurrentLayer());
    ASSERT_FALSE(layer.empty());
    ASSERT_TRUE(layer[0]->IsKindOf(TImage::GetFactory()));
    // The letters follow the order of the buttons: column 1 takes 'd' and column 6 takes 'h'.
    const std::string picture = std::string("menu/ico_avatar_") + "dvtpkh"[column - 1];
    // Textures are compared by pointer, which relies on Get returning the same object for the same
    // name.
    const bool on = static_cast<TImage*>(layer[0])->GetTexture() == TTexture::Get((picture + "_on").c_str(), 0);
    EXPECT_EQ(on, button->IsToggledOn()) << picture;
    chosen += on ? 1 : 0;
  }
  // Picture and toggle state could agree on every button with none chosen, so the count must be
  // exactly one.
  EXPECT_EQ(chosen, 1);
}

}  // namespace
