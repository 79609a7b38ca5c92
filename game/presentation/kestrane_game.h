#pragma once
// KestraneGame: the game object, the one place holding what outlives a game
// screen: the controller with the current game inside it, the computer
// players' tuning values, the player profiles, the tick controller, the
// achievement manager and the current save slot. It names the save files and moves games between the
// slots, the quick-save file and the controller; the menus call it to
// start, load, save and restart games and to read the slots' summaries.
//
// Files live in the user's data folder (save_files.h): slot n is
// "SAVE_0<n>" (slot 0 holds a newly set-up game and opens as a new game;
// the menus save into 1 to 5), the running game "~SAVE", the profiles
// "PROFILES". A save into a slot stores the game as at its last checkpoint.
//
// One for the process: made by the first Instance and released by the main
// routine at its end. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/lua_ai_parameters.h"
#include "game/base/tick_controller.h"
#include "game/presentation/achievement_manager.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/player_profile_manager.h"

class GameModel;
class GameModelData;
class KestraneGame {
 public:
  // The slots a game may be saved into or loaded from.
  static constexpr int kNewGameSlot = 0;
  static constexpr int kLastSaveSlot = 5;
  static constexpr int kNoSlot = -1;
  // Played when a game has been saved into a slot.
  static constexpr int kSavedSound = 91;

  // The game object, made (and initialised) on first use.
  static KestraneGame* Instance();
  // The game object when one exists, else null (never makes one).
  static KestraneGame* Existing();
  // Destroys the game object with its controller and game.
  static void Release();

  virtual ~KestraneGame();
  KestraneGame(const KestraneGame&) = delete;
  KestraneGame& operator=(const KestraneGame&) = delete;

  // Reads the tuning values from the window script's table "AIParameters"
  // (the shipped values without one), makes a fresh controller and loads
  // the profiles (none without the file). True.
  bool Init();

  // What a slot's file holds: nothing (no file, or a slot outside 0..5),
  // a game LoadGame opens, or something else (empty, cut short, not a
  // saved game).
  enum class SlotState { kEmpty, kReadable, kDamaged };

  // What a save into a slot did.
  struct SaveReport {
    bool slot_written = false;    // the slot's file holds the game
    bool text_written = false;    // and the ".txt" dump beside it
    bool profiles_saved = false;  // "PROFILES" holds the game's results
    std::string problem;          // what failed first, and why
  };

  // "SAVE_0" and the slot: "SAVE_03" for 3.
  static std::string GetSaveFileName(int slot);
  // Whether LoadGame would open the slot: a slot 0..5 whose file reads,
  // parses and passes the saved-game checks. Reading a slot builds no game
  // and leaves the running one as it is.
  bool IsSaveSlotValid(int slot) const;
  SlotState GetSlotState(int slot) const;
  // The controller quits its game and opens the slot's (slot 0 as a new
  // game, the others resumed at their checkpoint); each player whose uid
  // has a profile takes the profile's career, achievements and, for a
  // computer player, character, keeping its name and the memories the save
  // holds.
  // False, leaving the controller without a game, when the slot does not
  // open.
  bool LoadGame(int slot);
  // Slots 1 to 5: the game's last checkpoint, as the controller encoded
  // and checked it, becomes the slot's file (never the quick-save file's
  // bytes: another copy of the program may have written it since); then
  // the profiles take the results the slot holds and are saved, and the
  // saved sound plays. A checkpoint that could not be written is tried
  // again; when it still cannot be, the slot is written all the same and
  // the report says so. Slot 0: the controller's game is written to it.
  // True when the slot's file now holds the game; a game without a
  // checkpoint yet writes nothing. The report tells each step.
  bool SaveGame(int slot, SaveReport* report = nullptr);
  // What the last SaveGame did.
  const SaveReport& GetLastSaveReport() const { return last_save_; }
  // Whether the slot holds what this copy last loaded from it or saved into
  // it, or nothing: another copy of the program sharing the user folder may
  // have saved its own game there since, and writing over that must be
  // asked.
  bool HoldsOwnGame(int slot) const;
  // The slot the running game was last loaded from or saved into by this
  // copy (whatever the slot holds now); kNoSlot for a game set up new or
  // restarted and not saved yet.
  int GetOwnSlot() const { return own_slot_; }
  // Back to slot 0 and a new game with the same players, who take their
  // profiles' careers again; true when it runs.
  bool RestartGame();
  // The players' names as the game shows them (seats of one name told
  // apart), the game time played and the time stamp of the slot's game;
  // false, touching nothing, when LoadGame would not open the slot.
  bool ReadSaveSummary(int slot, std::vector<std::string>* names, uint32_t* game_time,
                       std::string* time_stamp) const;
  // A game of the slot to look at (a summary), made with the running
  // game's random stream kept as it stood; null when LoadGame would not
  // open the slot.
  std::unique_ptr<GameModel> ReadSlotGame(int slot) const;
  bool SaveProfiles();
  bool LoadProfiles();
  // At a game's end: the profiles take the game's results and are saved;
  // false when they could not be, which the results screen then says.
  bool SaveGameResults(GameModel* model);
  bool AreGameResultsSaved() const { return results_saved_; }
  // Where a load in this run set a damaged profiles file aside; empty when
  // none was.
  const std::string& GetProfilesSetAside() const { return profiles_set_aside_; }
  // The profiles file that exists but cannot be read, which no profile
  // made now replaces; empty when there is none.
  const std::string& GetProfilesUnreadable() const { return profiles_.GetUnreadablePath(); }

  QMGameController* GetController() const { return controller_.get(); }
  std::shared_ptr<TickController> GetTickController() const { return tick_controller_; }
  // Null before Init.
  const LuaAIParameters* GetAIParameters() const { return ai_parameters_.get(); }
  PlayerProfileManager& GetProfiles() { return profiles_; }
  // The slot the running game came from, and the one it is saved back
  // into at once: the slot it was loaded from, or, once it was saved into
  // another slot, that one; 0 for a game set up new or restarted (saving
  // it into a slot leaves it 0: each save asks for a slot).
  int GetCurrentSlot() const { return current_slot_; }
  AchievementManager& GetAchievementManager() { return achievements_; }

 private:
  KestraneGame();
  // The slot's real path; empty for a slot outside 0..5 or without a user
  // folder.
  static std::string SlotPath(int slot);
  // The slot's saved game, parsed and checked; null without a file (quietly)
  // or when it does not open.
  static std::unique_ptr<GameModelData> ReadSlotData(int slot);
  // SaveGame's steps, each told in the report.
  bool WriteSlot(int slot, SaveReport* report);
  // Each player whose uid has a profile takes the profile's career,
  // achievements, set-up name and (a computer player) character; the
  // player's name and the game's own memories stay.
  void MergeProfiles(GameModel* model);
  // The profiles take the seats' results as the saved game holds them
  // (the running game's seats are matched by place and uid).
  void CreditProfilesWith(const GameModelData& saved);

  std::unique_ptr<QMGameController> controller_;
  std::shared_ptr<TickController> tick_controller_;
  std::unique_ptr<LuaAIParameters> ai_parameters_;
  PlayerProfileManager profiles_;
  int current_slot_ = 0;
  AchievementManager achievements_;
  std::string profiles_set_aside_;
  bool results_saved_ = true;
  SaveReport last_save_;
  // The slot this copy last loaded from or saved into, and its bytes then.
  int own_slot_ = kNoSlot;
  std::string own_slot_bytes_;
};
