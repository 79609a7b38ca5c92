#pragma once
// The board in tests: a game model, the recording display, the board's
// pictures in the asset cache as blank textures of their real sizes, and a
// board set up as the game screen sets it up.
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/texture.h"
#include "engine/windows/tests/support/recording_display.h"
#include "game/board/board_view.h"
#include "game/presentation/base/asset_cache.h"
#include "game/rules/game_model.h"

// Sounds the board played, in order.
inline std::vector<int>& PlayedBoardSounds() {
  static std::vector<int> sounds;
  return sounds;
}
inline void RecordBoardSound(int index) { PlayedBoardSounds().push_back(index); }

// The tilesets' pictures at their sizes.
inline const std::vector<std::pair<const char*, int>>& BoardTilesetPictures() {
  static const std::vector<std::pair<const char*, int>> pictures = {
      {"board/tileset_district_all", 512}, {"board/city_center", 1024}, {"board/ds_00", 1024},
      {"board/ds_01", 1024},               {"board/ico_ownertags", 512}, {"board/ico_glown", 128},
      {"board/board_borderwidth", 64},
  };
  return pictures;
}

class BoardFixture {
 public:
  explicit BoardFixture(bool keep_vertices = true, int players = 4) : display_(800, 600, keep_vertices) {
    PlayedBoardSounds().clear();
    BoardView::SetSoundPlayer(&RecordBoardSound);
    for (const auto& [name, side] : BoardTilesetPictures()) {
      AssetCache::Instance().AddImage(name, TTexture::CreateRenderTarget(side, side, true));
    }
    model_ = std::make_unique<GameModel>(7u);
    for (int i = 0; i < players; ++i) model_->AddPlayer();
    board_ = std::make_unique<BoardView>(model_.get());
  }
  ~BoardFixture() {
    board_.reset();
    AssetCache::Instance().Clear();
    BoardView::SetSoundPlayer(nullptr);
  }

  // Init and the game screen's camera set-up, with the screen's values.
  void OpenAsGameScreen() {
    board_->Init(nullptr);
    board_->SetWorldRect(0.0f, -400.0f, 3768.0f, 2426.0f);
    board_->SetZoomRange(kGameMinimumZoom, 1.0f, 8);
    board_->ZoomOut(TVec2(1884.0f, 1213.0f), kGameMinimumZoom);
    board_->CenterCamera();
    board_->Pan(TVec2(0.0f, -84.92569f));
  }
  static constexpr float kGameMinimumZoom = 0.21231422f;

  BoardView& Board() { return *board_; }
  GameModel& Model() { return *model_; }
  RecordingDisplay& Display() { return display_; }

 private:
  RecordingDisplay display_;
  std::unique_ptr<GameModel> model_;
  std::unique_ptr<BoardView> board_;
};
