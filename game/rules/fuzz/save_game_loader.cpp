// Feeds arbitrary bytes to the saved-game loader. Whatever it accepts must
// be usable by the views without a fault, and saving it again must give a
// file that loads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/GameModelData.pb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto model = GameModel::LoadFromBytes(bytes, false, &error);
  if (model == nullptr) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }

  std::string saved;
  if (!model->GetData()->SerializeToString(&saved)) __builtin_trap();
  auto again = GameModel::LoadFromBytes(saved, false, &error);
  if (again == nullptr) __builtin_trap();
  std::string saved_again;
  again->GetData()->SerializeToString(&saved_again);
  if (saved != saved_again) __builtin_trap();

  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    const Player* player = model->GetPlayer(i);
    (void)player->GetWorth();
    (void)player->CanBuild();
    (void)player->CanBuildSpecial();
    (void)player->CountCompleteColorGroups();
    (void)player->GetUpperCaseName();
  }
  for (const auto& [position, district] : model->GetDistricts()) {
    (void)district->GetRent(true, true);
    (void)district->GetHazardRentLoss();
  }
  (void)model->GetDistrictMask(0x1FF);
  (void)model->GetTextDump();
  for (int i = 0; i < 3; ++i) model->DrawChanceCard();
  model->SwitchToNextPlayer();
  return 0;
}
