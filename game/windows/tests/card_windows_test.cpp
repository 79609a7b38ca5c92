// The card window's faces and texts, and the card thumbnails' pop-up: the
// wait after the last move, the fade on the game clock, the sounds, the
// mouse tracking, the pop-up points by screen half, and what happens when
// a thumbnail or its target goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_style.h"
#include "entity/time_context.h"
#include "game/base/tests/support/game_widget_fixture.h"
#include "game/base/tests/support/shipped_assets.h"
#include "game/rules/card.h"
#include "game/rules/game_model.h"
#include "game/windows/card_thumbnail.h"
#include "game/windows/card_window.h"

namespace {

// Tests the card overlay and the thumbnails that pop it up, using shipped strings, cards from a
// game model and a hand-driven clock. A thumbnail needs a target window, a card and the active
// flag; a mouse move then starts a wait, and later updates move it through showing to shown.
// Nothing advances by itself: Step moves the clock, ticks the time context and updates one
// thumbnail, in that order. Overlay and thumbnails are children of the same root, so the last
// tests remove and delete one while the other still refers to it.
class CardWindowsTest : public GameWidgetTest {
 protected:
  void SetUp() override {
    GameWidgetTest::SetUp();
    UseShippedGameAssets(platform_.strings);
    model_ = std::make_unique<GameModel>(5u);
  }
  // The reverse of SetUp: the model goes first, while what the base set up still exists.
  void TearDown() override {
    model_.reset();
    GameWidgetTest::TearDown();
  }

  // The overlay with its six faces, built as the layout builds it.
  CardWindow* BuildCardWindow() {
    // Init runs before the faces are added and PostInit after, so post-initialisation sees the
    // complete tree.
    auto* window = new CardWindow();
    root_->AddChild(window, true);
    TWindowStyle style(tables_.Make("{ w = 800, h = 600 }"));
    window->Init(&style);
    // Face names count from 1, as in chancecard01, while GetFace takes indexes from 0.
    for (int n = 1; n <= CardWindow::kFaceCount; ++n) {
      // A face sits at the fixed offset inside the overlay, which is why the overlay's own corner
      // and the visible card's corner differ.
      auto* face = Build(new TWindow(), "{ name = 'chancecard0" + std::to_string(n) + "', x = " +
                                            std::to_string(CardWindow::kOffsetX) + ", y = " +
                                            std::to_string(CardWindow::kOffsetY) + ", w = 260, h = 170 }",
                         window);
      // The two text names repeat in each face, so Title and Body search from a face and not from
      // the whole overlay.
      Build(new TText(false), "{ name = 'chancecard_titletext', x = 10, y = 8, w = 240, h = 30 }", face);
      Build(new TText(false), "{ name = 'chancecard_text', x = 16, y = 48, w = 228, h = 110 }", face);
    }
    window->PostInit(&style);
    return window;
  }
  static std::string Title(CardWindow* window, int face) {
    return static_cast<TText*>(window->GetFace(face)->FindChild("chancecard_titletext", -1))->GetLabel().CStr();
  }
  static std::string Body(CardWindow* window, int face) {
    return static_cast<TText*>(window->GetFace(face)->FindChild("chancecard_text", -1))->GetLabel().CStr();
  }
  std::string Text(const char* label) { return platform_.strings.GetString(label).CStr(); }

  // The extra keys are pasted straight after the height, so a non-empty string has to begin with a
  // comma.
  CardThumbnail* BuildThumbnail(int x, int y, const std::string& keys = "") {
    return Build(new CardThumbnail(), "{ x = " + std::to_string(x) + ", y = " + std::to_string(y) +
                                          ", w = 14, h = 18" + keys + " }");
  }
  // A thumbnail popping the card window up with the model's first taxi card.
  CardThumbnail* BoundThumbnail(CardWindow* window, const std::string& keys = "") {
    // At (100, 100) the thumbnail is in the upper left quarter of the 800 by 600 screen, which
    // decides the pop-up point the tests expect.
    CardThumbnail* thumbnail = BuildThumbnail(100, 100, keys);
    thumbnail->SetCardWindow(window);
    thumbnail->SetCard(model_->FindCardOfType(kCardTaxi, 0));
    thumbnail->SetActive(true);
    return thumbnail;
  }
  // The game clock moves by the milliseconds and the thumbnail ticks once.
  void Step(CardThumbnail* thumbnail, uint32_t ms) {
    // The time context must tick after the clock moves and before Update, or the thumbnail would
    // still see the old time.
    time_.Advance(ms);
    KVTimeContext::Instance()->Tick();
    thumbnail->Update();
  }

