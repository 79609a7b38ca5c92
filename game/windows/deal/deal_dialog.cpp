/*
 * Moves a player's districts and cards between the lists of what can still be picked and the
 * side's offer, and draws the result in five slots. An addition takes two steps: a slot is
 * reserved and the picker opens, then a picked icon fills the slot or a cancel gives it back. Two
 * slot lists run parallel to the offer's own lists, so an item and its slot entry have to come and
 * go together. Loading, negotiating and removing redraw the slots from these lists. A finished
 * edit ends in UpdateCash, which refreshes the sums and tells the owner.
 */
#include "game/windows/deal/deal_dialog.h"

#include <algorithm>

#include "engine/foundation/trace_log.h"
#include "engine/render/texture.h"
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "game/base/shown_name.h"
#include "game/base/typed_child.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/player.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/windows/deal/deal_interface_window.h"
#include "game/windows/fitted_name.h"
#include "game/windows/player_textures.h"
#include "game/windows/window_parts.h"
#include "gen_src/PlayerData.pb.h"

// Sections: [Sides] [Set-up] [Items] [Slots]; the cash in deal_dialog_cash.cpp

namespace {

constexpr const char* kDealDialogOwner = "DealDialog";

// The colour groups' icons, groups 0..7.
constexpr const char* kGroupIcons[] = {"hud/ico_brown", "hud/ico_azure",  "hud/ico_pink",  "hud/ico_orange",
                                       "hud/ico_red",   "hud/ico_yellow", "hud/ico_green", "hud/ico_blue"};

// A card's look in a slot: the texture of its icon and the key its name is looked up by.
struct CardLook {
  const char* icon;
  const char* name;
};
// By registry id: the rent-dodge card, then the five holdable chance cards.
constexpr CardLook kCardLooks[] = {
    {"hud/ico_free", "over.rentdodge"},   {"hud/ico_taxi", "over.taxi"},
    {"hud/ico_taxi", "over.taxi"},        {"hud/ico_tax", "over.taxdodge"},
    {"hud/ico_jail_01", "over.getoutofjail"}, {"hud/ico_jail_01", "over.getoutofjail"},
};
// Six looks for card ids 0 to 5. They match the picker, where cards take icons 22 to 27 of its 28;
// a new holdable card needs both extended.
constexpr int kCardLookCount = static_cast<int>(sizeof(kCardLooks) / sizeof(kCardLooks[0]));

// 0 left, 1 right; the count of sides constructed since the last reset.
DealDialog* g_deal_sides[2] = {nullptr, nullptr};
// Counts constructions, not living sides: the destructor doesn't lower it, so after two sides have
// come and gone the next one is a right side unless ResetSideCount ran.
int g_deal_sides_built = 0;

template <class T>
T* BindDealChild(TWindow* panel, const char* name) {
  return BindTypedChild<T>(panel, kDealDialogOwner, name);
}

// Binds one of a numbered row of children: "btn_remove_%d" with index 3 looks up "btn_remove_3".
template <class T>
T* BindDealChild(TWindow* panel, const char* pattern, int index) {
  const TString name = TString::Format(pattern, index);
  return BindTypedChild<T>(panel, kDealDialogOwner, name.CStr());
}

void SetDealText(TText* text, const TString& label) {
  if (text) text->SetLabel(label);
}

void SetDealImage(TImage* image, const char* texture) {
  if (image) image->SetImage(TTexture::Get(texture), 1.0f);
}

// Card id 3 gives icon 25, as the icons below kFirstCardIcon belong to the districts.
int CardIconOf(const Card& card) { return DealDialog::kFirstCardIcon + card.GetId(); }

}  // namespace

// [Sides]

DealDialog::DealDialog() {
  is_left_ = g_deal_sides_built == 0;
  // A third side built without a reset replaces the second here, though the second may still be
  // alive.
  g_deal_sides[is_left_ ? 0 : 1] = this;
  ++g_deal_sides_built;
}

DealDialog::~DealDialog() {
  for (DealDialog*& side : g_deal_sides) {
    // Only an entry still pointing at this side is cleared. A right side that a newer one has
    // replaced must not wipe the newer one's entry.
    if (side == this) side = nullptr;
  }
}

