// The auction window: the next bid and its sound by the highest bid, the
// listener's refusal, the typed opening amount and its two texts, the seat
// keys by slot state and phase, the highest bid's look, the end and the
// winner.
#include "game/windows/auction_dialog.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/markup.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "game/ai/auction_runner.h"
#include "game/base/game_screen.h"
#include "game/rules/district.h"
#include "game/rules/money_text.h"
#include "game/windows/player_textures.h"
#include "game/windows/tests/support_panel.h"
#include "game/windows/window_parts.h"

namespace {

// Notes every bid it is asked about before it answers with allow, so a refused bid still lands in
// bids. That lets the tests tell a bid that was asked and turned down from one that never reached
// the listener.
class RecordingBidListener : public AuctionDialogListener {
 public:
  bool OnBid(int slot, int amount) override {
    bids.emplace_back(slot, amount);
    return allow;
  }
  std::vector<std::pair<int, int>> bids;
  bool allow = true;
};

// Stands in for the real screen and keeps the registered input listeners in a plain vector, so a
// test can count them after AttachInput and again after End or the return button. It offers no
// rent view.
class FakeGameScreen : public GameScreen {
 public:
  void AddInputListener(InputListener* listener) override { listeners.push_back(listener); }
  // std::erase drops every equal entry and does nothing when there is none, so removing a listener
  // twice or without adding it is harmless here.
  void RemoveInputListener(InputListener* listener) override { std::erase(listeners, listener); }
  // The interface returns a reference to a shared_ptr, so the pointer has to be a member, not a
  // temporary. It stays empty in these tests.
  const std::shared_ptr<ButtonBuffer>& GetButtonBuffer() const override { return buttons; }
  RentView* GetRentView() const override { return nullptr; }
  std::vector<InputListener*> listeners;
  std::shared_ptr<ButtonBuffer> buttons;
};

// Turns a colour into a vector so that EXPECT_EQ can compare all four channels at once, exactly
// and without a tolerance, and print them on failure.
std::vector<float> Rgba(const TVec4& color) { return {color.x, color.y, color.z, color.w}; }

constexpr int kHuman = AuctionPlayer::kHuman;
constexpr int kComputer = AuctionPlayer::kComputer;
constexpr int kEmpty = AuctionPlayer::kEmpty;

// Builds the auction dialog and its two pop-ups from bare child windows, which are found by name.
// The tests then act through the dialog's methods, through script calls given to Run, or through
// keys, and read the result from the child windows kept here, from listener_ and from screen_.
class AuctionDialogTest : public WithWindowScript<PanelTest> {
 protected:
  void SetUp() override {
    // The base set-up has to run first: the root window, the model and the style tables used below
    // come from the base classes.
    WithWindowScript<PanelTest>::SetUp();
    StartWindowScript();
    for (int seat = 0; seat < 4; ++seat) AddPlayer("P" + std::to_string(seat), seat);
    dialog_ = new AuctionDialog();
    Add(root_, dialog_, TRect{160, 110, 640, 440});
    // Window names count seats from 1 while slots count from 0: n = 1 builds btn_slot1 at x = 100,
    // which belongs to slot 0, and n = 4 builds slot 3's windows at x = 400.
    for (int n = 1; n <= 4; ++n) {
      const int x = n * 100;
      Child(dialog_, new TButton(), ("btn_slot" + std::to_string(n)).c_str(), TRect{x, 100, x + 74, 140});
      Child(dialog_, new TImage(true), ("slot" + std::to_string(n) + "_disabled").c_str(), TRect{x, 40, x + 90, 160});
      Child(dialog_, new TText(true), ("slot" + std::to_string(n) + "_bidtext").c_str(), TRect{x, 80, x + 90, 100});
      Child(dialog_, new TText(true), ("slot" + std::to_string(n) + "_presstext").c_str(), TRect{x, 140, x + 90, 160});
      Child(dialog_, new TImage(true), ("slot" + std::to_string(n) + "_mover").c_str(), TRect{x, 40, x + 24, 64});
    }
    highest_value_ = Child(dialog_, new TText(true), "highestbid_value", TRect{100, 220, 260, 250});
    next_value_ = Child(dialog_, new TText(true), "nextbid_value", TRect{290, 220, 450, 250});
    highest_token_ = Child(dialog_, new TImage(true), "highestbid_mover", TRect{48, 204, 88, 244});
    highest_frame_ = Child(dialog_, new TImage(true), "highestbid_frame", TRect{40, 196, 96, 252});
    // card_x and card_y come back as GetCardPosition, which ButtonWordAndWinner expects to be (12,
    // 34), so the two places must change together.
    TWindowStyle style(tables_.Make("{ w = 480, h = 330, card_x = 12, card_y = 34 }"));
    dialog_->Init(&style);
    dialog_->PostInit(&style);

    bid_popup_ = Add(root_, new TWindow(), TRect{190, 150, 610, 450});
    amount_ = Child(bid_popup_, new TText(true), "auction_amount", TRect{0, 40, 400, 60});
    millions_ = Child(bid_popup_, new TText(true), "bidpopup_valueM", TRect{100, 100, 180, 130});
    thousands_ = Child(bid_popup_, new TText(true), "bidpopup_valueK", TRect{220, 100, 300, 130});
    Child(bid_popup_, new TText(true), "bidpopup_value", TRect{100, 100, 300, 130});
    // All five share one rectangle, which does no harm: the tests work the pop-up through script
    // calls and only ask whether a button is shown.
    for (const char* name : {"btn_return", "btn_plusK", "btn_minusK", "btn_plusM", "btn_minusM"}) {
      Child(bid_popup_, new TButton(), name, TRect{0, 200, 44, 224});
    }
    win_popup_ = Add(root_, new TWindow(), TRect{220, 200, 580, 400});
    win_token_ = Child(win_popup_, new TImage(true), "auctionwin_playericon", TRect{24, 64, 64, 104});
    win_text_ = Child(win_popup_, new TText(true), "auctionwin_text", TRect{80, 40, 340, 130});
    dialog_->BindBidPopup(bid_popup_);
    dialog_->BindWinPopup(win_popup_);
    dialog_->SetModel(model_.get());
    dialog_->SetGameScreen(&screen_);
    dialog_->SetListener(&listener_);
  }

