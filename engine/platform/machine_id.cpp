/*
 * Tries the two id files in turn, then falls back to the raw bytes of a hardware address, stopping
 * at the first source that gives something. The helpers write to out only on success, so a failed
 * attempt leaves it as it was.
 */
#include "engine/platform/machine_id.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "engine/platform/small_file_reader.h"

namespace {

bool ReadFirstHardwareAddress(std::string& out) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
    // An interface can be listed without an address, so the null test must come before the family
    // is read.
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET) continue;
    if (it->ifa_flags & IFF_LOOPBACK) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
    if (ll->sll_halen == 0) continue;
    bool all_zero = true;
    for (int i = 0; i < ll->sll_halen; ++i) all_zero = all_zero && ll->sll_addr[i] == 0;
    if (all_zero) continue;
    out.assign(reinterpret_cast<const char*>(ll->sll_addr), ll->sll_halen);
    found = true;
  }
  // The loop ends through found instead of a return, so the list is freed either way.
  freeifaddrs(list);
  return found;
}

}  // namespace

bool ReadMachineIdFile(const std::string& path, std::string& out) {
  std::string text;
  if (platform::ReadSmallFile(path, kMaxMachineIdBytes, &text) != platform::SmallFileRead::kRead) return false;
  // Without a newline, find gives npos and substr takes the whole text.
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  if (line.empty()) return false;
  out = line;
  return true;
}

bool ReadMachineIdentity(std::string& out) {
  if (ReadMachineIdFile("/etc/machine-id", out)) return true;
  if (ReadMachineIdFile("/var/lib/dbus/machine-id", out)) return true;
  return ReadFirstHardwareAddress(out);
}
