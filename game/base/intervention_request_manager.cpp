/*
 * Turns a seat's key into a toggled request: the screen supplies the model, the model's request
 * manager flips the request, and the screen's icon follows the new state. Create and the
 * destructor share one pointer, which keeps a second manager from existing beside a living one.
 */
#include "game/base/intervention_request_manager.h"

#include "engine/foundation/event.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/request_manager.h"

namespace {

// Not owning: a shared pointer here would keep the manager alive, and its destructor would never
// run to clear this.
InterventionRequestManager* g_current = nullptr;

}  // namespace

std::shared_ptr<InterventionRequestManager> InterventionRequestManager::Create(InterventionScreen* screen) {
  if (g_current) return nullptr;
  std::shared_ptr<InterventionRequestManager> manager(new InterventionRequestManager(screen));
  g_current = manager.get();
  return manager;
}

InterventionRequestManager::~InterventionRequestManager() {
  if (g_current == this) g_current = nullptr;
}

int InterventionRequestManager::SeatForKey(int8_t key) {
  switch (key) {
    case 'Q':
    case 'q':
      return 0;
    case 'V':
    case 'v':
      return 1;
    case 'P':
    case 'p':
      return 2;
    case kKeyArrowDown:
      return 3;
    default:
      return -1;
  }
}

bool InterventionRequestManager::OnKeyDown(int8_t key, int /*modifiers*/) {
  if (!enabled_ || !screen_) return false;
  const int seat = SeatForKey(key);
  GameModel* model = screen_->GetInterventionModel();
  if (seat < 0 || !model || seat >= model->GetPlayerCount()) return false;
  Player* player = model->GetPlayer(seat);
  if (!player || !player->IsHuman() || !model->GetRequestManager()) return false;
  const bool requested = model->GetRequestManager()->ToggleRequest(seat);
  screen_->ShowInterventionIcon(seat, requested);
  return true;
}
