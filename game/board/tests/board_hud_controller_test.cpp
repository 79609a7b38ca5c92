// The board HUD's reactions by zoom state: zoom calls, cursors, the
// district card's calls and whether the event is consumed; the resting
// card's place beside the pointer.
#include "game/board/board_hud_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/windows/window.h"
#include "entity/time_context.h"
#include "game/base/cursor_mode.h"
#include "game/base/tooltip.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/view_interfaces/board_hud_host.h"
#include "game/view_interfaces/board_zoom.h"
#include "game/view_interfaces/district_card_interface.h"

namespace {

// Anchors and spaces at distinct screen points; zoom steps never end.
class HudTestBoard : public BoardViewInterface {
 public:
  // Always true, so the zoom never hears that a limit was reached and stays in its running state
  // until a test changes it.
  bool ZoomIn(const TVec2&, float) override { return true; }
  bool ZoomOut(const TVec2&, float) override { return true; }
  // Recorded so that tests can check both how far the camera moved and whether it moved at all.
  void Pan(const TVec2& delta) override { pans.push_back(delta); }
  float GetZoom() const override { return 1.0f; }
  float GetZoomInStep() const override { return 1.1f; }
  float GetZoomOutStep() const override { return 0.9f; }
  // District n has its anchor at cell (n, 2), which lands on screen at (100 * n, 100); district 4
  // is at (400, 100).
  CityCell GetDistrictAnchorCell(int district_id) const override { return {district_id, 2}; }
  TVec2 DistrictCellToScreen(int x, int y) const override {
    return TVec2(static_cast<float>(100 * x), static_cast<float>(50 * y));
  }
  TVec2 GetSpaceScreenPosition(int position) const override {
    return TVec2(static_cast<float>(20 * position), 500.0f);
  }
  std::vector<TVec2> pans;
};

// Both a window and a HUD host, because the controller's factory takes a window and accepts it
// only if it is a host as well.
class HudTestHost : public TWindow, public BoardHUDHost {
 public:
  HudTestHost() : zoom(&board) {}
  void SetCursorMode(int32_t mode) override { cursors.push_back(mode); }
  BoardZoom& GetBoardZoom() override { return zoom; }
  const District* FindDistrict(int district_id) const override { return model.GetDistrictById(district_id); }
  void ClearAdvisorMessages() override { ++advisor_clears; }

  // Puts the zoom in a state: 1 and 3 keep running on the board, 2 is
  // reached at once without one.
  void SetZoomState(int state) {
    // State 0 matches no branch, so asking for it needs a host whose zoom is already idle.
    if (state == BoardZoom::kZoomingIn) zoom.ZoomToPoint(BoardZoom::kScreenCentre);
    if (state == BoardZoom::kZoomingOut) zoom.ZoomOut();
    if (state == BoardZoom::kZoomedIn) {
      // Without a board the zoom finishes within the call. The board is put back at once so that
      // later pans reach it.
      zoom.SetBoardView(nullptr);
      zoom.ZoomToPoint(BoardZoom::kScreenCentre);
      zoom.SetBoardView(&board);
    }
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_EQ(zoom.GetState(), state);
  }

  GameModel model{7u};
  // Declared before zoom, which keeps a pointer to it, so the board is built first and destroyed
  // last.
  HudTestBoard board;
  BoardZoom zoom;
  std::vector<int32_t> cursors;
  int advisor_clears = 0;
};

// Plays the window, the tooltip and the district card at once. All the recorded calls go into one
// string, so a test checks their order across the three roles as well as their arguments.
class HudTestCard : public TWindow, public Tooltip, public DistrictCardInterface {
 public:
  void Show() override { Note("show"); }
  void Hide() override { Note("hide"); }
  // Stays false even after Show, so the controller gets no help from the card in knowing what is
  // on screen.
  bool IsShown() const override { return false; }
  void SetText(const TString& text) override { text_set = text; }
  void SetPosition(int x, int y) override { Note("at " + std::to_string(x) + "," + std::to_string(y)); }
  // Worded differently from the overload above, so the string tells which of the two was called.
  void SetPosition(const TPoint& point) override { Note("panel " + std::to_string(point.x)); }
  void SetDistrict(const District* district) override { Note("district " + Id(district)); }
  void UpdateDistrict(const District* district) override { Note("update " + Id(district)); }
  void ShowTabs(int mask, bool shown) override { Note("tabs " + std::to_string(mask) + " " + std::to_string(shown)); }

