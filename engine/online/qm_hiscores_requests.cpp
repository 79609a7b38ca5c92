// TQmHiscores: the four requests to the high-score service.
#include <vector>

#include "engine/foundation/cipher.h"
#include "engine/foundation/trace_log.h"
#include "engine/online/hiscore_documents.h"
#include "engine/online/hiscore_server_library.h"
#include "engine/online/qm_hiscores.h"
#include "engine/online/simple_http.h"

namespace {

constexpr const char* kProtocolVersion = "1.0";
// The count goes into the form only; the library call in RequestScores has no argument for it.
constexpr int kRequestedScores = 500;

// Null for an empty text: the library takes null for a field left out.
const char* OrNull(const TString& text) { return text.IsEmpty() ? nullptr : text.CStr(); }

}  // namespace

// Every request begins here, because SetRequest empties the form and abandons the current request:
// a parameter added earlier would be lost. The form is built even when a library will carry the
// request. The flag decides order only: true gives lang, ver, action, game; false gives lang, ver,
// game, action.
void TQmHiscores::BeginRequest(const char* action, bool action_before_game) {
  http_->SetRequest(server_endpoint_.CStr(), true);
  http_->AddParam("lang", language_.CStr());
  http_->AddParam("ver", kProtocolVersion);
  if (action_before_game) http_->AddParam("action", action);
  http_->AddParam("game", game_handle_.CStr());
  if (!action_before_game) http_->AddParam("action", action);
}

// With a library present the described form is never started, and library_started alone decides
// the failure flag. Callers pass false when there is no library, which is harmless because the
// value is then not read. Clearing the flag first keeps a refusal of an earlier request from
// sticking to this one.
void TQmHiscores::StartRequest(bool carries_password, bool library_started) {
  library_request_failed_ = false;
  if (server_library_) {
    library_request_failed_ = !library_started;
    return;
  }
  // The secret flag makes the start fail at once for a plain address off this machine, so passing
  // false for a form that holds a password would let it out in the clear.
  http_->Start(kHttpNoCacheWrite | (carries_password ? kHttpCarriesSecret : 0));
}

TString TQmHiscores::Encipher(const TString& document) {
  // The text form, over the document without its NUL.
  const int length = document.Length();
  // Two passes: without a buffer the cipher returns the size it needs, and with one it returns 0
  // for success. Both calls must get the same document, length and form, or the size would not
  // fit.
  const int needed = cipher_->Encrypt(document.CStr(), length, nullptr, 0, true);
  if (needed <= 0) return TString();
  std::vector<char> text(static_cast<size_t>(needed));
  if (cipher_->Encrypt(document.CStr(), length, text.data(), needed, true) != 0) return TString();
  // The length is found from the NUL, so the cipher has to end its text within the needed bytes.
  return TString(text.data());
}

void TQmHiscores::RequestCategories() {
  BeginRequest("tables", true);
  const bool started = server_library_ && server_library_->RequestCategoryInformation(game_handle_.CStr());
  StartRequest(false, started);
  pending_kind_ = kHiscorePendingCategories;
}

// An index outside the category list does not refuse the request, it only leaves the table out.
// With three categories, 2 names the third table, while -1 and 3 add no "table" parameter and give
// the library null.
void TQmHiscores::RequestScores(int category_index) {
  BeginRequest("get", true);
  http_->AddParam("type", score_type_.CStr());
  const bool valid_category = category_index >= 0 && category_index < GetCategoryCount();
  const TString table_id = valid_category ? categories_[static_cast<size_t>(category_index)].table_id : TString();
  if (valid_category) http_->AddParam("table", table_id.CStr());
  http_->AddParam("numScores", kRequestedScores);
  // The account name marks the caller's row; like a password it crosses no
  // network in the clear, and a plain address gets the table unmarked.
  const bool sends_name = !submitted_name_.IsEmpty() && HttpMayCarrySecret(server_endpoint_.CStr());
  if (sends_name) http_->AddParam("username", submitted_name_.CStr());
  const bool started =
      server_library_ && server_library_->RequestScores(game_handle_.CStr(), score_type_.CStr(),
                                                        valid_category ? table_id.CStr() : nullptr,
                                                        OrNull(submitted_name_));
  // Only a form that really holds the name is marked as secret; marking it regardless would make a
  // plain address fail instead of answering with the unmarked table.
  StartRequest(sends_name, started);
  pending_kind_ = kHiscorePendingScores;
}

// False means that nothing was started. With both bits set the score leads and the medals travel
// inside its document; the medals go out by themselves only when the score bit is missing or
// SubmitScore finds no row.
bool TQmHiscores::Submit(const char* name, const char* password, bool remember, int what) {
  if (!IsValidUserName(name)) {
    TraceLog("ERROR -------- ERROR -------- Invalid User name %s", name);
    return false;
  }
  if ((what & (kSubmitScore | kSubmitMedals)) == 0) return false;
  if (what & kSubmitScore) return SubmitScore(name, password, remember, (what & kSubmitMedals) != 0);
  return SubmitUserMedals(name, password, remember);
}

