// The advisor panel built by the shipped game layout: its layouts (normal,
// mirrored, narrow) and places, paging through its messages with the counter and arrows, the
// 2000 ms rule of new hints, the portraits with their sound and their hold
// on the panel, closing by a click, and its script functions.
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "game/presentation/tests/support/advisor_test_support.h"
#include "gen_src/GameModelData.pb.h"

namespace {

constexpr int kAuctionIconSound = 9;
constexpr int kPageBackSound = 78;
constexpr int kPageOnSound = 83;

TEST_F(AdvisorTest, TheLayoutBuildsItsChildrenAndItStartsEmptyAndHidden) {
  Advisor* advisor = BuildAdvisor();
  ASSERT_NE(advisor, nullptr);
  EXPECT_STREQ(advisor->GetClassName(), "Advisor");
  EXPECT_TRUE(advisor->IsKindOf(TWindow::GetFactory()));
  for (const char* name : {"advisor_panel", "advisor_text", "advisor_counter", "advisor_leftarrow",
                           "advisor_rightarrow", "advisor_leftarrow_disabled", "advisor_rightarrow_disabled"}) {
    EXPECT_NE(Child(advisor, name), nullptr) << name;
  }
  EXPECT_FALSE(advisor->IsShown());
  EXPECT_EQ(advisor->GetMessageCount(), 0);
  EXPECT_EQ(advisor->GetPortraitKind(), Advisor::kPortraitAdvisor);
  EXPECT_TRUE(advisor->IsClosable());
  EXPECT_FALSE(advisor->IsEnabled());
}

// The picture flips and the text, arrows and counter move into the flipped
// bubble; the normal layout puts everything back where the layout has it.
// Beside the pop-up the panel is as narrow as its narrow portrait, whose
// bubble is the wide one's: the text and controls stay.
TEST_F(AdvisorTest, PlacesAndLayouts) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;  // "rest", "popup", "left", "right", "deal" (the deal portrait)
    TPoint place;
    bool mirrored;
    const char* picture;  // the narrow ones beside the pop-up, as wide as the panel
  };
  const Case cases[] = {
      {"as built: at rest", {}, {5, 395}, true, "hud/shape_5"},
      {"at rest", {"right", "rest"}, {5, 395}, true, "hud/shape_5"},
      {"at the right", {"right"}, {550, 148}, false, "hud/shape_5"},
      {"at the left", {"right", "left"}, {50, 148}, true, "hud/shape_5"},
      {"beside the pop-up", {"left", "popup"}, {602, 395}, false, "hud/shape_5_narrow"},
      {"a portrait beside the pop-up", {"popup", "deal"}, {602, 395}, false, "hud/shape_5_cut_narrow"},
      {"back at rest", {"popup", "rest"}, {5, 395}, true, "hud/shape_5"},
      {"at the right with the portrait", {"popup", "deal", "right"}, {550, 148}, false, "hud/shape_5_cut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Advisor* advisor = BuildAdvisor();
    for (const std::string& step : c.steps) {
      if (step == "rest") advisor->PlaceAtRest();
      if (step == "popup") advisor->PlaceBesidePopUp();
      if (step == "left") advisor->PlaceAtLeft();
      if (step == "right") advisor->PlaceAtRight();
      if (step == "deal") advisor->SetPortrait(Advisor::kPortraitDeal);
    }
    EXPECT_EQ(Place(advisor), c.place);
    EXPECT_EQ(advisor->IsMirrored(), c.mirrored);
    const int text_shift = c.mirrored ? 107 : 0;
    const int shift = c.mirrored ? 102 : 0;
    auto* portrait = static_cast<TImage*>(Child(advisor, "advisor_panel"));
    EXPECT_EQ(portrait->GetFlip(), c.mirrored ? 1u : 0u);
    EXPECT_EQ(portrait->GetTexture(), TTexture::Get(c.picture, 0));
    EXPECT_EQ(advisor->GetWidth(), portrait->GetWidth());
    EXPECT_EQ(Place(portrait), (TPoint{0, 0})) << "the picture never moves";
    EXPECT_EQ(Place(Child(advisor, "advisor_text")), (TPoint{12 + text_shift, 14}));
    EXPECT_EQ(Place(Child(advisor, "advisor_counter")), (TPoint{40 + shift, 116}));
    for (const char* name : {"advisor_leftarrow", "advisor_leftarrow_disabled"})
      EXPECT_EQ(Place(Child(advisor, name)), (TPoint{14 + shift, 112})) << name;
    for (const char* name : {"advisor_rightarrow", "advisor_rightarrow_disabled"})
      EXPECT_EQ(Place(Child(advisor, name)), (TPoint{112 + shift, 112})) << name;
  }
}

