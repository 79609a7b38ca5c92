#pragma once
// BoardView: the isometric city board of the game screen. It owns the
// district grid (the city, 25 x 25 cells) and the space grid (the ring of
// 40 spaces, 59 x 59 cells) with their ground tilesets, the movers, the
// railroad icons and the environment pieces; keeps the camera (zoom and
// pan); and answers the position and picking queries by which the rest of
// the game places itself on the board.
//
// Screen points are world points times the zoom plus the pan. Player,
// district, position and token arguments out of range do nothing, or give
// -1 (or an off-board point) from a query.
#include <array>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/vector.h"
#include "engine/render/asset_map.h"
#include "game/board/board_input_manager.h"
#include "game/board/board_mover.h"
#include "game/board/building_view.h"
#include "game/board/district_view.h"
#include "game/board/iso_grid.h"
#include "game/board/space_view.h"
#include "game/view_interfaces/board_view_interface.h"

class Building;
class GameModel;
class IsoSprite;
class RealEstateTileset;
class SpacesTileset;
class TLuaTable;
class TSprite;
class TTexture;
class TickController;

class BoardView : public BoardViewInterface {
 public:
  static constexpr int kRailroadIconCount = 8;
  static constexpr int kEnvironmentPieceCount = 24;
  static constexpr float kViewWidth = 800;
  static constexpr float kViewHeight = 600;
  static inline const TVec2 kViewCentre{400, 300};
  static constexpr int kZoomInSound = 50;
  static constexpr int kZoomOutSound = 51;
  // The space-grid key of the diagonal through the corners 10 and 30: the
  // ring's sprites above it stand behind the city, the others in front.
  static constexpr float kRingSplitKey = 59;

  // The district, space and building views tick on the controller, which
  // the board keeps alive while it lives; it may be empty (nothing ticks).
  explicit BoardView(GameModel* model, std::shared_ptr<TickController> ticks = nullptr);
  ~BoardView() override;
  BoardView(const BoardView&) = delete;
  BoardView& operator=(const BoardView&) = delete;

  // The game screen's board (installed as the views' board factory).
  static std::unique_ptr<BoardViewInterface> Make(GameModel* model, std::shared_ptr<TickController> ticks);
  static void InstallFactory();
  // How the board plays its sounds (the sound bank's PlaySound by default).
  using SoundPlayer = void (*)(int index);
  static void SetSoundPlayer(SoundPlayer player);
  static void PlayBoardSound(int index);

  // [Life]
  // Builds what the board draws; the layout is the screen's "sprites"
  // table, which may be null (no background then).
  void Init(TLuaTable* layout) override;
  void LoadLayout(TLuaTable* layout);
  void Draw() override;

  // [Camera]
  void SetWorldRect(float left, float top, float right, float bottom) override;
  // Refused (the range stays) unless 0 < minimum <= maximum, levels >= 2.
  void SetZoomRange(float minimum, float maximum, int levels) override;
  void SetZoom(float zoom) override;
  void ClampPan();
  void CenterCamera() override;
  void ResetPan() override;
  void Pan(const TVec2& delta) override;
  bool ZoomIn(const TVec2& point, float factor) override;
  bool ZoomOut(const TVec2& point, float factor) override;
  float GetZoom() const override { return zoom_; }
  float GetZoomInStep() const override { return zoom_step_; }
  float GetZoomOutStep() const override { return inverse_step_; }
  const TVec2& GetPan() const { return pan_; }
  float GetMinimumZoom() const { return zoom_minimum_; }
  float GetMaximumZoom() const { return zoom_maximum_; }
  TVec2 ScreenToWorld(const TVec2& screen) const override;
  TVec2 WorldToScreen(const TVec2& world) const;

