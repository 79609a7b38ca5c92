// TQmHiscores: construction, configuration and polling.
#include "engine/online/qm_hiscores.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/foundation/cipher.h"
#include "engine/foundation/config.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/xml_node.h"
#include "engine/online/hiscore_server_library.h"
#include "engine/online/simple_http.h"
#include "engine/online/text_buffer.h"
#include "engine/platform/http_transport.h"
#include "engine/platform/small_file_reader.h"

namespace {

constexpr const char* kHiscoreXmlName = "::hiscore.xml";
// In the current folder, the program's: the file is not the user's.
constexpr const char* kEndpointFileName = "hiscoreserver.txt";
// The endpoint line is read into a 512-byte buffer.
constexpr size_t kMaxEndpointLength = 511;
// One address and a line end; anything far larger is not such a file.
constexpr size_t kMaxEndpointFileBytes = 4096;

// The values of name1, name2, ... up to the first empty one.
std::vector<TString> NumberedSettings(const char* name) {
  std::vector<TString> values;
  // Counting starts at 1 and a gap ends the list: with name1, name2 and name4 set, two values come
  // back and name4 is not reached.
  for (int i = 1;; ++i) {
    TString value = GetConfig(TString::Format("%s%d", name, i));
    if (value.IsEmpty()) return values;
    values.push_back(value);
  }
}

}  // namespace

// [SECTION] Construction ----------------------------------------------------

TQmHiscores::TQmHiscores(bool saving_enabled, THttpTransport* transport) : saving_enabled_(saving_enabled) {
  // The configuration must be filled in before construction, because the key, handle and version
  // are copied into members here.
  key_text_ = GetConfig("encryptionkey");
  if (key_text_.IsEmpty()) TraceLog("ERROR: No encryption key set before TQmHiscores construction!");
  http_ = std::make_unique<TSimpleHttp>(transport);
  cipher_ = std::make_unique<TCipher>(key_text_);
  game_handle_ = GetConfig("qmgamehandle");
  if (game_handle_.IsEmpty()) game_handle_ = GetConfig("gamename");
  version_ = GetConfig("version");
  // Needs cipher_ to decode the stored file, so it must stay below the line that builds the
  // cipher.
  LoadLocalData();
  ReadServerLibrary();
  ReadHiscoreXml();
  ReadEndpointFile();
}

TQmHiscores::~TQmHiscores() {
  global_table_.rows.clear();
  own_global_row_ = -1;
  categories_.clear();
  // The HTTP client abandons a running transfer; the library is freed last.
  http_.reset();
}

void TQmHiscores::ReadServerLibrary() {
  server_library_ = HiscoreServerLibrary::Load();
  // With no library, Poll takes its status and answers from the HTTP client instead.
  if (!server_library_) return;
  server_library_->CreateLocalServer();
  // Asked for again because game_handle_ may hold the "gamename" fallback, which must not count as
  // an explicit handle.
  const TString explicit_handle = GetConfig("qmgamehandle");
  if (explicit_handle.IsEmpty()) {
    server_library_->LoadServerDefFile();
    return;
  }
  const std::vector<TString> modes = NumberedSettings("qmgamemodename");
  if (!modes.empty()) {
    server_library_->SetServerInfo(game_handle_, key_text_, modes, NumberedSettings("qmgamemedalname"));
  }
}

void TQmHiscores::ReadHiscoreXml() {
  TXmlNode root;
  root.ParseFile(kHiscoreXmlName);
  const TXmlNode* hiscore = root.FindChild("hiscore");
  if (!hiscore) return;
  if (const TXmlNode* language = hiscore->FindChild("language")) {
    language_ = language->GetText();
    // From here on SetParameter ignores the language, so the file's choice wins over the game's,
    // even when the element's text is empty.
    language_fixed_ = true;
  }
  if (const TXmlNode* error = hiscore->FindChild("defaulterror")) default_error_ = error->GetText();
}

