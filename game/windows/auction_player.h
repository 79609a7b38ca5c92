#pragma once
// AuctionPlayer: one bidder slot of the auction window (seat 0..3): its
// button, disabled look, bid text and press-key caption, shown by the
// slot's state, and its bid in thousands. A human bidder who holds the
// highest bid has nothing to bid: the slot then looks as a computer's, its
// button gone.
#include <cstdint>

class TButton;
class TText;
class TWindow;

class AuctionPlayer {
 public:
  enum State : int32_t { kHuman = 0, kComputer = 1, kEmpty = 2, kClosed = 3 };

  explicit AuctionPlayer(int slot) : slot_(slot) {}
  virtual ~AuctionPlayer() = default;

  // Finds "btn_slot%d", "slot%d_disabled", "slot%d_bidtext" and
  // "slot%d_presstext" (%d = slot + 1) below the root; state kEmpty.
  void Bind(TWindow* root);
  // Shows and hides the children by the state.
  void SetState(int32_t state);
  // Whether the slot holds the highest bid.
  void SetLeading(bool leading);
  // The bid and its text.
  void SetBid(int bid);

  int GetSlot() const { return slot_; }
  int32_t GetState() const { return state_; }
  int GetBid() const { return bid_; }

 private:
  int slot_;
  int32_t state_ = kEmpty;
  TButton* button_ = nullptr;
  TWindow* disabled_ = nullptr;
  TText* bid_text_ = nullptr;
  TText* press_text_ = nullptr;
  int bid_ = 0;
  bool leading_ = false;

  void ShowLook();
};