  // [Positions]
  TVec2 DistrictCellToScreen(int x, int y) const override;
  CityCell GetDistrictAnchorCell(int district_id) const override;
  // Space-grid cells; (-1, -1) for a position outside 0..39.
  TVec2 GetSpaceCentre(int position) const;
  TVec2 GetMoverCell(int player, int position) const override;
  TVec2 GetSpaceScreenPosition(int position) const override;
  TVec2 GetMoverScreenPosition(int player, int position) const override;
  TVec2 GetDistrictScreenPosition(int district_id) const override;
  TVec2 GetSpaceCellOffset(const TVec2& cell, int* depth) const;
  TVec2 GetSpaceCellOffset(const TVec2& cell) const override { return GetSpaceCellOffset(cell, nullptr); }

  // [Picking]
  static constexpr int kPickDistrictCells = 1;
  static constexpr int kPickDistrictSpaces = 2;
  int PickDistrict(const TVec2& screen, int flags) const;
  int PickSpace(const TVec2& screen) const;
  // Whether the piece fits wholly on the district's cells at the cell under
  // the point in one of its rotations; cells built on are not considered.
  bool CanPlaceBuilding(const TVec2& screen, const Building* piece, int district_id) const;
  bool CanPlaceBuilding(const TVec2& screen, const BuildingView* view, int district_id) const;

  // [Building views] pieces outside 0..79 and districts outside 0..21 give
  // null or do nothing.
  // The piece's view, made empty on first use.
  BuildingView* GetBuildingView(int building_id) override;
  // Shows the view and lists it on the district (once).
  void AttachBuildingView(int building_id, int district_id) override;
  // Hides the view and takes it off the district's list.
  void DetachBuildingView(BuildingViewInterface* view, int district_id) override;
  // The view of the piece among the districts' lists; null when none.
  BuildingView* FindBuildingView(int building_id) override;
  // The piece's view when one was made.
  BuildingView* FindBuildingView(int building_id) const override;
  std::vector<BuildingViewInterface*> GetDistrictBuildingViews(int district_id) const override;
  // Appends to the hits, in list order, the views whose parts hold the point.
  void FindBuildingViewsAt(const TVec2& screen, const std::vector<BuildingView*>& views,
                           std::vector<BuildingView*>* hits) const;
  // The view's parts join (leave) the floating sprites; it floats (stops).
  void AddBuildingSprites(BuildingView* view);
  void RemoveFloatingSprites(BuildingView* view);
  // The same for a build panel, which knows the views by their interface;
  // a view the board did not make is left alone (no hit, no fit).
  bool CanPlaceBuilding(const TVec2& screen, const BuildingViewInterface* view, int district_id) const override;
  CityCell WorldToDistrictCell(const TVec2& world) const override;
  void AddBuildingSprites(BuildingViewInterface* view) override;
  void RemoveFloatingSprites(BuildingViewInterface* view) override;
  std::vector<BuildingViewInterface*> FindBuildingViewsAt(const TVec2& screen, int district_id) const override;
  // The screen point of the piece's anchor cell; (0, 0) without a piece.
  TVec2 GetBuildingScreenPosition(const BuildingViewInterface* view) const override;

  // [Districts and spaces] ids outside 0..21 and positions outside 0..39,
  // or a board not yet built, do nothing (null views).
  DistrictView* GetDistrictView(int district_id) const;
  SpaceView* GetSpaceView(int position) const;
  void SetDistrictHighlight(int district_id, int level) override;
  void SetSpaceHighlight(int position, int level) override;
  void ResetDistrictHighlights() override;
  // -1 clears every district's fade; another id fades every other district
  // and leaves its own as it was.
  void FadeOtherDistricts(int district_id) override;
  void ShowDistrictOverlay(int district_id) override;
  void HideDistrictOverlay(int district_id) override;
  // Rolls the banner of the district's space, animated.
  void SetDistrictMortgaged(int district_id, bool mortgaged) override;
  // -1 clears the marking and the owner tag.
  void SetDistrictOwner(int district_id, int player) override;
  // The deal's arrow over the district's space, in the seat's colour.
  void ShowDistrictArrow(int district_id, int player) override;
  void HideDistrictArrow(int district_id) override;
  BoardInputManager* GetInputManager() override { return input_manager_.get(); }

