/*
 * Builds a player's panel as a tree of entities under panel_ and keeps it in step with the Player.
 * The constructor makes the pieces, hides the card pictures, shows those for the cards held and
 * ends with a Refresh. After that Refresh reads money, worth and districts anew, while card
 * pictures change one at a time through ShowCard and HideCard. For jail and taxi cards the
 * visibility of two pictures is itself the count of cards shown.
 */
#include "game/windows/player_view.h"

#include "entity/collision_context.h"
#include "entity/lua_readers.h"
#include "entity/static_entity_2d.h"
#include "entity/text_entity_2d.h"
#include "game/base/shown_name.h"
#include "game/base/sound_bank.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/windows/district_card_pack_view.h"
#include "game/windows/player_textures.h"
#include "game/windows/rent_view.h"
#include "gen_src/PlayerData.pb.h"

namespace {

std::shared_ptr<TextEntity2D> MakeText(const char* style, const char* position_table) {
  return TextEntity2D::Create(style, position_table, 0, 800, 600);
}

void SetEntityVisible(const std::shared_ptr<StaticEntity2D>& entity, bool visible) {
  if (entity) entity->SetVisible(visible);
}

// A missing entity counts as hidden.
bool IsEntityVisible(const std::shared_ptr<StaticEntity2D>& entity) { return entity && entity->IsVisible(); }

}  // namespace

// A null player still gets a panel with titles and pictures, but no name, seat position, held
// cards or token icons.
PlayerView::PlayerView(Player* player, RentView* rent) : player_(player) {
  panel_ = StaticEntity2D::Create("ui/player/player_panel", TVec2());
  selection_ = StaticEntity2D::Create("ui/player/panelselected", TVec2());
  if (selection_) selection_->SetVisible(false);
  cash_title_ = MakeText("PanelTitleData", "PlayerView_Text_Cash_Title");
  cash_value_ = MakeText("PanelValueData", "PlayerView_Text_Cash_Value");
  net_worth_title_ = MakeText("PanelValueData", "PlayerView_Text_NetWorth_Title");
  net_worth_value_ = MakeText("PanelValueData", "PlayerView_Text_NetWorth_Value");
  card_title_ = MakeText("PanelValueData", "PlayerView_Text_Card");
  name_ = MakeText("PlayerPanelName", "PlayerView_Text_Name");
  // Jail and taxi cards have two pictures each, made from the same position table, so that a
  // second card of the type can be tracked.
  cards_[kJail1] = StaticEntity2D::CreateAt("ui/player/card_jail_on", "PlayerView_Static_Card_Jail");
  cards_[kJail2] = StaticEntity2D::CreateAt("ui/player/card_jail_on", "PlayerView_Static_Card_Jail");
  cards_[kRentDodge] = StaticEntity2D::CreateAt("ui/player/card_rent_on", "PlayerView_Static_Card_Rent");
  cards_[kTaxi1] = StaticEntity2D::CreateAt("ui/player/card_taxi_on", "PlayerView_Static_Card_Taxi");
  cards_[kTaxi2] = StaticEntity2D::CreateAt("ui/player/card_taxi_on", "PlayerView_Static_Card_Taxi");
  cards_[kTaxDodge] = StaticEntity2D::CreateAt("ui/player/card_tax_on", "PlayerView_Static_Card_Tax");
  // If the grid cannot be loaded districts_ stays null, and Refresh stops after the amounts.
  if (LuaGrid grid; LoadLuaGrid(kDistrictGridTable, grid)) {
    districts_ = std::make_unique<DistrictCardPackView>(grid);
    districts_->AttachTo(panel_);
  }
  const std::shared_ptr<KVCollisionContext> layer = KVCollisionContext::Instance();
  if (panel_) {
    layer->AddLayeredEntity(panel_);
    for (const std::shared_ptr<TextEntity2D>& text :
         {cash_title_, cash_value_, net_worth_title_, net_worth_value_, card_title_, name_}) {
      if (text) panel_->AddChild(text, true);
    }
    if (selection_) panel_->AddChild(selection_, true);
    for (const auto& card : cards_) {
      if (card) panel_->AddChild(card, true);
    }
  }
  // This must come before the held cards are shown: ShowFirstFree reads visibility to choose a
  // picture, so one left visible would count as a card.
  for (const auto& card : cards_) SetEntityVisible(card, false);
  // Without a player the seat is -1, which fails the range check below, and the panel keeps the
  // position it was created with.
  const int seat = player ? player->GetIndex() : -1;
  TVec2 seat_point;
  if (panel_ && seat >= 0 && seat < static_cast<int>(kSeatTables.size()) &&
      LoadLuaPoint(kSeatTables[static_cast<size_t>(seat)], seat_point)) {
    panel_->SetPosition(seat_point);
  }
  if (cash_title_) cash_title_->SetTextKey("ui.player.cash");
  if (net_worth_title_) net_worth_title_->SetTextKey("ui.player.networth.title");
  if (card_title_) card_title_->SetTextKey("ui.player.card");
  if (player && name_) name_->SetText(ShownName(*player));
  if (player && rent) rent->AddPlayer(player);
  if (player) {
    // Two jail cards show kJail1 on the first pass and kJail2 on the second.
    for (const Card* card : player->GetCards()) ShowCard(card->GetType());
    // Picture numbers start at 1, so seat 0 uses playericon_01.
    player_icon_ =
        StaticEntity2D::CreateAt(TString::Format("ui/player/playericon_0%d", seat + 1), "PlayerView_Static_Mover");
    token_icon_ = StaticEntity2D::CreateAt(GetMoverIconName(static_cast<int>(player->GetData()->mover_type())),
                                           "PlayerView_Static_Mover");
    for (const auto& icon : {player_icon_, token_icon_}) {
      if (panel_ && icon) panel_->AddChild(icon, true);
    }
  }
  Refresh();
  if (panel_) layer->RemoveLayeredEntity(panel_);
}

