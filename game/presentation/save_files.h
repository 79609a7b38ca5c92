#pragma once
// The game's files in the user's data folder ("user:"): the save slots, the
// quick-save file of the running game and the player profiles, each with
// its text dump beside it (the same name and ".txt").
#include <string>

// Written at every checkpoint of the running game. Another copy of the
// program sharing the user folder writes it too: nothing reads it back.
inline constexpr const char* kQuickSaveFile = "~SAVE";
inline constexpr const char* kProfilesFile = "PROFILES";

// "SAVE_0" followed by the slot in decimal: slot 3 is "SAVE_03".
std::string SaveSlotFileName(int slot);

// The real path of a file of that name in the user's data folder; empty
// while no user folder is set.
std::string UserFilePath(const std::string& name);

// Whether the user's data folder is there but takes no new file now (one
// is made and deleted to find out); false without a user folder, which the
// start-up tells of itself.
bool IsUserFolderReadOnly();

// Deletes the quick-save file and its text form where each holds what
// this process last wrote there (another copy's checkpoint stays); a
// missing file or a failed delete is no error.
void RemoveQuickSave();