  // [Floating sprites] drawn after both grids, in world points.
  void AddFloatingSprite(const std::shared_ptr<TSprite>& sprite);
  void RemoveFloatingSprite(const std::shared_ptr<TSprite>& sprite);
  const std::list<std::shared_ptr<TSprite>>& GetFloatingSprites() const { return floating_sprites_; }

  // [Movers and railroad icons]
  void AddMover(int player, int token) override;
  void RemoveMover(int player) override;
  // Null for a player outside 0..3.
  BoardMover* GetMover(int player);
  void PlaceMover(int player, int position) override;
  void SetMoverCell(int player, const TVec2& cell) override;
  void PlayMoverAnimation(int player, int position, int kind) override;
  void PlayPlayerMoverAnimation(int player, int kind) override;
  void SetMoversLarge(bool large);
  // The next free icon beside a district space; a ninth is ignored.
  void AddRailroadIcon(int position) override;
  void PlaceEnvironment();
  // The mood prefix of an animation kind followed by the position's side.
  static TString MoverAnimationName(int position, int kind);

  // [Parts]
  IsoGrid& GetDistrictGrid() { return district_grid_; }
  IsoGrid& GetSpaceGrid() { return space_grid_; }
  RealEstateTileset* GetRealEstateTileset() const { return real_estate_tileset_.get(); }
  SpacesTileset* GetSpacesTileset() const { return spaces_tileset_.get(); }
  const std::shared_ptr<TSprite>& GetBackground() const { return background_; }
  const std::vector<std::shared_ptr<IsoSprite>>& GetRailroadIcons() const { return railroad_icons_; }
  int GetNextRailroadIcon() const { return next_railroad_icon_; }
  const std::vector<std::shared_ptr<IsoSprite>>& GetEnvironment() const { return environment_; }
  TAssetMap& GetAssetMap() { return asset_map_; }
  GameModel* GetModel() const { return model_; }

 private:
  void ApplyZoomScale(float factor);
  void CreateSpaceAndDistrictViews();
  void BindBuildingViews();
  void ShowStandingBuildings();
  void SetBannersFromModel();

  // Outlives every view that ticks on it.
  std::shared_ptr<TickController> ticks_;
  GameModel* model_;
  TAssetMap asset_map_;
  IsoGrid district_grid_;
  std::unique_ptr<RealEstateTileset> real_estate_tileset_;
  std::unique_ptr<SpacesTileset> spaces_tileset_;
  IsoGrid space_grid_;
  std::shared_ptr<TSprite> background_;
  std::array<BoardMover, 4> movers_;
  std::vector<std::shared_ptr<IsoSprite>> railroad_icons_;
  int next_railroad_icon_ = 0;
  std::vector<std::shared_ptr<IsoSprite>> environment_;
  std::list<std::shared_ptr<TSprite>> floating_sprites_;

  float zoom_ = 1.0f;
  TVec2 pan_;
  float world_left_ = 0, world_top_ = 0, world_right_ = kViewWidth, world_bottom_ = kViewHeight;
  float zoom_minimum_ = 1.0f;
  float zoom_maximum_ = 3.0517578125f;
  float zoom_step_ = 1.25f;
  float inverse_step_ = 0.8f;
  bool zoom_in_sound_played_ = false;
  bool zoom_out_sound_played_ = false;
  bool zoom_out_sound_suppressed_ = true;

  // Views go before the grids and tilesets they draw on; node-based, so a
  // building view never moves.
  std::map<int, BuildingView> building_views_;
  std::vector<std::unique_ptr<SpaceView>> space_views_;
  std::vector<std::unique_ptr<DistrictView>> district_views_;
  std::unique_ptr<BoardInputManager> input_manager_;
};
