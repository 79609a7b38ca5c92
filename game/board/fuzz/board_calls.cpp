// Bytes drive the board view's operations with any arguments: players,
// districts, positions and tokens out of range, points and factors that
// are NaN, infinite or huge, zoom ranges that make no sense, overlays over
// any cells, and frames drawn on the recording display. Checked after every
// call: the zoom stays finite, positive and (once inside) within its range,
// no depth key is NaN or infinite, and no sprite is held twice by a grid.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "engine/render/sprite.h"
#include "game/board/iso_sprite.h"
#include "game/board/real_estate_tileset.h"
#include "game/board/spaces_tileset.h"
#include "game/board/tests/support/board_test_support.h"
#include "game/rules/building.h"
#include "game/rules/game_model.h"
#include "gen_src/BuildingData.pb.h"

namespace {

// Turns the raw bytes into arguments. Once they run out, Byte gives 0, so a step that began with
// too few bytes still completes.
class BoardInput {
 public:
  BoardInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Small numbers around the valid ranges, and now and then anything.
  int Index() {
    const uint8_t pick = Byte();
    // Gives -4 to 43: a pick of 0 becomes -4, and 47 becomes 43.
    if (pick < 200) return static_cast<int>(pick % 48) - 4;
    int32_t value = 0;
    // The first byte ends up highest; shifting as unsigned keeps the sign bit out of the
    // arithmetic.
    for (int i = 0; i < 4; ++i) value = static_cast<int32_t>((static_cast<uint32_t>(value) << 8) | Byte());
    return value;
  }
  // The first byte picks the kind of value: below 120 one from the table, below 200 a signed byte
  // times ten (-1280 to 1270), then infinities, then NaN, and from 220 on four raw bytes taken as
  // a float's bits.
  float Number() {
    static const float kSpecial[] = {0, 1, -1, 0.5f, 1.25f, 0.8f, 400, 300, 1884, 1213, 3768, 59, 1e30f, -1e30f,
                                     3e38f, 0.21231422f, 2147483648.0f};
    const uint8_t pick = Byte();
    if (pick < 120) return kSpecial[pick % (sizeof kSpecial / sizeof kSpecial[0])];
    if (pick < 200) return static_cast<int8_t>(Byte()) * 10.0f;
    if (pick < 210) return std::numeric_limits<float>::infinity() * (pick & 1 ? 1.f : -1.f);
    if (pick < 220) return std::numeric_limits<float>::quiet_NaN();
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = (bits << 8) | Byte();
    float value;
    // Copies the bits rather than converting the number, so denormals and odd NaN patterns can
    // come up too.
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  TVec2 Point() { return TVec2(Number(), Number()); }
  std::vector<CityCell> Cells() {
    std::vector<CityCell> cells(Byte() % 30);
    // A braced list is evaluated left to right, so the bytes feed the two values in a fixed order.
    for (CityCell& cell : cells) cell = {Index(), Index()};
    return cells;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Aborts on a broken depth map. The set spans the whole map, so a sprite held under two different
// keys is caught as well as one held twice under the same key.
void CheckGrid(const IsoGrid& grid) {
  std::set<const IsoSprite*> seen;
  for (const auto& [key, sprite] : grid.GetDepthMap()) {
    if (!std::isfinite(key)) std::abort();
    if (!seen.insert(sprite.get()).second) std::abort();
  }
}

// Both ends count as inside. A range with its minimum above its maximum contains no zoom, so the
// check that relies on this is then skipped.
bool InRange(const BoardView& board) {
  return board.GetZoom() >= board.GetMinimumZoom() && board.GetZoom() <= board.GetMaximumZoom();
}

// Each successful begin gets its matching end: when Begin2d fails, the board is not drawn but
// EndDraw still runs.
void DrawFrame(BoardView& board) {
  TRenderer* renderer = TRenderer::Instance();
  if (!renderer->BeginDraw(false)) return;
  if (renderer->Begin2d()) {
    board.Draw();
    renderer->End2d();
  }
  renderer->EndDraw(false);
}

void IgnoreSound(int) {}

}  // namespace

// Called by the fuzzing engine once per input. It builds a fresh model and board, then reads one
// operation at a time and checks the board after each; a broken rule aborts, which the engine
// reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One display and one set of pictures for the whole run: making them is
  // most of the cost of a board.
  static RecordingDisplay* display = [] {
    auto* made = new RecordingDisplay(800, 600, false);
    CacheBlankTilesetPictures();
    BoardView::SetSoundPlayer(&IgnoreSound);
    return made;
  }();
  // The display outlives each run, so its records are emptied first; otherwise they would pile up
  // from input to input.
  display->Clear();
  if (auto device = display->platform.dx.device()) device->draws.clear();
  BoardInput in(data, size);
  GameModel model(7u);
  const int players = 1 + in.Byte() % 4;
  for (int i = 0; i < players; ++i) model.AddPlayer();
  // Declared after the model, so it is destroyed first, while the model it was given still exists.
  auto owned_board = std::make_unique<BoardView>(&model);
  BoardView& board = *owned_board;
  if (in.Byte() & 1) {
    OpenBoardAsGameScreen(board);
  } else {
    board.Init(nullptr);
  }
  BuildingData piece_data;
  // The type is kept within the valid count; for placement, only the point and the index go out of
  // range.
  const Building piece(0, in.Byte() % kBuildingTypeCount, &piece_data);
  // Never shrinks, so a sprite already removed can be picked for removal again.
  std::vector<std::shared_ptr<TSprite>> floating;
  int steps = 0;
  // The cap bounds the time a long input can take. The end of the bytes is tested only between
  // steps.
  while (!in.Done() && steps++ < 400) {
    // Taken before the operation, because the zoom check below needs to know where the zoom
    // started.
    const bool was_in_range = InRange(board);
    bool zoomed = false;
    switch (in.Byte() % 26) {
      case 0: board.ZoomIn(in.Point(), in.Number()); zoomed = true; break;
      case 1: board.ZoomOut(in.Point(), in.Number()); zoomed = true; break;
      case 2: board.Pan(in.Point()); break;
      case 3: {
        // Read into locals first: the order in which function arguments are evaluated is not
        // fixed, and the same bytes must always give the same call.
        const float minimum = in.Number();
        const float maximum = in.Number();
        board.SetZoomRange(minimum, maximum, in.Index());
        break;
      }
      case 4: {
        const float l = in.Number(), t = in.Number(), r = in.Number(), b = in.Number();
        board.SetWorldRect(l, t, r, b);
        break;
      }
      case 5: board.CenterCamera(); break;
      case 6: { const int player = in.Index(); board.AddMover(player, in.Index()); break; }
      case 7: board.RemoveMover(in.Index()); break;
      case 8: { const int player = in.Index(); board.PlaceMover(player, in.Index()); break; }
      case 9: { const int player = in.Index(); board.SetMoverCell(player, in.Point()); break; }
      case 10: {
        const int player = in.Index(), position = in.Index();
        board.PlayMoverAnimation(player, position, in.Index());
        break;
      }
      case 11: board.SetMoversLarge(in.Byte() & 1); break;
      case 12: board.AddRailroadIcon(in.Index()); break;
      case 13: { const TVec2 p = in.Point(); board.PickDistrict(p, in.Index()); break; }
      case 14: board.PickSpace(in.Point()); break;
      case 15: { const TVec2 p = in.Point(); board.CanPlaceBuilding(p, &piece, in.Index()); break; }
      case 16: board.GetRealEstateTileset()->CreateOverlay(in.Cells()); break;
      // Repeats one byte in all four channels: 0x80 becomes 0x80808080.
      case 17: board.GetRealEstateTileset()->SetOverlayColour(in.Cells(), in.Byte() * 0x01010101u); break;
      case 18: board.GetRealEstateTileset()->DeleteOverlay(); break;
      case 19: board.GetRealEstateTileset()->MarkCells(in.Cells(), in.Index()); break;
      case 20: {
        const int position = in.Index(), player = in.Index();
        board.GetSpacesTileset()->SetOwnerTag(position, player, in.Index());
        break;
      }
      case 21: { const int position = in.Index(); board.GetSpacesTileset()->SetGlowColour(position, in.Byte()); break; }
      case 22:
        // An empty list always takes the adding branch, which keeps the modulo below from dividing
        // by zero.
        if (in.Byte() & 1 || floating.empty()) {
          floating.push_back(TSprite::Create(0));
          board.AddFloatingSprite(floating.back());
        } else {
          board.RemoveFloatingSprite(floating[in.Byte() % floating.size()]);
        }
        break;
      case 23: DrawFrame(board); break;
      case 24: {
        const int player = in.Index(), position = in.Index();
        // These queries' results are dropped; the point is that they survive any argument.
        board.GetMoverScreenPosition(player, position);
        board.GetDistrictScreenPosition(in.Index());
        board.GetSpaceCellOffset(in.Point(), nullptr);
        board.DistrictCellToScreen(in.Index(), in.Index());
        break;
      }
      // With 26 choices, only 25 lands here.
      default: { const int player = in.Index(); board.PlayPlayerMoverAnimation(player, in.Index()); break; }
    }
    // A finite zoom can still be zero or negative, hence the second test.
    if (!std::isfinite(board.GetZoom()) || !(board.GetZoom() > 0)) std::abort();
    // Only zooming is held to the range, and only from inside it: SetZoomRange may move the range
    // away from the current zoom, which is allowed.
    if (zoomed && was_in_range && !InRange(board)) std::abort();
    CheckGrid(board.GetSpaceGrid());
    CheckGrid(board.GetDistrictGrid());
  }
  return 0;
}
