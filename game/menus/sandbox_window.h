#pragma once
// TSandBox ("SandBoxWindow"): a developer's test window for the board. It
// owns a game model and a board view over it, with four tokens walking,
// four railroad icons, four coloured arrows floating over districts 1, 8,
// 15 and 20, and twelve buildings whose construction and demolition
// animations replay every five seconds. Arrow keys pan, the wheel zooms,
// Escape opens the pause menu. Only a layout that names it shows it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/asset_map.h"
#include "engine/render/sprite.h"
#include "engine/windows/window.h"
#include "game/rules/game_model.h"

class BoardView;
class BuildingViewInterface;

class TSandBox : public TWindow {
 public:
  static constexpr uint32_t kSwitchMs = 5000;
  static constexpr int kArrowDistricts[4] = {1, 8, 15, 20};

  TSandBox();
  ~TSandBox() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TSandBox"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  bool Activate() override;
  void Init(TWindowStyle* style) override;
  void Draw() override;
  bool Update() override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseButton(TPoint point, int code) override;
  bool OnMouseMove(TPoint point) override;
  bool OnChar(char character) override;
  bool OnKeyDown(int8_t key, int modifiers) override;

  // The board's own game; the test pieces come from its pool at Init.
  GameModel& GetModel() { return model_; }
  BoardView* GetBoardView() const { return board_view_.get(); }
  const std::array<TSpritePtr, 4>& GetArrows() const { return arrows_; }
  const std::vector<BuildingViewInterface*>& GetBuildingViews() const { return building_views_; }
  // Animation switches made by every sandbox of the process.
  static int GetSwitchCount() { return switch_count_; }

 private:
  uint32_t Now();
  void PlaceArrows();
  void AddBuildings();

  GameModel model_;
  uint32_t blink_time_ = 0;
  TSpritePtr root_sprite_;
  TAssetMap assets_;
  TVec2 mouse_position_;
  std::array<TSpritePtr, 4> arrows_;
  std::unique_ptr<BoardView> board_view_;
  std::vector<BuildingViewInterface*> building_views_;
  static inline int switch_count_ = 0;
};
