// Feeds arbitrary bytes to the profiles file twice: as this copy of the
// program loads it, and as another copy left it before this one saves, so
// that the save reads and merges it. The input: one byte of changes made
// here (bit 0 adds a computer profile, bit 1 counts a win for the first
// profile, bit 2 removes the last one, bit 3 resets the first one's
// career), a two-byte little-endian length and
// the first file, then the second file. A save that succeeds leaves a file
// that loads with every profile the manager holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/rules/career_gains.h"
#include "game/rules/fuzz/fuzz_user_folder.h"
#include "game/rules/player.h"
#include "game/rules/player_profile_manager.h"
#include "game/rules/profile.h"
#include "gen_src/PlayerData.pb.h"

namespace {

const std::string& MergeFuzzFolder() {
  static const std::string folder = MakeFuzzUserFolder("kestrane-fuzz-profiles-merge");
  return folder;
}

void WriteMergeFuzzFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (MergeFuzzFolder().empty()) __builtin_trap();
  if (size < 3) return 0;
  for (const auto& entry : std::filesystem::directory_iterator(MergeFuzzFolder())) {
    std::filesystem::remove_all(entry.path());
  }
  const uint8_t changes = data[0];
  const size_t first = std::min<size_t>(data[1] | (data[2] << 8), size - 3);
  const std::string path = MergeFuzzFolder() + "/PROFILES";
  WriteMergeFuzzFile(path, data + 3, first);

  PlayerProfileManager ours;
  ours.Load(path);
  if (changes & 1) ours.AddProfile(kProfileComputer)->GetPlayer()->GetData()->set_name("Zed");
  if ((changes & 2) && ours.CountProfiles() > 0) {
    PlayerData* player = ours.GetProfiles().front()->GetPlayer()->GetData();
    player->mutable_persistent_stats()->set_wins(player->persistent_stats().wins() + 1);
  }
  if ((changes & 4) && ours.CountProfiles() > 0) ours.RemoveProfile(ours.GetProfiles().back().get());
  if ((changes & 8) && ours.CountProfiles() > 0) {
    ResetCareer(ours.GetProfiles().front()->GetPlayer()->GetData()->mutable_persistent_stats());
  }

  WriteMergeFuzzFile(path, data + 3 + first, size - 3 - first);
  if (!ours.Save(path)) return 0;
  PlayerProfileManager again;
  if (!again.Load(path)) __builtin_trap();
  int kept = 0;
  for (const auto& profile : ours.GetProfiles()) {
    if (ours.IsRunOnly(*profile)) continue;
    ++kept;
    if (again.FindByUid(profile->GetUid()) == nullptr) __builtin_trap();
  }
  if (again.CountProfiles() != kept) __builtin_trap();
  return 0;
}
