#pragma once
// The board in tests: a game model, the recording display, the board's
// pictures in the asset cache as blank textures of their real sizes, and a
// board set up as the game screen sets it up.
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "engine/windows/tests/support/recording_display.h"
#include "game/base/asset_cache.h"
#include "game/base/tick_controller.h"
#include "game/board/board_view.h"
#include "game/rules/game_model.h"

// Sounds the board played, in order.
inline std::vector<int>& PlayedBoardSounds() {
  static std::vector<int> sounds;
  return sounds;
}
inline void RecordBoardSound(int index) { PlayedBoardSounds().push_back(index); }

// The tilesets' pictures, as small blank textures in the asset cache (the
// counts of draws and their vertices do not depend on the pictures' size).
inline void CacheBlankTilesetPictures() {
  for (const char* name : {"board/tileset_district_all", "board/city_center", "board/ds_00", "board/ds_01",
                           "board/ico_ownertags", "board/ico_glown", "board/board_borderwidth"}) {
    AssetCache::Instance().AddImage(name, TTexture::CreateRenderTarget(16, 16, true));
  }
}

inline constexpr float kGameMinimumZoom = 0.21231422f;

// Init and the game screen's camera set-up, with the screen's values.
inline void OpenBoardAsGameScreen(BoardView& board) {
  board.Init(nullptr);
  board.SetWorldRect(0.0f, -400.0f, 3768.0f, 2426.0f);
  board.SetZoomRange(kGameMinimumZoom, 1.0f, 8);
  board.ZoomOut(TVec2(1884.0f, 1213.0f), kGameMinimumZoom);
  board.CenterCamera();
  board.Pan(TVec2(0.0f, -84.92569f));
}

class BoardFixture {
 public:
  explicit BoardFixture(bool keep_vertices = true, int players = 4) : display_(800, 600, keep_vertices) {
    PlayedBoardSounds().clear();
    BoardView::SetSoundPlayer(&RecordBoardSound);
    CacheBlankTilesetPictures();
    model_ = std::make_unique<GameModel>(7u);
    for (int i = 0; i < players; ++i) model_->AddPlayer();
    ticks_ = TickController::Create();
    board_ = std::make_unique<BoardView>(model_.get(), ticks_);
  }
  ~BoardFixture() {
    board_.reset();
    AssetCache::Instance().Clear();
    BoardView::SetSoundPlayer(nullptr);
  }

  void OpenAsGameScreen() { OpenBoardAsGameScreen(*board_); }

  BoardView& Board() { return *board_; }
  GameModel& Model() { return *model_; }
  RecordingDisplay& Display() { return display_; }
  // The controller the board's views tick on.
  TickController& Ticks() { return *ticks_; }

 private:
  RecordingDisplay display_;
  std::unique_ptr<GameModel> model_;
  std::shared_ptr<TickController> ticks_;
  std::unique_ptr<BoardView> board_;
};
