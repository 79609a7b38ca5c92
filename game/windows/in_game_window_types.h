/*
 * Ties the type names used for in-game windows to the functions that create them.
 * RegisterInGameWindowTypes makes one RegisterWindowType call for each type on the registry it is
 * given, pairing a name with a class's static GetFactory. It passes function pointers only, so no
 * window is constructed here.
 */
#pragma once
// The window types of the in-game windows that the game screen's layout
// builds, with the shell's game button and hint window its buttons use, for
// a window manager or a window script (the program registers them in its
// own fixed order; tests use this).
#include "game/base/kestrane_button.h"
#include "game/base/tooltip_window.h"
#include "game/windows/achievement_popup.h"
#include "game/windows/action_bar_view.h"
#include "game/windows/auction_dialog.h"
#include "game/windows/build/build_hazard_dialog.h"
#include "game/windows/build/build_normal_view.h"
#include "game/windows/build/build_railroad_view.h"
#include "game/windows/build/build_special_view.h"
#include "game/windows/build/earthquake_view.h"
#include "game/windows/build/planning_permission_view.h"
#include "game/windows/card_thumbnail.h"
#include "game/windows/card_window.h"
#include "game/windows/chance_view.h"
#include "game/windows/confirm_dialog.h"
#include "game/windows/deal/deal_dialog.h"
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
#include "game/windows/player_panel.h"
#include "game/windows/player_view2.h"

// Registry needs no common base class, just a RegisterWindowType that takes a name and a factory.
// The pointer is used without a test and must not be null. A factory such as HistoryDialog's is
// the address of its static Create, and IsKindOf compares that same address, so it also serves as
// the type's identity.
template <class Registry>
void RegisterInGameWindowTypes(Registry* registry) {
  registry->RegisterWindowType("ActionBarView", ActionBarView::GetFactory());
  registry->RegisterWindowType("AuctionDialog", AuctionDialog::GetFactory());
  registry->RegisterWindowType("BuildNormalView", BuildNormalView::GetFactory());
  registry->RegisterWindowType("BuildSpecialView", BuildSpecialView::GetFactory());
  registry->RegisterWindowType("BuildRailroadView", BuildRailroadView::GetFactory());
  registry->RegisterWindowType("CardWindow", CardWindow::GetFactory());
  registry->RegisterWindowType("ChanceView", ChanceView::GetFactory());
  // The registered name is not always the class name: DistrictCardWindow creates a DistrictCard.
  // The string is what a lookup has to match, so renaming a class must leave it alone.
  registry->RegisterWindowType("DistrictCardWindow", DistrictCard::GetFactory());
  registry->RegisterWindowType("FreeParkingDialog", FreeParkingDialog::GetFactory());
  // Windows like this one bind their script functions in the constructor, and only if a script
  // state exists by then. That state is therefore needed before the first window is created, not
  // before this registration.
  registry->RegisterWindowType("IndustryTaxView", IndustryTaxView::GetFactory());
  registry->RegisterWindowType("InterventionDialog", InterventionDialog::GetFactory());
  registry->RegisterWindowType("GoDialog", GoDialog::GetFactory());
  registry->RegisterWindowType("GoToJailDialog", GoToJailDialog::GetFactory());
  registry->RegisterWindowType("JailView", JailView::GetFactory());
  registry->RegisterWindowType("JustVisitingDialog", JustVisitingDialog::GetFactory());
  registry->RegisterWindowType("MortgageView", MortgageView::GetFactory());
  registry->RegisterWindowType("NegativeBalanceDialog", NegativeBalanceDialog::GetFactory());
  registry->RegisterWindowType("EarthquakeView", EarthquakeView::GetFactory());
  registry->RegisterWindowType("PlanningPermissionView", PlanningPermissionView::GetFactory());
  // PlayerView creates a PlayerView2; the class name itself is not registered here.
  registry->RegisterWindowType("PlayerView", PlayerView2::GetFactory());
  registry->RegisterWindowType("PlayerPanel", PlayerPanel::GetFactory());
  // DealInterface and DealDialog are two separate types, and the first creates a
  // DealInterfaceWindow.
  registry->RegisterWindowType("DealInterface", DealInterfaceWindow::GetFactory());
  registry->RegisterWindowType("DealDialog", DealDialog::GetFactory());
  registry->RegisterWindowType("Tooltip", TooltipWindow::GetFactory());
  registry->RegisterWindowType("KestraneButton", KestraneButton::GetFactory());
  registry->RegisterWindowType("BuildHazardDialog", BuildHazardDialog::GetFactory());
  registry->RegisterWindowType("ConfirmDialog", ConfirmDialog::GetFactory());
  registry->RegisterWindowType("AchievementPopup", AchievementPopup::GetFactory());
  registry->RegisterWindowType("HistoryDialog", HistoryDialog::GetFactory());
  // Each class has to declare its own GetFactory. A class without one would pick up any that its
  // base has, and its name would then create a base window.
  registry->RegisterWindowType("GenericDialog", GenericDialog::GetFactory());
  registry->RegisterWindowType("CardThumbnail", CardThumbnail::GetFactory());
}
