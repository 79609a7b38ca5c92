#pragma once
// BuildingView: one building piece as the board shows it. The board keeps
// one per piece id, unbound until it binds the piece (railroad pieces stay
// unbound); an unbound view ignores every operation. The view owns its
// sprites' instance, so it is never copied.
#include <memory>
#include <vector>

#include "engine/foundation/vector.h"
#include "game/view_interfaces/build_view_interfaces.h"

class Building;
class BuildingInstance;
class IsoGrid;
class IsoSprite;
class TickController;

class BuildingView : public BuildingViewInterface {
 public:
  BuildingView();
  ~BuildingView() override;
  BuildingView(const BuildingView&) = delete;
  BuildingView& operator=(const BuildingView&) = delete;

  const char* GetClassName() const { return "BuildingView"; }

  // Creates the piece's sprites on the grid; the animations tick on the
  // controller. Once only: a bound view, a null piece or grid are refused.
  bool Bind(Building* building, IsoGrid* grid, TickController* ticks);

  // BuildingViewInterface: -1 for an unbound view.
  int GetBuildingId() const override;
  // 0..2 tint (normal, blocked, free), 3 construction, 4 demolition;
  // another state does nothing.
  void SetState(int state) override;
  // Shows the parts, placed on the piece's cell unless floating.
  void Show() override;
  void Hide() override;
  bool IsMovable() const override { return movable_; }
  void SetFaded(bool faded) override;
  void SetHighlighted(bool highlighted) override;
  bool IsAnimating() const override;

  int GetRotation() const override;
  // The piece turned (it may fall back to the first rotation its footprint
  // offers), then laid out; a floating piece keeps its place.
  void SetRotation(int rotation) override;
  void Relayout() override;
  void SetVisible(bool visible) override;
  void FollowPoint(const TVec2& point) override;
  bool HitTest(const TVec2& point) const;
  // The parts (empty for an unbound view).
  std::vector<std::shared_ptr<IsoSprite>> GetSprites() const;

  Building* GetBuilding() const override { return building_; }
  BuildingInstance* GetInstance() const { return instance_.get(); }
  void SetMovable(bool movable) override { movable_ = movable; }
  bool IsFloating() const override { return floating_; }
  void SetFloating(bool floating) { floating_ = floating; }
  int GetSavedRotation() const override { return saved_rotation_; }
  void SetSavedRotation(int rotation) override { saved_rotation_ = rotation; }

 private:
  Building* building_ = nullptr;
  std::unique_ptr<BuildingInstance> instance_;
  bool movable_ = true;
  bool floating_ = false;
  int saved_rotation_ = 0;
};
