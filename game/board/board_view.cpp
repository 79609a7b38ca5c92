// The board's life: construction, Init, the layout's pictures and drawing.
#include "game/board/board_view.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/render/animated_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/script/lua_table.h"
#include "game/base/asset_cache.h"
#include "game/board/iso_sprite.h"
#include "game/board/real_estate_tileset.h"
#include "game/board/spaces_tileset.h"

namespace {

// The grids: origin, size in world pixels, cells per side (anchor kind 0).
const TVec2 kDistrictGridOrigin{1843, 1676};
const TVec2 kDistrictGridSize{2700, 1350};
// Size over cells gives 108 by 54 pixels a cell here, and 60 by 30 on the space grid.
constexpr int kDistrictGridCells = 25;
const TVec2 kSpaceGridOrigin{1842, 1885};
const TVec2 kSpaceGridSize{3540, 1770};
constexpr int kSpaceGridCells = 59;

const TVec2 kBackgroundOrigin{60, 110};
// Far beyond every key either grid gives.
constexpr float kFarthestKey = 10000;

TDrawParams NeutralParent() { return TDrawParams(TVec2(0, 0), 1.0f, 1.0f, 0); }

}  // namespace

BoardView::BoardView(GameModel* model, std::shared_ptr<TickController> ticks)
    : ticks_(std::move(ticks)),
      model_(model),
      district_grid_(kDistrictGridOrigin, kDistrictGridSize, kDistrictGridCells, kDistrictGridCells,
                     IsoGrid::kAnchorBottom),
      space_grid_(kSpaceGridOrigin, kSpaceGridSize, kSpaceGridCells, kSpaceGridCells, IsoGrid::kAnchorBottom) {}

BoardView::~BoardView() {
  // The tilesets go before the district grid: it must not keep pointing at one.
  district_grid_.SetTileset(nullptr);
  // A destructor's body runs before the members are destroyed, so both grids have let go of their
  // tilesets by then.
  space_grid_.SetTileset(nullptr);
}

std::unique_ptr<BoardViewInterface> BoardView::Make(GameModel* model, std::shared_ptr<TickController> ticks) {
  return std::make_unique<BoardView>(model, std::move(ticks));
}

void BoardView::InstallFactory() { BoardViewInterface::SetFactory(&BoardView::Make); }

void BoardView::Init(TLuaTable* layout) {
  real_estate_tileset_ = std::make_unique<RealEstateTileset>(&district_grid_);
  spaces_tileset_ = std::make_unique<SpacesTileset>(&space_grid_);
  // The grids get plain pointers; the board's unique_ptrs own the tilesets.
  district_grid_.SetTileset(real_estate_tileset_.get());
  space_grid_.SetTileset(spaces_tileset_.get());
  CreateSpaceAndDistrictViews();
  LoadLayout(layout);
  PlaceEnvironment();
  BindBuildingViews();
  ShowStandingBuildings();
  SetBannersFromModel();
  // The selectors made here keep a pointer to this board, so the input manager must not outlive
  // it.
  input_manager_ = std::make_unique<BoardInputManager>(this);
}

