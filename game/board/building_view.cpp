/*
 * Passes the board's calls on to the BuildingInstance that Bind creates, and reads id and rotation
 * from the Building it was given. Bind sets both pointers together and nothing here clears them,
 * so a test of the instance also vouches for the building. The floating flag decides who places
 * the parts: Show and Relayout lay out a piece only while it does not float.
 */
#include "game/board/building_view.h"

#include "game/board/building_instance.h"
#include "game/board/iso_sprite.h"
#include "game/rules/building.h"

BuildingView::BuildingView() = default;

// Defined here because destroying the unique_ptr needs the complete BuildingInstance, which the
// header only declares.
BuildingView::~BuildingView() = default;

bool BuildingView::Bind(Building* building, IsoGrid* grid, TickController* ticks) {
  if (instance_ || !building || !grid) return false;
  building_ = building;
  instance_ = std::make_unique<BuildingInstance>(building, grid, ticks);
  return true;
}

int BuildingView::GetBuildingId() const { return building_ ? building_->GetId() : -1; }

void BuildingView::SetState(int state) {
  if (!instance_) return;
  switch (state) {
    case kTintNormal:
    case kTintBlocked:
    case kTintFree:
      instance_->SetTintState(state);
      break;
    case kConstruct:
      instance_->PlayAnimation(BuildingInstance::kConstructing);
      break;
    case kDemolish:
      instance_->PlayAnimation(BuildingInstance::kDemolishing);
      break;
    default:
      break;
  }
}

void BuildingView::Show() {
  if (!instance_) return;
  instance_->SetPartsVisible(true);
  // Visibility is set for a floating piece too; only the placing on its cell is skipped.
  if (!floating_) instance_->Layout(false);
}

void BuildingView::Hide() {
  if (instance_) instance_->SetPartsVisible(false);
}

void BuildingView::SetFaded(bool faded) {
  if (instance_) instance_->SetFaded(faded);
}

void BuildingView::SetHighlighted(bool highlighted) {
  if (instance_) instance_->SetHighlighted(highlighted);
}

bool BuildingView::IsAnimating() const { return instance_ && instance_->GetMode() != BuildingInstance::kIdle; }

int BuildingView::GetRotation() const { return building_ ? building_->GetRotation() : 0; }

void BuildingView::SetRotation(int rotation) {
  if (!instance_) return;
  building_->SetRotation(rotation);
  // Unlike Relayout, this lays out a floating piece as well and hands the flag on, since the new
  // rotation must reach its parts.
  instance_->Layout(floating_);
}

void BuildingView::Relayout() {
  if (instance_ && !floating_) instance_->Layout(false);
}

void BuildingView::SetVisible(bool visible) {
  if (instance_) instance_->SetPartsVisible(visible);
}

void BuildingView::FollowPoint(const TVec2& point) {
  if (instance_) instance_->FollowPoint(point);
}

bool BuildingView::HitTest(const TVec2& point) const { return instance_ && instance_->HitTest(point); }

std::vector<std::shared_ptr<IsoSprite>> BuildingView::GetSprites() const {
  return instance_ ? instance_->GetParts() : std::vector<std::shared_ptr<IsoSprite>>{};
}
