// The in-game windows of the shipped layout drawn on OpenGL and read back
// (xvfb-run with Mesa): the action bar's build button by level and state,
// its small buttons; the player panels' plates, district icons and the
// veil of a player who is out; the buy pop-up's buttons by their enables.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/event.h"
#include "entity/time_context.h"
#include "game/base/kestrane_button.h"
#include "game/base/tooltip_window.h"
#include "game/presentation/tests/pixels/game_layout_pixels.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/player_view2_interface.h"
#include "game/windows/action_bar_view.h"
#include "game/windows/buy_view.h"
#include "gen_src/DistrictData.pb.h"

namespace {

// The generated pictures' colours.
constexpr uint32_t kFaceUp = 0xFFFFFFFF;
constexpr uint32_t kFaceDisabled = 0xFFD9D6CC;
constexpr uint32_t kBarPaper = 0xFFF4F1E8;
constexpr uint32_t kGold = 0xFFE0A526;
constexpr uint32_t kDisabledInk = 0xFF9AA09D;
constexpr uint32_t kSeatColour[2] = {0xFFEE2121, 0xFF50A014};
constexpr uint32_t kBrown = 0xFFA65220;
constexpr uint32_t kAzure = 0xFFC3D5EB;

class InGameWindowsPixels : public GameLayoutPixels {
 protected:
  void SetUp() override {
    GameLayoutPixels::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The pop-ups' entity pictures and the token icons.
    for (const char* folder : {"menu", "game_static"}) {
      ScanFolder((std::string(KESTRANE_BUILD_ASSETS_DIR) + "/" + folder).c_str(), (std::string(folder) + "/").c_str());
    }
    screen_ = OpenTwoSeatScreen();
    ASSERT_NE(screen_, nullptr);
    bar_ = dynamic_cast<ActionBarView*>(screen_->GetBoundWindow("actionbarview"));
    ASSERT_NE(bar_, nullptr);
  }
  GameModel* Model() { return KestraneGame::Instance()->GetController()->GetModel(); }

  // The first row, from the top of the band, that holds a run of at least
  // `length` pixels of the colour; none when no row does.
  std::optional<int> RowWithRun(uint32_t colour, int length, int top, int bottom, int left, int right) {
    for (int y = top; y < bottom; ++y) {
      int run = 0;
      for (int x = left; x < right; ++x) {
        run = Near(colour, Pixel(x, y), 3) ? run + 1 : 0;
        if (run >= length) return y;
      }
    }
    return std::nullopt;
  }

  GameWindow* screen_ = nullptr;
  ActionBarView* bar_ = nullptr;
};

// The build button's slot: a point of its face's top left, away from the
// label, and the centres of its badge's three pips.
constexpr TPoint kBuildFace{480, 558};
constexpr TPoint kBuildPips[3] = {{502, 589}, {511, 589}, {520, 589}};

TEST_F(InGameWindowsPixels, TheBuildButtonByLevelAndState) {
  bar_->Show();
  struct Case {
    int level;
    bool shown;
    uint32_t face;
    int gold_pips;
    int grey_pips;
  };
  const Case cases[] = {
      {0, false, kFaceDisabled, 0, 0}, {0, true, kFaceUp, 0, 0}, {3, true, kFaceUp, 2, 0},
      {3, false, kFaceDisabled, 0, 2}, {4, true, kFaceUp, 3, 0}, {1, false, kFaceDisabled, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.shown ? " shown" : " hidden"));
    bar_->SetBuildLevel(c.level);
    if (c.shown) {
      bar_->ShowButton(7);
    } else {
      bar_->HideButton(7);
    }
    DrawFrame();
    EXPECT_TRUE(Near(c.face, Pixel(kBuildFace.x, kBuildFace.y), 3)) << std::hex << Pixel(kBuildFace.x, kBuildFace.y);
    int gold = 0, grey = 0;
    for (const TPoint& pip : kBuildPips) {
      gold += Near(kGold, Pixel(pip.x, pip.y), 12) ? 1 : 0;
      grey += Near(kDisabledInk, Pixel(pip.x, pip.y), 12) ? 1 : 0;
    }
    EXPECT_EQ(gold, c.gold_pips);
    EXPECT_EQ(grey, c.grey_pips);
  }

  // Hidden with the bar: only the table shows.
  bar_->Hide();
  DrawFrame();
  EXPECT_TRUE(Near(0xFFFFFFFF, Pixel(kBuildFace.x, kBuildFace.y), 1));
}

// The last slot's log, menu and zoom buttons lie on the bar: an ink ring
// round each, paper between them; the menu's middle bar is teal.
TEST_F(InGameWindowsPixels, TheSmallButtonsSitOnTheBar) {
  bar_->Show();
  DrawFrame();
  const int middle = 544 + 15 + 12;
  for (int left : {708, 735, 762}) {
    uint32_t darkest = 0xFF;
    for (int x = left; x < left + 5; ++x) darkest = std::min(darkest, (Pixel(x, middle) >> 8) & 0xFF);
    EXPECT_LT(darkest, 0x80u) << left;
  }
  EXPECT_TRUE(Near(kBarPaper, Pixel(734, 590), 3)) << std::hex << Pixel(734, 590);
  EXPECT_TRUE(Near(0xFF1F8A84, Pixel(748, middle), 24)) << std::hex << Pixel(748, middle);
}

