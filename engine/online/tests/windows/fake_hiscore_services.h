#pragma once
// Fake services for the high-score windows over a real client, and answers
// of the high-score service: shared by the window tests, the frame tests and
// the benchmark.
#include <map>
#include <string>
#include <vector>

#include "engine/foundation/tstring.h"
#include "engine/online/hiscore_services.h"
#include "engine/online/qm_hiscores.h"

namespace online_windows_test {

// The score types of the game modes 0 to 3, as the application names them.
inline constexpr const char* kModeScoreTypes[kHiscoreGameModeCount] = {
    "brambleton_gamemode1", "brambleton_gamemode2", "brambleton_medal1", "brambleton_medal2"};

class FakeHiscoreServices : public HiscoreServices {
 public:
  TQmHiscores* GetHiscores() override { return client; }
  int GetGameMode() const override { return mode; }
  void SetGameMode(int new_mode) override {
    mode = new_mode;
    if (client && mode >= 0 && mode < kHiscoreGameModeCount) {
      client->SetParameter(kHiscoreParameterScoreType, kModeScoreTypes[mode]);
    }
  }
  TString GetUserPreference(const TString& key) override {
    auto found = preferences.find(key.CStr());
    return found == preferences.end() ? TString() : TString(found->second.c_str());
  }
  void SetUserPreference(const TString& key, const TString& value) override {
    preferences[key.CStr()] = value.CStr();
  }
  TString FormatScore(int score) const override {
    return score_prefix.empty() ? HiscoreServices::FormatScore(score)
                                : TString((score_prefix + std::to_string(score)).c_str());
  }

  TQmHiscores* client = nullptr;
  int mode = 0;
  std::map<std::string, std::string> preferences;
  // Not empty: scores are written after it, as a game gives its format.
  std::string score_prefix;
};

// A score row of a "get" answer.
struct ServiceRow {
  std::string name;
  int score = 0;
  int rank = 0;
  bool anonymous = true;
  bool account = false;
};

// One answer that reads as both a "tables" and a "get" answer, so that the
// fake transport's single answer serves the window's two requests.
inline std::string ServiceAnswer(const std::vector<std::string>& categories, const std::vector<ServiceRow>& rows) {
  std::string text = "<hiscore><tables>";
  for (size_t i = 0; i < categories.size(); ++i) {
    text += "<table table=\"t" + std::to_string(i) + "\" name=\"" + categories[i] + "\"/>";
  }
  text += "</tables><scores>";
  for (const ServiceRow& row : rows) {
    text += "<score name=\"" + row.name + "\" score=\"" + std::to_string(row.score) + "\" rank=\"" +
            std::to_string(row.rank) + "\" anonymous=\"" + (row.anonymous ? "true" : "false") + "\"" +
            (row.account ? " account=\"true\"" : "") + "/>";
  }
  return text + "</scores></hiscore>";
}

// n rows "player1" ... ranked by their order, every other one with an
// account.
inline std::vector<ServiceRow> NumberedRows(int n) {
  std::vector<ServiceRow> rows;
  for (int i = 1; i <= n; ++i) rows.push_back({"player" + std::to_string(i), 1000 - i, i, i % 2 == 0, false});
  return rows;
}

}  // namespace online_windows_test
