/*
 * Converts the local high-score data to and from its stored bytes. Saving runs
 * BuildHiscorePlainText and then EncodeHiscoreFile; loading runs DecodeHiscoreFile and, on a
 * match, ReadHiscorePlainText. The checksum covers the enciphered body, not the plain text, so it
 * is checked before the body is deciphered. Both directions need a cipher with the same key.
 */
#include "engine/online/hiscore_file.h"

#include <cstdint>
#include <cstring>

#include "engine/foundation/blowfish.h"
#include "engine/foundation/byte_order.h"
#include "engine/foundation/cipher.h"
#include "engine/foundation/xml_node.h"
#include "engine/online/hiscore_xml.h"
#include "engine/online/numeric_text.h"
#include "engine/online/xor_checksum.h"

namespace {

// Appends the raw encipherment of length bytes to out, in one pass: the
// size is known (whole blocks, always at least one byte of padding), so the
// cipher is not asked for it first. False when the cipher refuses.
bool AppendEncryptedRaw(TCipher& cipher, const void* data, int length, std::string* out) {
  // Appending at the old end lets the body and then the trailer go into one string.
  const size_t at = out->size();
  // With 8-byte blocks, 4 bytes give 8, and 8 bytes give 16, because a full last block still gets
  // a block of padding.
  const int padded = (length / TBlowfish::kBlockBytes + 1) * TBlowfish::kBlockBytes;
  out->resize(at + static_cast<size_t>(padded));
  if (cipher.Encrypt(data, length, out->data() + at, padded, false) != 0) {
    // Takes back the added room, so a refusal leaves out as it was.
    out->resize(at);
    return false;
  }
  return true;
}

// The raw decipherment, in one pass (the plain bytes are never longer than
// the enciphered ones); false for data this key did not encipher.
bool DecryptRaw(TCipher& cipher, const char* data, size_t length, std::string* out) {
  out->clear();
  // The cipher takes int sizes, so a longer input is refused before the cast.
  if (length > static_cast<size_t>(INT32_MAX)) return false;
  const int size = static_cast<int>(length);
  out->resize(length);
  if (cipher.Decrypt(data, size, out->data(), size, false) != 0) {
    out->clear();
    return false;
  }
  // Drops the room that held padding; the cipher knows the plain size only after deciphering.
  out->resize(static_cast<size_t>(cipher.GetOutputSize()));
  return true;
}

// A missing attribute reads as empty, and an account already held for the same player is
// overwritten.
void ReadAccount(const TXmlNode& node, HiscoreLocalData* data) {
  data->RememberAccount(node.GetAttribute("player"), node.GetAttribute("name"), node.GetAttribute("pass"));
}

// Collects the "row" children in document order and skips other elements. The table goes into data
// only once it is complete and normalised.
void ReadTable(const TXmlNode& node, HiscoreLocalData* data) {
  HiscoreTable table;
  table.name = node.GetAttribute("name");
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    const TXmlNode& child = *node.ChildAt(i);
    if (strcmp(child.GetName().CStr(), "row") != 0) continue;
    HiscoreEntry row;
    // The stored rank does not last: NormalizeHiscoreTable works out every rank again from the
    // scores.
    row.rank = ClampedDecimal(child.GetAttribute("rank"));
    row.score = ClampedDecimal(child.GetAttribute("score"));
    row.submitted = ClampedDecimal(child.GetAttribute("submit")) >= 1;
    row.guid = child.GetAttribute("guid");
    row.name = child.GetAttribute("name");
    row.game_data = child.GetAttribute("gameData");
    row.server_data = child.GetAttribute("serverData");
    row.version = child.GetAttribute("version");
    // The file has no attribute for this, so every row read back counts as anonymous.
    row.anonymous = true;
    table.rows.push_back(std::move(row));
  }
  // Returning here also keeps a table of the same name that data already holds.
  if (table.rows.empty()) return;
  NormalizeHiscoreTable(table);
  // std::move is only a cast, so table.name is still whole when it serves as the key; the move
  // itself happens in the assignment.
  data->tables()[table.name] = std::move(table);
}

void ReadMedals(const TXmlNode& node, HiscoreLocalData* data) {
  const TString user = node.GetAttribute("user");
  // Medals are keyed by user, so a list without one is dropped.
  if (user.IsEmpty()) return;
  HiscoreMedalList list;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    const TXmlNode& child = *node.ChildAt(i);
    if (strcmp(child.GetName().CStr(), "medal") != 0) continue;
    HiscoreMedal medal;
    medal.name = child.GetAttribute("medalname");
    // In this file "type" holds per and "mode" holds the mode, while a submitted medal element
    // calls them "per" and "type".
    medal.per = child.GetAttribute("type");
    medal.mode = child.GetAttribute("mode");
    medal.game_data = child.GetAttribute("gameData");
    medal.submitted = ClampedDecimal(child.GetAttribute("submit")) > 0;
    list.push_back(std::move(medal));
  }
  // Unlike a table, an empty list is stored too, and replaces an earlier list of that user.
  data->medals()[user] = std::move(list);
}

}  // namespace