TWindow* DealDialog::Create() { return new DealDialog(); }

DealDialog* DealDialog::GetSide(int side) { return side == 0 || side == 1 ? g_deal_sides[side] : nullptr; }

// Resets the count alone; the pointers stay until their sides are destroyed or new ones take their
// places.
void DealDialog::ResetSideCount() { g_deal_sides_built = 0; }

void DealDialog::HandleAction(int action, int argument) {
  switch (action) {
    case kBeginAdd:
      // The picker opens only for a slot that was really reserved, since PickIcon puts the item
      // into current_slot_.
      if (BeginAddItem(argument)) OpenPicker();
      break;
    case kCancelAdd:
      CancelAddItem();
      break;
    case kRemove:
      RemoveItem(argument);
      break;
    case kMillionsUp:
      MillionsUp();
      break;
    case kMillionsDown:
      MillionsDown();
      break;
    case kThousandsUp:
      ThousandsUp();
      break;
    case kThousandsDown:
      ThousandsDown();
      break;
    case kPick:
      PickIcon(argument);
      break;
    default:
      TraceLog("DealDialog: action %d refused\n", action);
      break;
  }
}

// [Set-up]

void DealDialog::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  name_text_ = BindDealChild<TText>(this, "player_name_text");
  cash_text_ = BindDealChild<TText>(this, "player_cashvalue_text");
  value_text_ = BindDealChild<TText>(this, "result_deal_value_text");
  // The two parts' digits only where a layout has them: the shipped one
  // shows the whole amount.
  millions_text_ = FindTyped<TText>(this, "cash_million_text");
  thousands_text_ = FindTyped<TText>(this, "cash_thousands_text");
  amount_text_ = BindDealChild<TText>(this, "cash_amount_text");
  name_panel_ = BindDealChild<TImage>(this, "player_name_panel");
  avatar_ = BindDealChild<TImage>(this, "player_avatar");
  frame_ = BindDealChild<TImage>(this, "player_frame");
  picker_ = BindDealChild<TImage>(this, "pop_deal_panel");
  negotiation_caption_ = BindDealChild<TText>(this, "negotiation_caption");
  // The caption belongs to the negotiation row, so it stays hidden until LayOutSlots finds that
  // row in use.
  SetWindowShown(negotiation_caption_, false);
  for (int i = 0; i < kSlotCount; ++i) {
    Slot& slot = slots_[static_cast<size_t>(i)];
    slot.add_button = BindDealChild<TButton>(this, "btn_add_item_%d", i);
    slot.empty_image = BindDealChild<TImage>(this, "img_add_item_%d", i);
    slot.filled_image = BindDealChild<TImage>(this, "btn_tradeitem_%d", i);
    slot.icon = BindDealChild<TImage>(this, "ico_card_%d", i);
    slot.name = BindDealChild<TText>(this, "card_name_text_%d", i);
    slot.value = BindDealChild<TText>(this, "card_value_text_%d", i);
    slot.remove_button = BindDealChild<TButton>(this, "btn_remove_%d", i);
    SetWindowShown(slot.add_button, false);
    SetWindowShown(slot.empty_image, true);
    SetWindowShown(slot.filled_image, false);
    SetWindowShown(slot.icon, true);
    SetWindowShown(slot.remove_button, false);
  }
  for (int i = 0; i < kStepButtonCount; ++i) {
    step_buttons_[static_cast<size_t>(i)] = BindDealChild<TButton>(this, "btn_UpDown_Deal_%d", i);
    SetWindowShown(step_buttons_[static_cast<size_t>(i)], true);
  }
  for (int i = 0; i < kPickerIconCount; ++i) {
    // The index is the icon number PickIcon receives: "ico_pop_card_5" stands for district id 5,
    // "ico_pop_card_24" for card id 2.
    picker_icons_[static_cast<size_t>(i)] = BindDealChild<TButton>(this, "ico_pop_card_%d", i);
    SetWindowShown(picker_icons_[static_cast<size_t>(i)], false);
  }
  ShowMillions("0");
  ShowThousands("00");
  const TPoint place = is_left_ ? kLeftPlace : kRightPlace;
  SetPosition(place.x, place.y);
  SetWindowShown(picker_, false);
  RefreshEditing();
  Hide();
}

