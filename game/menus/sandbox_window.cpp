/*
 * Drives a board view over its own game model as a test scene. The constructor loads the assets
 * and makes the view, and Init fills it with tokens, icons, arrows and buildings. Update then
 * switches the building animations and puts the arrows back over their districts, which move on
 * the screen when the board is panned or zoomed. Draw paints the board first and the sprite tree
 * over it. Input moves the view's camera or opens the pause menu.
 */
#include "game/menus/sandbox_window.h"

#include "engine/foundation/event.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/script/lua_table.h"
#include "engine/windows/game_state.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_style.h"
#include "game/base/asset_cache.h"
#include "game/board/board_view.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/building.h"
#include "game/view_interfaces/build_view_interfaces.h"

namespace {

constexpr int32_t kSandboxTickMs = 16;
constexpr int kMoveAnimation = 1;
constexpr int kConstructionState = 3;
constexpr int kDemolitionState = 4;
constexpr char kEscape = 27;
// Key codes arrive as int8_t, where 0x80 is -128. Without the casts these constants would be 128
// to 131, and no key could compare equal to them.
constexpr int8_t kKeyUp = static_cast<int8_t>(0x80);
constexpr int8_t kKeyDown = static_cast<int8_t>(0x81);
constexpr int8_t kKeyLeft = static_cast<int8_t>(0x82);
constexpr int8_t kKeyRight = static_cast<int8_t>(0x83);
constexpr float kPanStep = 10.0f;
constexpr int kDrawPivotFlag = 8;

// The twelve test pieces: type, which of the pool (0 first, 1 second),
// cell, rotation (-1 none).
struct TestPiece {
  int type;
  int index;
  int x;
  int y;
  int rotation;
};
// For example, {13, 1, 1, 4, 2} takes the second available piece of type 13, puts it at cell (1,
// 4) and gives it rotation 2; a rotation of -1 leaves the piece as it is.
constexpr TestPiece kTestPieces[] = {
    {0, 0, 2, 2, -1},  {0, 1, 0, 2, -1},  {17, 0, 5, 17, -1}, {16, 0, 4, 8, -1},   {9, 0, 18, 2, -1},
    {13, 0, 4, 2, -1}, {13, 1, 1, 4, 2},  {4, 0, 5, 2, 1},    {15, 0, 4, 3, 1},    {15, 1, 1, 0, -1},
    {5, 0, 11, 24, -1}, {2, 0, 24, 11, -1},
};

void AddTintedChild(const TSpritePtr& parent, int32_t layer, const TVec2& position, const TVec4& tint) {
  TSpritePtr child = TSprite::Create(layer);
  // This replaces the parameters as a whole, so the colour must be set after it or it would be
  // lost.
  child->GetDrawParams() = TDrawParams(position, 1.0f, 1.0f, 0);
  child->GetDrawParams().colour = tint;
  parent->AddChild(child);
}

}  // namespace

TWindow* TSandBox::Create() { return new TSandBox(); }

TSandBox::TSandBox() : root_sprite_(TSprite::Create(0)) {
  assets_.auto_load = true;
  assets_.GetTexture("squares/square.png");
  // An invisible test tree of untextured sprites on several layers.
  TSpritePtr top = TSprite::Create(0);
  top->GetDrawParams() = TDrawParams(TVec2(700, 50), 1.0f, 1.0f, 0);
  TSpritePtr first = TSprite::Create(1);
  TSpritePtr second = TSprite::Create(1);
  AddTintedChild(first, 0, TVec2(0, 0), TVec4{1.0f, 128 / 255.0f, 128 / 255.0f, 1.0f});
  AddTintedChild(first, 2, TVec2(50, 0), TVec4{128 / 255.0f, 1.0f, 128 / 255.0f, 1.0f});
  AddTintedChild(second, 1, TVec2(0, 0), TVec4{128 / 255.0f, 128 / 255.0f, 1.0f, 1.0f});
  AddTintedChild(second, 3, TVec2(50, 20), TVec4{1.0f, 1.0f, 128 / 255.0f, 1.0f});
  top->AddChild(first);
  top->AddChild(second);
  root_sprite_->AddChild(top);
  AssetCache& cache = AssetCache::Instance();
  cache.AddPreloadLists();
  // Loading runs to its end here: the constructor does not go on to make the board view until
  // LoadStep returns false.
  while (cache.LoadStep(kSandboxTickMs)) {
  }
  board_view_ = std::make_unique<BoardView>(&model_);
}

