#pragma once
// PlayerVignette: one token picture per player for the rent pop-up, which
// shows only the owner's. Players are matched by seat index.
#include <memory>
#include <vector>

#include "engine/foundation/vector.h"

class Player;
class StaticEntity2D;

class PlayerVignette {
 public:
  struct Record {
    std::shared_ptr<StaticEntity2D> image;
    int seat = -1;
  };

  PlayerVignette() { records_.reserve(4); }
  virtual ~PlayerVignette();

  // The token picture of the player's mover type at the position.
  void Add(const Player& player, const TVec2& position);
  // Shows the picture of the player's seat only (none for null).
  void ShowOnly(const Player* player);
  // Each picture becomes a child of the panel, drawn on top.
  void AttachTo(const std::shared_ptr<StaticEntity2D>& panel);

  int Count() const { return static_cast<int>(records_.size()); }
  const std::vector<Record>& GetRecords() const { return records_; }

 private:
  std::vector<Record> records_;
};
