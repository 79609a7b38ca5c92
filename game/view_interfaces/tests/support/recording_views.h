/*
 * Turns the presenters' calls into text lines in one log shared by the fakes, so a test can check
 * the order of calls across different views. Answers travel the other way through public fields,
 * which a test sets after the call that opens the view, because opening often clears them. Queries
 * read those fields unlogged, and the ones that take a press also reset it, so it is reported
 * once. GameViews receives bare pointers, so the fakes and the log must outlive its use. The
 * history fake stands apart and keeps its lines in its own list.
 */
#pragma once
// Recording fakes of the views the presenters drive: each notes its calls
// as "<view> <call>" in a shared log and answers what the test set in its
// public fields. RecordingViews holds one of each and fills a GameViews.
#include <string>
#include <vector>

#include "engine/foundation/tstring.h"
#include "game/ai/auction_runner.h"
#include "game/rules/deal_offer.h"
#include "game/rules/district.h"
#include "game/rules/player.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/auction_dialog_interface.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "game/view_interfaces/card_popup_interfaces.h"
#include "game/view_interfaces/choice_view_interfaces.h"
#include "game/view_interfaces/deal_interface.h"
#include "game/view_interfaces/dialog_interfaces.h"
#include "game/view_interfaces/dice_view_interface.h"
#include "game/view_interfaces/district_card_interface.h"
#include "game/view_interfaces/game_views.h"
#include "game/view_interfaces/history_dialog_interface.h"
#include "game/view_interfaces/player_view_interface.h"

using ViewLog = std::vector<std::string>;

// The shared log and the note helper of every fake.
class RecordingView {
 public:
  // The log is borrowed, not owned. It may be null: the fake then notes nothing, but its fields
  // work as usual.
  RecordingView(ViewLog* log, std::string name) : log_(log), name_(std::move(name)) {}

 protected:
  // Const, so that const overrides can note too; it appends through the pointer and changes
  // nothing in the fake itself.
  void Note(const std::string& call) const {
    if (log_) log_->push_back(name_ + " " + call);
  }
  // Flags passed here convert to int and appear as 1 or 0 in the log, not as true or false.
  static std::string N(int value) { return std::to_string(value); }

 private:
  ViewLog* log_;
  std::string name_;
};

class RecordingActionBar : public ActionBarViewInterface, public RecordingView {
 public:
  explicit RecordingActionBar(ViewLog* log) : RecordingView(log, "bar") {}
  void ShowButton(int button) override { Note("show " + N(button)); }
  void HideButton(int button) override { Note("hide " + N(button)); }
  void HideAllButtons() override { Note("hide all"); }
  // Reading clears the press, so a presenter polling each frame acts on it once; the next read
  // gives 0 until the test sets pressed again.
  uint32_t TakePressedAction() override {
    const uint32_t code = pressed;
    pressed = 0;
    return code;
  }
  void SetBuildLevel(int level) override { Note("level " + N(level)); }
  void HideTopBar() override { Note("hide top"); }
  void ShowTopBar() override { Note("show top"); }
  void Show() override { Note("show"); }
  uint32_t pressed = 0;
};

class RecordingDice : public DiceViewInterface, public RecordingView {
 public:
  explicit RecordingDice(ViewLog* log) : RecordingView(log, "dice") {}
  // Forgets an earlier click, so a test has to set clicked after this call for the throw to be
  // seen.
  void WaitForThrow() override {
    Note("wait");
    clicked = false;
  }
  bool IsClicked() const override { return clicked; }
  bool Roll(uint32_t a, uint32_t b) override {
    Note("roll " + N(static_cast<int>(a)) + " " + N(static_cast<int>(b)));
    // The call is already noted, so a refused pair such as 0 and 7 still appears in the log.
    // Refusing it leaves a roll in progress untouched.
    if (a < 1 || a > 6 || b < 1 || b > 6) return false;
    rolling_ms = 0;
    rolling = true;
    return true;
  }
  void Update(uint32_t elapsed_ms) override { rolling_ms += elapsed_ms; }
  // True once per roll, since the answer ends the roll. With roll_ms at 100 and two updates of 60
  // ms, it is false at 60, true at 120 and false again on the next call.
  bool IsRollDone() override {
    if (!rolling || rolling_ms < roll_ms) return false;
    rolling = false;
    return true;
  }
  bool clicked = false;
  // How long a roll plays.
  uint32_t roll_ms = 100;
  uint32_t rolling_ms = 0;
  bool rolling = false;
};

