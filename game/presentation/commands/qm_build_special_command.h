#pragma once
// QMBuildSpecialCommand: the special build (kind 1) through the special
// build panel: a stadium, a skyscraper or the Kestrane tower on the
// player's district. The panel's stadium button reports 10 and its
// skyscraper button 17, which stand for the building types 8 and 6; the
// tower's 9 is its own type.
#include "game/presentation/commands/qm_build_panel_command.h"

class QMBuildSpecialCommand : public QMBuildPanelCommand {
 public:
  static constexpr int kPanelOpen = 0;
  static constexpr int kStadiumCode = 10;
  static constexpr int kSkyscraperCode = 17;

  QMBuildSpecialCommand(QMGameController* controller, uint32_t offered_types);

  // The building type of a type button's code.
  static int TypeOfCode(int code);

  bool BeginHuman() override;
  void RefreshView() override;

  void OnBuildingTypeChosen(int code) override;
  void OnBuy() override { Buy(true); }

 protected:
  BuildViewInterface* GetPanel() const override;
  void EnableTypeButtons(bool enabled) override;

 private:
  BuildSpecialViewInterface* SpecialPanel() const;
};
