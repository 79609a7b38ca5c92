#pragma once
// A computer player's side of a trade.
//
// It builds the offer for a deal the AI asked for (a normal deal for a
// district it wants, a clear-rent deal when it cannot pay a rent, an
// emergency deal when its money is negative), answers an offer sent to it,
// and answers the reply to its own offer. A human player's advisor runs the
// same decision on the human's own offer to rate it.
//
// Sections: [Answers and modes] [Question set-up] [Polling] [Trees] [Helpers].
#include <cstdint>
#include <utility>
#include <vector>

#include "game/ai/decision.h"
#include "game/rules/deal_offer.h"

class District;

class DealDecision : public Decision {
 public:
  // Items (districts and cards) one side of an offer holds at most: the deal
  // screen shows five a side.
  static constexpr int kMaxItemsPerSide = 5;
  // [Answers and modes]
  enum Answer : int {
    kNoAnswerYet = 0,
    kOfferReady = 1,    // the pair holds the AI's offer or counter-offer
    kCounterOffer = 2,  // the pair was changed into the AI's counter-proposal
    kAccept = 3,
    kRefuse = 4,
    kNoOffer = 5,  // the AI gives up proposing
  };
  enum Mode : int {
    kModeIdle = 0,
    kModeOfferOut = 1,  // the AI's offer is out, waiting for the reply
    kModeOfferDeal = 2,
    kModeCounterReady = 3,
    kModeOfferClearRent = 4,
    kModeOfferEmergency = 5,
    kModeOfferReceived = 6,
    kModeCounterReceived = 7,
  };

  ~DealDecision() override = default;

  // Empties both sides, forgets the partner, mode 0, draws a new think
  // delay (1000..1499 ms). The target stays.
  void Reset() override;

  // [Question set-up]
  void SetOfferTarget(District* district);
  void SetClearRentTarget(District* district);
  void SetEmergencyTarget(Player* partner);
  // An offer sent to this AI (or the reply to its own offer, mode 1).
  void SetReceivedOffer(const DealOfferPair& pair);

  // [Polling]
  // Elapsed below 0 answers at once, whatever the delay.
  int Decide(int elapsed_ms) override;

  // [Trees] (one per mode; each answers an Answer)
  virtual int OfferDeal();
  virtual int SendCounterOffer();
  virtual int OfferClearRentDeal();
  virtual int DealReceived();
  virtual int CounterOfferReceived();
  virtual int OfferEmergencyDeal();
  virtual DealOfferPair& GetDeal() { return pair_; }

  int mode() const { return mode_; }
  District* target() const { return target_; }
  Player* partner() const { return partner_; }
  int32_t think_delay_ms() const { return think_delay_ms_; }

  // [Helpers]
  // The side whose player is the AI's (the first unless only the second
  // is), and the other side.
  DealOffer& MySide();
  DealOffer& PartnerSide();
  // The list's districts with what each would gain the partner over what
  // it is worth to the AI, highest gain first (ties keep list order).
  std::vector<std::pair<District*, float>> RankForPartner(const std::vector<District*>& list) const;
  // Drops districts carrying a tower, stadium or skyscraper, the target's
  // colour group, and groups the AI lacks only one district of.
  void RemoveUntradeableDistricts(std::vector<District*>& list, const District* target) const;

 private:
  enum class LoopKind { kNormal, kClearRent, kEmergency };

  // (W * Par) * f with the bargainer lines; draws the value factor.
  float ApplyBargainer(float value, const char* formula_generous, const char* formula_average,
                       const char* formula_hard, float par_generous, float par_average,
                       float par_hard, bool ask_type = true);
  static float DrawValueFactor();
  // The shared loop over the ranked districts; kNoOffer when it runs out.
  int RunDistrictLoop(const std::vector<std::pair<District*, float>>& ranked, float i_give_value,
                      LoopKind kind);
  int OfferMoney(float i_give_value);
  void SetSideMoney(DealOffer& side, float amount);
  // What the AI's player owes: his open claim, or his balance below 0 when
  // that is more; 0 when he owes nothing.
  int64_t OwedMoney() const;
  // What the bank would lend on the districts together as mortgages
  // (nothing for those mortgaged already).
  static int64_t MortgagesRaise(const std::vector<District*>& districts);

  int mode_ = kModeIdle;
  DealOfferPair pair_;
  District* target_ = nullptr;
  Player* partner_ = nullptr;
  int32_t think_delay_ms_ = 0;
};