class RecordingBuyView : public BuyViewInterface, public RecordingView {
 public:
  explicit RecordingBuyView(ViewLog* log) : RecordingView(log, "buy") {}
  // The two flags are written without a space: district 5 with buy but no auction reads "show 5
  // 10".
  void Show(int district_id, bool buy, bool auction) override {
    Note("show " + N(district_id) + " " + N(buy) + N(auction));
  }
  void Hide() override { Note("hide"); }
  void SetPriceText(int price) override { Note("price " + N(price)); }
  // A constant point, so whatever a test expects to be placed at the card can be written as fixed
  // numbers.
  TPoint GetCardPosition() const override { return TPoint{116, 148}; }
};

class RecordingRentView : public RentViewInterface, public RecordingView {
 public:
  explicit RecordingRentView(ViewLog* log) : RecordingView(log, "rent") {}
  // The three flags form one group in the order pay, deal, dodge: district 5 without the deal
  // reads "show 5 101".
  void Show(int district_id, bool pay, bool deal, bool dodge) override {
    Note("show " + N(district_id) + " " + N(pay) + N(deal) + N(dodge));
  }
  void Hide() override { Note("hide"); }
  void SetPriceText(int rent) override { Note("price " + N(rent)); }
  // A null owner is noted as -1, which keeps the call visible in the log.
  void AddPlayer(Player* owner) override { Note("owner " + N(owner ? owner->GetIndex() : -1)); }
  TPoint GetCardPosition() const override { return TPoint{116, 148}; }
};

// An auction window with the bid book's rules of the real one: the opener
// holds the opening bid, every accepted bid is the next bid.
class RecordingAuctionDialog : public AuctionDialogInterface, public RecordingView {
 public:
  explicit RecordingAuctionDialog(ViewLog* log) : RecordingView(log, "auction") {}
  void SetListener(AuctionDialogListener* l) override { listener = l; }
  void Open(const int (&kinds)[4], int opener) override {
    Note("open " + N(kinds[0]) + N(kinds[1]) + N(kinds[2]) + N(kinds[3]) + " " + N(opener));
    // Ends as -1 when the opener is outside 0..3 or its slot is empty. The inner choice reads
    // kinds[0] for a bad index, so the array is not read out of bounds: opener 5 looks at kinds[0]
    // and is then turned into -1 by the range checks.
    opener_slot = kinds[opener >= 0 && opener < 4 ? opener : 0] == kSlotEmpty || opener < 0 || opener > 3 ? -1 : opener;
    highest_slot = opener_slot;
    // The amount that StartBiddingWithTypedAmount uses unless OpenBidPopupAt or the test changes
    // it.
    typed = 10;
    word = 0;
  }
  void ShowAuctionAmount(const District* d) override { Note("amount " + N(d ? d->GetId() : -1)); }
  void UpdateNextBidText() override {}
  TPoint GetCardPosition() const override { return TPoint{500, 100}; }
  void OpenBidPopup() override {
    Note("popup");
    word = 0;
  }
  // Takes the amount as if it had been typed, so a start from the pop-up opens the bidding with
  // it. Clearing word makes the pop-up wait for a new button press.
  void OpenBidPopupAt(int amount) override {
    Note("popup at " + N(amount));
    typed = amount;
    word = 0;
  }
  void CloseBidPopup() override { Note("close popup"); }
  void ShowBidPopupReturnButton(bool shown) override { Note("return button " + N(shown)); }
  void AttachInput() override { Note("attach"); }
  // Puts the opener back as the holder, so starting again discards the bids made before.
  void StartBidding(int opening) override {
    Note("start " + N(opening));
    highest_bid = opening;
    highest_slot = opener_slot;
  }
  // Goes through StartBidding and so leaves the same kind of line: after a pop-up at 50 the log
  // reads "start 50".
  void StartBiddingWithTypedAmount() override { StartBidding(typed); }
  int GetTypedAmount() const override { return typed; }
  // The listener decides. If it refuses, or none is set, holder and amount stay as they were. The
  // amount is computed before the listener is asked, so the bid it accepts is the one stored. Bids
  // are not noted in the log.
  void Bid(int slot) override {
    const int amount = GetNextBid();
    if (listener && listener->OnBid(slot, amount)) {
      highest_slot = slot;
      highest_bid = amount;
    }
  }
  int GetHighestBidderSlot() const override { return highest_slot; }
  // Without a holder there is no bid: the answer is 0 even if an opening amount was stored.
  int GetHighestBid() const override { return highest_slot >= 0 ? highest_bid : 0; }
  // The window's bid steps, which the auction's own book follows.
  int GetNextBid() const override {
    // A fresh book is seeded with the current holder and amount on each call, so the step comes
    // from the rules in AuctionBook and no second copy of them has to be kept here.
    AuctionBook book;
    book.Start(highest_slot, highest_bid);
    return book.NextBid();
  }
  // True for either button word, 1 or 2; the two queries below tell which one it was.
  bool HasStarted() const override { return word != 0; }
  bool IsStartPressed() const override { return word == 1; }
  bool IsReturnPressed() const override { return word == 2; }
  void End() override { Note("end"); }
  void ShowWinner(const Player* winner, const District*) override {
    Note("winner " + N(winner ? winner->GetIndex() : -1));
  }
  void Close() override { Note("close"); }