// Gives the side its player and makes all the player's districts and cards pickable. The offer's
// items and the slots are not touched here, so Reset or SetOffer has to deal with an earlier
// offer. A null player is stored, but the texts, pictures and pick lists stay as they were.
void DealDialog::SetPlayer(Player* player) {
  player_ = player;
  offer_.SetPlayer(player);
  if (player == nullptr) return;
  remaining_ = player->GetMoney();
  SetFittedName(name_text_, SeatName(*player));
  if (avatar_) avatar_->SetImage(GetPlayerIconTexture(static_cast<int>(player->GetData()->mover_type()), 1), 1.0f);
  if (frame_) frame_->SetImage(GetIconFrameTexture(player->GetIndex()), 1.0f);
  if (name_panel_) name_panel_->SetImage(GetPlayerNameTexture(player->GetIndex()), 1.0f);
  district_picks_ = player->GetDistricts();
  card_picks_ = player->GetCards();
  // Set-up is no change of the deal: the owner hears nothing.
  DealInterfaceWindow* owner = owner_;
  owner_ = nullptr;
  UpdateCash();
  owner_ = owner;
}

// Replaces the whole side with a given offer: old arrows go, the items get consecutive slots, the
// pick lists shrink to what is not offered, and the money is split into the two cash parts. An
// addition in progress is dropped.
void DealDialog::SetOffer(const DealOffer& offer) {
  const bool arrows = !BothComputers();
  if (arrows) {
    // The old arrows have to go before offer_ is overwritten, because afterwards nothing here
    // knows which districts had them.
    for (const District* district : offer_.GetDistricts()) HideArrow(district);
  }
  const int32_t adjustment = offer_.GetAdjustment();
  offer_ = offer;
  if (player_ == nullptr) player_ = offer.GetPlayer();
  // The negotiation row keeps its amount when a decision's offer has none.
  if (negotiation_row_ && offer.GetAdjustment() == 0) offer_.SetAdjustment(adjustment);
  district_picks_ = player_ ? player_->GetDistricts() : std::vector<District*>();
  card_picks_ = player_ ? player_->GetCards() : std::vector<Card*>();
  district_slots_.clear();
  card_slots_.clear();
  pending_ = false;
  SetWindowShown(picker_, false);
  // Five items fill the side: the negotiation row gives way to them.
  if (offer_.CountDistricts() + offer_.CountCards() >= kSlotCount) negotiation_row_ = false;
  int slot = FirstEditableSlot();
  for (District* district : offer_.GetDistricts()) {
    // An item is either offered or pickable, not both: with four districts held and one offered,
    // three remain in the picks.
    std::erase(district_picks_, district);
    district_slots_.push_back(slot++);
    if (arrows) ShowArrow(district);
  }
  for (Card* card : offer_.GetCards()) {
    std::erase(card_picks_, card);
    card_slots_.push_back(slot++);
  }
  LayOutSlots();
  // The negotiation row counts as an item here, as it does in SetAmountToNegotiate.
  item_count_ = (negotiation_row_ ? 1 : 0) + static_cast<int>(district_slots_.size() + card_slots_.size());
  full_ = IsOfferFull();
  const int32_t money = std::max(0, offer_.GetMoney());
  // Amounts are in thousands, so 1250 splits into millions_ 1000 and thousands_ 250. A negative
  // sum counts as 0, and a rest of 995 is cut to 990. UpdateCash below writes the two parts back
  // into the offer.
  millions_ = std::min(money / kMillion * kMillion, kMillionsCap);
  thousands_ = std::min(money - money / kMillion * kMillion, kThousandsCap);
  RefreshMillionsText();
  RefreshThousandsText();
  if (owner_) owner_->ShowTurnAfterLoad();
  UpdateCash();
}

