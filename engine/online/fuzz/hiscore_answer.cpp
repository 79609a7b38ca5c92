// Feeds arbitrary bytes to the high-score client's three answer readers as
// an answer of the service, then reads everything they filled through every
// accessor.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/foundation/config.h"
#include "engine/online/qm_hiscores.h"
#include "engine/platform/fake_http_transport.h"

namespace {

// One client serves every input and is never freed, so whatever it keeps from one answer is still
// there when the next is parsed. The configuration is set before the client is made.
TQmHiscores& Client() {
  static TFakeHttpTransport transport;
  static TQmHiscores* client = [] {
    SetConfig("encryptionkeysuffix", "Qk9");
    SetConfig("encryptionkey", "TestKeyAbcde");
    auto* made = new TQmHiscores(false, &transport);
    made->SetParameter(kHiscoreParameterUserName, "ann");
    made->SetParameter(kHiscoreParameterScoreType, "mode1");
    made->AddScore(100, true, nullptr);
    return made;
  }();
  return *client;
}

void ReadEverything(TQmHiscores& client) {
  char buffer[64];
  for (int i = -1; i <= client.GetCategoryCount(); ++i) client.GetCategoryName(i, buffer, sizeof buffer);
  const int rows = client.GetTableCount(false);
  // With no rows even 0 aborts, so the index must then be negative.
  if (client.own_global_row() >= rows) abort();
  // Runs one step past both ends: with 3 rows, -1 and 3 must be refused and 0 to 2 found. The
  // second text gets only 7 bytes of the buffer.
  for (int i = -1; i <= rows; ++i) {
    int rank = 0;
    int score = 0;
    bool anonymous = false;
    const bool found = client.GetEntry(false, i, &rank, buffer, sizeof buffer, &anonymous, &score, buffer, 7);
    if (found != (i >= 0 && i < rows)) abort();
  }
  for (int kind = 0; kind < 3; ++kind) client.GetUserScore(kind, nullptr, nullptr, buffer, sizeof buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TQmHiscores& client = Client();
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  // All three readers get the same bytes on the same client, so each also meets the state the one
  // before it left.
  client.CheckAnswer(answer);
  client.ParseTables(answer);
  client.ParseScores(answer);
  ReadEverything(client);
  return 0;
}