// (count, pages on) -> what the panel shows. The list is filled with
// messages, the panel opened, then the right arrow's function runs.
TEST_F(AdvisorTest, TheCounterAndTheArrowsFollowTheIndex) {
  struct Case {
    int count;
    int pages_on;
    std::string counter;
    bool left, right, paging;  // paging: the counter and the disabled arrows
  };
  const Case cases[] = {
      {0, 0, "1/0", false, false, false}, {0, 2, "1/0", false, false, false},
      {1, 0, "1/1", false, false, false}, {1, 1, "1/1", false, false, false},
      {2, 0, "1/2", false, true, true},   {2, 1, "2/2", true, false, true},
      {3, 1, "2/3", true, true, true},    {3, 2, "3/3", true, false, true},
      {3, 5, "3/3", true, false, true},
  };
  const char* keys[] = {"quickhint.welcome", "quickhint.yourturn", "quickhint.double"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " messages, " + std::to_string(c.pages_on) + " pages on");
    Advisor* advisor = BuildLinkedAdvisor();
    const int sounds_before = Played(kPageOnSound);
    for (int i = 0; i < c.count; ++i) advisor->AddMessage(keys[i]);
    advisor->Show();
    for (int i = 0; i < c.pages_on; ++i) Run("OnAdvisorButtonRight()");
    ASSERT_TRUE(advisor->IsShown());
    const int index = static_cast<int>(advisor->GetCurrentIndex());
    EXPECT_EQ(index, std::min(c.pages_on, std::max(c.count - 1, 0)));
    EXPECT_EQ(Played(kPageOnSound) - sounds_before, index) << "one sound per page turned";
    EXPECT_EQ(Label(advisor, "advisor_counter"), c.counter);
    EXPECT_EQ(Label(advisor, "advisor_text"), c.count ? Text(keys[index]) : "");
    EXPECT_EQ(Shown(advisor, "advisor_leftarrow"), c.left);
    EXPECT_EQ(Shown(advisor, "advisor_rightarrow"), c.right);
    for (const char* name : {"advisor_counter", "advisor_leftarrow_disabled", "advisor_rightarrow_disabled"})
      EXPECT_EQ(Shown(advisor, name), c.paging) << name;
  }
}

TEST_F(AdvisorTest, TheLeftArrowPagesBackToTheFirstMessage) {
  Advisor* advisor = BuildLinkedAdvisor();
  for (const char* key : {"quickhint.welcome", "quickhint.yourturn", "quickhint.double"}) advisor->AddMessage(key);
  advisor->Show();
  Run("OnAdvisorButtonRight() OnAdvisorButtonRight()");
  Run("OnAdvisorButtonLeft()");
  EXPECT_EQ(advisor->GetCurrentIndex(), 1u);
  EXPECT_EQ(Played(kPageBackSound), 1);
  Run("OnAdvisorButtonLeft() OnAdvisorButtonLeft()");
  EXPECT_EQ(advisor->GetCurrentIndex(), 0u);
  EXPECT_EQ(Played(kPageBackSound), 2) << "nothing to go back to at the first";
  EXPECT_EQ(Label(advisor, "advisor_text"), Text("quickhint.welcome"));
  EXPECT_FALSE(Shown(advisor, "advisor_leftarrow"));
  EXPECT_TRUE(Shown(advisor, "advisor_rightarrow"));
}