// Starts the side afresh with a fixed first row for the amount. The offered items go back to the
// pick lists, but millions_ and thousands_ survive, and UpdateCash writes their sum into the
// cleared offer.
void DealDialog::SetAmountToNegotiate(int32_t amount) {
  negotiation_row_ = true;
  if (!BothComputers()) {
    for (const District* district : offer_.GetDistricts()) HideArrow(district);
  }
  // The row takes slot 0; the side starts again from slot 1.
  offer_.Clear();
  offer_.SetPlayer(player_);
  offer_.SetAdjustment(amount);
  district_picks_ = player_ ? player_->GetDistricts() : std::vector<District*>();
  card_picks_ = player_ ? player_->GetCards() : std::vector<Card*>();
  district_slots_.clear();
  card_slots_.clear();
  Slot& row = slots_[0];
  SetWindowShown(row.add_button, false);
  SetWindowShown(row.empty_image, false);
  SetWindowShown(row.remove_button, false);
  SetWindowShown(row.icon, false);
  SetWindowShown(row.filled_image, true);
  SetDealText(row.name, TString());
  SetDealText(negotiation_caption_, kNegotiationCaption);
  // The sign is turned for display only: an adjustment of -500 is shown as 500, while the offer
  // keeps -500.
  SetDealText(row.value, MoneyLabel(-amount));
  SetWindowShown(row.value, true);
  LayOutSlots();
  // The row itself is the one item; the first free slot is now slot 1.
  item_count_ = 1;
  current_slot_ = 0;
  pending_ = false;
  // No item is offered at this point, so only empty pick lists can make the side full.
  full_ = district_picks_.empty() && card_picks_.empty();
  UpdateCash();
}

// Empties the side but keeps player_, owner_ and cash_limit_. The pick lists end up empty too, so
// nothing can be picked until SetPlayer or SetOffer fills them again. UpdateCash is not called
// from here, so the cash-left text is not rewritten by it.
void DealDialog::Reset() {
  current_slot_ = 0;
  millions_ = 0;
  thousands_ = 0;
  item_count_ = 0;
  remaining_ = 0;
  full_ = false;
  pending_ = false;
  negotiation_row_ = false;
  SetWindowShown(negotiation_caption_, false);
  if (!BothComputers()) {
    // Needs the districts still in the offer, so it comes before offer_.Clear() below.
    for (const District* district : offer_.GetDistricts()) HideArrow(district);
  }
  for (int i = 0; i < kPickerIconCount; ++i) SetPickerIconShown(i, false);
  for (Slot& slot : slots_) {
    SetWindowShown(slot.add_button, false);
    SetWindowShown(slot.icon, false);
    SetWindowShown(slot.remove_button, false);
    SetWindowShown(slot.filled_image, false);
    SetWindowShown(slot.empty_image, true);
  }
  for (TWindow* button : step_buttons_) SetWindowShown(button, true);
  ShowMillions("0");
  ShowThousands("00");
  SetWindowShown(slots_[0].add_button, true);
  SetWindowShown(picker_, false);
  district_slots_.clear();
  card_slots_.clear();
  district_picks_.clear();
  card_picks_.clear();
  offer_.Clear();
  offer_.SetPlayer(player_);
  // Comes last because it may set the add and step buttons again, working from the flags and slots
  // cleared above.
  RefreshEditing();
}

// Also brings the side on screen. The limit is tested only when cash is stepped up, so an amount
// already entered stays as it is.
void DealDialog::SetCashLimit(int32_t limit) {
  cash_limit_ = limit;
  for (TWindow* button : step_buttons_) SetWindowShown(button, limit > 0);
  Show();
}

// Judges slots by their filled image, so a reserved slot counts as filled. Add buttons are only
// turned on here; hiding them is left to LayOutSlots, BeginAddItem and HideEditButtons. Remove
// buttons come on for empty slots too, where RemoveItem refuses the click.
void DealDialog::RefreshAddButtons() {
  const int first = FirstEditableSlot();
  int next_free = first;
  for (int i = first; i < kSlotCount; ++i) {
    const Slot& slot = slots_[static_cast<size_t>(i)];
    SetWindowShown(slot.remove_button, true);
    // Ends one past the last filled slot: with slots 0 and 1 filled it is 2, with slot 4 filled it
    // is 5 and names no slot.
    if (IsSlotFilled(i)) next_free = i + 1;
  }
  // The slot test is needed besides full_: the negotiation row is not counted by IsOfferFull, so
  // the row with four items leaves full_ false although no slot is free.
  if (!IsSlotFilled(kSlotCount - 1) && !full_ && next_free < kSlotCount) {
    SetWindowShown(slots_[static_cast<size_t>(next_free)].add_button, true);
  }
  for (TWindow* button : step_buttons_) SetWindowShown(button, cash_limit_ > 0);
}

