// What the board puts on its grids by itself: the players' movers on the
// ring, the railroad icons beside district spaces and the city's fixed
// environment pieces.
#include "engine/render/animated_texture.h"
#include "game/base/asset_cache.h"
#include "game/board/board_view.h"
#include "game/board/iso_sprite.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

bool IsPlayerSlot(int player) { return player >= 0 && player < kMaxPlayers; }

struct EnvironmentPiece {
  int x;
  int y;
  int piece;
};

// Each row is a city cell and a piece number. The array's size is fixed, so a row removed without
// lowering the count is filled with zeros and puts a second piece 0 at cell (0, 0).
constexpr EnvironmentPiece kEnvironment[BoardView::kEnvironmentPieceCount] = {
    {5, 5, 0},    {2, 11, 1},   {1, 13, 2},   {2, 17, 3},   {1, 17, 4},   {3, 19, 5},
    {4, 19, 6},   {20, 20, 7},  {21, 20, 8},  {21, 21, 9},  {1, 3, 20},   {2, 3, 19},
    {3, 9, 20},   {4, 9, 19},   {5, 19, 16},  {6, 19, 17},  {7, 19, 18},  {23, 21, 10},
    {17, 10, 15}, {18, 6, 11},  {17, 2, 13},  {17, 2, 21},  {17, 3, 14},  {18, 2, 12},
};

// Keyed by the piece number, not the row: the two agree for rows 0 to 9, but row 10 holds piece
// 20. A piece added to the table without a case here gets mode 0.
int EnvironmentSortMode(int piece) {
  switch (piece) {
    case 0: case 1: case 2: case 4: return 1;
    case 3: case 8: return 2;
    case 5: case 7: return 3;
    default: return 0;
  }
}

// The bias shifts a sprite within its cell's depth order; pieces 0 to 9 keep 0.
float EnvironmentDepthBias(int piece) {
  if ((piece >= 10 && piece <= 15) || piece == 21) return 0.2f;  // lamps at a cell's far edge
  if (piece >= 16 && piece <= 20) return -0.7f;                  // hedges at its near edge
  return 0;
}

}  // namespace

TString BoardView::MoverAnimationName(int position, int kind) {
  static const char* const kPrefixes[] = {"", "Idle", "Move", "Happy", "Sad"};
  static const char* const kSides[] = {"North", "East", "South", "West"};
  // A kind outside 1..4 gives no prefix, leaving the bare side name.
  const char* prefix = kind >= 1 && kind <= 4 ? kPrefixes[kind] : "";
  // Ten positions make a side, and a corner belongs to the side it starts: 10 is East. Position 25
  // with kind 2 gives "MoveSouth". A position off the ring falls back to North.
  const int side = position >= 0 && position < kBoardSpaceCount ? position / 10 : 0;
  return TString::Format("%s%s", prefix, kSides[side]);
}

void BoardView::AddMover(int player, int token) {
  if (!IsPlayerSlot(player)) return;
  movers_[player].Init(token, &asset_map_, &space_grid_);
}

void BoardView::RemoveMover(int player) {
  if (!IsPlayerSlot(player)) return;
  // A mover has a normal and a large sprite, and both must leave the grid whichever is in use. The
  // entry in movers_ itself stays, ready for another AddMover.
  for (const auto& sprite : {movers_[player].GetSprite(), movers_[player].GetLargeSprite()}) {
    if (sprite) space_grid_.RemoveSprite(sprite.get());
  }
}

BoardMover* BoardView::GetMover(int player) { return IsPlayerSlot(player) ? &movers_[player] : nullptr; }

void BoardView::PlaceMover(int player, int position) {
  if (!IsPlayerSlot(player) || position < 0 || position >= kBoardSpaceCount) return;
  // GetMoverCell reads the jail state at this moment, so update the model first, and place the
  // mover again when a player on position 10 enters or leaves jail.
  SetMoverCell(player, GetMoverCell(player, position));
}

