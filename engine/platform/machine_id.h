#pragma once
// Raw material for the computer id: something that stays the same on one
// machine from run to run. The caller hashes it with a salt of its own before
// showing anything, so the raw value never leaves the process.
#include <cstddef>
#include <string>

// The text of /etc/machine-id (or the D-Bus copy), else the hardware address
// of the first non-loopback network interface. False when neither exists.
bool ReadMachineIdentity(std::string& out);

// The id is 32 hexadecimal digits and a line end; a file far larger, or
// anything but a regular file, is no machine id.
inline constexpr size_t kMaxMachineIdBytes = 4096;

// The first line of an id file, without trailing blanks; false when the
// file is not a small regular file or its first line is empty.
bool ReadMachineIdFile(const std::string& path, std::string& out);
