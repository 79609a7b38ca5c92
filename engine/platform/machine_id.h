#pragma once
// Raw material for the computer id: something that stays the same on one
// machine from run to run. The caller hashes it with a salt of its own before
// showing anything, so the raw value never leaves the process.
#include <string>

// The text of /etc/machine-id (or the D-Bus copy), else the hardware address
// of the first non-loopback network interface. False when neither exists.
bool ReadMachineIdentity(std::string& out);
