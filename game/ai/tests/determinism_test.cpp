// The same seed and the same position give the same answers and the same
// reasoning, byte for byte.
#include "game/ai/auction_decision.h"
#include "game/ai/deal_decision.h"
#include "game/ai/taxi_decision.h"
#include "game/ai/unowned_district_decision.h"
#include "game/ai/tests/ai_fixture.h"

namespace {

// Turns a fixed run of deal, auction, taxi and purchase questions into one string, followed by the
// reasoning log, so that two runs can be compared as text. Run builds the game anew each time and
// seeds the generator only after the position is set up, so the seed is the one thing that differs
// between calls. The order of the questions is part of the script, because they share one
// generator.
class DeterminismTest : public AIFixture {
 public:
  // Plays a fixed script of questions and returns every answer and trace.
  std::string Run(uint32_t seed) {
    MakeGame(3, {2});
    Give(0, {0, 2, 5, 8});
    Give(1, {1, 3, 6, 9, 11});
    SetTraits(0, AIData::PERSONALITYTRAIT_EAGER | AIData::PERSONALITYTRAIT_SCHEMER);
    SetTraits(1, AIData::PERSONALITYTRAIT_BIGSHOT);
    SetBargainer(0, AIData::BARGAINERSTRATEGY_HARD);
    SetBargainer(1, AIData::BARGAINERSTRATEGY_AVERAGE);
    GiveCard(0, kCardTaxi);
    GameSrand(seed);
    // Clearing the log here keeps the setup's lines out of the compared text.
    log_.str("");
    std::ostringstream out;

    for (int i = 0; i < 2; ++i) {
      District* target = Ai(i)->FindDealTarget();
      out << "target " << (target ? target->GetId() : -1) << "\n";
      if (target == nullptr) continue;
      DealDecision* deal = Ai(i)->BeginDealDecision();
      deal->SetOfferTarget(target);
      int answer = 0;
      // An answer of 0 means the decision is still open, so it is given up to 200 frames of 16 ms,
      // 3200 ms in all.
      for (int frame = 0; frame < 200 && answer == 0; ++frame) answer = deal->Decide(16);
      out << "offer " << answer << " money " << deal->GetDeal().First().GetMoney() << "/"
          << deal->GetDeal().Second().GetMoney() << "\n";
      if (answer == DealDecision::kOfferReady && ComputerPlayerOf(target->GetOwner()) != nullptr) {
        DealDecision* reply = ComputerPlayerOf(target->GetOwner())->BeginDealDecision();
        reply->SetReceivedOffer(deal->GetDeal());
        out << "reply " << reply->Decide(-1) << "\n";
      }
    }
    for (int i = 0; i < 2; ++i) Ai(i)->BeginAuctionDecision(D(20));
    for (int frame = 0; frame < 100; ++frame) {
      // Both bidders' clocks advance every frame but only one is asked: player 0 on even frames,
      // player 1 on odd ones, at prices from 100 to 1090.
      AuctionDecision& bidder = Ai(frame % 2)->auction_decision();
      Ai(0)->auction_decision().ElapseTime(16);
      Ai(1)->auction_decision().ElapseTime(16);
      if (bidder.WantsToBid(false, 100 + frame * 10)) out << "bid " << frame << "\n";
    }
    Stand(0, 7);
    out << "taxi " << Ai(0)->BeginTaxiDecision()->DecideUseTaxi() << " to "
        << Ai(0)->taxi_decision().ChooseDestination() << "\n";
    out << "buy " << Ai(1)->BeginUnownedDistrictDecision(D(4))->Decide(0) << "\n";
    // One more draw reveals a run that used a different number of random values, even if all its
    // answers were the same.
    out << "next draw " << GameRand() << "\n";
    return out.str() + log_.str();
  }
};

TEST_F(DeterminismTest, SameSeedSameGame) {
  const std::string first = Run(20240611u);
  const std::string second = Run(20240611u);
  EXPECT_EQ(first, second);
  // Without this check two runs that logged nothing would still compare equal.
  EXPECT_NE(first.find("AI >> "), std::string::npos);
  EXPECT_NE(first, Run(7u)) << "the seed matters";
}

}  // namespace
