/*
 * Looks up the first selected id in the model, testing for emptiness because front() needs an
 * element.
 */
#include "game/rules/selected_district.h"

#include "game/rules/game_model.h"

District* GetSelectedDistrict(const GameModel* model) {
  if (model == nullptr || model->GetSelectedDistricts().empty()) return nullptr;
  return model->GetDistrictById(model->GetSelectedDistricts().front());
}