void DealDialog::HideEditButtons() {
  for (Slot& slot : slots_) {
    SetWindowShown(slot.remove_button, false);
    SetWindowShown(slot.add_button, false);
  }
  for (TWindow* button : step_buttons_) SetWindowShown(button, false);
}

// Uses the shared index of the two lists: with offered ids 5 and 12 in slots 0 and 2, asking for
// 12 finds index 1 and answers 2.
int DealDialog::FindSlotOfDistrict(int district_id) const {
  const std::vector<District*>& districts = offer_.GetDistricts();
  for (size_t i = 0; i < districts.size() && i < district_slots_.size(); ++i) {
    if (districts[i] != nullptr && districts[i]->GetId() == district_id) return district_slots_[i];
  }
  return -1;
}

void DealDialog::SetPanelPosition(float x, float y) { SetPosition(static_cast<int32_t>(x), static_cast<int32_t>(y)); }

bool DealDialog::IsOfferFull() const {
  return (district_picks_.empty() && card_picks_.empty()) ||
         offer_.CountDistricts() + offer_.CountCards() >= kSlotCount;
}

bool DealDialog::IsSlotFilled(int slot) const {
  if (slot < 0 || slot >= kSlotCount) return false;
  const TImage* image = slots_[static_cast<size_t>(slot)].filled_image;
  return image != nullptr && image->IsShown();
}

TWindow* DealDialog::GetPickerIcon(int icon) const {
  return icon >= 0 && icon < kPickerIconCount ? picker_icons_[static_cast<size_t>(icon)] : nullptr;
}

// A side without an owner counts as not played by computers; the arrow methods then stop at their
// own owner test.
bool DealDialog::BothComputers() const { return owner_ != nullptr && owner_->BothComputers(); }

void DealDialog::ShowArrow(const District* district) const {
  if (owner_ == nullptr || district == nullptr || player_ == nullptr) return;
  // The arrow carries the index of the player who offers the district, hence the extra test for
  // player_ that HideArrow does without.
  if (BoardViewInterface* board = owner_->GetBoard()) board->ShowDistrictArrow(district->GetId(), player_->GetIndex());
}

void DealDialog::HideArrow(const District* district) const {
  if (owner_ == nullptr || district == nullptr) return;
  if (BoardViewInterface* board = owner_->GetBoard()) board->HideDistrictArrow(district->GetId());
}

// [Items]

bool DealDialog::SlotHoldsItem(int slot) const {
  if (negotiation_row_ && slot == 0) return true;
  return std::find(district_slots_.begin(), district_slots_.end(), slot) != district_slots_.end() ||
         std::find(card_slots_.begin(), card_slots_.end(), slot) != card_slots_.end();
}

bool DealDialog::BeginAddItem(int slot) {
  if (pending_ || full_ || slot < FirstEditableSlot() || slot >= kSlotCount || SlotHoldsItem(slot)) {
    TraceLog("DealDialog::BeginAddItem: slot %d refused\n", slot);
    return false;
  }
  current_slot_ = slot;
  // Blocks a second reservation and any removal until CloseAddition, so current_slot_ stays valid
  // while the picker is open.
  pending_ = true;
  Slot& chosen = slots_[static_cast<size_t>(slot)];
  SetWindowShown(chosen.add_button, false);
  SetWindowShown(chosen.empty_image, false);
  // The reserved slot shows its filled frame without icon, name or value; ShowFilledSlot turns
  // those three on once an item is picked.
  SetWindowShown(chosen.filled_image, true);
  SetWindowShown(chosen.icon, false);
  SetWindowShown(chosen.name, false);
  SetWindowShown(chosen.value, false);
  // Counted at the reservation already, so CancelAddItem has to take it back and PickIcon must not
  // count again.
  ++item_count_;
  if (slot + 1 < kSlotCount) SetWindowShown(slots_[static_cast<size_t>(slot + 1)].empty_image, true);
  return true;
}

