#pragma once
// The deal screen: two side panels with each side's districts, cards and
// cash, the offer, counter, accept, refuse and cancel buttons and the result
// page. The deal presenter listens to it.
#include <cstdint>

class DealOffer;
class DealOfferPair;
class Player;

class DealInterfaceListener {
 public:
  virtual ~DealInterfaceListener() = default;
  // A side offers / counters; false keeps the turn where it is.
  virtual bool OnOffer() = 0;
  virtual bool OnCounter() = 0;
  virtual void OnAccept() = 0;
  // Either side's items or cash changed, or the turn passed.
  virtual void OnOfferChanged() = 0;
  virtual void OnCancel() = 0;
  virtual void OnRefuse() = 0;
};

// How a negotiation ended, as the result page says it.
enum class DealResult { kAccepted, kRefused, kExchangesSpent };

class DealInterface {
 public:
  // The mode byte: 0 negotiating, 1 finished.
  static constexpr uint8_t kNegotiating = 0;
  static constexpr uint8_t kFinished = 1;
  // Side of the presenter's own offer and counter (no listener call).
  static constexpr int kPresenterSide = 2;
  // No cash limit.
  static constexpr int32_t kUnlimited = -1;

  virtual ~DealInterface() = default;

  // Not owned; null detaches.
  virtual void SetListener(DealInterfaceListener* listener) = 0;
  virtual void SetPlayers(Player* left, Player* right) = 0;
  virtual void SetOffers(const DealOfferPair& pair) = 0;
  virtual const DealOffer& GetLeftOffer() const = 0;
  virtual const DealOffer& GetRightOffer() const = 0;
  virtual Player* GetLeftPlayer() const = 0;
  virtual Player* GetRightPlayer() const = 0;
  // The rent the deal is to clear, on the left side.
  virtual void SetAmountToNegotiate(int32_t amount) { (void)amount; }
  // Says that the deal settles the rent (thousands) the payer owes the
  // owner; 0 says nothing. A note only: neither side's offer changes.
  virtual void ShowSettledRent(const Player* payer, const Player* owner, int32_t rent) {
    (void)payer;
    (void)owner;
    (void)rent;
  }
  // Opens for a human with each side's cash limit (thousands, or
  // kUnlimited): zooms the board out and makes its districts selectable.
  virtual void Start(int32_t left_limit, int32_t right_limit) = 0;
  virtual void Open(bool zoom) = 0;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  // The game screen is closing and its board goes next: the deal screen
  // hides and lets go of the board's picking.
  virtual void ReleaseBoard() {}
  virtual void SetMode(uint8_t mode) = 0;
  virtual uint8_t GetMode() const = 0;
  // The result flag: the last answer was an acceptance / a refusal.
  virtual void SetAccepted(bool accepted) = 0;
  virtual bool IsRefused() const = 0;
  virtual void ShowResult(DealResult result) = 0;
  virtual void UpdateArrows() {}
  virtual void LockSides(bool locked) { (void)locked; }
  // The presenter passes the turn (side kPresenterSide).
  virtual void PassOffer(int side) = 0;
  virtual void PassCounter(int side) = 0;
  // The result page's OK.
  virtual void PressOk() = 0;
};