PlayerView::~PlayerView() {
  // The constructor has already taken the panel out; this covers a panel that was listed again
  // through GetPanel.
  if (panel_) KVCollisionContext::Instance()->RemoveLayeredEntity(panel_);
}

void PlayerView::Refresh() {
  if (!player_) return;
  if (cash_value_) {
    SetCash(player_->GetMoney());
    SetNetWorth(player_->GetWorth());
  }
  if (!districts_) return;
  // The stack is rebuilt from nothing each time, so districts that were sold or traded away need
  // no separate removal.
  districts_->Clear();
  for (const District* district : player_->GetDistricts()) districts_->AddDistrict(district);
  districts_->UpdateVisibility();
}

// The game's money text already carries its currency sign.
void PlayerView::SetCash(int32_t amount) {
  // The sound comes before the unchanged-amount check in SetMoneyText, so two refreshes at -50
  // play it twice. An amount of 0 is silent.
  if (amount < 0) PlaySound(kDebtSound);
  SetMoneyText(cash_value_.get(), amount, &shown_cash_);
}

void PlayerView::SetNetWorth(int32_t amount) { SetMoneyText(net_worth_value_.get(), amount, &shown_net_worth_); }

// Every refresh sets both amounts, mostly unchanged: a text that still
// shows the amount it was given is not formatted and laid out again.
void PlayerView::SetMoneyText(TextEntity2D* text, int32_t amount, ShownAmount* shown) {
  if (!text) return;
  // The length test matters for the first amount: a new ShownAmount holds 0 and an empty text, so
  // a first amount of 0 could pass as already shown. Comparing with the entity's own text catches
  // a change made through GetCashText.
  if (shown->amount == amount && shown->text.Length() > 0 && text->GetText() == shown->text) return;
  shown->text = TString(FormatMoney(amount).c_str());
  shown->amount = amount;
  text->SetText(shown->text);
}

// Fills the pair in order. With both already visible, a third card sets the second visible again
// and changes nothing.
void PlayerView::ShowFirstFree(int first, int second) {
  SetEntityVisible(IsEntityVisible(cards_[static_cast<size_t>(first)]) ? cards_[static_cast<size_t>(second)]
                                                                       : cards_[static_cast<size_t>(first)],
                   true);
}

// Empties the pair in the reverse order of ShowFirstFree, so a single remaining card is shown by
// the first picture. With both hidden nothing changes.
void PlayerView::HideLastShown(int first, int second) {
  SetEntityVisible(IsEntityVisible(cards_[static_cast<size_t>(second)]) ? cards_[static_cast<size_t>(second)]
                                                                        : cards_[static_cast<size_t>(first)],
                   false);
}

// Rent and tax cards have one picture each, so showing a second card of the type changes nothing.
// Types without a picture are ignored.
void PlayerView::ShowCard(int card_type) {
  switch (card_type) {
    case kCardRentDodge:
      SetEntityVisible(cards_[kRentDodge], true);
      break;
    case kCardTaxDodge:
      SetEntityVisible(cards_[kTaxDodge], true);
      break;
    case kCardTaxi:
      ShowFirstFree(kTaxi1, kTaxi2);
      break;
    case kCardGetOutOfJail:
      ShowFirstFree(kJail1, kJail2);
      break;
    default:
      break;
  }
}

void PlayerView::HideCard(int card_type) {
  switch (card_type) {
    case kCardRentDodge:
      // One picture stands for the type, so a single call hides it however many times it was
      // shown.
      SetEntityVisible(cards_[kRentDodge], false);
      break;
    case kCardTaxDodge:
      SetEntityVisible(cards_[kTaxDodge], false);
      break;
    case kCardTaxi:
      HideLastShown(kTaxi1, kTaxi2);
      break;
    case kCardGetOutOfJail:
      HideLastShown(kJail1, kJail2);
      break;
    default:
      break;
  }
}
