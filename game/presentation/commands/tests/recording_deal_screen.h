/*
 * Plays the deal window for presenter tests: calls are answered from plain public fields, and the
 * notable ones go to the shared log. SetPlayers seats both sides on emptied offers and SetOffers
 * replaces them; the offer getters return references to those same objects, so a test's edit shows
 * at the next read. Start and Open raise the open flag, Close and PressOk lower it. SeatPanel is
 * independent of the screen.
 */
#pragma once
// A recording deal screen: it keeps the two sides' offers (a test edits
// them as a human would), notes what the presenter shows, and passes the
// turn and finishes as the screen does. A player panel that tells its seat.
#include <string>

#include "game/rules/deal_offer.h"
#include "game/view_interfaces/deal_interface.h"
#include "game/view_interfaces/player_view2_interface.h"
#include "game/view_interfaces/tests/support/recording_views.h"

class RecordingDealScreen : public DealInterface, public RecordingView {
 public:
  explicit RecordingDealScreen(ViewLog* log) : RecordingView(log, "deal") {}
  void SetListener(DealInterfaceListener* l) override { listener = l; }
  void SetPlayers(Player* left_player, Player* right_player) override {
    Note("players " + N(Seat(left_player)) + " " + N(Seat(right_player)));
    left.Clear();
    right.Clear();
    left.SetPlayer(left_player);
    right.SetPlayer(right_player);
  }
  // Replaces both offers whole, so GetLeftPlayer and GetRightPlayer answer from the pair
  // afterwards, not from SetPlayers.
  void SetOffers(const DealOfferPair& pair) override {
    Note("offers");
    left = pair.First();
    right = pair.Second();
  }
  const DealOffer& GetLeftOffer() const override { return left; }
  const DealOffer& GetRightOffer() const override { return right; }
  Player* GetLeftPlayer() const override { return left.GetPlayer(); }
  Player* GetRightPlayer() const override { return right.GetPlayer(); }
  void SetAmountToNegotiate(int32_t amount) override { Note("rent " + N(amount)); }
  void ShowSettledRent(const Player* payer, const Player* owner, int32_t rent) override {
    Note("settles rent " + N(Seat(payer)) + " " + N(Seat(owner)) + " " + N(rent));
  }
  void Start(int32_t left_limit, int32_t right_limit) override {
    Note("start " + N(left_limit) + " " + N(right_limit));
    open = true;
  }
  void Open(bool) override {
    Note("open");
    open = true;
  }
  bool IsOpen() const override { return open; }
  // Not noted in the log: a test sees it through open.
  void Close() override { open = false; }
  void SetMode(uint8_t m) override { mode = m; }
  uint8_t GetMode() const override { return mode; }
  void SetAccepted(bool a) override { accepted = a; }
  bool IsRefused() const override { return false; }
  void ShowResult(DealResult result) override {
    // Indexed by the numeric value of DealResult, so the words must keep the enum's order; only
    // values 0 to 2 have one.
    static constexpr const char* kWords[] = {"accepted", "refused", "exchanges spent"};
    Note(std::string("result ") + kWords[static_cast<int>(result)]);
  }
  void PassOffer(int side) override { Note("pass offer " + N(side)); }
  void PassCounter(int side) override { Note("pass counter " + N(side)); }
  // Ends the deal by state alone: the listener is not called, so a presenter has to ask GetMode or
  // IsOpen.
  void PressOk() override {
    Note("ok");
    mode = kFinished;
    open = false;
  }

  DealInterfaceListener* listener = nullptr;
  DealOffer left;
  DealOffer right;
  bool open = false;
  uint8_t mode = kNegotiating;
  bool accepted = false;

 private:
  // A missing player is noted as -1, so seat 0 facing nobody reads "players 0 -1".
  static int Seat(const Player* player) { return player ? player->GetIndex() : -1; }
};

class SeatPanel : public PlayerView2Interface {
 public:
  explicit SeatPanel(int seat) : seat_(seat) {}
  int32_t GetCash() const override { return 0; }
  void SetCash(int32_t) override {}
  int GetPlayerIndex() const override { return seat_; }

 private:
  int seat_;
};