// An auction icon opens the panel without a message: no arrow shows and
// the right arrow's function counts nothing up.
TEST_F(AdvisorTest, AnIconAloneShowsNoArrow) {
  Advisor* advisor = BuildLinkedAdvisor(false);
  advisor->SetPortrait(Advisor::kPortraitCount3);
  advisor->Show();
  ASSERT_TRUE(advisor->IsShown());
  Run("OnAdvisorButtonRight() OnAdvisorButtonRight()");
  EXPECT_EQ(advisor->GetCurrentIndex(), 0u);
  EXPECT_EQ(Played(kPageOnSound), 0);
  EXPECT_FALSE(Shown(advisor, "advisor_rightarrow"));
  EXPECT_FALSE(Shown(advisor, "advisor_leftarrow"));
  EXPECT_EQ(Label(advisor, "advisor_text"), "");
}

// A hint jumps the view to itself only when more than 2000 ms of game time
// have passed since the last jump.
TEST_F(AdvisorTest, ANewHintJumpsOnlyAfter2000Ms) {
  struct Case {
    int32_t first_at, second_at;
    uint32_t index_after_second;
  };
  const Case cases[] = {
      {0, 0, 0},        // no jump yet: the first message shows
      {2000, 2000, 0},  // 2000 after the start is not more than 2000
      {2001, 2001, 0},  // the first jumps, the second is too soon
      {2001, 4001, 0},  // exactly 2000 after the jump
      {2001, 4002, 1},  // more than 2000 after it
      {100, 2001, 1},   // the first did not jump: the second is 2001 after 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first_at) + ", " + std::to_string(c.second_at));
    ResetEntityLayer();
    Advisor* advisor = BuildLinkedAdvisor();
    SetGameTime(c.first_at);
    advisor->AddHint(&hints_.Get(HintSlot::kWelcome));
    SetGameTime(c.second_at);
    advisor->AddHint(&hints_.Get(HintSlot::kYourTurn));
    EXPECT_EQ(advisor->GetMessageCount(), 2);
    EXPECT_EQ(advisor->GetCurrentIndex(), c.index_after_second);
    // A hint displayed counts as seen; the second, listed behind the
    // first without a jump, is not.
    EXPECT_TRUE(model_->IsHintSeen(15));
    EXPECT_EQ(model_->IsHintSeen(16), c.index_after_second == 1);
    model_->GetData()->set_fth_seen(0);
  }
}

TEST_F(AdvisorTest, AHintIsListedOnceAndItsTwinsWithIt) {
  Advisor* advisor = BuildLinkedAdvisor();
  advisor->AddHint(&hints_.Get(HintSlot::kStadium));
  advisor->AddHint(&hints_.Get(HintSlot::kStadium));
  advisor->AddHint(&hints_.Get(HintSlot::kStadium2));
  advisor->AddHint(nullptr);
  advisor->AddMessage("quickhint.stadium");  // a plain message is no hint
  ASSERT_EQ(advisor->GetMessageCount(), 2);
  EXPECT_EQ(advisor->GetMessageText(0).CStr(), Text("quickhint.stadium"));
}

