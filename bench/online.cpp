// The online services' local high-score file, as the client writes it after
// every change on the main thread: saving and loading four full tables (500
// rows each) and the medals of 20 users (goal: each under 20 ms, the save
// with its flush to the disk included).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/foundation/cipher.h"
#include "engine/foundation/config.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/online/hiscore_file.h"
#include "engine/online/qm_hiscores.h"

namespace {

constexpr int kUsers = 20;
constexpr int kTables = 4;

// Four full tables and five medals per user, the most the game makes.
HiscoreLocalData FullData() {
  HiscoreLocalData data;
  for (int t = 0; t < kTables; ++t) {
    const TString table = TString::Format("brambleton_gamemode%d", t + 1);
    for (int i = 0; i < kMaxHiscoreRows; ++i) {
      HiscoreEntry row;
      row.name = TString::Format("Player %d", i % kUsers);
      row.score = 100000 - i * 37;
      row.guid = TString::Format("%032x", t * kMaxHiscoreRows + i);
      row.version = "1.0.0.0";
      row.submitted = i % 3 == 0;
      data.AddScore(table, row, false);
    }
  }
  for (int u = 0; u < kUsers; ++u) {
    const TString user = TString::Format("Player %d", u);
    data.RememberAccount(user, TString::Format("Account%d", u), "Secret-123");
    HiscoreMedal medal;
    medal.name = "brambleton_medal1";
    medal.per = kMedalPerGame;
    medal.mode = "brambleton_gamemode1";
    medal.game_data = "12345";
    data.AwardMedal(user, medal);
    medal.name = "brambleton_medal2";
    medal.per = kMedalPerType;
    for (int t = 0; t < kTables; ++t) {
      medal.mode = TString::Format("brambleton_gamemode%d", t + 1);
      data.AwardMedal(user, medal);
    }
  }
  return data;
}

// A user data folder holding the full file, and a client over it.
class FullHiscores {
 public:
  FullHiscores() {
    SetConfig(kCipherKeyConstantSetting, "Qk9");
    SetConfig("encryptionkey", "BenchKeyAbcd");
    SetDataFolders(folder_.Path().c_str(), TString(), TString());
    TCipher cipher("BenchKeyAbcd", "Qk9");
    const std::string bytes = EncodeHiscoreFile(BuildHiscorePlainText(FullData()), cipher);
    std::FILE* file = std::fopen((folder_.Path() + "/hiscore.dat").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    client_ = std::make_unique<TQmHiscores>(true);
    client_->SetParameter(kHiscoreParameterUserName, "Player 3");
    client_->SetParameter(kHiscoreParameterScoreType, "brambleton_gamemode1");
  }
  ~FullHiscores() { SetDataFolders(TString(), TString(), TString()); }
  TQmHiscores& client() { return *client_; }

 private:
  TempFolder folder_;
  std::unique_ptr<TQmHiscores> client_;
};

FullHiscores& Full() {
  static FullHiscores full;
  return full;
}

void BM_HiscoreSave(benchmark::State& state) {
  TQmHiscores& client = Full().client();
  if (client.GetTableCount(true) != kMaxHiscoreRows) state.SkipWithError("the full file did not load");
  for (auto _ : state) client.SaveLocalData();
}
BENCHMARK(BM_HiscoreSave)->Unit(benchmark::kMillisecond);

void BM_HiscoreLoad(benchmark::State& state) {
  TQmHiscores& client = Full().client();
  for (auto _ : state) client.LoadLocalData();
  if (client.GetTableCount(true) != kMaxHiscoreRows) state.SkipWithError("the full file did not load");
}
BENCHMARK(BM_HiscoreLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