  AuctionDialogListener* listener = nullptr;
  int opener_slot = -1;
  int highest_slot = -1;
  int highest_bid = 0;
  int typed = 10;
  // The pop-up's button word: 1 Start, 2 Return or OK.
  int word = 0;
};

class RecordingGenericDialog : public GenericDialogInterface, public RecordingView {
 public:
  explicit RecordingGenericDialog(ViewLog* log) : RecordingView(log, "generic") {}
  void SetListener(GenericDialogListener* l) override { listener = l; }
  GenericDialogListener* GetListener() const override { return listener; }
  // Only the title goes into the log. The message is kept in text, replacing the previous one, and
  // the last two strings are ignored.
  void Setup(const TString& title, const TString& message, const TString&, const TString&) override {
    Note(std::string("setup ") + title.CStr());
    text = message.CStr();
  }
  GenericDialogListener* listener = nullptr;
  // The message of the last set-up.
  std::string text;
};

class RecordingConfirmDialog : public ConfirmDialogInterface, public RecordingView {
 public:
  explicit RecordingConfirmDialog(ViewLog* log) : RecordingView(log, "confirm") {}
  // Each showing begins unanswered, so an old answer cannot settle a new question. Hide leaves
  // result alone, and it can still be read after closing.
  void Show() override {
    Note("show");
    shown = true;
    result = kNoAnswer;
  }
  void Hide() override {
    Note("hide");
    shown = false;
  }
  bool IsShown() const override { return shown; }
  int GetResult() const override { return result; }
  bool shown = false;
  int result = kNoAnswer;
};

class RecordingNotice : public NoticeDialogInterface, public RecordingView {
 public:
  // Takes its log prefix from outside because one class serves several notices, which would
  // otherwise look alike in the log.
  RecordingNotice(ViewLog* log, std::string name) : RecordingView(log, std::move(name)) {}
  void Show() override {
    Note("show");
    shown = true;
    clicked = false;
  }
  // Keeps clicked, so the click can be read after the notice is closed; the next Show clears it.
  void Hide() override {
    Note("hide");
    shown = false;
  }
  bool IsShown() const override { return shown; }
  bool IsClicked() const override { return clicked; }
  bool shown = false;
  bool clicked = false;
};

class RecordingNegativeBalance : public NegativeBalanceDialogInterface, public RecordingView {
 public:
  explicit RecordingNegativeBalance(ViewLog* log) : RecordingView(log, "negbal") {}
  // The allowed value is noted as a decimal number. An action left from an earlier showing is
  // dropped, so a test sets action after this call.
  void Show(uint32_t allowed) override {
    Note("show " + N(static_cast<int>(allowed)));
    shown = true;
    action = 0;
  }
  void Hide() override {
    Note("hide");
    shown = false;
  }
  bool IsShown() const override { return shown; }
  // Hands the action over once and goes back to 0. It does not hide the dialog; shown changes only
  // in Show and Hide.
  uint32_t TakeAction() override {
    const uint32_t taken = action;
    action = 0;
    return taken;
  }
  bool shown = false;
  uint32_t action = 0;
};

class RecordingInterventionDialog : public InterventionDialogInterface, public RecordingView {
 public:
  explicit RecordingInterventionDialog(ViewLog* log) : RecordingView(log, "intervention") {}
  // Clears a waiting action, as a new question needs a new answer. A null player is noted as -1.
  void Show(const Player* player) override {
    Note("show " + N(player ? player->GetIndex() : -1));
    action = 0;
  }
  void Hide() override { Note("hide"); }
  uint32_t TakeAction() override {
    const uint32_t taken = action;
    action = 0;
    return taken;
  }
  uint32_t action = 0;
};

class RecordingChanceView : public ChanceViewInterface, public RecordingView {
 public:
  explicit RecordingChanceView(ViewLog* log) : RecordingView(log, "chance") {}
  // Notes only that a card was set, not which one.
  void SetCard(const Card*) override { Note("card"); }
  // The card and the notice share shown and clicked; notice tells which of them is up. Both ways
  // of showing clear the click, so a click on the card does not also dismiss a notice shown after
  // it.
  void ShowCard() override {
    Note("show");
    shown = true;
    notice = false;
    clicked = false;
  }
  void ShowNotice() override {
    Note("show notice");
    shown = true;
    notice = true;
    clicked = false;
  }
  // Leaves clicked as it was, unlike the two ways of showing.
  void Hide() override {
    Note("hide");
    shown = false;
    notice = false;
  }
  bool IsShown() const override { return shown; }
  bool IsClicked() const override { return clicked; }
  bool shown = false;
  bool notice = false;
  bool clicked = false;
};

