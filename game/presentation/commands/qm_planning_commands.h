#pragma once
// The planning permission and the earthquake: one bonus or hazard piece on
// the chosen district, through the build steps every build panel shares
// (zoom in, open the panel, place, commit or cancel, zoom out). Planning
// permission offers the pairs of a bonus and its hazard; the earthquake
// the four hazards, and writes its line once the piece is committed.
#include "game/presentation/commands/qm_build_panel_command.h"

class EarthquakeViewInterface;
class PlanningPermissionViewInterface;

class QMPlanningPermissionCommand : public QMBuildPanelCommand {
 public:
  static constexpr int kPanelOpen = 0;
  // The bonus type of each pair and its hazard partner.
  struct Pair {
    int bonus;
    int hazard;
  };
  static const Pair kPairs[4];

  QMPlanningPermissionCommand(QMGameController* controller, uint32_t offered_types);

  bool BeginHuman() override;
  // Closing the panel resets its recorded choices, so the next turn's
  // offer records its own pair.
  bool UpdateHuman() override;
  // The policy answers; the panel's recorded choices are then reset.
  bool UpdateAI() override;
  void RefreshView() override;

  void OnBuildingTypeChosen(int building_type) override;
  void OnBuy() override { Buy(false); }

  // The pair a bonus or hazard type belongs to; null for other types.
  static const Pair* FindPair(int building_type);

 protected:
  BuildViewInterface* GetPanel() const override;
  void EnableTypeButtons(bool enabled) override;

 private:
  PlanningPermissionViewInterface* PermissionPanel() const;
  void ResetChoices() const;
};

class QMEarthquakeCommand : public QMBuildPanelCommand {
 public:
  static constexpr int kPanelOpen = 0;

  QMEarthquakeCommand(QMGameController* controller, uint32_t offered_types);

  bool BeginHuman() override;
  void RefreshView() override;
  // The commit, then the earthquake's line (none for an empty cart).
  void EndChoice() override;

  void OnBuildingTypeChosen(int building_type) override;
  void OnBuy() override { Buy(false); }

 protected:
  BuildViewInterface* GetPanel() const override;
  void EnableTypeButtons(bool enabled) override;

 private:
  EarthquakeViewInterface* EarthquakePanel() const;
};
