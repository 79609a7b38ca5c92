#pragma once
// Small positions for the turn decisions: the shared computer-player
// fixture plus pieces that really stand on the city grid, the selected
// district of a build and the turn memory.
#include <cstdint>
#include <initializer_list>

#include "game/ai/tests/ai_fixture.h"
#include "game/rules/real_estate_map.h"
#include "game/rules/rule_state.h"
#include "game/rules/transaction_cart.h"

// The tables of candidates name districts by id.
inline uint32_t Mask(std::initializer_list<int> ids) { return DistrictIdsMask(ids); }

class DecisionFixture : public AIFixture {
 protected:
  // A free piece of the type placed on the district and attached to it, as
  // a finished build leaves it; nullptr when it does not fit.
  Building* Build(int district, int type) {
    Building* piece = model_->GetFreeBuilding(type);
    if (piece == nullptr) return nullptr;
    CityCell cell;
    if (!model_->GetRealEstateMap().FindPlace(district, &cell, piece)) return nullptr;
    piece->SetPosition(cell.x, cell.y);
    model_->GetRealEstateMap().AddBuilding(piece);
    D(district)->AddBuilding(piece);
    return piece;
  }
  // Fills the district with pieces of the type until none fits.
  void Fill(int district, int type) {
    while (model_->GetFreeBuilding(type) != nullptr && Build(district, type) != nullptr) {
    }
  }
  void Select(int district) { model_->SetSelectedDistricts({district}); }
  TransactionCart& Cart() { return model_->GetTransactionCart(); }
  const TurnMemory& Turn(int player = 0) { return Ai(player)->data()->turn_memory(); }
  void SetStrategies(int player, int risk, int planning, int bargainer, int expansion) {
    Ai(player)->SetStrategies(risk, planning, bargainer, expansion);
  }
  void SetAttacker(int player, int attacker) {
    Ai(player)->data()->mutable_static_memory()->set_last_player_who_attacked_me(attacker);
  }
  void TriedDealRecently(int player) {
    Ai(player)->data()->mutable_static_memory()->set_last_deal_tried_countdown(2);
  }
};
