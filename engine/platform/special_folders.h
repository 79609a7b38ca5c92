#pragma once
// Where the system keeps per-user application data and the desktop, after
// the XDG base-directory conventions.
//
//   user data home  $XDG_DATA_HOME when it is an absolute path, otherwise
//                   $HOME/.local/share
//   desktop         $XDG_DESKTOP_DIR when it is an absolute path, otherwise
//                   the desktop line of the user's folder list
//                   ($XDG_CONFIG_HOME/user-dirs.dirs, by default
//                   $HOME/.config/user-dirs.dirs), otherwise $HOME/Desktop
//
// The engine builds its publisher and game folders below the data home.
// Paths come back without a trailing "/"; empty when no home is known or the
// folder cannot be made.
#include <string>

namespace platform {

enum class SpecialFolder { kUserDataHome, kDesktop };

// With create set, the folder and its missing parents are made.
std::string GetSpecialFolder(SpecialFolder which, bool create);

}  // namespace platform