TSandBox::~TSandBox() {
  if (TGameState* state = TGameState::Instance()) state->SetStateInt("gameover", 0);
  // The views belong to the board.
  building_views_.clear();
  board_view_.reset();
}

// Time is read from the modal parent's clock; outside a modal window it is 0.
uint32_t TSandBox::Now() {
  TModalWindow* modal = GetModalParent();
  return modal ? modal->GetClock()->GetTime() : 0;
}

bool TSandBox::Activate() {
  // The switch period starts at activation, so the first animation switch comes more than
  // kSwitchMs later.
  blink_time_ = Now();
  return true;
}

void TSandBox::Init(TWindowStyle* style) {
  TWindow::Init(style);
  StartAnimation(kSandboxTickMs, true, true, false);
  if (TModalWindow* modal = GetModalParent()) modal->SetFocusChild(this);
  // The table is owned here and freed when Init returns; the view is handed a plain pointer, null
  // when there is no style.
  std::unique_ptr<TLuaTable> sprites(style ? style->GetTable("sprites") : nullptr);
  board_view_->Init(sprites.get());
  const struct {
    int token;
    int space;
  } movers[] = {{5, 1}, {1, 25}, {0, 25}, {3, 15}};
  for (int player = 0; player < 4; ++player) {
    board_view_->AddMover(player, movers[player].token);
    board_view_->PlaceMover(player, movers[player].space);
    board_view_->PlayMoverAnimation(player, 35, kMoveAnimation);
  }
  for (int space : {1, 39, 15, 25}) board_view_->AddRailroadIcon(space);
  board_view_->SetWorldRect(-2000, -2000, 5768, 4426);
  board_view_->SetZoomRange(0.15923567f, 1.0f, 8);
  // The zoom point is the middle of the world rectangle set above: (-2000 + 5768) / 2 = 1884 and
  // (-2000 + 4426) / 2 = 1213.
  board_view_->ZoomOut(TVec2(1884, 1213), 0.21231422f);
  board_view_->CenterCamera();
  const TVec4 colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}};
  std::shared_ptr<TTexture> arrow = assets_.GetTexture("hud/ico_arrow");
  for (int i = 0; i < 4; ++i) {
    arrows_[i] = TSprite::Create(0, arrow);
    TDrawParams& params = arrows_[i]->GetDrawParams();
    params.colour = colours[i];
    params.flags |= kDrawPivotFlag;
    // The pivot lies half a height beyond the image, so the arrow keeps clear of the point it
    // marks: a texture of 40 by 20 gets the pivot (20, 30).
    if (arrow) params.pivot = TVec2(arrow->GetWidth() / 2.0f, arrow->GetHeight() * 1.5f);
    root_sprite_->AddChild(arrows_[i]);
  }
  PlaceArrows();
  AddBuildings();
}

void TSandBox::AddBuildings() {
  for (const TestPiece& test : kTestPieces) {
    // The pool is asked for again in each row, so a row's index counts the pieces available at
    // that moment.
    const std::vector<Building*> pool = model_.GetAvailableBuildings(test.type);
    // A pool without the piece skips its row.
    if (test.index >= static_cast<int>(pool.size())) continue;
    Building* piece = pool[test.index];
    piece->SetPosition(test.x, test.y);
    if (test.rotation >= 0) piece->SetRotation(test.rotation);
    board_view_->AttachBuildingView(piece->GetId(), -1);
    // The board owns the view; this list keeps a plain pointer for Update's state switches, and a
    // piece without a view is left out.
    if (BuildingViewInterface* view = board_view_->GetBuildingView(piece->GetId())) building_views_.push_back(view);
  }
}

