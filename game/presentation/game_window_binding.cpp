/*
 * Connects the screen to the child windows its layout created. BindWindows looks each one up by
 * name and checks its class, and the resulting table feeds BindViews, which casts the windows to
 * the interfaces the presenters use and links those that work together. A child that is missing or
 * of the wrong class ends as a null pointer, not as an error, so users check before calling.
 * BindPlayerPanels is a separate, later step because it needs the controller's model, and it takes
 * the thumbnail windows from the same table. The pointers kept here do not own their windows.
 */
#include "game/presentation/game_window.h"

#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "game/base/tooltip_window.h"
#include "game/presentation/advisor.h"
#include "game/presentation/game_window_lookup.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/auction_dialog_interface.h"
#include "game/view_interfaces/deal_interface.h"
#include "game/view_interfaces/dialog_interfaces.h"
#include "game/view_interfaces/district_card_interface.h"
#include "game/view_interfaces/history_dialog_interface.h"
#include "game/view_interfaces/railroad_panel_interface.h"
#include "game/windows/achievement_popup.h"
#include "game/windows/action_bar_view.h"
#include "game/windows/auction_dialog.h"
#include "game/windows/build/build_hazard_dialog.h"
#include "game/windows/build/build_normal_view.h"
#include "game/windows/build/build_railroad_view.h"
#include "game/windows/build/build_special_view.h"
#include "game/windows/build/earthquake_view.h"
#include "game/windows/build/planning_permission_view.h"
#include "game/windows/card_window.h"
#include "game/windows/chance_view.h"
#include "game/windows/confirm_dialog.h"
#include "game/windows/deal/deal_interface_window.h"
#include "game/windows/district_card.h"
#include "game/windows/generic_dialog.h"
#include "game/windows/history_dialog.h"
#include "game/windows/industry_tax_view.h"
#include "game/windows/intervention_dialog.h"
#include "game/windows/jail_view.h"
#include "game/windows/mortgage_view.h"
#include "game/windows/negative_balance_dialog.h"
#include "game/windows/notice_dialogs.h"
#include "game/windows/player_view.h"

namespace {

// The in-game windows bound by instance name, in binding order. A null
// class binds nothing: those in-game windows have no class yet.
struct Binding {
  // Serves both as the child's name in the layout and as the key for GetBoundWindow. Only the
  // pointer is copied into bound_, so it must be a string that lives as long as the window, such
  // as a literal.
  const char* name;
  // Used as an identity for IsKindOf; nothing is created through it here.
  TWindowFactory class_id;
};
// GetBoundWindow knows only the names listed here: a window the layout has but this table lacks
// comes back as null. A new window with a presenter interface also needs its line in BindViews.
constexpr Binding kBindings[] = {
    {"actionbarview", &ActionBarView::Create},
    {"auctiondialog", &AuctionDialog::Create},
    {"bidpopupdialog", &TWindow::Create},  // any window, for the auction window
    {"auctionwindialog", &TWindow::Create},
    {"buildrailroadview", &BuildRailroadView::Create},
    {"buildnormalview", &BuildNormalView::Create},
    {"buildspecialview", &BuildSpecialView::Create},
    {"chanceview", &ChanceView::Create},
    {"chancecardwindow", &CardWindow::Create},
    {"districtcardwindow", &DistrictCard::Create},
    {"freeparkingdialog", &FreeParkingDialog::Create},
    {"godialog", &GoDialog::Create},
    {"gotojaildialog", &GoToJailDialog::Create},
    {"jailview", &JailView::Create},
    {"justvisitingdialog", &JustVisitingDialog::Create},
    {"mortgageview", &MortgageView::Create},
    {"negativebalancedialog", &NegativeBalanceDialog::Create},
    {"industrytaxview", &IndustryTaxView::Create},
    {"interventiondialog", &InterventionDialog::Create},
    {"planningpermissionview", &PlanningPermissionView::Create},
    {"earthquakeview", &EarthquakeView::Create},
    {"buildsewagedialog", &BuildHazardDialog::Create},
    {"tooltip", &TooltipWindow::Create},
    {"deal_interface", &DealInterfaceWindow::Create},
    {"resigndialog", &ConfirmDialog::Create},
    {"achievement_popup", &AchievementPopup::Create},
    {"historylog_dialog", &HistoryDialog::Create},
    {"generic_dialog", &GenericDialog::Create},
};

}  // namespace

void GameWindow::BindWindows() {
  bound_.clear();
  for (const Binding& binding : kBindings) {
    TWindow* window = binding.class_id ? FindChild(binding.name, -1) : nullptr;
    // The entry is added even when the window is null, so a child of another class looks the same
    // to callers as a missing one.
    bound_.push_back({binding.name, window && window->IsKindOf(binding.class_id) ? window : nullptr});
  }
  // Must follow the loop, since the views are looked up in bound_ and not among the children.
  BindViews();
  upper_text_ = FindTyped<TText>(this, "upper_text");
  lower_text_ = FindTyped<TText>(this, "lower_text");
  // Taken while the banner still stands where the layout put it; once PlaceLowerText has moved it,
  // that place could not be read back.
  if (lower_text_) lower_text_top_ = lower_text_->GetRect().top;
  player_turn_text_ = FindTyped<TText>(this, "player_turn_text");
  paused_text_ = FindTyped<TText>(this, "paused_text");
  save_notice_.Bind(FindTyped<TText>(this, "save_notice"));
  fade_ = FindTyped<TImage>(this, "fade");
  over_fade_ = FindTyped<TImage>(this, "over_fade");
  // The hint manager forgets the panel when it goes, so the screen asks it.
  if (Advisor* advisor = FindTyped<Advisor>(this, "advisor")) hints_.SetAdvisor(advisor);
}

