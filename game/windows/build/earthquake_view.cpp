/*
 * Offers four kinds of piece, each as a pair of windows of which one is shown at a time: the
 * button or its greyed twin. A kind's type number less 14 indexes both the name table and the
 * count texts, so ShowKind and SetParams each serve all four. A press goes through BuildView's
 * ReportType to the listener, and BuildView handles the placement that follows.
 */
#include "game/windows/build/earthquake_view.h"

#include "engine/windows/window_script.h"
#include "game/windows/build/panel_texts.h"

namespace {

constexpr const char* kEarthquakeOwner = "EarthquakeView";

// By type - 14: the kind's button, its greyed window and its count text.
struct EarthquakeKind {
  const char* button;
  const char* greyed;
  const char* params;
};
// The order must follow the type constants: type 16 gives 16 - 14 = 2, the third row, Btn_Prison.
// Swapped rows would make a type show another kind's button and count.
constexpr EarthquakeKind kEarthquakeKinds[] = {
    {"Btn_PowerPlant", "Btn_PowerPlant_Disabled", "buildhazard_txt_pwrplant_params"},
    {"Btn_Sewage", "Btn_Sewage_Disabled", "buildhazard_txt_sewage_params"},
    {"Btn_Prison", "Btn_Prison_Disabled", "buildhazard_txt_prison_params"},
    {"Btn_Waste", "Btn_Waste_Disabled", "buildhazard_txt_rubbish_params"},
};

}  // namespace

EarthquakeView::EarthquakeView() {
  if (lua_State* L = GetWindowScriptState()) {
    type_bindings_.Add(L, "OnEarthquakeButtonSewage", this, &EarthquakeView::OnEarthquakeButtonSewage);
    type_bindings_.Add(L, "OnEarthquakeButtonWaste", this, &EarthquakeView::OnEarthquakeButtonWaste);
    type_bindings_.Add(L, "OnEarthquakeButtonPowerPlant", this, &EarthquakeView::OnEarthquakeButtonPowerPlant);
    type_bindings_.Add(L, "OnEarthquakeButtonPrison", this, &EarthquakeView::OnEarthquakeButtonPrison);
  }
}

EarthquakeView::~EarthquakeView() = default;

TWindow* EarthquakeView::Create() { return new EarthquakeView(); }

void EarthquakeView::PostInit(TWindowStyle* style) {
  (void)style;
  Close();
  for (int kind = 0; kind < kKinds; ++kind) {
    params_[kind] = BindPanelText(this, kEarthquakeOwner, kEarthquakeKinds[kind].params);
  }
  no_room_ = BindPanelText(this, kEarthquakeOwner, kNoRoomTextName);
}

void EarthquakeView::Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) {
  BuildView::Open(board, zoom, district_id);
  // Comes after the base call, which on a closed panel finds the Buy and Cancel windows used here
  // and on an open one returns early.
  EnableBuyCancel(false);
  for (int type = kPowerPlantType; type <= kWasteType; ++type) ShowKind(type, false);
}

void EarthquakeView::EnableButtons(bool on, bool unused) {
  (void)unused;
  EnableBuyCancel(on);
  ShowSewageButton(on);
  ShowWasteButton(on);
  ShowPowerPlantButton(on);
  ShowPrisonButton(on);
}

void EarthquakeView::ShowSewageButton(bool on) { ShowKind(kSewageType, on); }
void EarthquakeView::ShowWasteButton(bool on) { ShowKind(kWasteType, on); }
void EarthquakeView::ShowPowerPlantButton(bool on) { ShowKind(kPowerPlantType, on); }
void EarthquakeView::ShowPrisonButton(bool on) { ShowKind(kPrisonType, on); }

// Does no range check: type 13 would index row -1. ShowTypeButton tests the type first, and the
// other callers pass only values from 14 to 17.
void EarthquakeView::ShowKind(int building_type, bool on) {
  const EarthquakeKind& kind = kEarthquakeKinds[building_type - kPowerPlantType];
  ShowChild(FindChild(kind.button), on);
  ShowChild(FindChild(kind.greyed), !on);
}

void EarthquakeView::ShowTypeButton(int building_type, bool shown) {
  if (building_type >= kPowerPlantType && building_type <= kWasteType) ShowKind(building_type, shown);
}

void EarthquakeView::SetParams(int building_type, int count) {
  if (building_type < kPowerPlantType || building_type > kWasteType) return;
  SetPanelText(params_[building_type - kPowerPlantType], TightCountText(count));
}

// Open leaves this text alone, so it stays until the next call replaces it.
void EarthquakeView::ShowNoRoom(const TString& text) { SetPanelText(no_room_, text); }
