#pragma once
// Pieces put on, swapped on (a merge into a bigger piece) and taken off the
// selected district. Placing a new piece on the city grid happens before:
// the building choice finds its cell and rotation; these commands attach it.
// While the owner's build allowance is in force, every piece built or taken
// off changes it by the piece's units.
#include "game/rules/game_command.h"

class District;

class AddBuildingCommand : public GameCommand {
 public:
  explicit AddBuildingCommand(KestraneController* controller);
  ~AddBuildingCommand() override;

  // district: for the presentation; the piece goes on the selected district.
  void Init(int piece, District* district);
  int GetPiece() const { return piece_; }
  District* GetDistrict() const { return district_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int piece_ = 0;
  District* district_ = nullptr;
};

class SwapBuildingCommand : public GameCommand {
 public:
  explicit SwapBuildingCommand(KestraneController* controller);
  ~SwapBuildingCommand() override;

  void Init(int replaced_piece, int new_piece, District* district);
  int GetReplacedPiece() const { return replaced_piece_; }
  int GetNewPiece() const { return new_piece_; }
  District* GetDistrict() const { return district_; }
  // Results: units of the new piece minus those of the replaced one, and the
  // district worked on.
  int GetUnitChange() const { return unit_change_; }
  District* GetWorkedDistrict() const { return worked_district_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int replaced_piece_ = 0;
  int new_piece_ = 0;
  District* district_ = nullptr;
  int unit_change_ = 0;
  District* worked_district_ = nullptr;
};

class RemoveBuildingCommand : public GameCommand {
 public:
  explicit RemoveBuildingCommand(KestraneController* controller);
  ~RemoveBuildingCommand() override;

  void SetPiece(int piece) { piece_ = piece; }
  int GetPiece() const { return piece_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int piece_ = 0;
};