// A hint withdrawn when its moment has passed leaves the list; the panel
// shows the message that was current (or the one after the withdrawn one),
// pages as the rest needs, and closes with nothing left. A hint not listed
// changes nothing.
TEST_F(AdvisorTest, AWithdrawnHintLeavesAndThePanelShowsWhatRemains) {
  struct Case {
    const char* what;
    int current;             // the index shown before
    HintSlot withdrawn;      // of welcome, your turn, pay rent (in that order)
    int count;               // messages left
    const char* shown_key;   // the message shown after; null: the panel closed
    bool paging;             // the counter and the disabled arrows
  };
  const Case cases[] = {
      {"the shown one, first", 0, HintSlot::kWelcome, 2, "quickhint.yourturn", true},
      {"the shown one, in the middle", 1, HintSlot::kYourTurn, 2, "quickhint.owneddistrict", true},
      {"the shown one, last", 2, HintSlot::kPayRent, 2, "quickhint.yourturn", true},
      {"one before the shown one", 2, HintSlot::kYourTurn, 2, "quickhint.owneddistrict", true},
      {"one after the shown one", 0, HintSlot::kPayRent, 2, "quickhint.welcome", true},
      {"a hint not listed", 1, HintSlot::kDealSelect, 3, "quickhint.yourturn", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEntityLayer();
    Advisor* advisor = BuildLinkedAdvisor();
    for (HintSlot slot : {HintSlot::kWelcome, HintSlot::kYourTurn, HintSlot::kPayRent}) {
      advisor->AddHint(&hints_.Get(slot));
    }
    advisor->Show();
    for (int i = 0; i < c.current; ++i) Run("OnAdvisorButtonRight()");
    ASSERT_EQ(advisor->GetCurrentIndex(), static_cast<uint32_t>(c.current));
    advisor->WithdrawHint(hints_.Get(c.withdrawn));
    EXPECT_EQ(advisor->GetMessageCount(), c.count);
    EXPECT_TRUE(advisor->IsShown());
    EXPECT_EQ(Label(advisor, "advisor_text"), Text(c.shown_key));
    EXPECT_EQ(Child(advisor, "advisor_counter")->IsShown(), c.paging);
  }
  // The last message gone, the panel closes; a new hint opens it again.
  Advisor* advisor = BuildLinkedAdvisor();
  advisor->AddHint(&hints_.Get(HintSlot::kDealSelect));
  advisor->Show();
  advisor->WithdrawHint(hints_.Get(HintSlot::kDealSelect));
  EXPECT_EQ(advisor->GetMessageCount(), 0);
  EXPECT_FALSE(advisor->IsShown());
  // Two left: one message pages no more.
  advisor->AddHint(&hints_.Get(HintSlot::kWelcome));
  advisor->AddHint(&hints_.Get(HintSlot::kPayRent));
  advisor->Show();
  advisor->WithdrawHint(hints_.Get(HintSlot::kPayRent));
  EXPECT_FALSE(Child(advisor, "advisor_counter")->IsShown());
  EXPECT_FALSE(Child(advisor, "advisor_rightarrow")->IsShown());
}

// Portrait sequences: the kind kept, sound 9, the hold on the panel, and
// the picture.
TEST_F(AdvisorTest, PortraitsPlayTheirSoundOncePerIconAndHoldThePanel) {
  struct Case {
    std::vector<int> kinds;
    int sounds;
    bool closable;
    const char* picture;  // null: the layout's
  };
  const Case cases[] = {
      {{0}, 0, true, "hud/shape_5"},
      {{1}, 0, true, "hud/shape_5_cut"},
      {{3, 3, 4, 4, 5, 2}, 4, false, "hud/ico_tzoauction0"},
      {{3, 0, 3}, 2, false, "hud/ico_tzoauction1"},
      {{3, 1, 3}, 1, false, "hud/ico_tzoauction1"},
      {{2}, 1, false, "hud/ico_tzoauction0"},
      {{2, 1, 2}, 1, true, "hud/ico_tzoauction0"},  // the sold icon holds only when first shown
      {{5, 1, 5}, 1, false, "hud/ico_tzoauction3"}, // a countdown icon every time
      {{4, 1}, 1, true, "hud/shape_5_cut"},
      {{3, 9}, 1, false, "hud/ico_tzoauction1"},    // other kinds change nothing else
      {{-1}, 0, true, nullptr},
  };
  for (const Case& c : cases) {
    std::string sequence;
    for (int kind : c.kinds) sequence += std::to_string(kind) + " ";
    SCOPED_TRACE(sequence);
    Advisor* advisor = BuildAdvisor();
    auto* portrait = static_cast<TImage*>(Child(advisor, "advisor_panel"));
    const auto built_with = portrait->GetTexture();
    const int before = Played(kAuctionIconSound);
    for (int kind : c.kinds) advisor->SetPortrait(kind);
    EXPECT_EQ(advisor->GetPortraitKind(), c.kinds.back());
    EXPECT_EQ(Played(kAuctionIconSound) - before, c.sounds);
    EXPECT_EQ(advisor->IsClosable(), c.closable);
    EXPECT_EQ(portrait->GetTexture(), c.picture ? TTexture::Get(c.picture, 0) : built_with);
    ASSERT_NE(portrait->GetTexture(), nullptr);
    EXPECT_EQ(portrait->GetWidth(), 250);
    EXPECT_EQ(portrait->GetHeight(), 150);
  }
}

// The advisor's own portrait needs the advisor on; the icons and the deal
// portrait show regardless.
TEST_F(AdvisorTest, ShowOpensThePanelUnlessTheAdvisorIsOff) {
  struct Case {
    bool enabled;
    int kind;
    bool shown;
  };
  const Case cases[] = {{true, 0, true},  {false, 0, false}, {false, 1, true},
                        {false, 2, true}, {false, 5, true},  {false, 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.enabled) + " " + std::to_string(c.kind));
    Advisor* advisor = BuildLinkedAdvisor(c.enabled);
    advisor->AddMessage("quickhint.auction");
    advisor->SetPortrait(c.kind);
    advisor->Show();
    EXPECT_EQ(advisor->IsShown(), c.shown);
  }
}