// Takes the cell as given, without a range test. Fractions are normal: position 15 has its anchor
// at x 28.5.
void BoardView::SetMoverCell(int player, const TVec2& cell) {
  if (IsPlayerSlot(player)) movers_[player].SetCell(cell);
}

void BoardView::PlayMoverAnimation(int player, int position, int kind) {
  // The position is checked here because MoverAnimationName would quietly answer North for a bad
  // one.
  if (!IsPlayerSlot(player) || position < 0 || position >= kBoardSpaceCount) return;
  movers_[player].Play(MoverAnimationName(position, kind));
}

void BoardView::PlayPlayerMoverAnimation(int player, int kind) {
  const Player* owner = model_ && IsPlayerSlot(player) ? model_->GetPlayer(player) : nullptr;
  if (!owner || !owner->GetData()) return;
  // The side comes from the position in the player's data, not from where the mover is drawn, so
  // the two must agree when this is called.
  PlayMoverAnimation(player, static_cast<int>(owner->GetData()->board_position()), kind);
}

void BoardView::SetMoversLarge(bool large) {
  // Covers all four slots, including those without a player. The zoom methods call it.
  for (BoardMover& mover : movers_) mover.SetLarge(large);
}

void BoardView::AddRailroadIcon(int position) {
  // Corners have no icon, and the cell formulas below hold only for the nine spaces between them.
  if (position <= 0 || position >= kBoardSpaceCount || position % 10 == 0) return;
  // Icons are handed out in order and not taken back here, so asking twice for one position uses
  // up two.
  if (next_railroad_icon_ >= static_cast<int>(railroad_icons_.size())) return;
  const auto s = static_cast<float>(position);
  TVec2 cell;
  float offset_x = -10;
  bool mirrored = false;
  // Each side has its own line of cells at the ring's inner edge: position 5 gives (5, 29), 15
  // gives (29, 52), 25 gives (52, 29) and 35 gives (29, 5). The first and third sides flip the
  // picture and shift it right instead of left.
  if (position < 10) {
    cell = {5, 5 * s + 4};
    offset_x = 10;
    mirrored = true;
  } else if (position < 20) {
    cell = {5 * s - 46, 52};
  } else if (position < 30) {
    cell = {52, 154 - 5 * s};
    offset_x = 10;
    mirrored = true;
  } else {
    cell = {204 - 5 * s, 5};
  }
  const std::shared_ptr<IsoSprite>& icon = railroad_icons_[next_railroad_icon_++];
  if (mirrored) icon->GetDrawParams().flags |= kDrawFlipHorizontal;
  icon->SetScreenOffset(TVec2(offset_x, -60));
  icon->SetCell(cell);
  icon->SetVisible(true);
}

void BoardView::PlaceEnvironment() {
  std::shared_ptr<TAnimatedTexture> animation = AssetCache::Instance().GetAnimation("board/buildings");
  // Starts the list afresh, so a second call does not pile up another 24 entries.
  environment_.clear();
  for (const EnvironmentPiece& row : kEnvironment) {
    // The name serves as both sprite name and script: piece 5 becomes "Env05". The zero padding
    // must match the names in the animation.
    const TString name = TString::Format("Env%02d", row.piece);
    auto sprite = IsoSprite::Create(&district_grid_, name);
    sprite->SetScreenOffset(TVec2(0, 0));
    // The animation may be missing; the sprite is then still placed, without a texture.
    if (animation) sprite->SetTexture(animation);
    sprite->SetCell(TVec2(static_cast<float>(row.x), static_cast<float>(row.y)));
    sprite->SetLayer(0);
    sprite->SetDepthBias(EnvironmentDepthBias(row.piece));
    sprite->SetSortMode(EnvironmentSortMode(row.piece));
    sprite->SetVisible(true);
    sprite->SetDropsScriptWhenDone(true);  // it only picks its frame
    sprite->Play(name);
    environment_.push_back(sprite);
  }
}
