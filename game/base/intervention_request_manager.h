#pragma once
// InterventionRequestManager: one key per seat with which a human player
// asks to interrupt the current player's turn: Q for the first seat, V for
// the second, P for the third and the Down arrow for the fourth. A press
// toggles the seat's request in the model's RequestManager and shows the
// seat's intervention icon while a request stands.
//
// At most one exists at a time; the game screen holds it and enables it at
// game start. Main thread only.
#include <cstdint>
#include <memory>

#include "game/base/input_listener.h"

class GameModel;

// What the intervention keys need of the game screen that they serve.
class InterventionScreen {
 public:
  virtual ~InterventionScreen() = default;
  // The model of the running game, or null before one is attached.
  virtual GameModel* GetInterventionModel() = 0;
  // Shows or hides the intervention icon on the seat's player panel.
  virtual void ShowInterventionIcon(int player_index, bool shown) = 0;
};

class InterventionRequestManager : public InputListener {
 public:
  // A new manager for the screen, or an empty pointer while another lives.
  static std::shared_ptr<InterventionRequestManager> Create(InterventionScreen* screen);

  ~InterventionRequestManager() override;
  InterventionRequestManager(const InterventionRequestManager&) = delete;
  InterventionRequestManager& operator=(const InterventionRequestManager&) = delete;

  // The seat a key stands for, or -1. Keys are signed engine key codes: the
  // Down arrow is kKeyArrowDown (-127).
  static int SeatForKey(int8_t key);

  // While enabled: a seat's key toggles the request of a human player in
  // that seat and is handled (true); a key of no seat, a seat without a
  // player or a computer player's seat is not handled.
  bool OnKeyDown(int8_t key, int modifiers) override;

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }

 private:
  explicit InterventionRequestManager(InterventionScreen* screen) : screen_(screen) {}

  InterventionScreen* screen_;
  bool enabled_ = false;
};
