#pragma once
// QMDealCommand: one trade negotiation on the deal screen. The negotiation
// itself is the computer players' DealRunner, run through the controller's
// ComputerChoicePolicy frame after frame exactly as in the simulator; this
// presenter is the runner's seat for the humans (the partner picked on the
// player panels, an offer, a counter-offer or an answer given on the
// screen) and shows what the runner does: a computer's offers and
// counter-offers on the screen, the log lines, the result page. For a human
// side the advisor rates the offer on the table.
//
// Wait states: 0 a human picks the partner, 1 to 3 a spending confirmation
// is open (1 offer, 2 counter-offer, 3 acceptance), 4 the offering side
// prepares its offer, 5 the answering side decides, 6 the result page (or
// a cancellation) ends the command.
#include <cstdint>
#include <optional>

#include "game/ai/human_seat.h"
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/choice_policy.h"
#include "game/rules/deal_command.h"
#include "game/rules/deal_offer.h"
#include "game/view_interfaces/deal_interface.h"
#include "game/view_interfaces/dialog_interfaces.h"
#include "game/view_interfaces/player_view_listener.h"

class District;
class QMGameController;

class QMDealCommand : public DealCommand,
                      public DealInterfaceListener,
                      public PlayerViewListener,
                      public GenericDialogListener,
                      public PassiveSeat {
 public:
  enum WaitState : int {
    kWaitPartner = 0,
    kWaitConfirmOffer = 1,
    kWaitConfirmCounter = 2,
    kWaitConfirmAccept = 3,
    kWaitOffer = 4,
    kWaitAnswer = 5,
    kWaitResult = 6,
  };
  static constexpr int kLogOffer = 64;
  static constexpr int kLogAccept = 65;
  static constexpr int kLogCounter = 66;
  static constexpr int kLogRefuse = 67;
  static constexpr int kLogTradeDistrict = 68;
  static constexpr int kLogTradeMoney = 69;
  static constexpr int kLogTradeCard = 70;
  static constexpr int kLogClearRent = 71;
  static constexpr int kLogExchangesSpent = 77;
  static constexpr int kAdvisorSound = 41;
  static constexpr int kNetworkerAchievement = 8;
  // The button of the partner pick's cancel.
  static constexpr int kSelectCancelButton = 16;
  static constexpr int kSelectCancelKind = 5;

  explicit QMDealCommand(QMGameController* controller);
  ~QMDealCommand() override;

  bool HasAIPhases() const override { return true; }
  // The computer phases run the same code.
  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  bool BeginAI() override { return BeginHuman(); }
  bool UpdateAI() override { return UpdateHuman(); }
  bool EndAI() override { return EndHuman(); }

  // DealInterfaceListener: a human side's buttons.
  bool OnOffer() override;
  bool OnCounter() override;
  void OnAccept() override;
  // The advisor rates the offer on the table for a human side.
  void OnOfferChanged() override;
  void OnCancel() override;
  void OnRefuse() override;
  // PlayerViewListener: the partner picked.
  void OnPlayerPanelClicked(PlayerView2Interface* panel) override;
  // GenericDialogListener: the spending confirmations.
  void OnDialogResult(int button) override;

  // HumanSeat: the human sides' answers, not yet until given on screen.
  SeatAnswer ChooseDealPartner(const DealCommand& deal, Player& initiator,
                               const std::vector<Player*>& candidates, Player*& partner) override;
  SeatAnswer ComposeOffer(const DealCommand& deal, Player& initiator, Player& partner,
                          DealOfferPair& pair) override;
  bool CounterOffer(const DealCommand& deal, Player& human, DealOfferPair& pair) override;
  SeatAnswer AcceptsOffer(const DealCommand& deal, Player& human, const DealOfferPair& pair) override;
  void OnDealEvent(const DealCommand& deal, DealEvent event, const Player* from, const Player* to,
                   const DealOfferPair& table) override;

  int GetWaitState() const { return wait_state_; }
  Player* GetOfferingSide() const { return side_a_; }
  Player* GetAnsweringSide() const { return side_b_; }

 private:
  // One frame of the runner, until it has ended the deal.
  void StepRunner();
  // The partner is known: the screen gets both players.
  void SetUpNegotiation(Player& partner);
  void OpenForHuman();
  // The offer on the screen: first side the current player's (left).
  DealOfferPair ScreenPair() const;
  // Money the side gives minus what it receives, for the confirmation.
  int32_t MoneyBalanceOf(const Player* giver) const;
  // Whether the giver of the screen's offer must confirm spending it (the
  // confirmation is then open).
  bool ConfirmSpending(const Player* giver) const;
  // The panel buttons of the players the initiator may pick.
  void ShowPartnerButtons(const Player* initiator, bool shown);
  // The runner's events.
  void ShowOffer(Player* from, Player* to, const DealOfferPair& table, bool counter);
  void ShowResult(DealResult result);
  // What each side of an accepted table handed over.
  void WriteTradeLines(const DealOfferPair& table) const;
  // The district whose rent the current player owes while this deal may
  // settle it (the deal was opened instead of paying); null otherwise.
  const District* RentDistrict() const;
  void UnlockNetworker();
  // The deal is over without a result page.
  void EndWithoutResult();

  PresenterFrame frame_;
  ChoicePoll poll_;
  int wait_state_ = kWaitOffer;
  // The runner has ended the deal, or the deal was cancelled here: it is
  // not asked again.
  bool runner_done_ = false;
  // Side A offers, side B answers; a counter-offer swaps them.
  Player* side_a_ = nullptr;
  Player* side_b_ = nullptr;
  bool offer_sent_ = false;
  // The runner has sent an offer or counter-offer to the answering side.
  bool offer_on_table_ = false;
  bool listening_to_screen_ = false;
  bool listening_to_panels_ = false;
  bool result_pressed_ = false;
  // The humans' answers for the runner.
  Player* picked_partner_ = nullptr;
  std::optional<DealOfferPair> offer_;
  std::optional<DealOfferPair> counter_;
  SeatAnswer answer_ = SeatAnswer::kNotYet;
};
