#pragma once
// DistrictCard ("DistrictCardWindow", instance "districtcardwindow"): the
// information card of one district: its name on a band in its colour
// group's colour ("color_sprite", an AssetGroup drawn at the card's
// origin), the land rent, the rents of every level, the building costs,
// and the tabs under it: price and rent, units, special buildings,
// railroad, bonus or hazard; the owner tab with the owner's token and the
// mortgage stamp. The presenters and the board's HUD fill and place it
// (DistrictCardInterface); the panels' district thumbnails pop it up
// (Tooltip).
//
// Children are bound by name and class at PostInit; a missing one is
// traced and skipped. Main thread only.
#include <array>
#include <cstdint>

#include "engine/windows/window.h"
#include "game/base/asset_group.h"
#include "game/base/tooltip.h"
#include "game/view_interfaces/district_card_interface.h"

class TImage;
class TText;

class DistrictCard : public TWindow, public Tooltip, public DistrictCardInterface {
 public:
  // ShowTabs' groups.
  enum TabGroup : int {
    kPriceTab = 1,
    kBuildTab = 2,
    kSpecialTab = 4,
    kRailroadTab = 8,
    kHazardTab = 16,
    kOwnerTab = 32,
  };

  ~DistrictCard() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "DistrictCard"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  void Init(TWindowStyle* style) override;
  void PostInit(TWindowStyle* style) override;
  void Draw() override;

  // Tooltip and DistrictCardInterface.
  void Show() override { TWindow::Show(); }
  void Hide() override { TWindow::Hide(); }
  bool IsShown() const override { return TWindow::IsShown(); }
  void SetText(const TString& text) override { (void)text; }
  // The left edge of "districtcard_panel" lands on the point.
  void SetPosition(int x, int y) override;
  void SetPosition(const TPoint& point) override { SetPosition(point.x, point.y); }

  void SetDistrict(const District* district) override;
  // Nothing for null (traced).
  void UpdateDistrict(const District* district) override;
  void ShowTabs(int group_mask, bool shown) override;
  void ShowOwner(bool shown) override;

  int32_t GetPanelOffset() const { return panel_offset_; }
  const AssetGroup& GetColorGroupPicture() const { return color_group_; }

 private:
  static constexpr int kGroupCount = 6;
  static constexpr int kMostWindowsInGroup = 5;

  void SetPicture(TImage* image, const char* name);
  void FillTexts(const District* district);
  void FillPictures(const District* district);

  TText* name_ = nullptr;
  TText* land_rent_ = nullptr;
  TText* rents_ = nullptr;
  // Beside the rents, line for line: what each is the rent of.
  TText* rent_labels_ = nullptr;
  TText* building_costs_ = nullptr;
  AssetGroup color_group_;
  TText* price_ = nullptr;
  TText* rent_ = nullptr;
  TImage* residential_icon_ = nullptr;
  TText* residential_amount_ = nullptr;
  TImage* industrial_icon_ = nullptr;
  TText* industrial_amount_ = nullptr;
  TImage* stadium_icon_ = nullptr;
  TImage* skyscraper_icon_ = nullptr;
  TImage* tower_icon_ = nullptr;
  TImage* owner_tab_ = nullptr;
  TImage* owner_mover_ = nullptr;
  TImage* mortgage_ = nullptr;
  TImage* railroad_icon_ = nullptr;
  TWindow* hazard_tab_ = nullptr;
  TImage* hazard_icon_ = nullptr;
  // The windows of each tab group, by bit order; null where missing.
  std::array<std::array<TWindow*, kMostWindowsInGroup>, kGroupCount> groups_{};
  int32_t panel_offset_ = 0;
};