void GameWindow::BindViews() {
  // The interface to cast to is deduced from the slot's own type. A null window, or one that does
  // not implement the interface, leaves null in the slot.
  const auto view = [this]<class View>(const char* name, View*& slot) {
    slot = dynamic_cast<View*>(GetBoundWindow(name));
  };
  // Empties all slots first, which also drops any fakes put in before.
  views_ = GameViews();
  view("actionbarview", views_.action_bar);
  view("auctiondialog", views_.auction);
  view("generic_dialog", views_.generic_dialog);
  view("resigndialog", views_.resign_dialog);
  view("negativebalancedialog", views_.negative_balance);
  view("interventiondialog", views_.intervention);
  view("chanceview", views_.chance);
  view("industrytaxview", views_.industry_tax);
  view("jailview", views_.jail);
  view("mortgageview", views_.mortgage);
  view("godialog", views_.go_notice);
  view("freeparkingdialog", views_.free_parking_notice);
  view("gotojaildialog", views_.go_to_jail_notice);
  view("justvisitingdialog", views_.just_visiting_notice);
  view("districtcardwindow", views_.district_card);
  view("historylog_dialog", views_.history);
  view("buildnormalview", views_.build_normal);
  view("buildspecialview", views_.build_special);
  view("buildrailroadview", views_.railroad_panel);
  view("buildsewagedialog", views_.build_hazard);
  view("earthquakeview", views_.earthquake);
  view("planningpermissionview", views_.planning_permission);
  view("deal_interface", views_.deal);
  // Needs the concrete class, because the links below are made on AuctionDialog and not through
  // the views_.auction slot. CloseGame takes the screen pointer back.
  if (auto* auction = game_window_lookup::BoundAs<AuctionDialog>(*this, "auctiondialog")) {
    auction->SetGameScreen(this);
    // Either pop-up may be null here when the layout lacks it.
    auction->BindBidPopup(GetBoundWindow("bidpopupdialog"));
    auction->BindWinPopup(GetBoundWindow("auctionwindialog"));
  }
  if (auto* chance = game_window_lookup::BoundAs<ChanceView>(*this, "chanceview")) {
    // The card window is passed by its interface, so the chance view does not depend on the
    // CardWindow class.
    chance->SetCardWindow(game_window_lookup::BoundAs<CardFaceInterface>(*this, "chancecardwindow"));
  }
  if (auto* popup = game_window_lookup::BoundAs<AchievementPopup>(*this, "achievement_popup")) {
    // Reports the notification as shown, which OnAchievementUnlocked leaves to the pop-up. The
    // handler captures nothing and looks the game up when it runs, so it does not rely on this
    // window or on the game object still being there.
    popup->SetDoneHandler([] {
      if (KestraneGame* game = KestraneGame::Existing()) game->GetAchievementManager().Done();
    });
  }
}

// Compared as C strings: the cursor asks for the log window at every
// change, and two strings per entry were made for it.
TWindow* GameWindow::GetBoundWindow(const char* instance_name) const {
  // A plain scan in table order; the table is short, and an unknown name simply falls through to
  // null.
  for (const BoundWindow& bound : bound_) {
    if (TString::Compare(bound.name, instance_name) == 0) return bound.window;
  }
  return nullptr;
}


void GameWindow::BindPlayerPanels() {
  // Starts afresh, so binding again does not add the panels twice; without the holder the list
  // stays empty.
  panels_.clear();
  if (TWindow* holder = FindChild("playerpanels", -1)) {
    for (TWindow* child : holder->GetChildren()) {
      // Only children that are panels take an index: with a panel, a picture and another panel in
      // the holder, the panels become players 0 and 1.
      if (auto* panel = dynamic_cast<PlayerView2Interface*>(child)) panels_.push_back(panel);
    }
  }
  GameModel* model = Model();
  // The panels stay listed without players, so GetPlayerPanel still works. Past this check
  // controller_ is known to be set, because Model() returns null without it.
  if (!model) return;
  const bool resumed = controller_->IsLoaded();
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    // With four players and three panels, player 3 gets null and is skipped; panels beyond the
    // player count are left untouched.
    PlayerView2Interface* panel = GetPlayerPanel(i);
    if (!panel) continue;
    Player* player = model->GetPlayer(i);
    panel->SetPlayer(i, player);
    // Only a loaded game is already in some player's turn at this point; in a new game no panel is
    // selected here.
    if (resumed && i == model->GetCurrentPlayerId()) panel->SetSelected(true);
    panel->BindDistrictThumbnails(GetBoundWindow("districtcardwindow"));
    panel->BindCardThumbnails(GetBoundWindow("chancecardwindow"));
    // Seats keep their index even when the player is not active, so the panel is bound like the
    // others and then switched off.
    if (!player->IsActive()) {
      panel->HideMover();
      panel->SetActive(false);
    }
  }
}
