#include "game/presentation/kestrane_game.h"

#include <google/protobuf/text_format.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/foundation/game_random.h"
#include "engine/script/lua_table.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/base/shown_name.h"
#include "game/base/sound_bank.h"
#include "game/presentation/save_files.h"
#include "game/presentation/saved_seat_uids.h"
#include "game/rules/atomic_file_writer.h"
#include "game/rules/board_tables.h"
#include "game/rules/checkpoint_file.h"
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
  profiles_.SetHighestUidElsewhere(HighestSavedSeatUid);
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

std::unique_ptr<GameModelData> KestraneGame::ReadSlotData(int slot) {
  const std::string path = SlotPath(slot);
  std::error_code missing;
  if (path.empty() || !std::filesystem::exists(path, missing)) return nullptr;
  std::string bytes;
  if (!GameModel::ReadSavedBytes(path, &bytes)) return nullptr;
  return GameModel::ParseSavedGame(bytes);
}

bool KestraneGame::IsSaveSlotValid(int slot) const { return ReadSlotData(slot) != nullptr; }

KestraneGame::SlotState KestraneGame::GetSlotState(int slot) const {
  const std::string path = SlotPath(slot);
  std::error_code missing;
  if (path.empty() || !std::filesystem::exists(path, missing)) return SlotState::kEmpty;
  return ReadSlotData(slot) ? SlotState::kReadable : SlotState::kDamaged;
}

bool KestraneGame::LoadGame(int slot) {
  controller_->Quit();
  achievements_.Clear();
  current_slot_ = slot;
  own_slot_ = kNoSlot;
  own_slot_bytes_.clear();
  const std::string path = SlotPath(slot);
  // Without a path the controller would set up an empty new game instead.
  if (path.empty()) {
    Log(kLogError, "Cannot load save slot %d: no such slot or no user folder", slot);
    return false;
  }
  // No slot yet is no fault: a new user's first game, or no Continue yet.
  std::error_code missing;
  if (!std::filesystem::exists(path, missing) && !missing) {
    Log(kLogTrace, "No saved game in slot %d yet", slot);
    controller_->SetModel(nullptr, false);
    return false;
  }
  if (!controller_->OpenGame(path, slot == kNewGameSlot)) return false;
  MergeProfiles(controller_->GetModel());
  // Slot 0 holds the set-up, not this game: a new game is in no slot yet.
  if (slot != kNewGameSlot) {
    own_slot_ = slot;
    GameModel::ReadSavedBytes(path, &own_slot_bytes_);
  }
  return true;
}

bool KestraneGame::HoldsOwnGame(int slot) const {
  const std::string path = SlotPath(slot);
  std::error_code missing;
  if (path.empty() || !std::filesystem::exists(path, missing)) return true;
  std::string bytes;
  return slot == own_slot_ && GameModel::ReadSavedBytes(path, &bytes) && bytes == own_slot_bytes_;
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
    // The name stays the seat's own, as the game was saved: a uid handed
    // out twice by copies of the program sharing the profiles file once
    // made one seat take another player's name.
    // The set-up finds a seat's profile by this name: a renamed profile
    // must still be found.
    data->set_setup_name(stored->GetData()->setup_name());
    // The character is the profile's (edited between games); what the
    // computer player remembers of this game stays the save's own.
    if (!player->IsHuman()) {
      data->mutable_ai()->mutable_characterism()->CopyFrom(stored->GetData()->ai().characterism());
    }
  }
}

bool KestraneGame::SaveGame(int slot, SaveReport* report) {
  last_save_ = SaveReport{};
  const bool saved = WriteSlot(slot, &last_save_);
  if (report) *report = last_save_;
  return saved;
}

