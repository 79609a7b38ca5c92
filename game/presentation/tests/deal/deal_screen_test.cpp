// The deal screen: the sides' buttons and turn marks by seats and events,
// board clicks, offers laid out by player, the result page and the board's
// picking.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "game/presentation/tests/deal/deal_screen_fixture.h"
#include "game/presentation/tests/humanplay/screen_input.h"
#include "game/windows/window_parts.h"

namespace {

using A = DealDialog::Action;

class DealScreenStates : public DealScreenTest {
 protected:
  // The side's buttons as shown: "<live buttons> | <greyed>", and "*" when
  // its arrow and offer panel show the turn.
  std::string Look(const char* side) {
    std::ostringstream look;
    const auto shown = [&](const char* stem) { return Shown((std::string(stem) + "_" + side).c_str()); };
    for (const char* button : {"btn_offer", "btn_accept", "btn_counter", "btn_cancel", "btn_refuse"}) {
      if (shown(button)) look << (button + 4) << ' ';
    }
    look << '|';
    for (const char* grey : {"btn_offer_disabled", "btn_accept_disabled", "btn_counter_disabled"}) {
      if (shown(grey)) look << ' ' << std::string(grey + 4, grey + 4 + std::string(grey + 4).find('_'));
    }
    const bool turn = shown("arrow") && shown("offer_panel");
    EXPECT_EQ(turn, shown("arrow") || shown("offer_panel")) << "arrow and offer panel go together";
    if (turn) look << " *";
    return look.str();
  }
  // "offer 0", "counter 1", "cash 0" (ten thousand more on that side).
  void Do(const std::string& event) {
    std::istringstream in(event);
    std::string what;
    int side = 0;
    in >> what >> side;
    if (what == "offer") Run("OnOffer(" + std::to_string(side) + ")");
    if (what == "counter") Run("OnCounter(" + std::to_string(side) + ")");
    if (what == "cash") Act(side, A::kThousandsUp);
  }
  // The computer player offers the districts and cards for $1M of the
  // player's, as the presenter shows a decision's offer.
  void OfferFromComputer(std::initializer_list<int> ids, std::initializer_list<int> card_ids = {}) {
    DealOfferPair offer;
    offer.First().SetPlayer(P(kComputer));
    for (int id : ids) offer.First().AddDistrict(D(id));
    for (int id : card_ids) offer.First().AddCard(Model()->GetCardById(id));
    offer.Second().SetPlayer(P(kHuman));
    offer.Second().SetMoney(1000);
    deal_->SetPlayers(P(kComputer), P(kHuman));
    deal_->Start(DealInterface::kUnlimited, DealInterface::kUnlimited);
    deal_->SetOffers(offer);
    deal_->PassOffer(DealInterface::kPresenterSide);
  }
};

struct SeatCase {
  const char* name;
  int right_seat;
  bool listener_agrees;
  bool left_rated;  // the advisor stands in for the left human
  std::vector<std::string> events;
  const char* left;
  const char* right;
  int acting;
  std::vector<std::string> calls;
};

// A side composing with nothing on the table, without the turn.
constexpr const char* kComposeEmpty = "cancel | offer counter";
// A computer player's side: greyed looks, nothing that acts.
constexpr const char* kComputersSide = "| offer counter";

TEST_F(DealScreenStates, ButtonsAndTurnFollowSeatsAndEvents) {
  const SeatCase cases[] = {
      {"opened", kPartner, true, false, {}, "cancel | offer counter *", kComposeEmpty, kHuman, {}},
      {"10 K on the right enables the offer", kPartner, true, false, {"cash 1"}, "offer cancel | counter *",
       kComposeEmpty, kHuman, {}},
      {"10 K on the left", kPartner, true, false, {"cash 0"}, "offer cancel | counter *", kComposeEmpty, kHuman, {}},
      {"an offer between humans", kPartner, true, false, {"cash 0", "offer 0"}, kComposeEmpty,
       "accept refuse | counter *", kPartner, {"offer"}},
      {"the answer changes the deal", kPartner, true, false, {"cash 0", "offer 0", "cash 1"}, kComposeEmpty,
       "counter refuse | accept *", kPartner, {"offer"}},
      {"a counter-offer", kPartner, true, false, {"cash 0", "offer 0", "cash 1", "counter 1"},
       "accept refuse | counter *", kComposeEmpty, kHuman, {"offer", "counter"}},
      {"a refused offer keeps the turn", kPartner, false, false, {"cash 0", "offer 0"}, "offer cancel | counter *",
       kComposeEmpty, kHuman, {"offer"}},
      {"an offer to a computer", kComputer, true, false, {"cash 0", "offer 0"}, kComposeEmpty, kComputersSide,
       kComputer, {"offer"}},
      {"a computer's side stays dead as the deal changes", kComputer, true, false, {"cash 0", "offer 0", "cash 1"},
       kComposeEmpty, kComputersSide, kComputer, {"offer"}},
      {"the presenter's side skips the listener", kPartner, true, false, {"cash 0", "offer 2"}, kComposeEmpty,
       "accept refuse | counter *", kPartner, {}},
      {"a human being rated is human", kPartner, true, true, {"cash 0", "offer 0"}, kComposeEmpty,
       "accept refuse | counter *", kPartner, {"offer"}},
  };
  P(kHuman)->CreateAdvisor();
  for (const SeatCase& c : cases) {
    SCOPED_TRACE(c.name);
    listener_ = RecordingDealListener();
    listener_.answer = c.listener_agrees;
    P(kHuman)->UseAdvisorAsAI(c.left_rated);
    Begin(kHuman, c.right_seat);
    for (const std::string& event : c.events) Do(event);
    EXPECT_EQ(Look("left"), c.left);
    EXPECT_EQ(Look("right"), c.right);
    EXPECT_EQ(deal_->GetActingPlayer(), P(c.acting));
    EXPECT_EQ(listener_.calls, c.calls);
    P(kHuman)->UseAdvisorAsAI(false);
    deal_->Close();
  }
}

// A computer's offer to the player: the computer's side shows no control
// that acts, so a press where its Cancel stood ends nothing, and a press
// in its name is refused; the player's side answers.
TEST_F(DealScreenStates, OnAComputersOfferOnlyThePlayersControlsAct) {
  Give(kComputer, {20});
  OfferFromComputer({20});
  EXPECT_EQ(Look("left"), kComputersSide);
  EXPECT_EQ(Look("right"), "accept refuse | counter *");
  TWindow* cancel = deal_->FindChild("btn_cancel_left", -1);
  ASSERT_NE(cancel, nullptr);
  PressMouse(*manager_, CentreOf(*cancel));
  Run("OnCancel(0) OnAccept(0) OnRefuse(0) OnCounter(0) OnOffer(0)");
  EXPECT_TRUE(listener_.calls.empty());
  EXPECT_TRUE(deal_->IsOpen());
  Run("OnRefuse(1)");
  EXPECT_EQ(listener_.calls, std::vector<std::string>{"refuse"});
}

// A computer's offer edited and put back as it was is the offer the player
// was made: Accept is live again; an edit left in place, of the cash, the
// districts or the cards alone, is a counter-offer.
TEST_F(DealScreenStates, AComputersOfferPutBackAsItWasCanBeAccepted) {
  constexpr int kCard = 4;
  Give(kComputer, {20, 21});
  GiveCard(kComputer, kCard);
  // District 20 on the computer's side, out and in again.
  const auto out = [this] { Act(0, A::kRemove, left_->FindSlotOfDistrict(20)); };
  const auto in = [this] { Add(0, 20); };
  // The card, in the slot after the districts, out and in again.
  const auto card_out = [this] { Act(0, A::kRemove, 2); };
  const auto card_in = [this] { Add(0, DealDialog::kFirstCardIcon + kCard); };
  const struct {
    const char* name;
    std::vector<std::function<void()>> edits;
    const char* right;
  } cases[] = {
      {"untouched", {}, "accept refuse | counter *"},
      {"cash down", {[this] { Act(1, A::kMillionsDown); }}, "counter refuse | accept *"},
      {"cash down and up", {[this] { Act(1, A::kMillionsDown); }, [this] { Act(1, A::kMillionsUp); }},
       "accept refuse | counter *"},
      {"a district out and in again, now after the other", {out, in}, "accept refuse | counter *"},
      {"a district out", {out}, "counter refuse | accept *"},
      {"the card out and in again", {card_out, card_in}, "accept refuse | counter *"},
      {"the card out", {card_out}, "counter refuse | accept *"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OfferFromComputer({20, 21}, {kCard});
    for (const auto& edit : c.edits) edit();
    EXPECT_EQ(Look("right"), c.right);
    deal_->Close();
  }
}

// Offer and counter sound 27 and 22; "OnOffer" records the offering side,
// the presenter's side 2 records nothing.
TEST_F(DealScreenStates, OffersSoundAndRecordTheOfferingSide) {
  Begin();
  Do("offer 1");
  EXPECT_EQ(deal_->IsLeftOffering(), 0);
  EXPECT_EQ(Played(DealInterfaceWindow::kOfferSound), 1);
  Do("offer 2");
  EXPECT_EQ(deal_->IsLeftOffering(), 0);
  Do("counter 0");
  EXPECT_EQ(deal_->IsLeftOffering(), 1);
  EXPECT_EQ(Played(DealInterfaceWindow::kCounterSound), 1);
  Run("OnAccept(1) OnRefuse(1)");
  EXPECT_EQ(Played(DealInterfaceWindow::kAcceptSound), 1);
  EXPECT_EQ(Played(DealInterfaceWindow::kNoDealSound), 1);
  EXPECT_EQ(listener_.calls, (std::vector<std::string>{"offer", "counter", "accept", "refuse"}));
  Run("OnCancel(0)");
  EXPECT_EQ(listener_.calls.back(), "cancel");
  EXPECT_FALSE(deal_->IsShown());
  EXPECT_FALSE(deal_->IsOpen());
}

struct ClickCase {
  const char* name;
  std::vector<int> left_before;
  std::vector<int> right_before;
  bool picking;
  int clicked;
  bool handled;
  std::vector<int> left_after;
  std::vector<int> right_after;
};

// Board clicks: an offered district leaves whichever side offers it; an
// owned one joins its owner's side; others, and clicks while the picker is
// open, are not handled.
TEST_F(DealScreenTest, BoardClicksPutDistrictsInAndOut) {
  const ClickCase cases[] = {
      {"the acting player's district", {}, {}, false, 1, true, {1}, {}},
      {"the partner's district", {}, {}, false, 8, true, {}, {8}},
      {"offered on the right", {1}, {8, 9}, false, 8, true, {1}, {9}},
      {"offered on the left", {1, 3}, {}, false, 1, true, {3}, {}},
      {"nobody's district", {}, {}, false, 15, false, {}, {}},
      {"a computer's district", {}, {}, false, 20, false, {}, {}},
      {"while the picker is open", {1}, {}, true, 3, false, {1}, {}},
  };
  Give(kHuman, {1, 3});
  Give(kPartner, {8, 9});
  Give(kComputer, {20});
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Begin();
    for (int id : c.left_before) ASSERT_TRUE(deal_->OnDistrictClicked(id));
    for (int id : c.right_before) ASSERT_TRUE(deal_->OnDistrictClicked(id));
    if (c.picking) Act(1, A::kBeginAdd, 0);
    EXPECT_EQ(deal_->OnDistrictClicked(c.clicked), c.handled);
    EXPECT_EQ(DistrictIds(left_->GetOffer()), c.left_after);
    EXPECT_EQ(DistrictIds(right_->GetOffer()), c.right_after);
    ExpectConsistent(left_);
    ExpectConsistent(right_);
    for (int id : c.right_after) EXPECT_EQ(DealBoard::current->arrows[id], kPartner);
    deal_->Close();
  }
}

// A decision may put its own side first: each side still goes to its
// player's panel, and a later offer replaces the earlier one's slots.
TEST_F(DealScreenTest, OffersAreLaidOutByPlayer) {
  Give(kHuman, {1, 3});
  Give(kComputer, {8, 9, 11});
  DealOfferPair computer_first;
  computer_first.First().SetPlayer(P(kComputer));
  computer_first.First().AddDistrict(D(8));
  computer_first.First().AddDistrict(D(9));
  computer_first.First().SetMoney(1250);
  computer_first.Second().SetPlayer(P(kHuman));
  computer_first.Second().AddDistrict(D(3));
  Begin(kHuman, kComputer);
  deal_->SetOffers(computer_first);
  EXPECT_EQ(DistrictIds(left_->GetOffer()), std::vector<int>{3});
  EXPECT_EQ(DistrictIds(right_->GetOffer()), (std::vector<int>{8, 9}));
  EXPECT_EQ(right_->GetOffer().GetMoney(), 1250);
  EXPECT_EQ(Label(right_, "cash_amount_text"), "$1.25{");
  EXPECT_EQ(DealBoard::current->arrows, (std::map<int, int>{{3, kHuman}, {8, kComputer}, {9, kComputer}}));
  EXPECT_EQ(deal_->GetKeptOffers().First().GetPlayer(), P(kComputer)) << "the pair is kept as given";

  DealOfferPair smaller;
  smaller.First().SetPlayer(P(kHuman));
  smaller.Second().SetPlayer(P(kComputer));
  smaller.Second().AddDistrict(D(11));
  deal_->SetOffers(smaller);
  EXPECT_EQ(DistrictIds(right_->GetOffer()), std::vector<int>{11});
  EXPECT_TRUE(left_->GetOffer().GetDistricts().empty());
  EXPECT_EQ(DealBoard::current->arrows, (std::map<int, int>{{11, kComputer}}));
  for (DealDialog* panel : {left_, right_}) ExpectConsistent(panel);
  EXPECT_FALSE(right_->IsSlotFilled(1)) << "the earlier offer's slots are emptied";
}

// The result page: the text, the grey arrows between the moved-in panels;
// OK finishes, closes and puts everything back.
TEST_F(DealScreenTest, TheResultPageShowsAndOkFinishes) {
  Begin(kHuman, kComputer);
  deal_->ShowResult(DealResult::kAccepted);
  deal_->UpdateArrows();
  deal_->Open(true);
  EXPECT_EQ(std::string(dynamic_cast<TText*>(deal_->FindChild("result_deal_text", -1))->GetLabel().CStr()),
            "Deal accepted!");
  EXPECT_TRUE(Shown("btn_ok_result_deal") && Shown("deal_result"));
  auto* left_arrow = dynamic_cast<TImage*>(deal_->FindChild("arrow_left", -1));
  auto* right_arrow = dynamic_cast<TImage*>(deal_->FindChild("arrow_right", -1));
  EXPECT_EQ(left_arrow->GetTexture(), TTexture::Get("hud/ico_arrowleftgrey"));
  EXPECT_EQ(right_arrow->GetTexture(), TTexture::Get("hud/ico_arrowrightgrey"));
  EXPECT_EQ(left_arrow->GetRect().left, 321);
  EXPECT_EQ(right_arrow->GetRect().top, 443);
  EXPECT_EQ(left_->GetRect().left, 51);
  EXPECT_EQ(right_->GetRect().left, 464);
  EXPECT_TRUE(deal_->IsOpen());
  Run("OnBtnOk()");
  EXPECT_EQ(deal_->GetMode(), DealInterface::kFinished);
  EXPECT_FALSE(deal_->IsOpen());
  EXPECT_FALSE(Shown("deal_result"));
  EXPECT_EQ(left_arrow->GetTexture(), TTexture::Get("hud/ico_arrowleft"));
  EXPECT_EQ(left_arrow->GetRect().left, 271);
  EXPECT_EQ(left_->GetRect().left, DealDialog::kLeftPlace.x);
  EXPECT_EQ(right_->GetRect().left, DealDialog::kRightPlace.x);
  deal_->ShowResult(DealResult::kRefused);
  EXPECT_EQ(std::string(dynamic_cast<TText*>(deal_->FindChild("result_deal_text", -1))->GetLabel().CStr()),
            "Deal refused.");
  deal_->ShowResult(DealResult::kExchangesSpent);
  EXPECT_EQ(std::string(dynamic_cast<TText*>(deal_->FindChild("result_deal_text", -1))->GetLabel().CStr()),
            "Too many offers.");
}

// The result page shows each side's cash as the result leaves it: after a
// refusal what the player holds, after an acceptance what the deal's money
// makes of it; not what the offer would have left.
TEST_F(DealScreenTest, TheResultPageShowsTheCashTheResultLeaves) {
  const struct {
    DealResult result;
    int32_t left_change;
    int32_t right_change;
  } cases[] = {
      {DealResult::kRefused, 0, 0},
      {DealResult::kExchangesSpent, 0, 0},
      {DealResult::kAccepted, -1000 + 20, 1000 - 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    Begin(kHuman, kPartner);
    Act(0, A::kMillionsUp);
    Act(1, A::kThousandsUp);
    Act(1, A::kThousandsUp);
    ASSERT_EQ(Label(left_, "player_cashvalue_text"), MoneyLabel(P(kHuman)->GetMoney() - 1000).CStr());
    deal_->ShowResult(c.result);
    deal_->UpdateArrows();
    deal_->Open(true);
    EXPECT_EQ(Label(left_, "player_cashvalue_text"), MoneyLabel(P(kHuman)->GetMoney() + c.left_change).CStr());
    EXPECT_EQ(Label(right_, "player_cashvalue_text"), MoneyLabel(P(kPartner)->GetMoney() + c.right_change).CStr());
    Run("OnBtnOk()");
  }
}

// The rent a deal settles shows between the panels with the sum, the payer
// and the owner, and is no item of either offer; the result page, closing
// and a deal without a rent take it away.
TEST_F(DealScreenTest, TheRentTheDealSettlesShowsBetweenThePanels) {
  P(kComputer)->GetData()->set_name("Ann");
  P(kHuman)->GetData()->set_name("Bob");
  const auto note = [this] {
    auto* text = dynamic_cast<TText*>(deal_->FindChild("rent_note_text", -1));
    if (text == nullptr) return std::string("missing");
    return Shown("rent_note") ? std::string(text->GetLabel().CStr()) : std::string("hidden");
  };
  const auto text = [](const char* payer, const char* owner) {
    return std::string("This deal settles the rent of $1.25{ that ") + payer + " owes " + owner + ".";
  };
  DealOfferPair offer;
  offer.First().SetPlayer(P(kComputer));
  offer.First().SetMoney(700);
  offer.Second().SetPlayer(P(kHuman));
  const auto open = [&](int32_t rent) {
    deal_->SetPlayers(P(kComputer), P(kHuman));
    deal_->ShowSettledRent(P(kComputer), P(kHuman), rent);
    deal_->Start(DealInterface::kUnlimited, DealInterface::kUnlimited);
    deal_->SetOffers(offer);
    deal_->PassOffer(DealInterface::kPresenterSide);
  };
  EXPECT_EQ(note(), "hidden") << "a new screen says nothing of a rent";
  open(1250);
  EXPECT_EQ(note(), text("Ann", "Bob"));
  EXPECT_EQ(deal_->GetLeftOffer().GetAdjustment(), 0) << "the computer's answers see no other offer";
  EXPECT_EQ(deal_->GetRightOffer().GetAdjustment(), 0);
  EXPECT_EQ(deal_->GetLeftOffer().GetMoney(), 700);
  deal_->ShowResult(DealResult::kAccepted);
  deal_->UpdateArrows();
  EXPECT_EQ(note(), "hidden") << "the result page's panels stand there";
  Run("OnBtnOk()");
  open(1250);
  deal_->Close();
  EXPECT_EQ(note(), "hidden");
  open(0);
  EXPECT_EQ(note(), "hidden");
}

// Start joins the board's picking once, with the two players' districts
// selectable; closing leaves it; closing the game screen closes the deal.
TEST_F(DealScreenTest, StartJoinsThePickingOnceAndCloseLeavesIt) {
  Give(kHuman, {1});
  const auto count = [this](const std::string& line) {
    return std::count(board_log_.begin(), board_log_.end(), line);
  };
  board_log_.clear();
  Begin();
  Begin();
  EXPECT_EQ(count("picking + district listener"), 1);
  EXPECT_FLOAT_EQ(DealBoard::current->zoom, DealInterfaceWindow::kDealZoom);
  Add(0, 1);
  deal_->Close();
  EXPECT_EQ(count("picking - district listener"), 1);
  Begin();
  Add(0, 1);
  screen_->CloseGame();
  EXPECT_EQ(count("picking - district listener"), 2) << "the game's end leaves the picking before the board goes";
  EXPECT_FALSE(deal_->IsOpen());
}

}  // namespace