void DealDialog::OpenPicker() {
  SetWindowShown(picker_, true);
  // Icons are only turned on here. The picker shows the right set because CloseAddition hid all of
  // them after the last addition.
  for (const District* district : district_picks_) SetPickerIconShown(district->GetId(), true);
  for (const Card* card : card_picks_) SetPickerIconShown(CardIconOf(*card), true);
  if (owner_) {
    owner_->LockForPicking();
  } else {
    HideEditButtons();
  }
}

// Finishes an addition: finds the item behind the icon among the picks and moves it to the offer
// and the reserved slot. The icon number alone decides the list, 0 to 21 for districts and 22 to
// 27 for cards.
void DealDialog::PickIcon(int icon) {
  if (!pending_ || icon < 0 || icon >= kPickerIconCount) {
    TraceLog("DealDialog::PickIcon: icon %d refused\n", icon);
    return;
  }
  const int slot = current_slot_;
  bool added = false;
  if (icon >= kFirstCardIcon) {
    const auto found = std::find_if(card_picks_.begin(), card_picks_.end(),
                                    [icon](const Card* card) { return CardIconOf(*card) == icon; });
    if (found != card_picks_.end()) {
      // The pointer is copied out because erase below invalidates the iterator.
      Card* card = *found;
      // The slot entry and the offer entry are added as a pair, which keeps card_slots_ parallel
      // to the offer's cards.
      card_slots_.push_back(slot);
      offer_.AddCard(card);
      ShowCardInSlot(slot, *card);
      card_picks_.erase(found);
      added = true;
    }
  } else {
    const auto found = std::find_if(district_picks_.begin(), district_picks_.end(),
                                    [icon](const District* district) { return district->GetId() == icon; });
    if (found != district_picks_.end()) {
      District* district = *found;
      district_slots_.push_back(slot);
      offer_.AddDistrict(district);
      ShowDistrictInSlot(slot, *district);
      district_picks_.erase(found);
      ShowArrow(district);
      added = true;
    }
  }
  if (!added) {
    // Nothing of that icon: the slot reserved for it is free again.
    TraceLog("DealDialog::PickIcon: icon %d matches nothing\n", icon);
    // Runs CloseAddition itself, so the method returns here rather than closing the addition
    // twice.
    CancelAddItem();
    return;
  }
  SetPickerIconShown(icon, false);
  // Set before CloseAddition, whose RefreshAddButtons reads it to decide whether another add
  // button appears.
  full_ = IsOfferFull();
  CloseAddition();
}

// Undoes BeginAddItem. The offer, the slot lists and the picks were not changed by the
// reservation, so only the count and the slot's images need restoring.
void DealDialog::CancelAddItem() {
  if (!pending_) return;
  --item_count_;
  Slot& slot = slots_[static_cast<size_t>(current_slot_)];
  SetWindowShown(slot.add_button, true);
  SetWindowShown(slot.empty_image, true);
  SetWindowShown(slot.filled_image, false);
  CloseAddition();
}

// The common end of a pick and a cancel. UpdateCash runs although the cash is unchanged, because
// it also refreshes the deal's value and notifies the owner.
void DealDialog::CloseAddition() {
  pending_ = false;
  for (int i = 0; i < kPickerIconCount; ++i) SetPickerIconShown(i, false);
  SetWindowShown(picker_, false);
  RefreshEditing();
  UpdateCash();
}

