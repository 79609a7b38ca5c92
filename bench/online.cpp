// Online services' costs.
// - The local high-score file, as the client writes it after every change on
//   the main thread: saving and loading four full tables (500 rows each) and
//   the medals of 20 users (goal: each under 20 ms, the save with its flush
//   to the disk included).
// - A 256 KiB answer from a server on 127.0.0.1 fetched through TSimpleHttp
//   (pooled worker thread, status polled every 0.1 ms) against the same fetch by a bare
//   curl_easy_perform on the calling thread (aim: ratio at most 1.5,
//   counter "ratio"). Both sides are timed in the same run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/foundation/cipher.h"
#include "engine/foundation/config.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/online/hiscore_file.h"
#include "engine/online/qm_hiscores.h"
#include "engine/online/simple_http.h"
#include "engine/online/tests/support/fake_http_server.h"
#include "engine/online/tests/support/http_test_support.h"
#include "engine/platform/http_session.h"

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

namespace {

using HttpClock = std::chrono::steady_clock;

constexpr size_t kLoopbackAnswerBytes = 256 * 1024;

size_t AppendToString(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// The same POST as TSimpleHttp sends, on a fresh easy handle.
bool BareCurlFetch(const std::string& url, std::string* answer) {
  CURL* easy = curl_easy_init();
  if (!easy) return false;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "action=get");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendToString);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, answer);
  const bool ok = curl_easy_perform(easy) == CURLE_OK;
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
  return ok;
}

bool SimpleHttpFetch(TSimpleHttp& http, const std::string& url) {
  http.SetRequest(url.c_str(), true);
  http.AddParam("action", "get");
  http.Start(kHttpNoCacheWrite);
  while (http.GetStatus() == kHttpRunning) std::this_thread::sleep_for(std::chrono::microseconds(100));
  return http.GetStatus() == kHttpDone && http.GetDataSize() == kLoopbackAnswerBytes;
}

void BM_LoopbackAnswerAgainstBareCurl(benchmark::State& state) {
  ClearProxyEnvironment();
  TFakeHttpServer server({TFakeHttpStep::Answer(200, std::string(kLoopbackAnswerBytes, 'k'))});
  const std::string url = server.Url("/hs");
  TSimpleHttp http;
  double simple_seconds = 0, bare_seconds = 0;
  for (auto _ : state) {
    const auto t0 = HttpClock::now();
    const bool simple_ok = SimpleHttpFetch(http, url);
    const auto t1 = HttpClock::now();
    std::string answer;
    const bool bare_ok = BareCurlFetch(url, &answer) && answer.size() == kLoopbackAnswerBytes;
    const auto t2 = HttpClock::now();
    if (!simple_ok || !bare_ok) {
      state.SkipWithError("a loopback fetch failed");
      break;
    }
    simple_seconds += std::chrono::duration<double>(t1 - t0).count();
    bare_seconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["simple_http_us"] = n > 0 ? simple_seconds * 1e6 / n : 0;
  state.counters["bare_curl_us"] = n > 0 ? bare_seconds * 1e6 / n : 0;
  state.counters["ratio"] = bare_seconds > 0 ? simple_seconds / bare_seconds : 0;
  state.SetLabel("aim: ratio at most 1.5");
  http.SetRequest("", false);
  ShutdownHttpSession();
}

}  // namespace

BENCHMARK(BM_LoopbackAnswerAgainstBareCurl)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
