#pragma once
// AuctionDialog: the auction window ("auctiondialog"). One slot per seat
// shows who may bid and each bid; the highest bid shows with its bidder's
// token, frame and seat colour, and the next bid below it. Humans bid by
// their slot's button or their seat key ("Q", "V", "P", arrow down), except
// the one who holds the highest bid, whose slot shows no button;
// computers bid through the auction presenter, which also listens to every
// bid and may refuse it.
//
// Two windows of the layout belong to it: the bid pop-up
// ("bidpopupdialog"), in which the opener types or steps an opening amount,
// and the win pop-up ("auctionwindialog"); the game screen hands them over.
//
// The next bid follows the computer players' own bid book (AuctionBook), so
// that screen and simulator bid the same amounts.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/foundation/event.h"
#include "engine/foundation/vector.h"
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"
#include "game/base/input_listener.h"
#include "game/view_interfaces/auction_dialog_interface.h"
#include "game/windows/auction_player.h"
#include "game/windows/typed_bid.h"

class GameModel;
class GameScreen;
class TButton;
class TImage;
class TTexture;
class TText;

class AuctionDialog : public TWindow, public InputListener, public AuctionDialogInterface {
 public:
  enum Phase : int32_t { kPhaseNone = 0, kPhaseBidPopup = 1, kPhaseBidding = 2, kPhaseEnded = 3 };
  // The button word.
  static constexpr int32_t kNoButton = -1;
  static constexpr int32_t kPopupOpened = 0;
  static constexpr int32_t kStartPressed = 1;
  static constexpr int32_t kReturnPressed = 2;
  static constexpr int kSlotCount = 4;
  static constexpr int kEndSound = 2;
  static constexpr int kFirstBidSound = 4;
  static constexpr int kLastBidSound = 8;
  // The seat keys of slots 0..3.
  static constexpr std::array<int8_t, kSlotCount> kSeatKeys = {'Q', 'V', 'P', kKeyArrowDown};
  // The highest bid's text colour by seat.
  static const std::array<TVec4, kSlotCount>& SeatColors();

  AuctionDialog();
  ~AuctionDialog() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "AuctionDialog"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  // Finds the game screen it lives on.
  void Init(TWindowStyle* style) override;
  void PostInit(TWindowStyle* style) override;
  // Both key paths, the window's and the input listener's, go to OnKey.
  bool OnKeyDown(int8_t key, int modifiers) override;

  // The players of the slots (not owned; the game screen sets it when a
  // game starts). Without one no token shows.
  void SetModel(const GameModel* model) { model_ = model; }
  // The input listeners AttachInput joins (the game screen found at Init);
  // the screen sets null as it closes.
  void SetGameScreen(GameScreen* screen) { screen_ = screen; }
  void BindBidPopup(TWindow* popup);
  void BindWinPopup(TWindow* popup);

  // AuctionDialogInterface.
  void SetListener(AuctionDialogListener* listener) override { listener_ = listener; }
  AuctionDialogListener* GetListener() const { return listener_; }
  void Open(const int (&slot_kinds)[4], int opener_slot) override;
  void ShowAuctionAmount(const District* district) override;
  void UpdateNextBidText() override;
  TPoint GetCardPosition() const override { return card_position_; }
  void OpenBidPopup() override;
  void OpenBidPopupAt(int amount) override;
  void CloseBidPopup() override;
  void ShowBidPopupReturnButton(bool shown) override;
  void AttachInput() override;
  void StartBidding(int opening_bid) override;
  void StartBiddingWithTypedAmount() override { StartBidding(typed_.Get()); }
  int GetTypedAmount() const override { return typed_.Get(); }
  void Bid(int slot) override;
  int GetHighestBidderSlot() const override { return highest_slot_; }
  int GetHighestBid() const override;
  int GetNextBid() const override;
  bool HasStarted() const override { return button_word_ == kStartPressed || button_word_ == kReturnPressed; }
  bool IsStartPressed() const override { return button_word_ == kStartPressed; }
  bool IsReturnPressed() const override { return button_word_ == kReturnPressed; }
  void End() override;
  void ShowWinner(const Player* winner, const District* district) override;
  void Close() override;

  // Digits, Backspace and Delete go to the typed amount (not consumed);
  // in bidding, a human slot's seat key bids (consumed).
  bool OnKey(int8_t key);
  int GetBidStep() const;

  // The script functions.
  void OnButtonBid(int slot);
  void OnButtonInitialBid(int delta);
  void OnButtonStart() { button_word_ = kStartPressed; }
  void OnButtonReturn();
  void OnWinButtonOK();

  int32_t GetPhase() const { return phase_; }
  int32_t GetButtonWord() const { return button_word_; }
  const AuctionPlayer& GetSlot(int slot) const { return slots_[static_cast<size_t>(slot)]; }
  const TypedBid& GetTypedBid() const { return typed_; }
  TWindow* GetBidPopup() const { return bid_popup_; }
  TWindow* GetWinPopup() const { return win_popup_; }

 private:
  // "hud/ico_bidframe_0<n>" (0 nobody, 1..4 the seats), loaded once: the
  // frame changes at nearly every bid.
  const std::shared_ptr<TTexture>& FrameTexture(int n);
  void RedrawTyped();
  void RedrawHighestBid();
  // The highest bidder's slot offers no bid.
  void MarkLeader();
  void DetachInput();
  const Player* PlayerAt(int slot) const;

  std::array<AuctionPlayer, kSlotCount> slots_{AuctionPlayer(0), AuctionPlayer(1), AuctionPlayer(2),
                                               AuctionPlayer(3)};
  std::array<TImage*, kSlotCount> tokens_{};
  std::array<std::shared_ptr<TTexture>, kSlotCount + 1> frames_{};
  // The medium token of each seat's player, taken when the bidding starts.
  std::array<std::shared_ptr<TTexture>, kSlotCount> leader_tokens_{};
  TImage* highest_token_ = nullptr;
  TImage* highest_frame_ = nullptr;
  TText* highest_value_ = nullptr;
  TText* next_value_ = nullptr;
  TText* amount_text_ = nullptr;
  TText* typed_millions_ = nullptr;
  TText* typed_thousands_ = nullptr;
  // The typed amount whole, as the game writes money.
  TText* typed_amount_ = nullptr;
  TButton* return_button_ = nullptr;
  std::array<TButton*, 4> step_buttons_{};
  TypedBid typed_;
  int starting_slot_ = -1;
  int highest_slot_ = -1;
  TWindow* bid_popup_ = nullptr;
  TWindow* win_popup_ = nullptr;
  TImage* win_token_ = nullptr;
  TText* win_text_ = nullptr;
  int32_t phase_ = kPhaseNone;
  int32_t button_word_ = kNoButton;
  AuctionDialogListener* listener_ = nullptr;
  TPoint card_position_{0, 0};
  const GameModel* model_ = nullptr;
  GameScreen* screen_ = nullptr;
  bool attached_ = false;
  TScriptBindings bindings_;
};
