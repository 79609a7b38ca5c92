#include "game/presentation/kestrane_game.h"

#include "engine/script/lua_table.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/presentation/base/sound_bank.h"
#include "game/presentation/save_files.h"
#include "game/rules/atomic_file_writer.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {
std::unique_ptr<KestraneGame> g_game;
}  // namespace

KestraneGame* KestraneGame::Instance() {
  if (!g_game) {
    // Set before Init runs, so that anything Init reaches finds the one object.
    g_game.reset(new KestraneGame());
    g_game->Init();
  }
  return g_game.get();
}

KestraneGame* KestraneGame::Existing() { return g_game.get(); }

void KestraneGame::Release() { g_game.reset(); }

KestraneGame::KestraneGame() : tick_controller_(TickController::Create()) {}

// The game goes first: its computer players point at the tuning values.
KestraneGame::~KestraneGame() { controller_.reset(); }

bool KestraneGame::Init() {
  TWindowManager* manager = GetWindowManager();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  std::unique_ptr<TLuaTable> table(script ? script->GetGlobalTable("AIParameters") : nullptr);
  // The old game may still point at the old values: it goes with them.
  controller_.reset();
  ai_parameters_ = std::make_unique<LuaAIParameters>(table.get());
  controller_ = std::make_unique<QMGameController>();
  LoadProfiles();
  return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Slots
// ---------------------------------------------------------------------------

std::string KestraneGame::GetSaveFileName(int slot) { return SaveSlotFileName(slot); }

std::string KestraneGame::SlotPath(int slot) {
  if (slot < kNewGameSlot || slot > kLastSaveSlot) return std::string();
  return UserFilePath(GetSaveFileName(slot));
}

bool KestraneGame::IsSaveSlotValid(int slot) const {
  const std::string path = SlotPath(slot);
  return !path.empty() && GameModel::Load(path, slot == kNewGameSlot) != nullptr;
}

bool KestraneGame::LoadGame(int slot) {
  controller_->Quit();
  current_slot_ = slot;
  const std::string path = SlotPath(slot);
  // Without a path the controller would set up an empty new game instead.
  if (path.empty()) {
    Log(kLogError, "Cannot load save slot %d: no such slot or no user folder", slot);
    return false;
  }
  if (!controller_->OpenGame(path, slot == kNewGameSlot)) return false;
  MergeProfiles(controller_->GetModel());
  return true;
}

void KestraneGame::MergeProfiles(GameModel* model) {
  // The stats are replaced below: the time played before goes in first.
  model->SettlePlayTime();
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    Player* player = model->GetPlayer(i);
    PlayerData* data = player->GetData();
    const Profile* profile = profiles_.FindByUid(data->uid());
    if (profile == nullptr) continue;
    const Player* stored = profile->GetPlayer();
    // The profile holds the career so far, this game's share included up to
    // its last save or end (every save and every game's end adds each
    // seat's play since then to it): the game plays on from there, so
    // another game played since is kept and nothing is counted twice.
    data->mutable_persistent_stats()->CopyFrom(stored->GetData()->persistent_stats());
    player->MarkCareerStart();
    player->SetAchievements(stored->GetAchievements());
    data->set_name(stored->GetName());
    // The set-up finds a seat's profile by this name: a renamed profile
    // must still be found.
    data->set_setup_name(stored->GetData()->setup_name());
    // The character is the profile's (edited between games); what the
    // computer player remembers of this game stays the save's own.
    if (player->GetOwnComputerPlayer() != nullptr) {
      data->mutable_ai()->mutable_characterism()->CopyFrom(stored->GetData()->ai().characterism());
    }
  }
}

bool KestraneGame::SaveGame(int slot) {
  const std::string path = SlotPath(slot);
  if (path.empty()) return false;
  if (slot == kNewGameSlot) return controller_->SaveGame(path);

  // The slot gets the game as at its last checkpoint, and only a game that
  // loads: a damaged or half-written quick-save must not replace a good slot.
  std::string bytes;
  std::string error;
  const std::string quick_save = UserFilePath(kQuickSaveFile);
  if (!GameModel::ReadSavedBytes(quick_save, &bytes, &error)) return false;
  std::unique_ptr<GameModel> checkpoint = GameModel::LoadFromBytes(bytes, false, &error);
  if (!checkpoint) return false;
  if (!WriteFileAtomically(path, bytes, &error) ||
      !WriteFileAtomically(path + ".txt", checkpoint->GetTextDump(), &error)) {
    Log(kLogError, "Cannot save slot %d: %s", slot, error.c_str());
    return false;
  }
  if (GameModel* model = controller_->GetModel()) profiles_.UpdateFromGame(model);
  SaveProfiles();
  PlaySound(kSavedSound);
  return true;
}

bool KestraneGame::RestartGame() {
  current_slot_ = kNewGameSlot;
  controller_->Restart();
  // The seats copy the ended game's; seats of one profile each hold only
  // their own share of its career, the profile the whole.
  if (GameModel* model = controller_->GetModel()) MergeProfiles(model);
  return controller_->GetRunState() == kRunRunning;
}

bool KestraneGame::ReadSaveSummary(int slot, std::vector<std::string>* names,
                                   uint32_t* game_time, std::string* time_stamp) const {
  const std::string path = SlotPath(slot);
  if (path.empty()) return false;
  std::unique_ptr<GameModel> game = GameModel::Load(path, slot == kNewGameSlot);
  if (!game) return false;
  for (int i = 0; i < game->GetPlayerCount(); ++i) {
    const Player* player = game->GetPlayer(i);
    const Profile* profile = profiles_.FindByUid(player->GetData()->uid());
    names->push_back(profile ? profile->GetPlayer()->GetName() : player->GetName());
  }
  *game_time = game->GetData()->game_timer();
  *time_stamp = game->GetData()->time_stamp();
  return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Profiles
// ---------------------------------------------------------------------------

bool KestraneGame::SaveProfiles() {
  const std::string path = UserFilePath(kProfilesFile);
  return !path.empty() && profiles_.Save(path);
}

bool KestraneGame::LoadProfiles() {
  const std::string path = UserFilePath(kProfilesFile);
  if (path.empty()) {
    profiles_.Clear();
    return false;
  }
  return profiles_.Load(path);
}
