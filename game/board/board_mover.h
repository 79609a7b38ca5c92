#pragma once
// BoardMover: one player's token on the space grid: a normal sprite drawn
// at 2.5 times its size and a large one, of which the zoom shows one.
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"

class IsoGrid;
class IsoSprite;
class TAssetMap;

class BoardMover {
 public:
  static constexpr int kTokenCount = 6;
  static constexpr float kNormalScale = 2.5f;

  BoardMover() = default;
  ~BoardMover();
  BoardMover(const BoardMover&) = delete;
  BoardMover& operator=(const BoardMover&) = delete;

  // The token's animation ("" for a number that is no token).
  static TString AnimationName(int token);

  // Both sprites on the grid, the normal one shown playing "IdleNorth".
  // A mover made again first takes its old sprites off the grid.
  void Init(int token, TAssetMap* assets, IsoGrid* space_grid);
  void Play(const TString& name);
  void SetCell(const TVec2& cell);
  void SetLarge(bool large);
  // Empties the record.
  void Clear();

  bool IsInitialised() const { return initialised_; }
  const std::shared_ptr<IsoSprite>& GetSprite() const { return normal_; }
  const std::shared_ptr<IsoSprite>& GetLargeSprite() const { return large_; }

 private:
  bool initialised_ = false;
  std::shared_ptr<IsoSprite> normal_;
  std::shared_ptr<IsoSprite> large_;
};
