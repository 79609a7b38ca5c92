#pragma once
// The auction window: the opener's bid pop-up, the four bidding slots and
// the win pop-up. The auction presenter listens to its bids.
#include "engine/foundation/rect.h"

class District;
class Player;

class AuctionDialogListener {
 public:
  virtual ~AuctionDialogListener() = default;
  // Whether the slot's player may bid the amount; the window records the
  // bid only on true.
  virtual bool OnBid(int slot, int amount) = 0;
};

class AuctionDialogInterface {
 public:
  // Slot kinds of Open.
  static constexpr int kSlotHuman = 0;
  static constexpr int kSlotComputer = 1;
  static constexpr int kSlotEmpty = 2;

  virtual ~AuctionDialogInterface() = default;

  // Not owned; null detaches.
  virtual void SetListener(AuctionDialogListener* listener) = 0;
  // Four slot kinds; the opener's slot becomes the highest bidder (nobody
  // when its kind is empty) and the typed amount 10.
  virtual void Open(const int (&slot_kinds)[4], int opener_slot) = 0;
  virtual void ShowAuctionAmount(const District* district) = 0;
  virtual void UpdateNextBidText() = 0;
  // Where the district card's panel goes.
  virtual TPoint GetCardPosition() const = 0;
  virtual void OpenBidPopup() = 0;
  virtual void OpenBidPopupAt(int amount) = 0;
  virtual void CloseBidPopup() = 0;
  virtual void ShowBidPopupReturnButton(bool shown) = 0;
  // Keyboard bidding.
  virtual void AttachInput() = 0;
  virtual void StartBidding(int opening_bid) = 0;
  virtual void StartBiddingWithTypedAmount() = 0;
  virtual int GetTypedAmount() const = 0;
  // A bid of the next amount for the slot, asked of the listener.
  virtual void Bid(int slot) = 0;
  // -1 / 0 without a highest bidder.
  virtual int GetHighestBidderSlot() const = 0;
  virtual int GetHighestBid() const = 0;
  virtual int GetNextBid() const = 0;
  // The opener pressed a pop-up button / Start / Return (the win pop-up's
  // OK reads as Return).
  virtual bool HasStarted() const = 0;
  virtual bool IsStartPressed() const = 0;
  virtual bool IsReturnPressed() const = 0;
  // Bidding over: sound, input detached, slots reset.
  virtual void End() = 0;
  virtual void ShowWinner(const Player* winner, const District* district) = 0;
  virtual void Close() = 0;
};
