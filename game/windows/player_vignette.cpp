/*
 * Holds one token picture per registered player next to that player's seat number, so ShowOnly
 * compares seats, not pointers, and null pictures are skipped.
 */
#include "game/windows/player_vignette.h"

#include "entity/static_entity_2d.h"
#include "game/rules/player.h"
#include "game/windows/player_textures.h"
#include "gen_src/PlayerData.pb.h"

PlayerVignette::~PlayerVignette() = default;

void PlayerVignette::Add(const Player& player, const TVec2& position) {
  records_.push_back(
      {StaticEntity2D::Create(GetMoverIconName(static_cast<int>(player.GetData()->mover_type())), position),
       player.GetIndex()});
}

void PlayerVignette::ShowOnly(const Player* player) {
  const int seat = player ? player->GetIndex() : -1;
  for (const Record& record : records_) {
    // Null gives seat -1, which equals a record's default seat; the seat >= 0 test keeps such a
    // record hidden.
    if (record.image) record.image->SetVisible(seat >= 0 && record.seat == seat);
  }
}

void PlayerVignette::AttachTo(const std::shared_ptr<StaticEntity2D>& panel) {
  if (!panel) return;
  for (const Record& record : records_) {
    if (!record.image) continue;
    // Leaves a former parent first, so the call can be repeated.
    record.image->DetachFromParent();
    panel->AddChild(record.image, true);
  }
}