bool TQmHiscores::SubmitUserMedals(const char* name, const char* password, bool remember) {
  const HiscoreMedalList* medals = local_.FindMedals(user_name_);
  if (!medals || medals->empty()) return false;
  // A copy: remembering the account saves, which reads the list anew.
  const HiscoreMedalList sent = *medals;
  // The temporary element text lives until the whole condition is evaluated, so its pointer holds
  // throughout the call.
  if (!SubmitMedals(BuildMedalElements(sent, true).CStr(), name, password, remember)) return false;
  // Set only once the request is handed over, so a refused submission leaves the earlier pending
  // medals alone.
  SetPendingMedals(sent);
  return true;
}

// The player is stored beside the list, so the medals stay tied to their owner even if user_name_
// changes afterwards.
void TQmHiscores::SetPendingMedals(const HiscoreMedalList& medals) {
  pending_medal_user_ = user_name_;
  pending_medals_ = medals;
}

bool TQmHiscores::SubmitScore(const char* name, const char* password, bool remember, bool with_medals) {
  submit_table_ = score_type_;
  // Medals left from an earlier submission must not count as part of this one, which may carry
  // none.
  pending_medals_.clear();
  const HiscoreEntry* entry = FindUserRow(false);
  const HiscoreMedalList* medals = local_.FindMedals(user_name_);
  // Without a score row the medals may still go alone; if they were not asked for either, nothing
  // is sent.
  if (!entry) return with_medals && SubmitUserMedals(name, password, remember);
  BeginRequest("submit", false);
  const TString given_name = name ? name : "";
  const TString given_password = password ? password : "";
  // A password makes the submission one with an account; without one it is
  // anonymous and carries no medals.
  const bool with_account = !given_password.IsEmpty();
  // Emptied for an anonymous submission, so that a later RequestScores sends no "username" for it.
  submitted_name_ = with_account ? given_name : TString();
  ScoreDocumentFields fields;
  fields.name = given_name;
  fields.password = given_password;
  fields.score_type = score_type_;
  fields.game_handle = game_handle_;
  // TServerSubmit asks for score and medals even when the player is anonymous; its empty password
  // then leaves this field empty, and only the score is sent.
  if (with_medals && with_account && medals) fields.medal_elements = BuildMedalElements(*medals, false);
  if (!fields.medal_elements.IsEmpty()) SetPendingMedals(*medals);
  http_->AddParam("score", Encipher(BuildScoreDocument(*entry, fields)).CStr());
  bool started = false;
  if (server_library_) {
    // The submission holds bare pointers, so this joined text needs a name that outlives the call.
    const TString extra_xml = entry->server_data + fields.medal_elements;
    HiscoreServerLibrary::ScoreSubmission submission{
        game_handle_.CStr(), score_type_.CStr(),     given_name.CStr(), given_password.CStr(),
        entry->guid.CStr(),  entry->version.CStr(),  entry->game_data.CStr(), entry->score,
        key_text_.CStr(),    extra_xml.CStr()};
    started = server_library_->SubmitScore(submission);
  }
  // An anonymous score is not marked as secret and may therefore go to a plain address.
  StartRequest(with_account, started);
  pending_kind_ = kHiscorePendingSubmission;
  // This has to come after the last use of entry and medals: both point into local data, which the
  // save reads anew.
  RememberAccount(remember, name, password);
  return true;
}

bool TQmHiscores::SubmitMedals(const char* medal_elements, const char* name, const char* password,
                               bool remember) {
  if (!IsValidUserName(name)) {
    TraceLog("ERROR -------- ERROR -------- Invalid User name %s", name);
    return false;
  }
  // Only null is refused here; an empty password passes.
  if (!name || !password || !medal_elements) return false;
  BeginRequest("medals", false);
  submitted_name_ = name;
  http_->AddParam("medals", Encipher(BuildMedalsDocument(name, password, game_handle_, medal_elements)).CStr());
  const bool started = server_library_ && server_library_->SubmitMedals(game_handle_.CStr(), score_type_.CStr(),
                                                                         name, password, medal_elements,
                                                                         key_text_.CStr());
  // The document names the account, which goes only where a password may.
  StartRequest(true, started);
  pending_kind_ = kHiscorePendingSubmission;
  RememberAccount(remember, name, password);
  return true;
}

// Not remembering is an order to forget: an account stored for this player is dropped, also after
// an anonymous submission, for which TServerSubmit passes false. When none is stored, no change is
// made.
void TQmHiscores::RememberAccount(bool remember, const char* name, const char* password) {
  const TString player = user_name_;
  if (remember) {
    const TString account_name = name ? name : "";
    const TString secret = password ? password : "";
    // The lambda captures copies of the texts, so it does not depend on the caller's pointers or
    // on user_name_ while the data changes.
    Change([=](HiscoreLocalData& data) { data.RememberAccount(player, account_name, secret); });
  } else if (local_.FindAccount(user_name_)) {
    Change([=](HiscoreLocalData& data) { data.ForgetAccount(player); });
  }
}

TString TQmHiscores::BuildMedalElements(const HiscoreMedalList& medals, bool with_mode) {
  // The leading :: picks the free function; without it this method would call itself without end.
  return ::BuildMedalElements(medals, with_mode);
}
