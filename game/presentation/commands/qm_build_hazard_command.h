#pragma once
// QMBuildHazardCommand: the hazard of a chance card (kind 4), a sewage
// plant (type 15) or a prison (16), placed through the hazard dialog. A
// hazard costs nothing: the buy commits at once, with no confirmation.
#include "game/presentation/commands/qm_build_panel_command.h"

class QMBuildHazardCommand : public QMBuildPanelCommand {
 public:
  static constexpr int kPanelOpen = 0;

  QMBuildHazardCommand(QMGameController* controller, uint32_t offered_types);

  bool BeginHuman() override;
  void RefreshView() override;

  void OnBuildingTypeChosen(int building_type) override;
  void OnBuy() override { Buy(false); }

 protected:
  BuildViewInterface* GetPanel() const override;
  void EnableTypeButtons(bool enabled) override;

 private:
  BuildHazardViewInterface* HazardPanel() const;
};
