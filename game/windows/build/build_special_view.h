#pragma once
// BuildSpecialView: the build panel of a special build turn ("buildspecialview"),
// offering the stadium, the skyscraper and the Kestrane tower. It places
// them with the whole placement interaction of BuildView. Its type buttons
// report the codes 10 (stadium), 17 (skyscraper) and 9 (tower): the special
// build presenter turns 10 and 17 into the stadium's and skyscraper's
// building types, 9 is the tower's own.
//
// Children: the five placement buttons, "Btn_Stadium", "Btn_Skyscraper",
// "Btn_KestraneTower" (looked up when needed) and eight texts bound after
// the children exist.
//
// Main thread only.
#include <cstdint>

#include "engine/script/script_bindings.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "game/windows/build/build_view.h"

class TText;

class BuildSpecialView : public BuildView, public BuildSpecialViewInterface {
 public:
  static constexpr int kStadiumCode = 10;
  static constexpr int kSkyscraperCode = 17;
  static constexpr int kTowerCode = 9;
  static constexpr const char* kStadiumButton = "Btn_Stadium";
  static constexpr const char* kSkyscraperButton = "Btn_Skyscraper";
  static constexpr const char* kTowerButton = "Btn_KestraneTower";

  BuildSpecialView();
  ~BuildSpecialView() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "BuildSpecialView"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || BuildView::IsKindOf(class_id);
  }
  // Closes the panel and binds the texts (not the base's post-initialisation).
  void PostInit(TWindowStyle* style) override;

  // The base's open, then every type button and Buy and Cancel hidden, also
  // when the panel was open already.
  void Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) override;

  // BuildSpecialViewInterface.
  void EnableButtons(bool enabled) override;
  void ShowSkyscraperButton(bool shown) override;
  void ShowStadiumButton(bool shown) override;
  void ShowTowerButton(bool shown) override;
  void SetSkyscraperAmount(int count) override;
  void SetStadiumAmount(int count) override;
  void SetTowerAmount(int count) override;
  void SetSkyscraperCost(int32_t money) override;
  void SetStadiumCost(int32_t money) override;
  void SetTowerCost(int32_t money) override;
  void SetTotalCost(int32_t money) override;
  void SetCurrentMoney(int32_t money) override;

  // The script functions.
  void OnBuildSpecialButtonStadium() { ReportType(kStadiumCode); }
  void OnBuildSpecialButtonSkyscraper() { ReportType(kSkyscraperCode); }
  void OnBuildSpecialButtonKestraneTower() { ReportType(kTowerCode); }

 private:
  TText* stadium_amount_ = nullptr;
  TText* stadium_cost_ = nullptr;
  TText* skyscraper_amount_ = nullptr;
  TText* skyscraper_cost_ = nullptr;
  TText* tower_amount_ = nullptr;
  TText* tower_cost_ = nullptr;
  TText* total_cost_ = nullptr;
  TText* current_money_ = nullptr;
  TScriptBindings type_bindings_;
};