  // Opens with the kinds and starts the bidding with the opener's bid.
  void StartAt(int opener, int opening, const int (&kinds)[4] = kAllHuman) {
    // Open seats the four slots and names the opener, and only then can StartBidding turn the
    // opening amount into that opener's bid.
    dialog_->Open(kinds, opener);
    dialog_->StartBidding(opening);
  }
  static std::string Label(TText* text) { return text->GetLabel().CStr(); }
  // The found child is used at once, so the name must be one that SetUp added below the given
  // root.
  static bool Shown(TWindow* root, const std::string& name) { return root->FindChild(name.c_str(), -1)->IsShown(); }
  // Adds up the plays of every sound from kFirstBidSound to kLastBidSound, both included. A test
  // can thus claim that no bid was heard without knowing which sound the amount would have picked.
  int BidSoundsPlayed() {
    int played = 0;
    for (int sound = AuctionDialog::kFirstBidSound; sound <= AuctionDialog::kLastBidSound; ++sound) {
      played += Played(sound);
    }
    return played;
  }

  // Indexed by slot, like every array of kinds passed to Open.
  static constexpr int kAllHuman[4] = {kHuman, kHuman, kHuman, kHuman};

  AuctionDialog* dialog_ = nullptr;
  TWindow* bid_popup_ = nullptr;
  TWindow* win_popup_ = nullptr;
  TText* highest_value_ = nullptr;
  TText* next_value_ = nullptr;
  TImage* highest_token_ = nullptr;
  TImage* highest_frame_ = nullptr;
  TText* amount_ = nullptr;
  TText* millions_ = nullptr;
  TText* thousands_ = nullptr;
  TImage* win_token_ = nullptr;
  TText* win_text_ = nullptr;
  // The dialog gets the addresses of these two in SetUp, so they are members that last through the
  // whole test body.
  RecordingBidListener listener_;
  FakeGameScreen screen_;
};

// Checks the dialog against AuctionBook itself instead of a copied table, for each whole amount
// from 0 to 20000, so the two cannot drift apart in that range.
TEST_F(AuctionDialogTest, NextBidIsTheBidBooksForEveryHighestBid) {
  // A bare dialog: only the book's arithmetic matters here.
  AuctionDialog bare;
  // The loop uses ASSERT, so the first amount that differs ends the test and is printed, instead
  // of up to 20001 failures.
  for (int highest = 0; highest <= 20000; ++highest) {
    bare.Open(kAllHuman, 2);
    bare.StartBidding(highest);
    AuctionBook book;
    book.Start(2, highest);
    ASSERT_EQ(bare.GetNextBid(), book.NextBid()) << highest;
    ASSERT_EQ(bare.GetBidStep(), AuctionBook::BidStep(highest, true)) << highest;
  }
  // Without an opener the highest bid is 0 and the first bid is 50. The next test's first row
  // covers the same start and finds a step of 40, so here the next bid is not simply highest plus
  // step.
  bare.Open(kAllHuman, -1);
  bare.StartBidding(0);
  EXPECT_EQ(bare.GetNextBid(), 50);
}

// Each row opens a new auction, reads the step and the next amount, then bids for slot 3 and
// checks the listener, the highest bid, the slot and the sound. Slot 3 opens no row, so it is
// always outbidding somebody else or nobody.
TEST_F(AuctionDialogTest, EachBidTakesTheNextAmountWithItsSound) {
  struct Case {
    int opener;
    int opening;
    int step;
    int next;
    int sound;
  };
  // The next amount is not always opening plus step: 480 with step 50 goes to 500, not 530, and
  // 1990 with step 100 goes to 2000, not 2090. The sound rises with the amount, from 4 for bids up
  // to 2000 here to 8 for 45000, and is still 8 at 501000.
  const std::vector<Case> cases = {
      {-1, 0, 40, 50, 4},           {0, 50, 50, 100, 4},          {0, 480, 50, 500, 4},
      {0, 1990, 100, 2000, 4},      {0, 10000, 1000, 11000, 5},   {0, 14000, 1000, 15000, 5},
      {0, 25000, 1000, 26000, 6},   {0, 35000, 1000, 36000, 7},   {0, 44000, 1000, 45000, 8},
      {0, 500000, 1000, 501000, 8},
  };
  for (const Case& c : cases) {
    StartAt(c.opener, c.opening);
    EXPECT_EQ(dialog_->GetBidStep(), c.step) << c.opening;
    EXPECT_EQ(dialog_->GetNextBid(), c.next) << c.opening;
    EXPECT_EQ(Label(next_value_), FormatMoney(c.next));
    // Play counts run on over the rows, and sound 4 is expected in four of them, so only the rise
    // by one can be checked.
    const int before = Played(c.sound);
    dialog_->Bid(3);
    EXPECT_EQ(listener_.bids.back(), std::make_pair(3, c.next));
    EXPECT_EQ(dialog_->GetHighestBidderSlot(), 3);
    EXPECT_EQ(dialog_->GetHighestBid(), c.next);
    EXPECT_EQ(dialog_->GetSlot(3).GetBid(), c.next);
    EXPECT_EQ(Played(c.sound), before + 1) << c.opening;
  }
}

TEST_F(AuctionDialogTest, RefusedOrMisplacedBidsChangeNothing) {
  StartAt(1, 300);
  // Counted after the start, so whatever the start itself may play is left out of the comparison.
  const int sounds = BidSoundsPlayed();
  listener_.allow = false;
  dialog_->Bid(2);
  // Allowed again before the next tries, so that slots 4 and -1 and the bid after the end must be
  // stopped by the dialog itself, not by the listener.
  listener_.allow = true;
  Run("OnAuctionButtonBid(4)");
  Run("OnAuctionButtonBid(-1)");
  // The end has a sound of its own, but it must not count as a bid sound: the sum compared below
  // has to stay the same across this call.
  dialog_->End();
  dialog_->Bid(2);
  EXPECT_EQ(listener_.bids.size(), 1u) << "only the refused bid was asked";
  EXPECT_EQ(dialog_->GetHighestBidderSlot(), 1);
  EXPECT_EQ(dialog_->GetHighestBid(), 300);
  EXPECT_EQ(BidSoundsPlayed(), sounds);
  // Before the bidding starts nobody bids either.
  dialog_->Open(kAllHuman, 0);
  // The pop-up is open and slot 0 is a human, so only the missing StartBidding can be what keeps
  // this bid from the listener.
  dialog_->OpenBidPopup();
  Run("OnAuctionButtonBid(0)");
  EXPECT_EQ(listener_.bids.size(), 1u);
}

// The typed digits count tens: 2 and 5 make 25, shown as 250. The keys cover the digit limit, both
// deleting keys and the floor, and the script steps afterwards cover both ends of the range.
TEST_F(AuctionDialogTest, TypedDigitsAndStepsMakeTheOpeningAmount) {
  struct Case {
    std::vector<int8_t> keys;
    int amount;
  };
  // A sixth digit is dropped, so 123456 stays at 12345 and gives 123450. Backspace takes the last
  // digit, leaving 1 of 12 and so 10, and delete does the same, leaving 7 of 70 and so 70. No
  // digits, or a lone 0, give the floor of 10.
  const std::vector<Case> cases = {
      {{'2', '5'}, 250},
      {{'1', '2', '3', '4', '5', '6'}, 123450},
      {{'1', '2', kKeyBackspace}, 10},
      {{kKeyBackspace}, 10},
      {{'7', '0', kKeyDelete}, 70},
      {{'0'}, 10},
  };
  for (const Case& c : cases) {
    // Each row goes through a close and a new open, and its amount is only right if no digit
    // survives from the row before: five digits left over from 123450 would leave no room for the
    // 1 and 2 that follow.
    dialog_->Open(kAllHuman, 0);
    dialog_->Close();
    dialog_->Open(kAllHuman, 0);
    dialog_->OpenBidPopup();
    for (int8_t key : c.keys) EXPECT_FALSE(dialog_->OnKey(key)) << "the typed amount never consumes a key";
    EXPECT_EQ(dialog_->GetTypedAmount(), c.amount);
    EXPECT_EQ(Label(millions_), TypedBid::MillionsText(c.amount).CStr());
  }
  dialog_->Open(kAllHuman, 0);
  Run("OnAuctionButtonInitialBid(-1000)");
  EXPECT_EQ(dialog_->GetTypedAmount(), 10) << "never below 10";
  // From 10 this lands exactly on 999990, the highest amount, so the following step of 10 is the
  // smallest that goes past it.
  Run("OnAuctionButtonInitialBid(999980)");
  EXPECT_EQ(dialog_->GetTypedAmount(), 999990);
  Run("OnAuctionButtonInitialBid(10)");
  EXPECT_EQ(dialog_->GetTypedAmount(), 999990) << "a step past the top is ignored";
  // 999990 plus INT_MAX does not fit an int, so a plain int sum would overflow before it could be
  // compared with the top.
  Run("OnAuctionButtonInitialBid(" + std::to_string(INT_MAX) + ")");
  EXPECT_EQ(dialog_->GetTypedAmount(), 999990) << "summed without overflow";
}

TEST_F(AuctionDialogTest, ThePopupShowsMillionsAndTwoDigitsOfThousands) {
  struct Case {
    int amount;
    const char* millions;
    const char* thousands;
  };
  // Amounts count thousands: the first text is amount / 1000, the second is the rest divided by 10
  // and padded to two digits. 2500 gives 2 and 50, 12340 gives 12 and 34, and 10 gives 0 and 01,
  // where the padding shows.
  for (const Case& c : std::vector<Case>{{2500, "2", "50"},
                                         {10, "0", "01"},
                                         {250, "0", "25"},
                                         {1000, "1", "00"},
                                         {12340, "12", "34"},
                                         {999990, "999", "99"}}) {
    dialog_->Open(kAllHuman, 0);
    dialog_->OpenBidPopupAt(c.amount);
    EXPECT_EQ(Label(millions_), c.millions) << c.amount;
    EXPECT_EQ(Label(thousands_), c.thousands) << c.amount;
    EXPECT_FALSE(Shown(bid_popup_, "btn_plusK")) << "a preset amount hides the steps";
  }
  // Follows a preset opening on purpose, since the step buttons hidden there have to come back for
  // a typed amount. The pop-up and the dialog also take turns: opening one hides the other, and
  // closing the pop-up brings the dialog back.
  dialog_->OpenBidPopup();
  EXPECT_TRUE(Shown(bid_popup_, "btn_minusM"));
  EXPECT_TRUE(bid_popup_->IsShown());
  EXPECT_FALSE(dialog_->IsShown());
  dialog_->CloseBidPopup();
  EXPECT_FALSE(bid_popup_->IsShown());
  EXPECT_TRUE(dialog_->IsShown());
}

// The highest bidder's key is taken but bids nothing: it would outbid
// itself.
TEST_F(AuctionDialogTest, SeatKeysBidOnlyForHumanSlotsWhileBidding) {
  // Slot 1 is the computer and also the opener, so each human is free to bid at first and the V
  // key belongs to a seat that may not use it.
  const int kinds[4] = {kHuman, kComputer, kHuman, kHuman};
  dialog_->Open(kinds, 1);
  EXPECT_FALSE(dialog_->OnKey('q')) << "no bidding yet";
  dialog_->StartBidding(50);
  struct Case {
    int8_t key;
    bool consumed;
    int bidder;
  };
  // The rows depend on their order, as each bid changes who leads. The lower-case q bids for slot
  // 0, so the capital Q right after it is taken without a bid, and the second arrow key does the
  // same for slot 3. X and 5 belong to no seat.
  const std::vector<Case> cases = {
      {'q', true, 0}, {'Q', true, -1}, {'V', false, -1}, {'v', false, -1}, {'p', true, 2},
      {kKeyArrowDown, true, 3}, {kKeyArrowDown, true, -1}, {'x', false, -1}, {'5', false, -1},
  };
  for (const Case& c : cases) {
    const size_t asked = listener_.bids.size();
    EXPECT_EQ(dialog_->OnKeyDown(c.key, 0), c.consumed) << int{c.key};
    if (c.bidder < 0) {
      EXPECT_EQ(listener_.bids.size(), asked) << int{c.key};
    } else {
      EXPECT_EQ(listener_.bids.back().first, c.bidder) << int{c.key};
    }
  }
  // The same through the input listener's path.
  InputListener* input = dialog_;
  // Slot 3 leads after the table, so slot 2 may bid again, this time with a capital P.
  EXPECT_TRUE(input->OnKeyDown('P', 0));
  EXPECT_EQ(listener_.bids.back().first, 2);
}

TEST_F(AuctionDialogTest, SlotsShowByStateAndTheEndClosesTheBidders) {
  const int kinds[4] = {kHuman, kComputer, kEmpty, kHuman};
  dialog_->Open(kinds, 1);
  struct Look {
    const char* name;
    bool human, computer, empty, closed;
  };
  // One row for each child window, one column for each slot state. An empty slot shows none of the
  // four, and a closed one keeps only its disabled picture.
  const std::vector<Look> looks = {{"btn_slot%d", true, false, false, false},
                                   {"slot%d_disabled", false, true, false, true},
                                   {"slot%d_bidtext", true, true, false, false},
                                   {"slot%d_presstext", true, false, false, false}};
  // Takes the state each slot should look like, which may differ from the kind it was opened with,
  // and checks all four windows of all four slots.
  const auto expect_looks = [&](const int (&states)[4]) {
    for (int slot = 0; slot < 4; ++slot) {
      for (const Look& look : looks) {
        // The state is used as the index, so the order of this list has to follow the values of
        // kHuman, kComputer, kEmpty and kClosed.
        const bool expected[] = {look.human, look.computer, look.empty, look.closed};
        EXPECT_EQ(Shown(dialog_, TString::Format(look.name, slot + 1).CStr()), expected[states[slot]])
            << look.name << " slot " << slot;
      }
    }
  };
  expect_looks({kHuman, kComputer, kEmpty, kHuman});
  // Registers the dialog with the screen. The end has to undo this, which the empty listener list
  // below checks.
  dialog_->AttachInput();
  ASSERT_EQ(screen_.listeners.size(), 1u);
  dialog_->StartBidding(60);
  // A human who holds the highest bid is offered no bid: the slot looks as
  // a computer's until another bids.
  dialog_->Bid(0);
  expect_looks({kComputer, kComputer, kEmpty, kHuman});
  // Slot 0 gets its human look back as soon as slot 3 outbids it, so the look has to be renewed
  // for the old leader as well as for the new one.
  dialog_->Bid(3);
  expect_looks({kHuman, kComputer, kEmpty, kComputer});
  // Closes the human and the computer slots alike, while the empty slot stays empty.
  dialog_->End();
  EXPECT_EQ(Played(AuctionDialog::kEndSound), 1);
  EXPECT_TRUE(screen_.listeners.empty());
  expect_looks({AuctionPlayer::kClosed, AuctionPlayer::kClosed, kEmpty, AuctionPlayer::kClosed});
  EXPECT_EQ(dialog_->GetPhase(), AuctionDialog::kPhaseEnded);
}

// Begins with nobody leading, where the value is white, the frame is number 00 and the token is
// hidden, and then lets each seated slot take the lead in turn.
TEST_F(AuctionDialogTest, TheHighestBidShowsItsBiddersColourTokenAndFrame) {
  const int kinds[4] = {kHuman, kHuman, kEmpty, kHuman};
  dialog_->Open(kinds, 2);
  dialog_->StartBidding(500);
  // The opening 500 is dropped with the missing opener: the leader is -1, slot 2 holds no bid and
  // the value reads 0.
  EXPECT_EQ(dialog_->GetHighestBidderSlot(), -1) << "an empty opener's seat opens with nobody";
  EXPECT_EQ(dialog_->GetSlot(2).GetBid(), 0);
  EXPECT_EQ(Label(highest_value_), FormatMoney(0));
  EXPECT_EQ(Rgba(highest_value_->GetLayout()->GetColor()), Rgba(TVec4(1, 1, 1, 1)));
  EXPECT_EQ(highest_frame_->GetTexture(), TTexture::Get("hud/ico_bidframe_00"));
  EXPECT_FALSE(highest_token_->IsShown());
  // Slot 2 is left out because its seat is empty. Each of the others outbids the one before, so
  // colour, frame and token must change every time.
  for (int slot : {0, 1, 3}) {
    dialog_->Bid(slot);
    EXPECT_EQ(Rgba(highest_value_->GetLayout()->GetColor()), Rgba(AuctionDialog::SeatColors()[slot]));
    // Frame files count from 1 for the seats because 00 is the one for nobody: slot 0 uses 01 and
    // slot 3 uses 04.
    EXPECT_EQ(highest_frame_->GetTexture(), TTexture::Get(TString::Format("hud/ico_bidframe_0%d", slot + 1)));
    EXPECT_TRUE(highest_token_->IsShown());
    EXPECT_EQ(highest_token_->GetTexture(), GetPlayerIconTexture(slot, 1));
    EXPECT_TRUE(dialog_->FindChild(TString::Format("slot%d_mover", slot + 1), -1)->IsShown());
  }
  // Without this the comparisons above could pass with two null textures.
  EXPECT_NE(highest_frame_->GetTexture(), nullptr) << "the frames are shipped";
}

// Follows one auction from the pop-up's buttons to the winner's text and its OK, then a second one
// that ends without a winner. The player's name holds markup on purpose, to show that it is
// escaped.
TEST_F(AuctionDialogTest, ButtonWordAndWinner) {
  model_->GetPlayer(1)->GetData()->set_name("<b>Ann");
  const District* district = model_->GetDistrictById(3);
  dialog_->Open(kAllHuman, 0);
  EXPECT_EQ(dialog_->GetCardPosition(), (TPoint{12, 34}));
  dialog_->ShowAuctionAmount(district);
  EXPECT_EQ(Label(amount_), FormatMoney(district->GetPrice()));
  dialog_->ShowAuctionAmount(nullptr);
  EXPECT_EQ(Label(amount_), FormatMoney(district->GetPrice())) << "left as it was";
  dialog_->OpenBidPopup();
  EXPECT_FALSE(dialog_->HasStarted());
  Run("OnAuctionButtonStart()");
  EXPECT_TRUE(dialog_->HasStarted());
  EXPECT_TRUE(dialog_->IsStartPressed());
  dialog_->AttachInput();
  // The return button also takes the dialog off the screen's listeners, without waiting for the
  // auction's end.
  Run("OnAuctionButtonReturn()");
  EXPECT_TRUE(dialog_->IsReturnPressed());
  EXPECT_TRUE(screen_.listeners.empty());

  // Slot 0 opens with 100 and slot 1 takes the next amount, 100 + 50 = 150, which is the price the
  // winner's text has to name.
  dialog_->StartBidding(100);
  dialog_->Bid(1);
  dialog_->End();
  dialog_->ShowWinner(model_->GetPlayer(1), district);
  EXPECT_TRUE(win_popup_->IsShown());
  EXPECT_EQ(win_token_->GetTexture(), GetPlayerIconTexture(1, 1));
  const std::string expected = "<b>Ann";
  // Only the name is escaped, so its tag is shown as typed instead of turning the text bold.
  EXPECT_EQ(win_text_->GetLabel(),
            EscapeMarkup(TString(expected.c_str())) + " buys " + LocalText(district->GetNameKey().c_str()) +
                " for " + TString(FormatMoney(150).c_str()) + "!");
  Run("OnAuctionWinButtonOK()");
  EXPECT_FALSE(win_popup_->IsShown());
  EXPECT_FALSE(dialog_->IsShown());

  // The next auction (a computer's, without a bid pop-up) waits for its
  // own OK.
  dialog_->Open(kAllHuman, 0);
  // Opening has to clear both flags left over from the first auction, or the second would count as
  // started and confirmed at once.
  EXPECT_FALSE(dialog_->IsReturnPressed());
  EXPECT_FALSE(dialog_->HasStarted());
  dialog_->StartBidding(100);
  // With no winner the pop-up has no OK to wait for, so this call sets the return flag itself and
  // closes the dialog.
  dialog_->ShowWinner(nullptr, district);
  EXPECT_TRUE(dialog_->IsReturnPressed()) << "no winner: nothing to wait for";
  EXPECT_FALSE(dialog_->IsShown());
  EXPECT_FALSE(bid_popup_->IsShown());
}

}  // namespace