  static std::string Id(const District* district) { return district ? std::to_string(district->GetId()) : "none"; }
  void Note(const std::string& call) { calls += (calls.empty() ? "" : "; ") + call; }
  std::string calls;
  TString text_set;
};

class BoardHUDTest : public ::testing::Test {
 protected:
  // The time context is global. It is reset and ticked once while the fake clock is in place, so
  // later frames measure from a known start; TearDown resets it for the next test.
  void SetUp() override {
    KVTimeContext::Reset();
    KVTimeContext::Instance()->Tick();
  }
  void TearDown() override { KVTimeContext::Reset(); }
  void Frame() {
    // One frame is 16 ms, the unit behind the durations expected below.
    time_.Advance(16);
    KVTimeContext::Instance()->Tick();
  }

  FakeEngineTime time_;
  HudTestHost host_;
  HudTestCard card_;
  // The card is passed twice, once for each interface the controller uses. Host and card are
  // declared earlier, so they outlive the controller.
  BoardHUDController hud_{&host_, &card_, &card_};
};

// One row of the table: the zoom state before the event, the event, and then everything expected
// of it. States are 0 idle, 1 zooming in, 2 zoomed in and 3 zooming out. An empty list or string
// means that nothing at all may be called.
struct HudCase {
  const char* name;
  int zoom_state;
  std::function<bool(BoardHUDController&)> event;
  int zoom_after;
  std::vector<int32_t> cursors;
  std::string card_calls;
  bool consumed;
};

TEST_F(BoardHUDTest, EachEventByZoomState) {
  using H = BoardHUDController&;
  const auto district_click = [](H hud) { return hud.OnDistrictClicked(3); };
  const auto district_hover = [](H hud) { return hud.OnDistrictHovered(3); };
  const auto district_left = [](H hud) { return hud.OnDistrictLeft(3); };
  const auto space_click = [](H hud) { return hud.OnSpaceClicked(5); };
  const auto space_enter = [](H hud) { return hud.OnSpaceEntered(5); };
  const auto space_left = [](H hud) { return hud.OnSpaceLeft(5); };
  const auto press = [](H hud) { return hud.OnMouseDown(TPoint{10, 10}); };
  const int32_t arrow = CursorMode::kArrow, in = CursorMode::kZoomIn, out = CursorMode::kZoomOut;
  // Clicks and hovers act only when idle. A press hides the card in each state listed, but zooms
  // out and is consumed only when fully zoomed in.
  const HudCase cases[] = {
      {"district click, idle", 0, district_click, 1, {out}, "hide; tabs -1 1; at 620,150; district 3", true},
      {"district click, zooming in", 1, district_click, 1, {}, "", false},
      {"district click, zoomed in", 2, district_click, 2, {}, "", false},
      {"district click, zooming out", 3, district_click, 3, {}, "", false},
      {"district hover, idle", 0, district_hover, 0, {in}, "update 3", false},
      {"district hover, zoomed in", 2, district_hover, 2, {}, "", false},
      {"district left, idle", 0, district_left, 0, {arrow}, "hide", false},
      {"district left, zooming in", 1, district_left, 1, {}, "", false},
      {"space click, idle", 0, space_click, 1, {out}, "", true},
      {"space click, zooming out", 3, space_click, 3, {}, "", false},
      {"space click, zoomed in", 2, space_click, 2, {}, "", false},
      {"space entered, idle", 0, space_enter, 0, {in}, "", false},
      {"space entered, zooming out", 3, space_enter, 3, {}, "", false},
      {"space left, idle", 0, space_left, 0, {arrow}, "", false},
      {"space left, zoomed in", 2, space_left, 2, {}, "", false},
      {"press, zoomed in", 2, press, 3, {arrow}, "hide", true},
      {"press, idle", 0, press, 0, {}, "hide", false},
      {"press, zooming in", 1, press, 1, {}, "hide", false},
  };
  for (const HudCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host, card and controller for each row, so the recorded calls come from that row's
    // event alone.
    HudTestHost host;
    HudTestCard card;
    BoardHUDController hud(&host, &card, &card);
    // Activating and setting the state must themselves touch neither the cursor nor the card, as
    // rows with nothing expected would fail otherwise.
    hud.SetActive(true);
    host.SetZoomState(c.zoom_state);
    EXPECT_EQ(c.event(hud), c.consumed);
    EXPECT_EQ(host.zoom.GetState(), c.zoom_after);
    EXPECT_EQ(host.cursors, c.cursors);
    EXPECT_EQ(card.calls, c.card_calls);
    // The advisor's messages are cleared only when a click gives the card its district. A hover is
    // noted as "update 3", which does not contain the word searched for.
    EXPECT_EQ(host.advisor_clears, c.card_calls.find("district") != std::string::npos ? 1 : 0);
  }
}

TEST_F(BoardHUDTest, ZoomsAimAtTheClickedDistrictAndBeyondTheClickedSpace) {
  hud_.SetActive(true);
  ASSERT_TRUE(hud_.OnDistrictClicked(7));
  // A second zoom on the same board works out the target, so the test does not repeat the formula.
  BoardZoom expected(&host_.board);
  expected.ZoomToDistrict(7);
  EXPECT_EQ(host_.zoom.GetTarget().x, expected.GetTarget().x);
  EXPECT_EQ(host_.zoom.GetTarget().y, expected.GetTarget().y);
  EXPECT_EQ(hud_.GetZoomedDistrict(), 7);

  // Without a board the zoom-out ends at once and the state returns to idle; otherwise the space
  // click below would be ignored.
  host_.zoom.SetBoardView(nullptr);
  host_.zoom.ZoomOut();
  host_.zoom.SetBoardView(&host_.board);
  // Space 5 lies at (100, 500): 300 left of the centre and 200 below.
  ASSERT_TRUE(hud_.OnSpaceClicked(5));
  // The target goes beyond the space, away from the centre (400, 300): 100 - 63.69 = 36.31 across
  // and 500 + 42.46 = 542.46 down.
  EXPECT_FLOAT_EQ(host_.zoom.GetTarget().x, 100.0f - 300.0f * 0.21231422f);
  EXPECT_FLOAT_EQ(host_.zoom.GetTarget().y, 500.0f + 200.0f * 0.21231422f);
}

TEST_F(BoardHUDTest, ZoomedInTheCameraFollowsThePointerUntilAZoomOutOrASwitch) {
  hud_.SetActive(true);
  hud_.OnDistrictClicked(4);
  // Completes the zoom-in that the click began; the controller still remembers district 4.
  host_.SetZoomState(BoardZoom::kZoomedIn);
  hud_.OnMouseMove(TPoint{500, 300});
  ASSERT_EQ(host_.board.pans.size(), 1u);
  // The anchor (400, 100) to the centre, leaning toward the pointer.
  EXPECT_FLOAT_EQ(host_.board.pans[0].x, 0.0f + 100.0f * BoardZoom::kPointerLean);
  // The anchor's y of 100 less the centre's 300. The pointer is level with the centre, so there is
  // no vertical lean.
  EXPECT_FLOAT_EQ(host_.board.pans[0].y, -200.0f);

  EXPECT_TRUE(hud_.OnMouseDown(TPoint{500, 300}));
  // The press that zooms out also forgets the district.
  EXPECT_EQ(hud_.GetZoomedDistrict(), -1);
  host_.SetZoomState(BoardZoom::kZoomedIn);
  hud_.OnMouseMove(TPoint{500, 300});
  // Zoomed in again, but not through a district click, so there is nothing to follow and the count
  // stays at 1.
  EXPECT_EQ(host_.board.pans.size(), 1u);

  // A switch forgets the zoomed and the hovered district.
  host_.zoom.SetBoardView(nullptr);
  // Brings the zoom back to idle, since the hover and the click that follow count only there.
  host_.zoom.ZoomOut();
  host_.zoom.SetBoardView(&host_.board);
  hud_.OnDistrictHovered(2);
  hud_.OnDistrictClicked(2);
  host_.SetZoomState(BoardZoom::kZoomedIn);
  // Calling this on a controller that is already active still clears both districts.
  hud_.SetActive(true);
  EXPECT_EQ(hud_.GetZoomedDistrict(), -1);
  EXPECT_EQ(hud_.GetHoveredDistrict(), -1);
  hud_.OnMouseMove(TPoint{500, 300});
  EXPECT_EQ(host_.board.pans.size(), 1u);
}

TEST_F(BoardHUDTest, ARestingCardAppearsAfterTheDelayBesideThePointer) {
  struct PlaceCase {
    int mouse_x;
    std::string place;
  };
  // From x = 400 on, the card goes 200 to the left of the pointer, and below that 70 to the right:
  // 500 gives 300, 400 gives 200, 100 gives 170 and 399 gives 469. The height is 240 - 90 = 150 in
  // each case.
  for (const PlaceCase& c : {PlaceCase{500, "at 300,150"}, PlaceCase{400, "at 200,150"},
                             PlaceCase{100, "at 170,150"}, PlaceCase{399, "at 469,150"}}) {
    SCOPED_TRACE(c.mouse_x);
    HudTestCard card;
    BoardHUDController hud(&host_, &card, &card);
    hud.SetActive(true);
    hud.OnDistrictHovered(9);
    hud.OnMouseMove(TPoint{c.mouse_x, 240});
    int ms = 0;
    // Runs frames until the tooltip starts to fade in; the 2000 ms bound ends the loop if it never
    // does.
    for (; hud.GetCardTooltip().GetState() < TooltipController::kFading && ms < 2000; ms += 16) {
      Frame();
      hud.PlaceDistrictCard();
    }
    // 32 frames of 16 ms; after 31 frames, at 496 ms, the card was not yet due.
    EXPECT_EQ(ms, 512) << "the first frame past the delay";
    // The card is shown first and placed afterwards.
    EXPECT_EQ(card.calls, "update 9; show; " + c.place);
    EXPECT_EQ(card.text_set, TString(BoardHUDController::kCardText));
  }
}

TEST_F(BoardHUDTest, NoRestingCardWhileInactiveZoomingOrOverASpace) {
  // In order: never activated, zooming out, over a space, and a district entered but left again.
  const std::function<void(BoardHUDController&, HudTestHost&)> setups[] = {
      [](BoardHUDController& hud, HudTestHost&) { hud.OnDistrictHovered(9); },
      [](BoardHUDController& hud, HudTestHost& host) {
        hud.SetActive(true);
        hud.OnDistrictHovered(9);
        host.SetZoomState(BoardZoom::kZoomingOut);
      },
      [](BoardHUDController& hud, HudTestHost&) {
        hud.SetActive(true);
        hud.OnSpaceEntered(12);
      },
      [](BoardHUDController& hud, HudTestHost&) {
        hud.SetActive(true);
        hud.OnDistrictHovered(9);
        hud.OnDistrictLeft(9);
      },
  };
  for (const auto& setup : setups) {
    HudTestHost host;
    HudTestCard card;
    BoardHUDController hud(&host, &card, &card);
    setup(hud, host);
    // 60 frames are 960 ms, well beyond the 512 ms at which a resting card appears.
    for (int i = 0; i < 60; ++i) {
      hud.OnMouseMove(TPoint{500, 240});
      Frame();
      hud.PlaceDistrictCard();
    }
    // Only "show" is searched for, as a hover may still update the card's district.
    EXPECT_EQ(card.calls.find("show"), std::string::npos) << card.calls;
  }
}

TEST_F(BoardHUDTest, WithoutACardTheZoomsStillWork) {
  BoardHUDController hud(&host_, nullptr, nullptr);
  hud.SetActive(true);
  hud.OnDistrictHovered(3);
  hud.OnMouseMove(TPoint{500, 240});
  // Long enough for the resting card to fall due, so that moment is also passed with no card to
  // show.
  for (int i = 0; i < 60; ++i) {
    Frame();
    hud.PlaceDistrictCard();
  }
  EXPECT_TRUE(hud.OnDistrictClicked(3));
  EXPECT_EQ(host_.zoom.GetState(), BoardZoom::kZoomingIn);
  host_.SetZoomState(BoardZoom::kZoomedIn);
  EXPECT_TRUE(hud.OnMouseDown(TPoint{1, 1}));
  EXPECT_EQ(host_.zoom.GetState(), BoardZoom::kZoomingOut);
}

TEST_F(BoardHUDTest, TheFactoryNeedsAHostAndFindsTheCardsFaces) {
  // A window that is no HUD host, so the factory method must return null, just as it does for a
  // null window.
  TWindow plain;
  EXPECT_EQ(BoardHUDController::Make(&plain, &card_), nullptr);
  EXPECT_EQ(BoardHUDController::Make(nullptr, nullptr), nullptr);

  BoardHUDController::InstallFactory();
  std::shared_ptr<BoardHUDControllerInterface> made = BoardHUDControllerInterface::Create(&host_, &card_);
  // The factory is global, so it is removed as soon as the controller exists and cannot affect
  // other tests.
  BoardHUDControllerInterface::SetFactory(nullptr);
  ASSERT_NE(made, nullptr);
  made->SetActive(true);
  EXPECT_TRUE(made->OnDistrictClicked(1));
  // The same place as for district 3 in the table: a clicked card's position does not depend on
  // the district.
  EXPECT_EQ(card_.calls, "hide; tabs -1 1; at 620,150; district 1");
  // Unlike a press, this turns the zoom back even while it is still zooming in.
  made->ZoomBack();
  EXPECT_EQ(host_.zoom.GetState(), BoardZoom::kZoomingOut);
  EXPECT_EQ(host_.cursors.back(), CursorMode::kArrow);

  // A card window that is no card: zooms, no card.
  HudTestHost other;
  made = BoardHUDController::Make(&other, &plain);
  made->SetActive(true);
  // The click is still consumed although the window offers no card.
  EXPECT_TRUE(made->OnDistrictClicked(1));
}

}  // namespace