class RecordingDistrictCard : public DistrictCardInterface, public RecordingView {
 public:
  explicit RecordingDistrictCard(ViewLog* log) : RecordingView(log, "card") {}
  void SetPosition(const TPoint& p) override { Note("at " + N(p.x) + "," + N(p.y)); }
  void Hide() override {
    Note("hide");
    shown = false;
  }
  bool IsShown() const override { return shown; }
  // Setting a district also counts as showing the card. This holds for null too, which is noted as
  // "district -1".
  void SetDistrict(const District* d) override {
    Note("district " + N(d ? d->GetId() : -1));
    shown = true;
  }
  // Concerns the tabs alone: shown_tabs is noted but does not change whether the card counts as
  // shown.
  void ShowTabs(int mask, bool shown_tabs) override { Note("tabs " + N(mask) + " " + N(shown_tabs)); }
  bool shown = false;
};

// Formats a line as "<id> <player> <arguments...>" so tests can read what
// was logged.
class RecordingHistory : public HistoryDialogInterface {
 public:
  // Id 12 for the player with index 1, with the arguments 200 and the district with id 5, gives
  // "12 p1 200 d5". A null player, district or other player is written with -1.
  TString FormatLogMessage(int id, const Player* player, const LogArguments& arguments) const override {
    std::string line = std::to_string(id) + " p" + std::to_string(player ? player->GetIndex() : -1);
    for (const LogArgument& argument : arguments) {
      // get_if gives null unless the argument holds that type, so at most one of the three checks
      // adds text, and an argument of another type would add nothing.
      if (const int* number = std::get_if<int>(&argument)) line += " " + std::to_string(*number);
      if (const District* const* district = std::get_if<const District*>(&argument)) {
        line += " d" + std::to_string(*district ? (*district)->GetId() : -1);
      }
      if (const Player* const* other = std::get_if<const Player*>(&argument)) {
        line += " p" + std::to_string(*other ? (*other)->GetIndex() : -1);
      }
    }
    return TString(line.c_str());
  }
  // Copies the text into lines rather than the shared log, so the order of history lines against
  // other views' calls is not recorded.
  void AddLine(const TString& line) override { lines.emplace_back(line.CStr()); }
  std::vector<std::string> lines;
};

class RecordingPlayerView : public PlayerViewInterface, public RecordingView {
 public:
  // The seat goes into the prefix, so seat 2 notes "view2 show card 1". Not explicit, unlike the
  // other constructors here: the array in RecordingViews is initialised from {log, seat} pairs,
  // which an explicit constructor would reject.
  RecordingPlayerView(ViewLog* log, int seat) : RecordingView(log, "view" + std::to_string(seat)) {}
  void ShowCard(int type) override { Note("show card " + N(type)); }
  void HideCard(int type) override { Note("hide card " + N(type)); }
};

// One fake of every view of a game screen (the build panels and the deal
// screen are faked where their presenters are tested).
struct RecordingViews {
  // The pairs for player_views must match GameViews::kMaxPlayerViews: RecordingPlayerView has no
  // default constructor, so a larger array does not compile until pairs are added.
  explicit RecordingViews(ViewLog* log)
      : action_bar(log),
        dice(log),
        buy(log),
        rent(log),
        auction(log),
        generic_dialog(log),
        resign_dialog(log),
        negative_balance(log),
        intervention(log),
        chance(log),
        district_card(log),
        player_views{{log, 0}, {log, 1}, {log, 2}, {log, 3}} {}

  // Puts every fake into the views.
  void FillIn(GameViews& views) {
    // Addresses of this object's own members are stored, so a copy of the object needs its own
    // FillIn. Fields not named here keep what they held.
    views.action_bar = &action_bar;
    views.dice = &dice;
    views.buy = &buy;
    views.rent = &rent;
    views.auction = &auction;
    views.generic_dialog = &generic_dialog;
    views.resign_dialog = &resign_dialog;
    views.negative_balance = &negative_balance;
    views.intervention = &intervention;
    views.chance = &chance;
    views.district_card = &district_card;
    views.history = &history;
    for (int seat = 0; seat < GameViews::kMaxPlayerViews; ++seat) views.player_views[seat] = &player_views[seat];
  }

  RecordingActionBar action_bar;
  RecordingDice dice;
  RecordingBuyView buy;
  RecordingRentView rent;
  RecordingAuctionDialog auction;
  RecordingGenericDialog generic_dialog;
  RecordingConfirmDialog resign_dialog;
  RecordingNegativeBalance negative_balance;
  RecordingInterventionDialog intervention;
  RecordingChanceView chance;
  RecordingDistrictCard district_card;
  // Takes no log, unlike its neighbours; tests read history.lines instead.
  RecordingHistory history;
  RecordingPlayerView player_views[GameViews::kMaxPlayerViews];
};