// Gives the item back to the picks and closes the gap. With districts in slots 0 and 2 and a card
// in slot 1, removing slot 1 empties card_slots_, turns district_slots_ from 0, 2 into 0, 1, and
// leaves slot 2 as the first free one.
void DealDialog::RemoveItem(int slot) {
  // While the picker is open the slots wait for it (the layout hides the
  // remove buttons then).
  if (pending_ || slot < FirstEditableSlot() || slot >= kSlotCount || !SlotHoldsItem(slot)) {
    TraceLog("DealDialog::RemoveItem: slot %d refused\n", slot);
    return;
  }
  Slot& removed = slots_[static_cast<size_t>(slot)];
  SetWindowShown(removed.filled_image, false);
  SetWindowShown(removed.add_button, true);
  --item_count_;
  for (size_t i = 0; i < card_slots_.size(); ++i) {
    if (card_slots_[i] != slot) continue;
    // Read before the entry goes: index i is the same in both lists only until one of them is
    // changed.
    Card* card = offer_.GetCards()[i];
    card_picks_.push_back(card);
    offer_.RemoveCard(card);
    card_slots_.erase(card_slots_.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  // Both lists are shifted, whichever held the item, since districts and cards share one row of
  // slots.
  for (int& other : card_slots_) other -= other > slot ? 1 : 0;
  for (size_t i = 0; i < district_slots_.size(); ++i) {
    if (district_slots_[i] != slot) continue;
    District* district = offer_.GetDistricts()[i];
    district_picks_.push_back(district);
    HideArrow(district);
    offer_.RemoveDistrict(district);
    district_slots_.erase(district_slots_.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  for (int& other : district_slots_) other -= other > slot ? 1 : 0;
  full_ = IsOfferFull();
  // Draws every editable slot again, because the items behind the removed one have moved up by
  // one.
  LayOutSlots();
  UpdateCash();
}

// [Slots]

void DealDialog::ShowFilledSlot(int slot) {
  Slot& shown = slots_[static_cast<size_t>(slot)];
  SetWindowShown(shown.add_button, false);
  SetWindowShown(shown.empty_image, false);
  SetWindowShown(shown.filled_image, true);
  SetWindowShown(shown.icon, true);
  SetWindowShown(shown.name, true);
  SetWindowShown(shown.value, true);
}

void DealDialog::ShowDistrictInSlot(int slot, const District& district) {
  Slot& shown = slots_[static_cast<size_t>(slot)];
  const int group = district.GetColorGroup();
  // A group outside 0 to 7 has no icon, and the slot keeps the picture it had.
  if (group >= 0 && group < static_cast<int>(std::size(kGroupIcons))) SetDealImage(shown.icon, kGroupIcons[group]);
  SetDealText(shown.name, LocalText(district.GetNameKey().c_str()));
  // The value shown is price plus rent: 200 and 50 read as 250 thousand.
  SetDealText(shown.value, MoneyLabel(district.GetPrice() + district.GetRent(true, true)));
  ShowFilledSlot(slot);
}

void DealDialog::ShowCardInSlot(int slot, Card& card) {
  Slot& shown = slots_[static_cast<size_t>(slot)];
  // A card id beyond the table leaves icon and name as they were, but its value is still written
  // and the slot shown.
  if (card.GetId() >= 0 && card.GetId() < kCardLookCount) {
    const CardLook& look = kCardLooks[card.GetId()];
    SetDealImage(shown.icon, look.icon);
    SetDealText(shown.name, LocalText(look.name));
  }
  SetDealText(shown.value, MoneyLabel(offer_.GetCardValue(&card)));
  ShowFilledSlot(slot);
}

void DealDialog::LayOutSlots() {
  SetWindowShown(negotiation_caption_, negotiation_row_);
  bool add_shown = false;
  for (int slot = FirstEditableSlot(); slot < kSlotCount; ++slot) {
    const auto district = std::find(district_slots_.begin(), district_slots_.end(), slot);
    if (district != district_slots_.end()) {
      // The position in district_slots_ is the position in the offer: if slot 3 is found at index
      // 1, the offer's second district is drawn.
      ShowDistrictInSlot(slot, *offer_.GetDistricts()[static_cast<size_t>(district - district_slots_.begin())]);
      continue;
    }
    const auto card = std::find(card_slots_.begin(), card_slots_.end(), slot);
    if (card != card_slots_.end()) {
      ShowCardInSlot(slot, *offer_.GetCards()[static_cast<size_t>(card - card_slots_.begin())]);
      continue;
    }
    Slot& free = slots_[static_cast<size_t>(slot)];
    // Only the first free slot gets an add button, so items added through the buttons fill the row
    // without gaps.
    SetWindowShown(free.add_button, !add_shown);
    add_shown = true;
    SetWindowShown(free.filled_image, false);
    SetWindowShown(free.empty_image, true);
  }
}

void DealDialog::SetPickerIconShown(int icon, bool shown) { SetWindowShown(GetPickerIcon(icon), shown); }

// With an owner, the owner decides what may be edited; a side on its own refreshes its own
// buttons.
void DealDialog::RefreshEditing() {
  if (owner_) {
    owner_->EnableEditing(true);
  } else {
    RefreshAddButtons();
  }
}
