#pragma once
// DealDialog: one side of the deal screen (window type "DealDialog"): the
// player's name, portrait and cash left, up to five offered districts and
// cards, and the cash the side adds. For a human side it edits the side's
// DealOffer at once: items come from a picker of icons or from board
// clicks, leave again by their remove buttons, and the cash moves in steps
// of a million and of ten thousand.
//
// The layout builds two: the first constructed is the left side, every
// later one the right side, until the deal screen resets the count. Script
// numbers reach HandleAction as the layout sends them; a slot, icon or
// action out of range, an addition while one is pending or the side is
// full, a pick with none pending and the removal of an empty slot or
// during an addition change nothing.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/windows/window.h"
#include "game/rules/deal_offer.h"

class Card;
class District;
class DealInterfaceWindow;
class Player;
class TImage;
class TText;

class DealDialog : public TWindow {
 public:
  static constexpr int kSlotCount = 5;
  static constexpr int kStepButtonCount = 4;
  // Icons 0..21 are districts by id, 22 + k the card of registry id k.
  static constexpr int kPickerIconCount = 28;
  static constexpr int kFirstCardIcon = 22;
  static constexpr int32_t kMillion = 1000;
  static constexpr int32_t kMillionsCap = 999000;
  static constexpr int32_t kThousandsCap = 990;
  static constexpr int32_t kThousandStep = 10;
  // The places of the two sides, on the screen and on the result page.
  static constexpr TPoint kLeftPlace{4, 303};
  static constexpr TPoint kRightPlace{512, 303};
  enum Action : int {
    kBeginAdd = 0,
    kCancelAdd = 1,
    kRemove = 2,
    kMillionsUp = 3,
    kMillionsDown = 4,
    kThousandsUp = 5,
    kThousandsDown = 6,
    kPick = 7,
  };
  // The fixed caption of the negotiation row.
  static constexpr const char* kNegotiationCaption = "Amount to negotiate : ";

  DealDialog();
  ~DealDialog() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "DealDialog"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;

  // The sides by construction: 0 left, 1 right (the newest right one);
  // null when none lives.
  static DealDialog* GetSide(int side);
  // The next DealDialog constructed is a left side again.
  static void ResetSideCount();

  void HandleAction(int action, int argument);

  void SetOwner(DealInterfaceWindow* owner) { owner_ = owner; }
  void SetPlayer(Player* player);
  void SetOffer(const DealOffer& offer);
  void SetAmountToNegotiate(int32_t amount);
  void Reset();
  // Thousands; the step buttons show only above 0.
  void SetCashLimit(int32_t limit);
  // The cash left shows what the player holds after the deal's result:
  // the money held now plus the change the deal makes (thousands).
  void ShowCashAfterDeal(int32_t change);
  void RefreshAddButtons();
  void HideEditButtons();
  void Show() { TWindow::Show(); }
  void Hide() { TWindow::Hide(); }
  const DealOffer& GetOffer() const { return offer_; }
  Player* GetPlayer() const { return player_; }
  // The slot showing that offered district, -1 when it is not offered.
  int FindSlotOfDistrict(int district_id) const;
  void SetPanelPosition(float x, float y);
  bool IsLeft() const { return is_left_; }

  // The editing operations the actions run. BeginAddItem answers whether
  // it reserved the slot.
  bool BeginAddItem(int slot);
  void OpenPicker();
  void PickIcon(int icon);
  void CancelAddItem();
  void RemoveItem(int slot);
  void MillionsUp();
  void MillionsDown();
  void ThousandsUp();
  void ThousandsDown();

  // Read back by the screen and the tests.
  int GetItemCount() const { return item_count_; }
  bool IsFull() const { return full_; }
  bool IsPending() const { return pending_; }
  bool HasNegotiationRow() const { return negotiation_row_; }
  int32_t GetMillions() const { return millions_; }
  int32_t GetThousands() const { return thousands_; }
  int32_t GetRemaining() const { return remaining_; }
  int32_t GetCashLimit() const { return cash_limit_; }
  // Whether the slot's filled-slot image is shown (its own flag: a hidden
  // panel still knows its filled slots).
  bool IsSlotFilled(int slot) const;
  // The picker icon's button, or null.
  TWindow* GetPickerIcon(int icon) const;

 private:
  // Nothing is left to add: no district or card to pick, or every slot
  // holds an item.
  bool IsOfferFull() const;
  struct Slot {
    TWindow* add_button = nullptr;
    TImage* empty_image = nullptr;
    TImage* filled_image = nullptr;
    TImage* icon = nullptr;
    TText* name = nullptr;
    TText* value = nullptr;
    TWindow* remove_button = nullptr;
  };

  int FirstEditableSlot() const { return negotiation_row_ ? 1 : 0; }
  bool SlotHoldsItem(int slot) const;
  bool BothComputers() const;
  void ShowArrow(const District* district) const;
  void HideArrow(const District* district) const;
  // A slot showing a district or a card: its look, name and value.
  void ShowDistrictInSlot(int slot, const District& district);
  void ShowCardInSlot(int slot, Card& card);
  void ShowFilledSlot(int slot);
  // Slots from the first editable one: items where the entries say, the
  // first free slot's add button shown and the later ones' hidden.
  void LayOutSlots();
  void SetPickerIconShown(int icon, bool shown);
  void CloseAddition();
  void UpdateCash();
  void RefreshMillionsText();
  // The two parts' digits; with either, the whole amount as the game
  // writes money.
  void ShowMillions(const TString& digits);
  void ShowThousands(const TString& digits);
  void ShowCashAmount();
  void RefreshThousandsText();
  void RefreshRemaining();
  void RefreshEditing();

  Player* player_ = nullptr;
  DealOffer offer_;
  DealInterfaceWindow* owner_ = nullptr;
  bool is_left_ = false;
  int32_t millions_ = 0;
  int32_t thousands_ = 0;
  int32_t cash_limit_ = 0;
  int32_t remaining_ = 0;
  int item_count_ = 0;
  int current_slot_ = -1;
  bool pending_ = false;
  bool full_ = false;
  bool negotiation_row_ = false;
  // Parallel to the offer's cards and districts: the slot showing each.
  std::vector<int> card_slots_;
  std::vector<int> district_slots_;
  std::vector<District*> district_picks_;
  std::vector<Card*> card_picks_;

  TText* name_text_ = nullptr;
  TText* negotiation_caption_ = nullptr;
  TText* cash_text_ = nullptr;
  TText* value_text_ = nullptr;
  TText* millions_text_ = nullptr;
  TText* thousands_text_ = nullptr;
  TText* amount_text_ = nullptr;
  TImage* name_panel_ = nullptr;
  TImage* avatar_ = nullptr;
  TImage* frame_ = nullptr;
  TImage* picker_ = nullptr;
  std::array<Slot, kSlotCount> slots_{};
  std::array<TWindow*, kStepButtonCount> step_buttons_{};
  std::array<TWindow*, kPickerIconCount> picker_icons_{};
};
