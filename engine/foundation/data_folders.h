#pragma once
// The per-user, common and desktop folders of the game, found once at
// start-up by the platform's folder set-up.
//
// On Linux, after the XDG conventions (the user data home is $XDG_DATA_HOME,
// by default ~/.local/share):
//   user    <data home>/<publisher>/<game name>/
//   common  <data home>/<publisher>/<game name>-common/  (beside the user
//           folder: Linux has no all-users folder that a game may write to)
//   desktop the XDG desktop folder ($XDG_DESKTOP_DIR, the user's
//           user-dirs.dirs, by default ~/Desktop); never made
// The publisher folder is the setting "publisher", or kDefaultPublisher when
// that setting does not exist at all.
//
// Results are written into the caller's buffer with a trailing "/". Each
// function returns 0 on success, the result's length (without terminator)
// when the buffer is too small (nothing is created then), or -1 on failure.

inline constexpr const char* kDefaultPublisher = "Quillmark";
// The setting the start-up writes, "1" when the user folder was to be made
// and could not be: the run keeps nothing, and the game says so.
inline constexpr const char* kUserFolderLostSetting = "userdatalost";
inline constexpr const char* kCommonFolderSuffix = "-common";

// Creates the publisher folder and the game folder below it when missing.
int GetAppDataFolder(bool common, const char* game_name, char* buffer, int buffer_size);

// The desktop folder; -1 when it does not exist.
int GetDesktopFolder(char* buffer, int buffer_size);