// Showing an open panel keeps its place in the list; a closed one opens at
// the first message.
TEST_F(AdvisorTest, ShowOpensAtTheFirstMessageOnlyWhenClosed) {
  Advisor* advisor = BuildLinkedAdvisor();
  for (const char* key : {"quickhint.welcome", "quickhint.yourturn"}) advisor->AddMessage(key);
  advisor->Show();
  Run("OnAdvisorButtonRight()");
  advisor->Show();
  EXPECT_EQ(advisor->GetCurrentIndex(), 1u);
  advisor->Hide();
  advisor->Show();
  EXPECT_EQ(advisor->GetCurrentIndex(), 0u);
}

TEST_F(AdvisorTest, AClickClosesTheOpenPanelUnlessAnIconHoldsIt) {
  struct Case {
    const char* what;
    bool open;
    int kind;
    bool consumed;
  };
  const Case cases[] = {
      {"open", true, 0, true},
      {"closed", false, 0, false},
      {"countdown", true, 4, false},
      {"deal portrait", true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Advisor* advisor = BuildLinkedAdvisor();
    advisor->AddMessage("quickhint.auction");
    advisor->SetPortrait(c.kind);
    if (c.open) advisor->Show();
    EXPECT_EQ(advisor->OnMouseDown(TPoint{60, 40}), c.consumed);
    EXPECT_EQ(advisor->GetMessageCount(), c.consumed ? 0 : 1);
    EXPECT_EQ(advisor->IsShown(), c.open && !c.consumed);
  }
}

// Through the window system: a press on the text closes the panel, a press
// on an arrow pages instead.
TEST_F(AdvisorTest, PressesReachTheArrowsBeforeThePanel) {
  Advisor* advisor = BuildLinkedAdvisor();
  Start("while true do WaitForMessage() end");  // runs the buttons' commands
  advisor->PlaceAtRight();  // at (550, 148), the arrows at their layout places
  for (const char* key : {"quickhint.welcome", "quickhint.yourturn"}) advisor->AddMessage(key);
  advisor->Show();
  const TPoint arrow{550 + 112 + 12, 148 + 112 + 12};
  manager_->HandleEvent(Event(kEventMouseMove, arrow.x, arrow.y));
  manager_->HandleEvent(Event(kEventLeftButtonDown, arrow.x, arrow.y));
  manager_->HandleEvent(Event(kEventLeftButtonUp, arrow.x, arrow.y));
  manager_->HandleEvent(Event(kEventIdle));
  EXPECT_EQ(advisor->GetCurrentIndex(), 1u) << LogText();
  EXPECT_TRUE(advisor->IsShown());
  manager_->HandleEvent(Event(kEventLeftButtonDown, 550 + 40, 148 + 40));
  manager_->HandleEvent(Event(kEventLeftButtonUp, 550 + 40, 148 + 40));
  EXPECT_FALSE(advisor->IsShown());
  EXPECT_EQ(advisor->GetMessageCount(), 0);
}

TEST_F(AdvisorTest, ClearMessagesEmptiesAndHides) {
  Advisor* advisor = BuildLinkedAdvisor();
  for (const char* key : {"quickhint.welcome", "quickhint.yourturn"}) advisor->AddMessage(key);
  advisor->Show();
  Run("OnAdvisorButtonRight()");
  advisor->ClearMessages();
  EXPECT_FALSE(advisor->IsShown());
  EXPECT_EQ(advisor->GetMessageCount(), 0);
  EXPECT_EQ(advisor->GetCurrentIndex(), 0u);
}

// The script functions call the newest panel while it lives and are
// removed with it, unless a newer panel has bound them since.
TEST_F(AdvisorTest, TheScriptFunctionsLiveWithThePanel) {
  Advisor* first = BuildAdvisor();
  Advisor* second = BuildAdvisor();
  for (Advisor* advisor : {first, second}) {
    advisor->SetEnabled(true);
    for (const char* key : {"quickhint.welcome", "quickhint.yourturn"}) advisor->AddMessage(key);
    advisor->Show();
  }
  Run("OnAdvisorButtonRight()");
  EXPECT_EQ(first->GetCurrentIndex(), 0u);
  EXPECT_EQ(second->GetCurrentIndex(), 1u);
  manager_->DestroyWindow(first);
  manager_->DestroyPendingWindows();
  EXPECT_EQ(Eval("type(OnAdvisorButtonRight)"), "function") << "the newer panel keeps its binding";
  manager_->DestroyWindow(second);
  manager_->DestroyPendingWindows();
  EXPECT_EQ(Eval("type(OnAdvisorButtonLeft)"), "nil");
  EXPECT_EQ(Eval("type(OnAdvisorButtonRight)"), "nil");
}

// A panel whose layout lacks its children still takes every call.
TEST_F(AdvisorTest, MissingChildrenAreLeftAlone) {
  auto* modal = new TModalWindow();
  manager_->PushModal(modal);
  Run("MakeDialog { Advisor { name = 'bare', w = 250, h = 150, Text { name = 'advisor_panel', w = 10, h = 10 } } }");
  auto* advisor = static_cast<Advisor*>(modal->FindChild("bare", -1));
  ASSERT_NE(advisor, nullptr);
  advisor->SetEnabled(true);
  hints_.SetAdvisor(advisor);
  advisor->AddMessage("quickhint.welcome");
  advisor->AddHint(&hints_.Get(HintSlot::kDouble));
  for (int kind = -1; kind <= 6; ++kind) advisor->SetPortrait(kind);
  advisor->SetPortrait(0);
  advisor->Show();
  advisor->PlaceAtLeft();
  advisor->PlaceAtRight();
  Run("OnAdvisorButtonRight() OnAdvisorButtonLeft()");
  EXPECT_TRUE(advisor->IsShown());
  EXPECT_EQ(advisor->GetMessageCount(), 2);
}

}  // namespace