// Resting on a bar button shows its hint above the bar: a box of the
// game's grey behind the text; leaving the button hides it.
TEST_F(InGameWindowsPixels, RestingOnABarButtonShowsItsHint) {
  auto* hint = static_cast<TooltipWindow*>(screen_->GetBoundWindow("tooltip"));
  ASSERT_NE(hint, nullptr);
  TooltipWindow::SetBackgroundColor(0.95f, 0.95f, 0.95f, 1.0f);
  KestraneButton::SetTooltipWindow(hint);
  bar_->Show();
  bar_->ShowButton(10);
  const auto send = [this](int32_t type, int x, int y) {
    TEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    manager_->HandleEvent(event);
  };
  const auto grey_pixels = [this] {
    int count = 0;
    for (int y = 510; y < 544; ++y) {
      for (int x = 620; x < 760; ++x) count += Near(0xFFF2F2F2, Pixel(x, y), 3) ? 1 : 0;
    }
    return count;
  };
  auto* done = dynamic_cast<KestraneButton*>(bar_->FindChild("Btn_ActionBar_Done", -1));
  ASSERT_NE(done, nullptr);
  KVTimeContext::Instance()->Tick();
  // The done button, in the bar's ninth slot; its window animation runs
  // here, not the screen's (which would start loading the game).
  send(kEventMouseMove, 660, 570);
  for (int frame = 0; frame < 30; ++frame) {
    clock_.Advance(16);
    KVTimeContext::Instance()->Tick();
    done->Update();
  }
  ASSERT_TRUE(hint->IsShown());
  DrawFrame();
  EXPECT_GT(grey_pixels(), 400);

  send(kEventMouseMove, 400, 300);
  EXPECT_FALSE(hint->IsShown());
  DrawFrame();
  EXPECT_EQ(grey_pixels(), 0);
  KestraneButton::SetTooltipWindow(nullptr);
}

// Each panel's name plate is its seat's colour; an owned district's icon
// shows its group's colour, faded when mortgaged, an unowned one none; the
// panel of a player who is out lies under a veil.
TEST_F(InGameWindowsPixels, PlayerPanelsBySeat) {
  GameModel* model = Model();
  Player* first = model->GetPlayer(0);
  for (int id : {0, 2}) {
    District* district = model->GetDistrictById(id);
    first->AddDistrict(district);
    district->SetOwner(first);
  }
  model->GetDistrictById(2)->GetData()->set_mortgage_value(100);
  screen_->BindPlayerPanels();
  ASSERT_EQ(screen_->GetPlayerPanelCount(), 4);
  screen_->GetPlayerPanel(0)->Refresh();
  DrawFrame();
  // Seats 0 and 1 at (4, 4) and (596, 4); the plate's right part, past the
  // name.
  EXPECT_TRUE(Near(kSeatColour[0], Pixel(4 + 140, 4 + 16), 3)) << std::hex << Pixel(144, 20);
  EXPECT_TRUE(Near(kSeatColour[1], Pixel(596 + 140, 4 + 16), 3)) << std::hex << Pixel(736, 20);
  // District icons by id at (10 + 8 id, 88) in the panel; a point clear of
  // the mortgage cross.
  const auto icon_point = [](int id) { return TPoint{4 + 10 + 8 * id + 6, 4 + 88 + 6}; };
  EXPECT_TRUE(Near(kBrown, Pixel(icon_point(0).x, icon_point(0).y), 3));
  const uint32_t mortgaged = Pixel(icon_point(2).x, icon_point(2).y);
  EXPECT_FALSE(Near(kAzure, mortgaged, 12)) << "faded";
  EXPECT_GT((mortgaged >> 16) & 0xFF, ((kAzure >> 16) & 0xFF) + 16) << "toward the paper";
  EXPECT_TRUE(Near(kBarPaper, Pixel(icon_point(1).x, icon_point(1).y), 3)) << "not owned";

  const TPoint clear{30, 60};
  EXPECT_TRUE(Near(kBarPaper, Pixel(596 + clear.x, 4 + clear.y), 3));
  screen_->GetPlayerPanel(1)->SetActive(false);
  DrawFrame();
  const uint32_t veiled = Pixel(596 + clear.x, 4 + clear.y);
  EXPECT_LT((veiled >> 16) & 0xFF, 0xC0u) << std::hex << veiled;
  EXPECT_TRUE(Near(kBarPaper, Pixel(4 + clear.x, 4 + clear.y), 3)) << "the other panel";
}

// The buy button comes first, the auction button under it: whichever is
// off shows the disabled face. The texts are drawn in ink on the paper.
// Hidden, the table shows through.
TEST_F(InGameWindowsPixels, TheBuyPopUpsButtonsByTheirEnables) {
  BuyView buy;
  buy.SetPriceText(2400);
  const auto face_rows = [this] {
    return std::pair{RowWithRun(kFaceDisabled, 120, 110, 490, 200, 600), RowWithRun(kFaceUp, 120, 111, 489, 201, 599)};
  };
  buy.Show(3, false, true);
  DrawFrame();
  auto [disabled, enabled] = face_rows();
  ASSERT_TRUE(disabled && enabled);
  EXPECT_LT(*disabled, *enabled) << "buy off, above";
  // The title across the frame's top, the advice atop the column right of
  // the card's place.
  const auto ink = [this](int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) count += ((Pixel(x, y) >> 8) & 0xFF) < 0x80 ? 1 : 0;
    }
    return count;
  };
  EXPECT_GT(ink(300, 56, 500, 92), 50) << "the title is drawn in ink";
  EXPECT_GT(ink(420, 108, 580, 170), 50) << "the advice is drawn in ink";

  buy.Show(3, true, false);
  DrawFrame();
  std::tie(disabled, enabled) = face_rows();
  ASSERT_TRUE(disabled && enabled);
  EXPECT_GT(*disabled, *enabled) << "auction off, below";

  EXPECT_TRUE(Near(kBarPaper, Pixel(250, 140), 3));
  buy.Hide();
  DrawFrame();
  EXPECT_TRUE(Near(0xFFFFFFFF, Pixel(250, 140), 1));
}

}  // namespace
