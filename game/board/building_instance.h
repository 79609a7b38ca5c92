#pragma once
// BuildingInstance: the sprites of one building piece on the district grid
// (its visible parts, one construction stack and one dust sprite per
// footprint cell), placed by the piece's cell and rotation, and the two
// animations the board plays on them: construction (the stacks rise, the
// parts appear, the stacks fold away) and demolition (dust while the parts
// shrink and fade).
//
// While an animation runs the instance is registered once with the tick
// controller it was given, and it leaves that controller when the
// animation ends or the instance is destroyed.
#include <memory>
#include <vector>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "game/base/tick_listener.h"

class BuildAnimation;
class Building;
class IsoGrid;
class IsoSprite;
class TickController;

class BuildingInstance : public TickListener {
 public:
  enum Mode : int { kIdle = 0, kConstructing = 1, kDemolishing = 2 };

  // building and grid must be non-null; the tick controller may be null
  // (the animations then never advance).
  BuildingInstance(Building* building, IsoGrid* grid, TickController* ticks);
  ~BuildingInstance() override;
  BuildingInstance(const BuildingInstance&) = delete;
  BuildingInstance& operator=(const BuildingInstance&) = delete;

  const char* GetClassName() const { return "BuildingInstance"; }

  // Places the parts on the piece's cell (unless skip_placement, for a piece
  // hanging at the cursor) and plays the rotation's part animations; the
  // stacks and dust sprites always follow the footprint.
  void Layout(bool skip_placement);
  void SetTintState(int state);
  void SetHighlighted(bool highlighted);
  void SetFaded(bool faded);
  void SetPartsVisible(bool visible);
  // The parts drawn at a world point, their cells and keys unchanged.
  void FollowPoint(const TVec2& point);
  bool HitTest(const TVec2& point) const;
  // Height in pixels of the parts' current frames, counted from the
  // registration point.
  int GetHeightSpan() const;
  // 1 construction, 2 demolition; another kind is only stored.
  void PlayAnimation(int kind);
  void Tick() override;

  int GetMode() const { return mode_; }
  Building* GetBuilding() const { return building_; }
  const std::vector<std::shared_ptr<IsoSprite>>& GetParts() const { return parts_; }
  const std::vector<std::shared_ptr<IsoSprite>>& GetDustSprites() const { return dust_; }
  const std::vector<std::unique_ptr<BuildAnimation>>& GetFloorStacks() const { return stacks_; }
  bool IsRegistered() const { return registered_; }

 private:
  // The rotation laid out: the stored one, or the footprint's first when it
  // does not offer the stored one.
  int LayoutRotation() const;
  void TickConstruction();
  void TickDemolition();
  void ResetPartShapes();
  void SetStacksVisible(bool visible);
  void Register();
  void Unregister();

  std::vector<std::shared_ptr<IsoSprite>> parts_;
  std::vector<std::unique_ptr<BuildAnimation>> stacks_;
  std::vector<std::shared_ptr<IsoSprite>> dust_;
  // The parts' animation functions for part_functions_rotation_.
  std::vector<TString> part_functions_;
  int part_functions_rotation_ = 0;
  Building* building_;
  int mode_ = kIdle;
  TickController* ticks_;
  bool registered_ = false;
};
