// kestrane-newgame [--players N] [--seed S]
// Sets up a new game for N players (1 to 4, default 4), saves it as a newly
// set-up game through the model's save function in a temporary folder and
// prints the saved game's text form.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/GameModelData.pb.h"

namespace fs = std::filesystem;

namespace {

void Usage() {
  std::cerr << "usage: kestrane-newgame [--players N] [--seed S]\n"
               "  --players N  players of the new game, 1 to 4 (default 4)\n"
               "  --seed S     random seed, 0 to 4294967295 (default: the time)\n";
}

// Takes decimal digits only: a sign, a space or a 0x prefix gives nullopt. A lower bound is left
// to the caller, as --players does for 0.
std::optional<uint64_t> ParseNumber(const std::string& text, uint64_t max) {
  // 4294967295 has ten digits, and even 9999999999 fits easily in 64 bits, so the sum below cannot
  // wrap before it is compared with max. Leading zeros count towards the ten.
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

// A fresh private folder below the system's temporary folder.
std::optional<fs::path> MakeTempFolder() {
  std::random_device random;
  // create_directory returns false for a folder that already exists, so a taken name is not
  // reused; another number is drawn, up to 16 times.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path folder = fs::temp_directory_path() / ("kestrane-newgame-" + std::to_string(random()));
    std::error_code ec;
    if (fs::create_directory(folder, ec)) {
      fs::permissions(folder, fs::perms::owner_all, ec);
      return folder;
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  int players = 4;
  // Optional so that --seed 0 differs from no seed: only an empty value selects GameModel's
  // default constructor.
  std::optional<uint32_t> seed;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--players" || arg == "--seed") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--players") {
        const auto n = ParseNumber(value, 4);
        if (!n || *n < 1) {
          std::cerr << "kestrane-newgame: --players takes 1 to 4, not \"" << value << "\"\n";
          return 2;
        }
        players = static_cast<int>(*n);
      } else {
        const auto s = ParseNumber(value, UINT32_MAX);
        if (!s) {
          std::cerr << "kestrane-newgame: --seed takes 0 to 4294967295, not \"" << value << "\"\n";
          return 2;
        }
        seed = static_cast<uint32_t>(*s);
      }
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      Usage();
      return 2;
    }
  }

  auto model = seed ? std::make_unique<GameModel>(*seed) : std::make_unique<GameModel>();
  for (int i = 0; i < players; ++i) {
    Player* player = model->AddPlayer();
    player->GetData()->set_name("Player " + std::to_string(i + 1));
    player->GetData()->set_setup_name(player->GetData()->name());
  }
  model->GetData()->set_checkpoint(GameModelData_Checkpoint_CHECKPOINT_INITIAL);

  const auto folder = MakeTempFolder();
  if (!folder) {
    std::cerr << "kestrane-newgame: cannot make a temporary folder\n";
    return 1;
  }
  const fs::path path = *folder / "SAVE_00";  // slot 0: a newly set-up game
  std::string error;
  int status = 0;
  if (GameModel::Save(path.string(), model.get(), &error)) {
    // The text form is read from SAVE_00.txt, beside the path given to Save. If it cannot be
    // opened, text is in a failed state and the status becomes 1.
    std::ifstream text(path.string() + ".txt", std::ios::binary);
    std::ostringstream dump;
    dump << text.rdbuf();
    std::cout << dump.str();
    // Buffered output may fail only when flushed, so this comes before std::cout is checked.
    std::cout.flush();
    if (!text || !std::cout) status = 1;
  } else {
    std::cerr << "kestrane-newgame: cannot save the game: " << error << "\n";
    status = 1;
  }
  // Reached after success and failure alike, because both branches set status instead of
  // returning; an early return there would leave the folder behind.
  std::error_code ignored;
  fs::remove_all(*folder, ignored);
  return status;
}
