#pragma once
// BuildAnimation: one part of a building going up or coming down as a stack
// of scaffold storeys. The front stack (ground storey, n middle storeys, the
// crane on top) stands in front of the part, the back stack (ground storey
// and n middle storeys) behind it; each stack's first piece stands on the
// grid and carries the others as children, each placed where the storey
// below it says the next one sits ("TopReference" of its first frame).
// Building up plays the storeys from the ground up, each after the one
// below has finished; tearing down plays them from the top down.
#include <memory>
#include <vector>

#include "engine/foundation/vector.h"
#include "game/base/tick_listener.h"

class IsoGrid;
class IsoSprite;
class TAnimatedSprite;

class BuildAnimation : public TickListener {
 public:
  enum Mode : int { kIdle = 0, kBuildingUp = 1, kTearingDown = 2, kFinished = 3 };

  BuildAnimation(int building_number, int part_number);
  ~BuildAnimation() override;
  BuildAnimation(const BuildAnimation&) = delete;
  BuildAnimation& operator=(const BuildAnimation&) = delete;

  // Both stacks with n middle storeys (none below 0) on the grid. Built
  // again, the old stacks leave the grid first.
  void BuildFloors(IsoGrid* grid, int middle_floors);
  // The stack on the cell, both first pieces keyed as the building part
  // (depth key k) and held next to the part's own sprites by the part's
  // offset in its footprint.
  void Layout(const TVec2& cell, const TVec2& part_offset, float depth_key);
  void SetVisible(bool visible);
  // 1 builds up from the ground storey, 2 tears down from the top; another
  // mode is only stored. Nothing before BuildFloors.
  void Start(int mode);
  void Tick() override;

  int GetFloorCount() const { return static_cast<int>(front_.size()); }
  int GetMode() const { return mode_; }
  int GetCurrentFloor() const { return current_floor_; }
  const std::vector<std::shared_ptr<TAnimatedSprite>>& GetFrontPieces() const { return front_; }
  const std::vector<std::shared_ptr<TAnimatedSprite>>& GetBackPieces() const { return back_; }
  IsoSprite* GetFirstFrontPiece() const { return front_first_.get(); }
  IsoSprite* GetFirstBackPiece() const { return back_first_.get(); }

 private:
  // Plays the storey at the current floor: front, and back unless the top.
  void PlayCurrentFloor(const char* function);
  void LeaveGrid();

  int building_number_;
  int part_number_;
  std::vector<std::shared_ptr<TAnimatedSprite>> front_;
  std::vector<std::shared_ptr<TAnimatedSprite>> back_;
  std::shared_ptr<IsoSprite> front_first_;
  std::shared_ptr<IsoSprite> back_first_;
  int current_floor_ = -1;
  int mode_ = kIdle;
};