void BoardView::LoadLayout(TLuaTable* layout) {
  AssetCache& cache = AssetCache::Instance();
  asset_map_.auto_load = true;
  background_ = TSprite::Create(0);
  background_->GetDrawParams().matrix.row[2] = TVec3(kBackgroundOrigin, 1.0f);
  // What the cache lacks, the map loads by name.
  asset_map_.AddAsset("board/ico_glown", cache.GetImage("board/ico_glown"));
  asset_map_.AddAsset("board/ico_gloww", cache.GetImage("board/ico_gloww"));
  asset_map_.AddAsset("board/buildings", cache.GetAnimation("board/buildings"));

  // Without a layout there are no pictures, but the background and the railroad icons are still
  // made.
  const int entries = layout ? layout->GetLength() : 0;
  // Lua arrays count from 1, so the last index is the length itself.
  for (int i = 1; i <= entries; ++i) {
    std::unique_ptr<TLuaTable> entry{layout->GetTableAt(i)};
    if (!entry) continue;
    const TString image = entry->GetString("image", "NoSource");
    const TString name = entry->GetString("name", "Unnamed");  // names nothing the board uses
    (void)name;
    const auto x = static_cast<float>(entry->GetNumber("x", 0));
    const auto y = static_cast<float>(entry->GetNumber("y", 0));
    std::shared_ptr<TTexture> texture = cache.GetImage(image);
    // An entry whose picture the cache cannot give is skipped, and the size is read only after
    // this test.
    if (!texture) continue;
    asset_map_.AddAsset(image, texture);
    TSpritePtr sprite = TSprite::Create(0, texture);
    // Half the picture's size is added to the layout's position: a 200 by 100 picture at (10, 20)
    // is placed at (110, 70).
    sprite->GetDrawParams().matrix.row[2] =
        TVec3(x + static_cast<float>(texture->GetWidth()) / 2, y + static_cast<float>(texture->GetHeight()) / 2, 1.0f);
    background_->AddChild(sprite);
  }

  std::shared_ptr<TTexture> railroad = cache.GetImage("board/ico_railroad");
  asset_map_.AddAsset("board/ico_railroad", railroad);
  // Emptied first, so that loading again does not add to the icons already held.
  railroad_icons_.clear();
  next_railroad_icon_ = 0;
  for (int i = 0; i < kRailroadIconCount; ++i) {
    auto icon = IsoSprite::Create(&space_grid_, TString::Format("railroad%d", i));
    // An icon without its texture is still added, so the list has kRailroadIconCount entries
    // either way. They all start hidden.
    if (railroad) icon->SetTexture(railroad);
    icon->SetVisible(false);
    icon->SetLayer(0);
    railroad_icons_.push_back(icon);
  }
}

void BoardView::Draw() {
  TRenderer* renderer = TRenderer::Existing();
  if (!renderer) return;
  TMat4 saved;
  // Kept so that the camera set below applies to the board alone; it is put back at the end.
  renderer->GetViewTransform(&saved);
  TMat4 camera;
  // The zoom scales first and the pan is added after, in screen pixels: at zoom 2 and pan (10,
  // 20), world point (100, 50) lands on (210, 120).
  camera.row[0] = TVec4(zoom_, 0, 0, 0);
  camera.row[1] = TVec4(0, zoom_, 0, 0);
  camera.row[3] = TVec4(pan_.x, pan_.y, 0, 1);
  renderer->SetViewTransform(camera);
  if (background_) background_->Draw(NeutralParent(), -1);
  space_grid_.DrawTileset();
  // Key 59 itself belongs to the front pass: the back pass starts above it.
  space_grid_.DrawRange(std::nextafter(kRingSplitKey, kFarthestKey), kFarthestKey);
  // Drawn between the two passes of the space grid, so that space sprites with keys above the
  // split lie behind the district grid and the rest in front.
  district_grid_.Draw();
  space_grid_.DrawRange(-kFarthestKey, kRingSplitKey);
  // Floating sprites come last, over both grids, but still under the camera, so they pan and zoom
  // with the board.
  for (const auto& sprite : floating_sprites_) sprite->Draw(NeutralParent(), -1);
  renderer->SetViewTransform(saved);
}

void BoardView::AddFloatingSprite(const std::shared_ptr<TSprite>& sprite) {
  // Null is turned away here because Draw calls every entry without a test.
  if (sprite) floating_sprites_.push_back(sprite);
}

// Removes every entry equal to the sprite, so one added twice is gone after one call; one not in
// the list changes nothing.
void BoardView::RemoveFloatingSprite(const std::shared_ptr<TSprite>& sprite) { floating_sprites_.remove(sprite); }
