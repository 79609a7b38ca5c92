#pragma once
// The players who asked to intervene in another player's turn, served
// newest first.
#include <vector>

class GameModel;

class RequestManager {
 public:
  explicit RequestManager(GameModel* model);
  virtual ~RequestManager();

  // False and no change for the current player; removes an existing request
  // (false); otherwise appends one (true).
  bool ToggleRequest(int player_index);
  // The most recent request, removed; -1 when there is none.
  int PopRequest();
  bool HasRequest(int player_index) const;
  const std::vector<int>& GetRequests() const { return requests_; }
  void Clear() { requests_.clear(); }

 private:
  GameModel* model_;
  std::vector<int> requests_;
};
