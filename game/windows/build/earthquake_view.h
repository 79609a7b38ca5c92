#pragma once
// EarthquakeView: the build panel ("earthquakeview") on which an earthquake
// lets the player choose one of the four hazard kinds (14 power station,
// 15 sewage plant, 16 prison, 17 rubbish dump) and place a piece of it,
// with the placement interaction of BuildView. Each kind has its button and
// a greyed-out window named after it with "_Disabled", shown exactly when
// the button is not.
//
// Children: the five placement buttons, the eight kind windows (looked up
// when needed) and one count text per kind ("x3").
//
// Main thread only.
#include "engine/script/script_bindings.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "game/windows/build/build_view.h"

class TText;

class EarthquakeView : public BuildView, public EarthquakeViewInterface {
 public:
  static constexpr int kPowerPlantType = 14;
  static constexpr int kSewageType = 15;
  static constexpr int kPrisonType = 16;
  static constexpr int kWasteType = 17;

  EarthquakeView();
  ~EarthquakeView() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "EarthquakeView"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || BuildView::IsKindOf(class_id);
  }
  // Closes the panel and binds the texts (not the base's post-initialisation).
  void PostInit(TWindowStyle* style) override;

  // The base's open, then Buy and Cancel hidden and every kind greyed out,
  // also when the panel was open already.
  void Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) override;

  // Buy and Cancel, then the four kinds; the second flag is not used.
  void EnableButtons(bool on, bool unused);
  // The button shown exactly when on, its greyed window exactly when not.
  void ShowSewageButton(bool on);
  void ShowWasteButton(bool on);
  void ShowPowerPlantButton(bool on);
  void ShowPrisonButton(bool on);

  // EarthquakeViewInterface. Types outside 14..17 do nothing.
  void EnableButtons(bool enabled) override { EnableButtons(enabled, false); }
  void ShowTypeButton(int building_type, bool shown) override;
  // The kind's count text ("x3").
  void SetParams(int building_type, int count) override;
  // "build_noroom_text".
  void ShowNoRoom(const TString& text) override;

  // The script functions.
  void OnEarthquakeButtonSewage() { ReportType(kSewageType); }
  void OnEarthquakeButtonWaste() { ReportType(kWasteType); }
  void OnEarthquakeButtonPowerPlant() { ReportType(kPowerPlantType); }
  void OnEarthquakeButtonPrison() { ReportType(kPrisonType); }

 private:
  static constexpr int kKinds = 4;
  void ShowKind(int building_type, bool on);

  // By type - 14.
  TText* params_[kKinds] = {};
  TText* no_room_ = nullptr;
  TScriptBindings type_bindings_;
};
