#pragma once
// GameViews: the views of the game screen that the presenters drive, each
// through its interface. The game screen fills it from the in-game windows
// of its layout (a view whose window is missing stays null); tests put fakes
// in. Nothing here is owned.
class ActionBarViewInterface;
class AuctionDialogInterface;
class BuildHazardViewInterface;
class BuildNormalViewInterface;
class BuildSpecialViewInterface;
class BuildViewInterface;
class BuyViewInterface;
class ChanceViewInterface;
class ConfirmDialogInterface;
class DealInterface;
class DiceViewInterface;
class DistrictCardInterface;
class EarthquakeViewInterface;
class GenericDialogInterface;
class HistoryDialogInterface;
class IndustryTaxViewInterface;
class InterventionDialogInterface;
class JailViewInterface;
class MortgageViewInterface;
class NegativeBalanceDialogInterface;
class NoticeDialogInterface;
class PlanningPermissionViewInterface;
class PlayerViewInterface;
class RailroadPanelInterface;
class RentViewInterface;
class TradeUnitViewInterface;

struct GameViews {
  static constexpr int kMaxPlayerViews = 4;

  ActionBarViewInterface* action_bar = nullptr;
  DiceViewInterface* dice = nullptr;
  BuyViewInterface* buy = nullptr;
  RentViewInterface* rent = nullptr;
  AuctionDialogInterface* auction = nullptr;
  GenericDialogInterface* generic_dialog = nullptr;
  // "resigndialog".
  ConfirmDialogInterface* resign_dialog = nullptr;
  NegativeBalanceDialogInterface* negative_balance = nullptr;
  InterventionDialogInterface* intervention = nullptr;
  ChanceViewInterface* chance = nullptr;
  IndustryTaxViewInterface* industry_tax = nullptr;
  JailViewInterface* jail = nullptr;
  MortgageViewInterface* mortgage = nullptr;
  // The notices of the landing spaces.
  NoticeDialogInterface* go_notice = nullptr;
  NoticeDialogInterface* free_parking_notice = nullptr;
  NoticeDialogInterface* go_to_jail_notice = nullptr;
  NoticeDialogInterface* just_visiting_notice = nullptr;
  DistrictCardInterface* district_card = nullptr;
  HistoryDialogInterface* history = nullptr;
  BuildNormalViewInterface* build_normal = nullptr;
  BuildSpecialViewInterface* build_special = nullptr;
  // The railroad count shown while a railroad's district is chosen.
  RailroadPanelInterface* railroad_panel = nullptr;
  // "buildsewagedialog", "earthquakeview", "planningpermissionview".
  BuildHazardViewInterface* build_hazard = nullptr;
  EarthquakeViewInterface* earthquake = nullptr;
  PlanningPermissionViewInterface* planning_permission = nullptr;
  DealInterface* deal = nullptr;
  TradeUnitViewInterface* trade_unit = nullptr;
  // The sprite panels beside the board, by seat.
  PlayerViewInterface* player_views[kMaxPlayerViews] = {};

  // Null outside 0..3.
  PlayerViewInterface* GetPlayerView(int seat) const {
    return seat >= 0 && seat < kMaxPlayerViews ? player_views[seat] : nullptr;
  }
};
