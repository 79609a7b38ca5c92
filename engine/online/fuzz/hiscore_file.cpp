// Feeds arbitrary bytes to the local high-score file's reader as the plain
// text of a file that checks out (enciphered with a test key, with a valid
// trailer), changes the data as the client does, and checks that what it
// writes reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/foundation/byte_order.h"
#include "engine/foundation/cipher.h"
#include "engine/online/hiscore_file.h"
#include "engine/online/xor_checksum.h"

namespace {

TCipher& Cipher() {
  static TCipher cipher("TestKeyAbcde", "Qk9");
  return cipher;
}

std::string EncryptRaw(const void* data, size_t size) {
  const int length = static_cast<int>(size);
  const int needed = Cipher().Encrypt(data, length, nullptr, 0, false);
  std::string out(static_cast<size_t>(needed), '\0');
  if (Cipher().Encrypt(data, length, out.data(), needed, false) != 0) abort();
  return out;
}

// The stored bytes of a plain text that need not end in a NUL.
std::string StoredBytes(const uint8_t* data, size_t size) {
  std::string bytes = EncryptRaw(data, size);
  std::string checksum;
  AppendLe32(checksum, ComputeXorChecksum(bytes.data(), bytes.size()));
  return bytes + EncryptRaw(checksum.data(), checksum.size());
}

void CheckTables(const HiscoreLocalData& data) {
  for (const auto& [name, table] : data.tables()) {
    if (table.rows.size() > static_cast<size_t>(kMaxHiscoreRows)) abort();
    for (size_t i = 0; i < table.rows.size(); ++i) {
      const bool shares = i > 0 && table.rows[i].score == table.rows[i - 1].score;
      if (i > 0 && table.rows[i].score > table.rows[i - 1].score) abort();
      if (table.rows[i].rank != (shares ? table.rows[i - 1].rank : static_cast<int>(i + 1))) abort();
    }
  }
}

HiscoreLocalData Load(const std::string& stored) {
  std::string plain;
  if (DecodeHiscoreFile(stored, Cipher(), &plain) != HiscoreFileCheck::kMatch) abort();
  HiscoreLocalData data;
  ReadHiscorePlainText(plain, &data);
  CheckTables(data);
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  HiscoreLocalData loaded = Load(StoredBytes(data, size));

  // The client's changes, on a user and a table the text may well hold.
  const TString user = loaded.medals().empty() ? TString("ann") : loaded.medals().begin()->first;
  const TString table = loaded.tables().empty() ? TString("mode1") : loaded.tables().begin()->first;
  HiscoreEntry row;
  row.name = user;
  row.score = static_cast<int>(size) - 100;
  row.guid = "0123456789abcdef0123456789abcdef";
  loaded.AddScore(table, row, size % 2 == 0);
  CheckTables(loaded);
  HiscoreMedal medal;
  medal.name = "m";
  medal.per = kMedalPerType;
  medal.mode = table;
  loaded.AwardMedal(user, medal);
  loaded.RemoveUser(size % 3 == 0 ? user : TString("nobody"));
  CheckTables(loaded);

  const std::string stored = EncodeHiscoreFile(BuildHiscorePlainText(loaded), Cipher());
  const TString reloaded = BuildHiscorePlainText(Load(stored));
  // A table that lost its last row is written but not read back: the
  // reader skips tables without rows.
  std::erase_if(loaded.tables(), [](const auto& entry) { return entry.second.rows.empty(); });
  const TString expected = BuildHiscorePlainText(loaded);
  if (std::string(reloaded.CStr()) != expected.CStr()) abort();
  return 0;
}
