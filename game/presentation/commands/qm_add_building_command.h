#pragma once
// QMAddBuildingCommand: a piece the rules core adds to the selected
// district when a build is carried out. The piece appears on the board
// with its construction animation and sound, the game log names it, and a
// human builder may earn the building achievements. The same for every
// player, within the frame.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/building_piece_commands.h"

class Building;

class QMAddBuildingCommand : public AddBuildingCommand {
 public:
  // Log lines.
  static constexpr int kBuildSpecialLogLine = 62;
  static constexpr int kPlacePieceLogLine = 22;
  // The prices the special pieces' line states.
  static constexpr int kStadiumLogPrice = 2000;
  static constexpr int kTowerLogPrice = 7000;
  // Achievements: the tower, two stadiums, three districts at the top
  // rent level.
  static constexpr int kTowerAchievement = 3;
  static constexpr int kStadiumsAchievement = 7;
  static constexpr int kStadiumsForAchievement = 2;
  static constexpr int kTopRentAchievement = 13;
  static constexpr int kTopRentDistrictsForAchievement = 3;
  static constexpr int kTopRentLevel = 8;

  QMAddBuildingCommand(QMGameController* controller, int piece, District* district);

  bool UpdateHuman() override;

  // The sound of a piece type; the singles and doubles draw one of four.
  static int SoundOfType(int building_type);

 private:
  // What the cart's item of this piece costs (0 without one).
  int AmountPaid() const;
  void WriteLogLine(const Building* piece, const District* district) const;
  void UnlockAchievements(Player* player, int building_type) const;

  PresenterFrame frame_;
};
