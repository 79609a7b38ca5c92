// TQmHiscores: reading the service's answers; the categories and the global
// table they fill.
#include <cstring>
#include <utility>
#include <vector>

#include "engine/foundation/config.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/xml_node.h"
#include "engine/online/numeric_text.h"
#include "engine/online/qm_hiscores.h"
#include "engine/online/text_buffer.h"

namespace {

bool IsNamed(const TXmlNode& node, const char* name) { return strcmp(node.GetName().CStr(), name) == 0; }

HiscoreEntry ReadScoreRow(const TXmlNode& node) {
  HiscoreEntry row;
  row.name = node.GetAttribute("name");
  row.game_data = node.GetAttribute("data");
  row.server_data = node.GetAttribute("serverData");
  row.version = node.GetAttribute("ver");
  row.guid = node.GetAttribute("guid");
  // Only the exact text "true" counts; "1" or "True" reads as not anonymous.
  row.anonymous = node.GetAttribute("anonymous") == TString("true");
  row.score = ClampedDecimal(node.GetAttribute("score"));
  row.rank = ClampedDecimal(node.GetAttribute("rank"));
  return row;
}

}  // namespace

// The result points into root, so the caller must keep root alive for as long as it uses the node.
const TXmlNode* TQmHiscores::AnswerRoot(std::string_view text, TXmlNode& root) {
  // With its length: an answer is outside data, and a "ZXML" header in it
  // must not say how far to read.
  root.ParseString(text.data(), text.size());
  return root.FindChild("hiscore");
}

// Gives the verdict alone: the parsed tree ends with this call, while error_message_ stays set for
// WriteMessage.
bool TQmHiscores::CheckAnswer(std::string_view text) {
  TXmlNode root;
  return CheckAnswerRoot(AnswerRoot(text, root));
}

bool TQmHiscores::CheckAnswerRoot(const TXmlNode* hiscore) {
  // Cleared first so that a text from an earlier answer cannot be shown for this one.
  error_message_ = TString();
  if (!hiscore) {
    TraceLog("HiScore XML parsing error!\n");
    return false;
  }
  bool accepted = true;
  if (const TXmlNode* message = hiscore->FindChild("message")) {
    error_message_ = message->GetText();
    TraceLog("HiScore User Message: %s\n", error_message_.CStr());
    accepted = false;
  }
  // Looked at even after a message has refused the answer. With message "Name taken" and
  // protocolError "E5", the player sees "Name taken", but "E5" when hiscoreverbose is "1".
  if (const TXmlNode* protocol_error = hiscore->FindChild("protocolError")) {
    TraceLog("HiScore Protocol Error: %s\n", protocol_error->GetText().CStr());
    if (GetConfig("hiscoreverbose") == TString("1") && !protocol_error->GetText().IsEmpty()) {
      error_message_ = protocol_error->GetText();
    }
    accepted = false;
  }
  return accepted;
}

bool TQmHiscores::ParseScores(std::string_view text) {
  // Emptied before parsing, so a refused answer leaves an empty table rather than the rows of the
  // previous request.
  global_table_.rows.clear();
  own_global_row_ = -1;
  TXmlNode root;
  const TXmlNode* hiscore = AnswerRoot(text, root);
  if (!CheckAnswerRoot(hiscore)) return false;
  const TXmlNode* scores = hiscore->FindChild("scores");
  if (!scores) {
    TraceLog("HiScores parsed incorrectly\n");
    return false;
  }
  for (size_t i = 0; i < scores->ChildCount(); ++i) {
    const TXmlNode& node = *scores->ChildAt(i);
    if (!IsNamed(node, "score")) continue;
    // The row count before the push is the index this row will get, counting score elements only:
    // for children other, score, score with the last one flagged, it is 1. The first flagged row
    // wins.
    if (own_global_row_ < 0 && node.GetAttribute("account") == TString("true")) {
      own_global_row_ = static_cast<int>(global_table_.rows.size());
    }
    global_table_.rows.push_back(ReadScoreRow(node));
  }
  return true;
}

bool TQmHiscores::ParseTables(std::string_view text) {
  categories_.clear();
  TXmlNode root;
  const TXmlNode* hiscore = AnswerRoot(text, root);
  if (!CheckAnswerRoot(hiscore)) return false;
  const TXmlNode* tables = hiscore->FindChild("tables");
  // No error text is set at this point, so Poll falls back to the default message. A tables
  // element without entries still succeeds and leaves no categories.
  if (!tables) return false;
  for (size_t i = 0; i < tables->ChildCount(); ++i) {
    const TXmlNode& node = *tables->ChildAt(i);
    if (IsNamed(node, "table")) categories_.push_back({node.GetAttribute("table"), node.GetAttribute("name")});
  }
  return true;
}

int TQmHiscores::TakeSubmissionAnswer(bool* score_accepted) {
  TXmlNode root;
  const TXmlNode* hiscore = AnswerRoot(answer_text_, root);
  if (!CheckAnswerRoot(hiscore)) {
    // Just this refusal drops the remembered account; after others it stays. Nothing is marked
    // submitted on a refusal, so scores and medals can be sent again.
    if (answer_text_.find("hiscore.error.invalidUsernameOrPassword") != std::string::npos &&
        local_.FindAccount(user_name_)) {
      // The name is captured by value because the change may run again at a later save, when
      // user_name_ may be another player's.
      Change([player = user_name_](HiscoreLocalData& data) { data.ForgetAccount(player); });
    }
    return kHiscorePollFailed;
  }
  // A medals element makes this an answer about medals: no score rows are marked and the score is
  // reported as not accepted.
  if (!hiscore->FindChild("medals")) {
    // The user's rows as they went up: a row that another copy of the
    // program has raised since keeps its mark off.
    std::vector<HiscoreEntry> sent;
    // Uses the table the score was sent from, since SetParameter may have changed score_type_
    // while the request ran.
    if (const HiscoreTable* table = local_.FindTable(submit_table_)) {
      for (const HiscoreEntry& row : table->rows) {
        if (row.name == user_name_) sent.push_back(row);
      }
    }
    Change([table = submit_table_, sent](HiscoreLocalData& data) { data.MarkRowsSubmitted(table, sent); });
    if (score_accepted) *score_accepted = hiscore->FindChild("score") != nullptr;
  } else if (score_accepted) {
    *score_accepted = false;
  }
  if (!pending_medals_.empty()) {
    HiscoreMedalList medals;
    // Swapping empties the pending list before the change is made, so polling again after success
    // does not mark the same medals twice.
    medals.swap(pending_medals_);
    Change([user = pending_medal_user_, medals = std::move(medals)](HiscoreLocalData& data) {
      data.MarkMedalsSubmitted(user, medals);
    });
  }
  return kHiscorePollDone;
}

bool TQmHiscores::GetCategoryName(int index, char* buffer, int capacity) const {
  // On false the buffer is left untouched.
  if (!buffer || categories_.empty() || index < 0 || index >= GetCategoryCount()) return false;
  CopyToBuffer(categories_[static_cast<size_t>(index)].display_name, buffer, capacity);
  return true;
}