void TSandBox::PlaceArrows() {
  for (int i = 0; i < 4; ++i) {
    // The sprites are made in Init, so a call before that finds empty pointers.
    if (!arrows_[i]) continue;
    const TVec2 point = board_view_->GetDistrictScreenPosition(kArrowDistricts[i]);
    TDrawParams& params = arrows_[i]->GetDrawParams();
    // Row 2 of the matrix holds the translation; writing only that keeps the colour and pivot that
    // Init gave the arrow.
    params.matrix.row[2].x = point.x;
    params.matrix.row[2].y = point.y;
  }
}

bool TSandBox::Update() {
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
  if (KestraneGame* game = KestraneGame::Existing()) {
    if (game->GetTickController()) game->GetTickController()->Tick();
  }
  const uint32_t now = Now();
  // Unsigned subtraction survives a wrap of the 32-bit clock: from 4294967000 to 5000 it gives
  // 5296, which is over 5000, so the switch is due.
  if (now - blink_time_ > kSwitchMs) {
    ++switch_count_;
    blink_time_ = now;
    for (BuildingViewInterface* view : building_views_) {
      // The count was raised just before, so starting from 0 the first switch gives 1 and shows
      // construction, the second gives 2 and shows demolition. The count is static, so a later
      // sandbox carries on from it.
      view->SetState(switch_count_ % 2 == 0 ? kDemolitionState : kConstructionState);
    }
  }
  if (TGameState* state = TGameState::Instance()) {
    // The menus open afresh: nothing that a window can create binds the
    // script's "SendGameMessage".
    if (state->QueryJumpToMenu()) {
      if (TWindowManager* manager = GetWindowManager()) {
        TModalWindow* modal = GetModalParent();
        if (modal && manager->GetScript()) {
          manager->RunScriptString(this, TString("DoPopModal('") + modal->GetName() + "') DoModal('scripts/menus.lua')");
        }
      }
    }
    if (state->QueryRestartMode()) state->SetStateInt("breaknow", 0);
  }
  PlaceArrows();
  return true;
}

void TSandBox::Draw() {
  TRenderer* renderer = TRenderer::Existing();
  if (!renderer) return;
  renderer->SetZWrite(true);
  renderer->SetZEnable(true);
  // End2d is called only for a Begin2d that returned true, and each of the two drawing passes
  // keeps its own result.
  bool bracket = renderer->Begin2d();
  board_view_->Draw();
  if (bracket) renderer->End2d();
  bracket = renderer->Begin2d();
  root_sprite_->Draw(TDrawParams(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
  if (bracket) renderer->End2d();
}

bool TSandBox::OnMouseMove(TPoint point) {
  // Kept for OnMouseButton, which zooms about this position and not about the point it receives.
  mouse_position_ = TVec2(static_cast<float>(point.x), static_cast<float>(point.y));
  return false;
}

bool TSandBox::OnMouseDown(TPoint point) {
  (void)point;
  return false;
}

bool TSandBox::OnMouseButton(TPoint point, int code) {
  (void)point;
  if (code == kWheelForward) {
    board_view_->ZoomIn(mouse_position_, board_view_->GetZoomInStep());
  } else if (code == kWheelBack) {
    board_view_->ZoomOut(mouse_position_, board_view_->GetZoomOutStep());
  }
  // A right press is also reported as handled, though it changes nothing here.
  return code == kWheelForward || code == kWheelBack || code == kRightButtonDown;
}

bool TSandBox::OnChar(char character) {
  if (character != kEscape) return false;
  if (TWindowManager* manager = GetWindowManager()) manager->RunScriptString(this, "DoModal('scripts/pause.lua')");
  return true;
}

bool TSandBox::OnKeyDown(int8_t key, int modifiers) {
  (void)modifiers;
  TVec2 delta;
  if (key == kKeyLeft) {
    delta = TVec2(-kPanStep, 0);
  } else if (key == kKeyRight) {
    delta = TVec2(kPanStep, 0);
  } else if (key == kKeyUp) {
    delta = TVec2(0, -kPanStep);
  } else if (key == kKeyDown) {
    delta = TVec2(0, kPanStep);
  } else {
    return false;
  }
  board_view_->Pan(delta);
  return true;
}
