#pragma once
// QMBuildNormalCommand: the normal build (kind 0) and the free build of the
// chance card (kind 3) through the normal build panel: residential and
// industrial pieces of one to three units, and merges of a built single or
// double piece into the three-unit piece of its family. A free build never
// asks to confirm the spending and logs "log.chancefreebuild" once the cart
// is committed, for humans and computer players alike.
//
// A merge takes the built piece off the city grid and puts the first free
// three-unit piece in its place; destroying the new piece, or cancelling
// the build, puts the replaced piece back, built, where it stood.
#include "game/presentation/commands/qm_build_panel_command.h"

class QMBuildNormalCommand : public QMBuildPanelCommand {
 public:
  // The panel's interactive wait state.
  static constexpr int kPanelOpen = 3;

  QMBuildNormalCommand(QMGameController* controller, int kind, uint32_t offered_types);

  bool BeginHuman() override;
  void RefreshView() override;

  void OnBuildingTypeChosen(int building_type) override;
  void OnBuy() override;
  void OnMerge(BuildingViewInterface* built) override;
  void OnDestroy(BuildingViewInterface* view) override;
  bool OnMergeCandidate(BuildingViewInterface* built) override;

 protected:
  BuildViewInterface* GetPanel() const override;
  void OpenPanel(BuildViewInterface* panel) override;
  void EnableTypeButtons(bool enabled) override;
  void AfterCommit() override;

 private:
  BuildNormalViewInterface* NormalPanel() const;
  bool IsMergeable(const Building* piece) const;
  // Undoes the merge of the cart that the piece took part in, as the new
  // or as the replaced piece; false when it took part in none.
  bool UndoMergeOf(const Building* piece);
};
