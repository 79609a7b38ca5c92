#pragma once
// Plain file-system queries and changes the file layer needs, over POSIX.
//
// Paths are UTF-8 byte strings, as Linux takes them; nothing here knows
// about virtual names. Every function answers with a value and never throws.
#include <string>

namespace platform {

// Access modes, combinable, with the values the file layer has always used.
inline constexpr int kAccessExists = 0;
inline constexpr int kAccessWrite = 2;
inline constexpr int kAccessRead = 4;
inline constexpr int kAccessReadWrite = kAccessRead | kAccessWrite;

// True when the path exists and the process may use it in that mode.
bool CanAccess(const std::string& path, int mode);
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);

// One level. True when the folder exists afterwards (made now or before).
bool MakeDirectory(const std::string& path);
// Every missing level of the path (mkdir -p). True when it exists afterwards.
bool MakeDirectories(const std::string& path);

bool RemoveFile(const std::string& path);
// Replaces the target when it exists (rename(2)).
bool RenameFile(const std::string& from, const std::string& to);

// The current folder, empty when the system cannot give it.
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);

}  // namespace platform