  std::unique_ptr<GameModel> model_;
};

TEST_F(CardWindowsTest, ACardShowsOnTheFaceOfItsCategoryWithItsTexts) {
  CardWindow* window = BuildCardWindow();
  EXPECT_FALSE(window->IsShown());
  EXPECT_FALSE(window->TWindow::IsShown());
  for (int face = 0; face < CardWindow::kFaceCount; ++face) EXPECT_FALSE(window->GetFace(face)->IsShown());

  // Built here, unlike the others, which are looked up in the model; it is also the one card
  // expected to carry its own title.
  RentDodgeCard rent_dodge;
  std::vector<const Card*> cards = {&rent_dodge};
  for (int type : {kCardTaxi, kCardAuction, kCardRailroad, kCardGoToJail, kCardEarthquake, kCardEasyMoney}) {
    cards.push_back(model_->FindCardOfType(type, 0));
  }
  for (const Card* card : cards) {
    // There is no Hide between cards, so SetCard itself has to switch off the face of the previous
    // card; the inner loop checks that exactly one face remains.
    window->SetCard(card);
    const int face = card->GetCategory();
    EXPECT_EQ(window->GetShownFace(), face);
    EXPECT_TRUE(window->IsShown());
    for (int other = 0; other < CardWindow::kFaceCount; ++other) {
      EXPECT_EQ(window->GetFace(other)->IsShown(), other == face) << card->GetNameKey() << " face " << other;
    }
    EXPECT_EQ(Title(window, face), Text(card->GetType() == kCardRentDodge ? "rentdodgetitle" : "chancetitle"));
    EXPECT_EQ(Body(window, face), Text(card->GetNameKey().c_str()));
    // The text and its expectation come from the same lookup, so equality alone would let a bad
    // string through.
    EXPECT_EQ(Body(window, face).find("#####"), std::string::npos) << card->GetNameKey();
  }
  window->Hide();
  EXPECT_EQ(window->GetShownFace(), -1);
  for (int face = 0; face < CardWindow::kFaceCount; ++face) EXPECT_FALSE(window->GetFace(face)->IsShown());
}

TEST_F(CardWindowsTest, CardsWithoutAFaceChangeNothing) {
  CardWindow* window = BuildCardWindow();
  // Categories 6 and -1 lie just outside the valid indexes 0 to 5, one on either side. A null card
  // is handled the same way: no face is chosen and the overlay stays hidden.
  Card strange(kCardTaxi, "chance.taxi", 6);
  Card negative(kCardTaxi, "chance.taxi", -1);
  for (const Card* card : {static_cast<const Card*>(nullptr), static_cast<const Card*>(&strange),
                           static_cast<const Card*>(&negative)}) {
    window->SetCard(card);
    EXPECT_EQ(window->GetShownFace(), -1);
    EXPECT_FALSE(window->TWindow::IsShown());
  }
}

TEST_F(CardWindowsTest, ThePopUpPointLiesAtTheFacesCorner) {
  CardWindow* window = BuildCardWindow();
  window->SetPosition(520, 300);
  // Subtracting the root's corner leaves a position relative to the root. SetPosition takes the
  // point for the face, so the overlay itself has to sit further back by the offset.
  EXPECT_EQ(window->GetFace(0)->GetScreenRect().left - root_->GetScreenRect().left, 520);
  EXPECT_EQ(window->GetFace(0)->GetScreenRect().top - root_->GetScreenRect().top, 300);
}

TEST_F(CardWindowsTest, ThePopUpWaitsForTheMouseToRestThenFadesIn) {
  CardWindow* window = BuildCardWindow();
  CardThumbnail* thumbnail = BoundThumbnail(window);
  EXPECT_EQ(thumbnail->GetDelay(), 100u);
  EXPECT_EQ(thumbnail->GetFadeTime(), 100u);
  // Five moves 60 ms apart add up to 300 ms, well over the delay of 100, yet no single rest
  // exceeds it. Repeating the same point still restarts the wait.
  for (int move = 0; move < 5; ++move) {
    thumbnail->OnMouseMove(TPoint{3, 3});
    Step(thumbnail, 60);
  }
  EXPECT_EQ(thumbnail->GetState(), CardThumbnail::kWaiting) << "moving keeps it hidden";
  EXPECT_FALSE(window->IsShown());
  thumbnail->OnMouseMove(TPoint{4, 4});
  // Elapsed since the last move -> state, shown, alpha.
  struct Tick {
    uint32_t step;
    int state;
    bool shown;
    float alpha;
  };
  // Counted from the last move, the updates fall at 100, 101, 200 and 201 ms. The wait must be
  // exceeded, so 100 still waits. Alpha is the time past the delay divided by the fade time: 1/100
  // gives 0.01 and 100/100 gives 1. Full alpha at 200 is still the showing state; the next update
  // ends it.
  for (const Tick& tick : std::vector<Tick>{{100, CardThumbnail::kWaiting, false, 0.0f},
                                            {1, CardThumbnail::kShowing, true, 0.01f},
                                            {99, CardThumbnail::kShowing, true, 1.0f},
                                            {1, CardThumbnail::kShown, true, 1.0f}}) {
    Step(thumbnail, tick.step);
    EXPECT_EQ(thumbnail->GetState(), tick.state) << tick.step;
    EXPECT_EQ(window->IsShown(), tick.shown) << tick.step;
    if (tick.shown) {
      EXPECT_NEAR(window->alpha, tick.alpha, 1e-5f) << tick.step;
    }
  }
  EXPECT_EQ(window->GetShownFace(), model_->FindCardOfType(kCardTaxi, 0)->GetCategory());
  EXPECT_TRUE(manager_->IsTracking(thumbnail));
  // The pop-up point for this quarter has x 20, and the overlay is shifted left by the offset so
  // that the face lands there.
  EXPECT_EQ(window->GetRect().left, 20 - CardWindow::kOffsetX);
  Step(thumbnail, 500);
  EXPECT_EQ(thumbnail->GetState(), CardThumbnail::kShown) << "shown until the mouse goes";
}

TEST_F(CardWindowsTest, PressLeaveAndInactivityEndThePopUp) {
  CardWindow* window = BuildCardWindow();
  CardThumbnail* thumbnail = BoundThumbnail(window);
  // The 300 ms step outlasts both wait and fade, but that update only gets as far as showing, so a
  // second one is needed to reach shown. A failed ASSERT leaves just this lambda, not the test.
  const auto show = [&] {
    thumbnail->OnMouseMove(TPoint{1, 1});
    Step(thumbnail, 300);
    Step(thumbnail, 16);
    ASSERT_EQ(thumbnail->GetState(), CardThumbnail::kShown);
  };
  show();
  // Both ways of ending the pop-up return false, hide the overlay and stop the mouse tracking. The
  // second show proves that a press does not block a later pop-up.
  EXPECT_FALSE(thumbnail->OnMouseDown(TPoint{1, 1}));
  EXPECT_EQ(thumbnail->GetState(), CardThumbnail::kIdle);
  EXPECT_FALSE(window->IsShown());
  EXPECT_FALSE(manager_->IsTracking(thumbnail));
  show();
  EXPECT_FALSE(thumbnail->OnMouseLeave());
  EXPECT_EQ(thumbnail->GetState(), CardThumbnail::kIdle);
  EXPECT_FALSE(window->IsShown());
  EXPECT_FALSE(manager_->IsTracking(thumbnail));

  // An inactive thumbnail ignores the move altogether, so it stays idle and does not even start
  // waiting.
  thumbnail->SetActive(false);
  thumbnail->OnMouseMove(TPoint{1, 1});
  Step(thumbnail, 500);
  EXPECT_EQ(thumbnail->GetState(), CardThumbnail::kIdle);
  EXPECT_FALSE(window->IsShown());
}

TEST_F(CardWindowsTest, EnteringPlaysTheOverSoundTwiceOncePerVisit) {
  CardWindow* window = BuildCardWindow();
  CardThumbnail* thumbnail = BoundThumbnail(window);
  thumbnail->OnMouseMove(TPoint{1, 1});
  thumbnail->OnMouseMove(TPoint{2, 1});
  // Both plays come from the first move; the second move is part of the same visit and adds none.
  // Leaving ends the visit, so the next move brings the total to 4.
  EXPECT_EQ(Played(CardThumbnail::kOverSound), 2) << "entering, then the hover sound";
  thumbnail->OnMouseLeave();
  thumbnail->OnMouseMove(TPoint{1, 1});
  EXPECT_EQ(Played(CardThumbnail::kOverSound), 4);

  CardThumbnail* quiet = BoundThumbnail(window, ", sfxOver = false, tooltipDelay = 300, tooltipFadeTime = 0");
  EXPECT_EQ(quiet->GetDelay(), 300u);
  EXPECT_EQ(quiet->GetFadeTime(), 0u);
  quiet->OnMouseMove(TPoint{1, 1});
  // The count runs on from 4: with sfxOver off, one of the two entry sounds is dropped and the
  // total becomes 5.
  EXPECT_EQ(Played(CardThumbnail::kOverSound), 5);
  // 301 ms just exceeds the delay of 300. With a fade time of 0 a single update goes from waiting
  // to shown, without a showing step between.
  Step(quiet, 301);
  EXPECT_EQ(quiet->GetState(), CardThumbnail::kShown) << "no fade: fully in at once";
  EXPECT_EQ(window->alpha, 1.0f);
}

TEST_F(CardWindowsTest, AThumbnailWithoutTargetOrSubjectNeverPopsUp) {
  CardWindow* window = BuildCardWindow();
  CardThumbnail* no_target = BuildThumbnail(10, 10);
  CardThumbnail* no_card = BuildThumbnail(30, 10);
  no_card->SetCardWindow(window);
  // One has neither target nor card, the other has a target but no card. Even after 500 ms both
  // are idle, so the wait never began.
  for (CardThumbnail* thumbnail : {no_target, no_card}) {
    thumbnail->SetActive(true);
    thumbnail->OnMouseMove(TPoint{1, 1});
    Step(thumbnail, 500);
    EXPECT_EQ(thumbnail->GetState(), CardThumbnail::kIdle);
  }
  EXPECT_FALSE(window->IsShown());
}

TEST_F(CardWindowsTest, PopUpPointsFollowTheScreenHalves) {
  CardWindow* window = BuildCardWindow();
  struct Case {
    int x, y;
    TPoint card;
  };
  // The points straddle the middle of the screen at (400, 300). The thumbnail's corner decides,
  // not its centre: at x 399 with width 14 the centre is at 406, yet the left point 20 is
  // expected.
  for (const Case& c : std::vector<Case>{{399, 299, {20, 150}},
                                         {400, 299, {520, 150}},
                                         {399, 300, {20, 300}},
                                         {400, 300, {520, 300}}}) {
    CardThumbnail* thumbnail = BuildThumbnail(c.x, c.y);
    thumbnail->SetCardWindow(window);
    EXPECT_EQ(thumbnail->GetPopupPoint().x, c.card.x) << c.x << "," << c.y;
    EXPECT_EQ(thumbnail->GetPopupPoint().y, c.card.y) << c.x << "," << c.y;
    EXPECT_EQ(thumbnail->GetTarget(), window);
    thumbnail->SetCardWindow(nullptr);
    EXPECT_EQ(thumbnail->GetTarget(), nullptr);
  }
}

TEST_F(CardWindowsTest, AThumbnailThatGoesHidesItsPopUpAndLetsGo) {
  CardWindow* window = BuildCardWindow();
  CardThumbnail* thumbnail = BoundThumbnail(window);
  thumbnail->OnMouseMove(TPoint{1, 1});
  // One step is enough here, since the overlay is already visible while it fades in.
  Step(thumbnail, 300);
  ASSERT_TRUE(window->IsShown());
  // Removing a child does not delete it, so the test does that itself. The overlay must not stay
  // on screen once its thumbnail is gone.
  root_->RemoveChild(thumbnail);
  delete thumbnail;
  EXPECT_FALSE(window->IsShown());
  EXPECT_FALSE(manager_->IsTracking(thumbnail));
}

TEST_F(CardWindowsTest, ATargetThatGoesIsForgotten) {
  CardWindow* window = BuildCardWindow();
  CardThumbnail* thumbnail = BoundThumbnail(window);
  thumbnail->OnMouseMove(TPoint{1, 1});
  Step(thumbnail, 300);
  // The overlay goes in the middle of the pop-up. The thumbnail must drop its pointer, because the
  // update and the mouse leave that follow would otherwise reach a deleted window.
  root_->RemoveChild(window);
  delete window;
  EXPECT_EQ(thumbnail->GetTarget(), nullptr);
  Step(thumbnail, 16);
  thumbnail->OnMouseLeave();
  EXPECT_EQ(thumbnail->GetState(), CardThumbnail::kIdle);
}

}  // namespace
