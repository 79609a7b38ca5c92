#pragma once
// Plain file-system queries and changes the file layer needs, over POSIX.
//
// Paths are UTF-8 byte strings, as Linux takes them; nothing here knows
// about virtual names. Every function answers with a value and never throws.
#include <cstdint>
#include <cstdio>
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
// A regular file (links followed) whose owner is the process's user.
bool IsOwnRegularFile(const std::string& path);
// What is wrong with a link that leads to nothing ("is a link that leads
// round in a loop", "is a link to a file that does not exist"), or empty
// when path is no such link.
std::string BrokenLinkReason(const std::string& path);

// What a file or folder is, whatever name (or link) reaches it.
struct FileIdentity {
  uint64_t device;
  uint64_t inode;
  friend bool operator<(const FileIdentity& a, const FileIdentity& b) {
    return a.device != b.device ? a.device < b.device : a.inode < b.inode;
  }
};
// Links are followed. False when the path cannot be reached.
bool GetFileIdentity(const std::string& path, FileIdentity* identity);

// The path with every link, "." and ".." resolved (realpath(3)); empty when
// some part of it cannot be reached.
std::string RealPath(const std::string& path);

// One level. True when the folder exists afterwards (made now or before).
bool MakeDirectory(const std::string& path);
// Every missing level of the path (mkdir -p). True when it exists afterwards.
bool MakeDirectories(const std::string& path);

bool RemoveFile(const std::string& path);

// Pushes the stream's bytes through the C library and the system's cache to
// the disk (fflush, then fsync). False when either fails.
bool FlushToDisk(std::FILE* stream);
// fopen for a regular file only: the mode is "r", "w" or "a", with or
// without "b". The open itself never waits (a FIFO or a device named like a
// user file would hold it until someone opened the other end), and anything
// but a regular file is closed again at once: null then, with errno EINVAL.
std::FILE* OpenRegularFile(const std::string& path, const char* mode);
// Opens a new file for a replacement to be written into ("wb"), readable by
// its owner only while it is written (one left by an earlier run is removed
// first); null when it cannot be made.
std::FILE* CreateReplacementFile(const std::string& temp);
// Gives the open file the permission bits of the file at path, as a
// replacement written beside it must keep them, or those a new file gets
// (0666 less the process's umask) when there is no such file.
bool KeepPermissions(const std::string& path, std::FILE* replacement);

// Replaces the target when it exists (rename(2)).
bool RenameFile(const std::string& from, const std::string& to);

// The name a replacement of path is written beside and renamed over, so
// that a link the user put at path stays: path itself when it is no link;
// for a link, where its links lead, when that is a regular file or nothing
// yet (the file is then made there, and fails to be where its folder is
// missing). A link to anything else (a FIFO, a device, a folder) holds no
// file to keep and is itself replaced. Empty, with errno ELOOP, when the
// links lead round in a loop.
std::string ReplacementTarget(const std::string& path);

// Moves a file that cannot be used out of the way of its replacement, to
// the first free name of path + suffix, then path + suffix + ".1" to ".999",
// never over an earlier one: each may be someone's only copy. The new path,
// or empty when the file could not be moved.
std::string SetFileAside(const std::string& path, const std::string& suffix);

// Puts a replacement written to temp in path's place: only when written is
// true, and then once its bytes are on the disk, with path's permissions
// (keep_permissions) or else with those CreateReplacementFile gave it, its
// owner's alone. Closes the stream either way; on failure removes temp and
// leaves path as it was. True when path now holds the replacement.
bool CommitReplacement(std::FILE* stream, bool written, const std::string& temp, const std::string& path,
                       bool keep_permissions = true);

// Makes the file readable and writable by its owner only (0600), for files
// that hold secrets, creating it empty when missing: a replacement written
// afterwards keeps those bits from its first byte on. False when the file
// cannot be made or changed, or is not a regular file.
bool RestrictToOwner(const std::string& path);

// Whether the folder takes no new file now, as the system says when one is
// made there under a free name (and removed again): no permission, a
// read-only or full disk. Anything else that fails the probe (the folder
// missing, say) is no answer of that kind: false.
bool FolderRefusesNewFiles(const std::string& folder);

// The current folder, empty when the system cannot give it.
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);

}  // namespace platform