// Builds and writes one top-level element at a time, so only one small tree exists beside the
// text. The maps' order makes equal data give equal text.
TString BuildHiscorePlainText(const HiscoreLocalData& data) {
  // Room for the whole text at once: a full file is some hundreds of
  // kilobytes, and growing to it by doubling cost more than writing it.
  size_t rows = 0;
  size_t medals = 0;
  for (const auto& [name, table] : data.tables()) rows += table.rows.size();
  // The extra one stands for the "medals" element around each user's list.
  for (const auto& [user, list] : data.medals()) medals += list.size() + 1;
  TString out;
  // One account, two tables, 10 rows and one user with 3 medals give 256 + 128 * 3 + 256 * (10 +
  // 4) = 4224 bytes. It is only a guess at the size, not a limit.
  const size_t estimate = 256 + 128 * (data.accounts().size() + data.tables().size()) + 256 * (rows + medals);
  // The bound keeps the cast to int in range; beyond it the text simply grows as it is written.
  if (estimate < (1u << 30)) out.Reserve(static_cast<int>(estimate));
  // From here pos is the end of the text, and each Write moves it on.
  int pos = out.WriteAt(0, kHiscoreXmlDeclaration, static_cast<int>(strlen(kHiscoreXmlDeclaration)), true);
  for (const auto& [player, account] : data.accounts()) {
    TXmlNode node("user");
    node.SetAttribute("player", player);
    node.SetAttribute("name", account.account_name);
    node.SetAttribute("pass", account.password);
    node.Write(out, pos, 0);
  }
  for (const auto& [name, table] : data.tables()) {
    TXmlNode node("score");
    node.SetAttribute("name", name);
    for (const HiscoreEntry& row : table.rows) {
      TXmlNode* child = node.AddChild("row");
      child->SetAttribute("rank", row.rank);
      child->SetAttribute("score", row.score);
      child->SetAttribute("submit", row.submitted ? 1 : 0);
      SetAttributeIfNotEmpty(*child, "guid", row.guid);
      SetAttributeIfNotEmpty(*child, "name", row.name);
      SetAttributeIfNotEmpty(*child, "gameData", row.game_data);
      SetAttributeIfNotEmpty(*child, "serverData", row.server_data);
      SetAttributeIfNotEmpty(*child, "version", row.version);
    }
    node.Write(out, pos, 0);
  }
  for (const auto& [user, list] : data.medals()) {
    TXmlNode node("medals");
    node.SetAttribute("user", user);
    for (const HiscoreMedal& medal : list) {
      TXmlNode* child = node.AddChild("medal");
      child->SetAttribute("medalname", medal.name);
      child->SetAttribute("type", medal.per);
      child->SetAttribute("mode", medal.mode);
      child->SetAttribute("gameData", medal.game_data);
      child->SetAttribute("submit", medal.submitted ? 1 : 0);
    }
    node.Write(out, pos, 0);
  }
  return out;
}

std::string EncodeHiscoreFile(const TString& plain_text, TCipher& cipher) {
  // The NUL is enciphered with the text: 20 characters make 21 bytes, a body of 24 and, with the
  // trailer, 32 stored bytes.
  const int length = plain_text.Length() + 1;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(length) + TBlowfish::kBlockBytes + kHiscoreTrailerSize);
  if (!AppendEncryptedRaw(cipher, plain_text.CStr(), length, &bytes)) return std::string();
  std::string checksum;
  // Must be taken before the trailer is appended, as it covers the body alone.
  AppendLe32(checksum, ComputeXorChecksum(bytes.data(), bytes.size()));
  if (!AppendEncryptedRaw(cipher, checksum.data(), static_cast<int>(checksum.size()), &bytes)) return std::string();
  return bytes;
}

HiscoreFileCheck DecodeHiscoreFile(const std::string& bytes, TCipher& cipher, std::string* plain_text) {
  plain_text->clear();
  // Exactly 8 bytes would be a trailer without a body.
  if (bytes.size() <= kHiscoreTrailerSize) return HiscoreFileCheck::kTooShort;
  const size_t body_size = bytes.size() - kHiscoreTrailerSize;
  std::string trailer;
  // ReadLe32 needs four bytes, and a trailer that deciphers to fewer cannot hold a checksum.
  if (!DecryptRaw(cipher, bytes.data() + body_size, kHiscoreTrailerSize, &trailer) || trailer.size() < 4) {
    return HiscoreFileCheck::kMismatch;
  }
  const uint32_t stored = ReadLe32(reinterpret_cast<const unsigned char*>(trailer.data()));
  if (stored != ComputeXorChecksum(bytes.data(), body_size)) return HiscoreFileCheck::kMismatch;
  // On failure DecryptRaw has emptied *plain_text, so the caller gets no partial text.
  if (!DecryptRaw(cipher, bytes.data(), body_size, plain_text)) return HiscoreFileCheck::kMismatch;
  return HiscoreFileCheck::kMatch;
}

void ReadHiscorePlainText(const std::string& plain_text, HiscoreLocalData* data) {
  // The deciphered text still carries its NUL, which must not reach the parser as content.
  const size_t nul = plain_text.find('\0');
  const size_t length = nul == std::string::npos ? plain_text.size() : nul;
  TXmlNode root;
  root.ParseString(plain_text.data(), length);
  // Elements are taken in document order, which is what lets a later one replace an earlier one of
  // the same key; unknown names are passed over.
  for (size_t i = 0; i < root.ChildCount(); ++i) {
    const TXmlNode& node = *root.ChildAt(i);
    const char* name = node.GetName().CStr();
    if (strcmp(name, "user") == 0) {
      ReadAccount(node, data);
    } else if (strcmp(name, "score") == 0) {
      ReadTable(node, data);
    } else if (strcmp(name, "medals") == 0) {
      ReadMedals(node, data);
    }
  }
}