bool KestraneGame::WriteSlot(int slot, SaveReport* report) {
  SaveReport& out = *report;
  const auto refuse = [&out, slot](const std::string& problem) {
    out.problem = problem;
    Log(kLogError, "Cannot save slot %d: %s", slot, problem.c_str());
    return false;
  };
  const std::string path = SlotPath(slot);
  if (path.empty()) return refuse("no such slot, or no user folder");
  if (slot == kNewGameSlot) {
    out.slot_written = out.text_written = controller_->SaveGame(path);
    return out.slot_written || refuse("the new game could not be written");
  }

  // The slot gets this game as at its last checkpoint, and only a game
  // that loads: the bytes it wrote itself, never what the checkpoint file
  // holds now (another copy of the program may have written it). A
  // checkpoint still waiting to be written is tried again, but the slot
  // does not wait on it: the game is kept in memory, and the checkpoint's
  // trouble is told at the checkpoints, as in play.
  std::string checkpoint_error;
  const bool checkpoint_written = controller_->GetCheckpointFile().WriteAgain(&checkpoint_error);
  std::string error;
  const std::string& bytes = controller_->GetCheckpointFile().GetLastCheckpoint();
  if (bytes.empty()) return refuse("the game has reached no checkpoint yet");
  std::unique_ptr<GameModelData> checkpoint = GameModel::ParseSavedGame(bytes, &error);
  if (!checkpoint) return refuse(error);
  std::string text;
  google::protobuf::TextFormat::PrintToString(*checkpoint, &text);
  const WrittenWithTextForm written = WriteFileWithTextForm(path, bytes, text, &error);
  if (!written.file) return refuse(error);
  out.slot_written = true;
  out.text_written = written.text;
  own_slot_ = slot;
  own_slot_bytes_ = bytes;
  // A game that came from a slot lives on in the slot it was last saved
  // into (its own was taken by another game): its next save goes there.
  if (current_slot_ != kNewGameSlot) current_slot_ = slot;
  const auto warn = [&out, slot](const std::string& problem) {
    if (out.problem.empty()) out.problem = problem;
    Log(kLogWarning, "Slot %d saved, but %s", slot, problem.c_str());
  };
  if (!checkpoint_written) warn("the game's checkpoint file cannot be written: " + checkpoint_error);
  if (!out.text_written) warn("the slot's text form cannot be written: " + error);
  CreditProfilesWith(*checkpoint);
  out.profiles_saved = SaveProfiles();
  if (!out.profiles_saved) warn("the profiles cannot be saved");
  PlaySound(kSavedSound);
  return true;
}

// The running seats hold the slot's careers while the profiles take them,
// which makes the slot's careers their career starts: the play since the
// checkpoint counts at the next save or at the game's end, once.
void KestraneGame::CreditProfilesWith(const GameModelData& saved) {
  GameModel* model = controller_->GetModel();
  if (model == nullptr) return;
  model->SettlePlayTime();
  struct Held {
    PlayerData* seat;
    PlayerData::PersistentStats stats;
    uint32_t achievements;
  };
  std::vector<Held> held;
  for (int i = 0; i < model->GetPlayerCount() && i < saved.players_size(); ++i) {
    PlayerData* seat = model->GetPlayer(i)->GetData();
    const PlayerData& slot_seat = saved.players(i);
    if (seat->uid() == slot_seat.uid()) held.push_back({seat, slot_seat.persistent_stats(), slot_seat.achievements()});
  }
  const auto exchange = [&held] {
    for (Held& h : held) {
      h.seat->mutable_persistent_stats()->Swap(&h.stats);
      const uint32_t achievements = h.seat->achievements();
      h.seat->set_achievements(h.achievements);
      h.achievements = achievements;
    }
  };
  exchange();
  profiles_.UpdateFromGame(model);
  exchange();
}

bool KestraneGame::RestartGame() {
  current_slot_ = kNewGameSlot;
  // The new game is in no slot yet, whatever the ended one was.
  own_slot_ = kNoSlot;
  own_slot_bytes_.clear();
  controller_->Restart();
  achievements_.Clear();
  // The seats copy the ended game's; seats of one profile each hold only
  // their own share of its career, the profile the whole.
  if (GameModel* model = controller_->GetModel()) MergeProfiles(model);
  return controller_->GetRunState() == kRunRunning;
}

bool KestraneGame::ReadSaveSummary(int slot, std::vector<std::string>* names,
                                   uint32_t* game_time, std::string* time_stamp) const {
  const std::unique_ptr<GameModelData> game = ReadSlotData(slot);
  if (!game) return false;
  std::vector<std::string> stored;
  for (int i = 0; i < game->players_size() && i < kMaxPlayers; ++i) stored.push_back(game->players(i).name());
  for (std::string& name : TellApart(stored)) names->push_back(std::move(name));
  *game_time = game->game_timer();
  *time_stamp = game->time_stamp();
  return true;
}

std::unique_ptr<GameModel> KestraneGame::ReadSlotGame(int slot) const {
  std::unique_ptr<GameModelData> data = ReadSlotData(slot);
  if (!data) return nullptr;
  // A model seeds the one random stream from its game: the running game's
  // next dice must stay its own.
  const uint32_t stream = GameRandState();
  auto model = std::make_unique<GameModel>(std::move(data), false);
  GameSrand(stream);
  return model;
}

// ---------------------------------------------------------------------------
// [SECTION] Profiles
// ---------------------------------------------------------------------------

bool KestraneGame::SaveProfiles() {
  const std::string path = UserFilePath(kProfilesFile);
  return !path.empty() && profiles_.Save(path);
}

bool KestraneGame::SaveGameResults(GameModel* model) {
  if (model) profiles_.UpdateFromGame(model);
  results_saved_ = SaveProfiles();
  return results_saved_;
}

bool KestraneGame::LoadProfiles() {
  const std::string path = UserFilePath(kProfilesFile);
  if (path.empty()) {
    profiles_.Clear();
    return false;
  }
  const bool loaded = profiles_.Load(path);
  // A later load finds no file there: the first one's word is kept.
  if (!profiles_.GetSetAsidePath().empty()) profiles_set_aside_ = profiles_.GetSetAsidePath();
  return loaded;
}
