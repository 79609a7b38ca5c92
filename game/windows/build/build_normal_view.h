#pragma once
// BuildNormalView: the build panel of an ordinary build turn (window type
// "BuildNormalView", instance "buildnormalview"). Over the placement of
// BuildView it shows six level rows (residential and industrial pieces of
// one to three units: a button, the pieces left, the cost), the turn's
// units left and total, its total cost and the money held, and up to
// twelve merge buttons, each beside a built piece the presenter lets the
// player merge into the larger piece of its family.
//
// Merges: MergeInto puts the new piece where the built one stood and keeps
// the pair; UndoMerge takes the new piece off and puts the old one back.
// A cancel (UndoAllPlaced) first reports the standing merged pieces, newest
// first, so that the presenter undoes each merge before the placed pieces
// go.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/script/script_bindings.h"
#include "game/windows/build/build_view.h"

class KestraneButton;
class TText;

class BuildNormalView : public BuildView, public BuildNormalViewInterface {
 public:
  static constexpr int kRowCount = 6;
  static constexpr int kMergeButtonCount = 12;
  // The merge button stands left of the piece's point, its hint further
  // left.
  static constexpr int kMergeButtonOffset = -15;
  static constexpr int kMergeTooltipOffset = -50;

  BuildNormalView();
  ~BuildNormalView() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "BuildNormalView"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || BuildView::IsKindOf(class_id);
  }
  // Closes the panel and binds its children.
  void PostInit(TWindowStyle* style) override;
  // While shown: the placement, then the merge buttons follow the camera.
  bool OnMouseMove(TPoint point) override;

  // BuildNormalViewInterface.
  void Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) override;
  void SetMode(int mode) override;
  void EnableButtons(bool enabled) override;
  void ShowLevelButton(int row, bool shown) override;
  void SetLevelAmount(int row, int count) override;
  void SetLevelCost(int row, int32_t money) override;
  void SetTotalCost(int32_t money) override;
  void SetCurrentMoney(int32_t money) override;
  void SetUnitsLeft(int count) override;
  void SetUnitsTotal(int count) override;
  // Shown: a free merge button beside the built piece (its own again when
  // it has one); hidden: the piece's button goes back.
  void ShowMergeButton(BuildingViewInterface* built, bool shown) override;
  void RefreshMergeButtons() override;
  void MergeInto(BuildingViewInterface* chosen, BuildingViewInterface* built) override;
  void UndoMerge(BuildingViewInterface* merged, BuildingViewInterface* restored) override;
  void ReleaseBoard() override;

  // The script functions: a type button reports its row's type; a merge
  // button its position (0 for "Btn_Merge1").
  void OnBuildButtonResidential() { ChooseType(0); }
  void OnBuildButtonResidentialDouble() { ChooseType(1); }
  void OnBuildButtonResidentialTower() { ChooseType(2); }
  void OnBuildButtonIndustry() { ChooseType(3); }
  void OnBuildButtonIndustryDouble() { ChooseType(4); }
  void OnBuildButtonIndustryTower() { ChooseType(5); }
  void OnBuildButtonMerge(int position);

  KestraneButton* GetMergeButton(int position) const;
  // The built piece the merge button at the position stands beside; null
  // when the button is not in use.
  BuildingViewInterface* GetMergeTarget(int position) const;
  int CountMergeButtonsInUse() const { return static_cast<int>(merge_map_.size()); }

 protected:
  void UndoStandingMerges() override;

 private:
  // A row's windows: its button (with the level's icon), the picture
  // under it for the times the button is off, and its two texts.
  static constexpr int kRowWindows = 4;
  struct Row {
    TWindow* button = nullptr;
    TText* amount = nullptr;
    TText* cost = nullptr;
    TWindow* picture = nullptr;
    // Where the layout put the row's windows, in the order above, and the
    // button's hint.
    std::array<TPoint, kRowWindows> laid_out{};
    TPoint hint{};
    // Whether the level has pieces left: a used-up level's row goes.
    bool listed = true;
  };
  struct MergeEntry {
    BuildingViewInterface* built;
    int position;
  };

  void ChooseType(int code);
  static bool IsRow(int row) { return row >= 0 && row < kRowCount; }
  static std::array<TWindow*, kRowWindows> WindowsOf(const Row& row);
  // The listed rows close up: the n-th listed row stands where the layout
  // put row n, so a used-up level leaves no gap.
  void StackRows();
  void HideMergeButtons();
  int FreeMergePosition() const;
  void ForgetMerge(BuildingViewInterface* merged);

  std::array<Row, kRowCount> rows_{};
  TText* units_left_text_ = nullptr;
  TText* units_total_text_ = nullptr;
  TText* total_cost_text_ = nullptr;
  TText* money_text_ = nullptr;
  std::array<KestraneButton*, kMergeButtonCount> merge_buttons_{};
  std::vector<MergeEntry> merge_map_;
  // The merges standing on the board: new piece, the piece it replaced.
  std::vector<std::pair<BuildingViewInterface*, BuildingViewInterface*>> merges_;
  TScriptBindings type_bindings_;
};
