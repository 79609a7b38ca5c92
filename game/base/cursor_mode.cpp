#include "game/base/cursor_mode.h"

#include <iterator>

#include "engine/foundation/platform.h"
#include "engine/render/texture.h"

namespace {

struct CursorLook {
  const char* image;
  int hot_x;
  int hot_y;
};

// Indexed by mode; the arrow's hot spot is its tip in the game, unlike the
// start-up cursor's (1, 1).
constexpr CursorLook kCursorLooks[] = {
    {"cursor/cursor", 6, 3},
    {"cursor/cur_zoomin", 12, 12},
    {"cursor/cur_zoomout", 12, 12},
    {"cursor/cur_dice32", 11, 11},
};
static_assert(std::size(kCursorLooks) == CursorMode::kModeCount);

}  // namespace

void CursorMode::Set(int32_t mode) {
  if (mode == mode_) return;
  mode_ = mode;
  const bool known = mode >= 0 && mode < static_cast<int32_t>(std::size(kCursorLooks));
  const CursorLook& look = kCursorLooks[known ? mode : kArrow];
  TPlatform* platform = TPlatform::Instance();
  if (!platform) return;
  // Fetched once: a fetch by name (a search of the folders for a missing
  // picture) costs more than the rest of a presenter's start.
  const size_t index = static_cast<size_t>(known ? mode : kArrow);
  if (!fetched_[index]) {
    pictures_[index] = TTexture::GetSimple(look.image);
    fetched_[index] = true;
  }
  platform->SetCursor(pictures_[index], look.hot_x, look.hot_y, false);
}
