#pragma once
// One deal negotiation without a screen, as the deal presenter runs it: the
// partner follows from what the initiator wants (or a human picks one), the
// offering side sends an offer, the answering side accepts, refuses or
// counters (the sides then swap), until an acceptance, a refusal or a
// cancellation. Computer sides act through their DealDecision with its
// think time; other seats through a HumanSeat. An accepted deal fills the
// transaction cart, giver first, and is concluded; anything else cancels.
#include <cstdint>

#include "game/ai/human_seat.h"
#include "game/rules/deal_offer.h"

class DealCommand;
class DealDecision;
class HumanSeat;
class Player;

class DealRunner {
 public:
  // Offers and counter-offers that may pass before the deal is given up,
  // so that two sides who keep countering cannot hold the game.
  static constexpr int kMaxExchanges = 8;

  // humans answers for the seats without a computer player (a passive seat
  // when null). Neither is owned; the command must outlive the runner.
  DealRunner(DealCommand& command, HumanSeat* humans);

  // One frame; true once the deal was concluded or cancelled.
  bool Step(uint32_t elapsed_ms);

  // The offer on the table: first side what the initiator gives, second
  // side what the partner gives.
  const DealOfferPair& table() const { return table_; }

 private:
  enum class Stage { kSetUp, kOffering, kAnswering, kDone };

  // Asked again every frame while the human's seat has not picked the
  // partner.
  void SetUp();
  // The partner, or null: none (partner_pending_ clear) or not chosen yet
  // (set).
  Player* FindPartner();
  DealDecision* DecisionOf(const Player* side) const;
  // Copies a decision's pair onto the table, sides matched by player.
  void LoadTable(const DealOfferPair& pair);
  // The table goes to the answering side.
  void SendOffer(DealEvent kind);
  // The answering side's counter-offer: the sides swap, the new answering
  // side receives the table.
  void Counter();
  // A human's counter-offer, its pair put on the table first.
  void HumanCounter(const DealOfferPair& pair);
  void Accept();
  // The deal ends without agreement: a refusal by the answering side,
  // given up, or cut off by the cap on exchanges.
  void Cancel(DealEvent why = DealEvent::kCancel);
  // The seat hears what happened.
  void Tell(DealEvent event, const Player* from, const Player* to);
  // Every item of the table is still the giver's to give.
  bool TableIsValid() const;

  DealCommand& command_;
  HumanSeat* humans_;
  Player* initiator_ = nullptr;
  Player* partner_ = nullptr;
  DealDecision* initiator_decision_ = nullptr;  // owned by the players' AIs
  DealDecision* partner_decision_ = nullptr;
  Player* offering_ = nullptr;   // side A
  Player* answering_ = nullptr;  // side B
  DealOfferPair table_;
  Stage stage_ = Stage::kSetUp;
  int exchanges_ = 0;
  bool partner_pending_ = false;
};