void TQmHiscores::ReadEndpointFile() {
  std::string text;
  // Not a FIFO or a device: the start must never wait on this file.
  const platform::SmallFileRead read = platform::ReadSmallFile(kEndpointFileName, kMaxEndpointFileBytes, &text);
  if (read != platform::SmallFileRead::kRead) {
    // errno must still be the one the read left, so no other call may come between the two.
    const std::string refusal = platform::SmallFileRefusal(kEndpointFileName, read, kMaxEndpointFileBytes, errno);
    if (!refusal.empty()) TraceLog("HiScores: %s %s; it is ignored", kEndpointFileName, refusal.c_str());
    return;
  }
  // Without a line end, find gives npos and substr takes the whole text. The '\r' of a CRLF ending
  // is dropped next, or it would become part of the address.
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxEndpointLength || !ParseHttpAddress(line, nullptr)) {
    TraceLog("HiScores: hiscoreserver.txt does not name an http or https address; it is ignored");
    return;
  }
  server_endpoint_ = TString(line.c_str());
}

void TQmHiscores::SetParameter(int kind, const TString& value) {
  switch (kind) {
    case kHiscoreParameterLanguage:
      if (!language_fixed_) language_ = value;
      break;
    case kHiscoreParameterUserName:
      user_name_ = value;
      // FindOwnGlobalRow looks for the user's global row under this name when no account is
      // remembered; kept, it would match the new user against the previous one's name.
      submitted_name_ = TString();
      break;
    case kHiscoreParameterScoreType:
      score_type_ = value;
      break;
    default:
      break;
  }
}

// [SECTION] Polling ---------------------------------------------------------

int TQmHiscores::Poll(char* message, int capacity, bool* score_accepted) {
  if (!http_) return kHiscorePollFailed;
  // Library and HTTP client report the same kHttp codes, so one chain of checks serves both. A
  // library request whose entry point was missing counts as failed without asking the library.
  int status = kHttpFailed;
  if (server_library_) {
    status = library_request_failed_ ? kHttpFailed : server_library_->GetStatus();
  } else {
    status = http_->GetStatus();
  }
  if (status == kHttpRunning) return kHiscorePollBusy;
  if (status == kHttpDone) {
    if (server_library_) {
      if (!server_library_->GetContents(&answer_text_)) status = kHttpFailed;
    } else {
      const char* data = http_->GetData();
      // The size goes along so that a NUL inside the answer does not cut it short; null data
      // becomes an empty answer.
      answer_text_.assign(data ? data : "", data ? http_->GetDataSize() : 0);
    }
  }
  // Also reached when the library was done but gave no contents. error_message_ is not used here,
  // since it may still hold the text of an earlier answer.
  if (status != kHttpDone) {
    CopyToBuffer(default_error_.IsEmpty() ? TString(kHiscoreDefaultMessage) : default_error_, message, capacity);
    return kHiscorePollFailed;
  }
  switch (pending_kind_) {
    case kHiscorePendingCategories:
      if (ParseTables(answer_text_)) return kHiscorePollDone;
      WriteMessage(message, capacity);
      return kHiscorePollFailed;
    case kHiscorePendingScores:
      if (ParseScores(answer_text_)) return kHiscorePollDone;
      // ParseScores has already set or cleared error_message_, and these texts replace it. The raw
      // answer is searched, so the phrase is found in whichever element it stands, and it takes
      // precedence over the lack of categories.
      if (answer_text_.find("Missing required parameter: type") != std::string::npos) {
        error_message_ = "Score request failed because game mode is not valid";
      } else if (GetCategoryCount() <= 0) {
        error_message_ = "Score request failed because no category information has been received yet";
      }
      WriteMessage(message, capacity);
      return kHiscorePollFailed;
    case kHiscorePendingSubmission: {
      // On failure *score_accepted is left as the caller set it; it is written only when the
      // answer was accepted.
      const int result = TakeSubmissionAnswer(score_accepted);
      if (result == kHiscorePollFailed) WriteMessage(message, capacity);
      return result;
    }
    default:
      return kHiscorePollDone;
  }
}

void TQmHiscores::WriteMessage(char* message, int capacity) const {
  // The service's own words come first, then the text from the XML file, then the built-in one. A
  // protocol error without verbose mode leaves error_message_ empty and so shows one of the latter
  // two.
  const TString& text = !error_message_.IsEmpty() ? error_message_ : default_error_;
  CopyToBuffer(text.IsEmpty() ? TString(kHiscoreDefaultMessage) : text, message, capacity);
}
