#pragma once
// RailroadPanelInterface: the small panel that tells how many railroad
// pieces are left while the player picks a district for a railroad.
class RailroadPanelInterface {
 public:
  virtual ~RailroadPanelInterface() = default;
  virtual void Show(int count) = 0;
  virtual void Hide() = 0;
};
