#pragma once
// BoardHUDHost: what the board's HUD reaches of the game screen: the mouse
// cursor, the board zoom (and through it the board), the districts by id
// and the advisor. The game screen implements it; tests fake it.
#include <cstdint>

class BoardZoom;
class District;

class BoardHUDHost {
 public:
  virtual ~BoardHUDHost() = default;
  // A CursorMode mode.
  virtual void SetCursorMode(int32_t mode) = 0;
  virtual BoardZoom& GetBoardZoom() = 0;
  // Null without a game or for an id no district has.
  virtual const District* FindDistrict(int district_id) const = 0;
  virtual void ClearAdvisorMessages() = 0;
};
