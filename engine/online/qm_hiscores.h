#pragma once
// TQmHiscores: the game's high-score and medal manager. It keeps the local
// score tables, medals and remembered service accounts of every user of the
// machine in "user:hiscore.dat", talks to the online high-score service and
// lets the high-score windows poll one pending request at a time.
//
// The service is reached through the server library "qmservlet_stub.so"
// when it lies in the program's folder, otherwise by HTTP form POSTs to the
// server endpoint (empty unless "hiscoreserver.txt" in the current folder
// names an http or https address; an empty endpoint fails every request at
// once). Requests that carry a password go only where TSimpleHttp lets a
// secret go.
//
// Main thread only. The implementation is split by concern:
//   qm_hiscores.cpp           construction, configuration, polling
//   qm_hiscores_local.cpp     local scores, medals, accounts and the file
//   qm_hiscores_requests.cpp  the four requests
//   qm_hiscores_answers.cpp   reading answers, categories, the global table
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/foundation/tstring.h"
#include "engine/online/hiscore_local_data.h"
#include "engine/online/hiscore_records.h"

class HiscoreServerLibrary;
class TCipher;
class THttpTransport;
class TSimpleHttp;
class TXmlNode;

// Results of TQmHiscores::Poll.
inline constexpr int kHiscorePollDone = 0;
inline constexpr int kHiscorePollBusy = 1;
inline constexpr int kHiscorePollFailed = 2;

// What the last started request was.
inline constexpr int kHiscorePendingSubmission = 0;
inline constexpr int kHiscorePendingScores = 1;
inline constexpr int kHiscorePendingCategories = 2;

// Kinds of TQmHiscores::SetParameter.
inline constexpr int kHiscoreParameterLanguage = 0;
inline constexpr int kHiscoreParameterUserName = 1;
inline constexpr int kHiscoreParameterScoreType = 2;

// Bits of the "what" of TQmHiscores::Submit.
inline constexpr int kSubmitScore = 1;
inline constexpr int kSubmitMedals = 2;

inline constexpr const char* kHiscoreDefaultMessage = "Unable to connect to server. Please try again later.";

class TQmHiscores {
 public:
  // saving_enabled false keeps "user:hiscore.dat" from ever being written.
  // transport: what the HTTP requests go through; null takes the system's
  // (tests pass a fake).
  explicit TQmHiscores(bool saving_enabled, THttpTransport* transport = nullptr);
  ~TQmHiscores();
  TQmHiscores(const TQmHiscores&) = delete;
  TQmHiscores& operator=(const TQmHiscores&) = delete;

  // Kind 0 the language (unless "hiscore.xml" fixed it), 1 the user name
  // (which forgets the submitted name), 2 the score type; others nothing.
  void SetParameter(int kind, const TString& value);

  // [Requests] Each replaces whatever request was pending.
  void RequestCategories();
  void RequestScores(int category_index);
  // The submission window's entry: bits kSubmitScore and kSubmitMedals.
  // False, with no request, for a name that fails IsValidUserName, for
  // neither bit, or for medals alone when the user has none.
  bool Submit(const char* name, const char* password, bool remember, int what);
  bool SubmitScore(const char* name, const char* password, bool remember, bool with_medals);
  bool SubmitMedals(const char* medal_elements, const char* name, const char* password, bool remember);
  static TString BuildMedalElements(const HiscoreMedalList& medals, bool with_mode);

  // [Polling] 1 while the pending request runs, 0 once its answer was taken
  // in, 2 when it failed, with a message (at most capacity - 1 bytes and a
  // NUL) in the buffer. *score_accepted (may be null) tells, after a score
  // submission, whether the service took the score into a table.
  int Poll(char* message, int capacity, bool* score_accepted);

  // [Answers] Read by Poll; public for the tests and the fuzzer.
  bool CheckAnswer(std::string_view text);
  bool ParseScores(std::string_view text);
  bool ParseTables(std::string_view text);

  // [Categories and the global table]
  int GetCategoryCount() const { return static_cast<int>(categories_.size()); }
  bool GetCategoryName(int index, char* buffer, int capacity) const;

  // [Local data] of the current user and score type.
  // False when the table holds the score but its file could not be written.
  bool AddScore(int score, bool keep_best_only, const char* game_data);
  // per_flag 0 "game" (once per user), otherwise "type" (once per user and
  // score type).
  void AwardMedal(const TString& medal_name, int per_flag, const char* game_data);
  void RemoveUser(const TString& user_name);
  // Kind 0 the user's first unsubmitted row of the current table, 2 the
  // user's first row, 1 the user's row of the global table. Each output may
  // be null.
  bool GetUserScore(int kind, int* score, int* rank, char* game_data, int game_data_capacity) const;
  int GetTableCount(bool local) const;
  bool GetEntry(bool local, int index, int* rank, char* name, int name_capacity, bool* anonymous, int* score,
                char* game_data, int game_data_capacity) const;
  bool GetAccount(TString* account_name, TString* password) const;
  int CountMedals() const;
  int CountUnsubmittedMedals() const;
  bool GetMedal(int index, TString* medal_name, int* per_code, TString* mode, TString* game_data) const;
  static bool IsValidUserName(const char* text);
  // A file of the user's own that cannot be read, or a damaged one, is set
  // aside (its new path then kept for LocalFileSetAside) for the next save
  // to start a fresh table; one that cannot be set aside is never written
  // over. Another user's that cannot be read is written over by the next
  // save.
  void LoadLocalData();
  // Under a lock on the file's folder, reads the file again, so that what
  // another copy of the program stored since stays: this client's changes
  // since its last save are made again over what the file holds, then the
  // whole is written. False when the file could not be written (true when
  // saving is off); the changes are then tried again at the next save.
  bool SaveLocalData();
  // Where a load or save set an unreadable file aside; empty when none did.
  const std::string& LocalFileSetAside() const { return local_set_aside_; }

  // Read-only views for the tests and the fuzzer.
  const HiscoreLocalData& local_data() const { return local_; }
  const HiscoreTable& global_table() const { return global_table_; }
  int own_global_row() const { return own_global_row_; }
  const TString& submitted_name() const { return submitted_name_; }
  const TString& server_endpoint() const { return server_endpoint_; }
  int pending_kind() const { return pending_kind_; }

 private:
  // A change of the local data: made at once, and again over the file's
  // data at each save until one has written it.
  using LocalChange = std::function<void(HiscoreLocalData&)>;

  // [Construction]
  // The file's data into *stored; false when the file held none, or the
  // bytes this client last read or wrote there. What else stands under its
  // name is set aside or said (see LoadLocalData).
  bool ReadStoredFile(const std::string& path, HiscoreLocalData* stored);
  // Moves the file out of the way under a free ".unreadable" name and says
  // why (the reason follows the path in the trace line).
  void SetAside(const std::string& path, const char* why);
  void ReadServerLibrary();
  void ReadHiscoreXml();
  void ReadEndpointFile();

  // [Requests]
  // SetRequest and the fields every request starts with, "action" placed
  // before or after "game" as each request has it.
  void BeginRequest(const char* action, bool action_before_game);
  // Starts the HTTP request unless the server library takes requests;
  // library_started: what the library's entry point answered.
  void StartRequest(bool carries_password, bool library_started);
  // The current user's medals, with mode attributes, as a medals submission;
  // they become the pending medals when it starts.
  bool SubmitUserMedals(const char* name, const char* password, bool remember);
  void SetPendingMedals(const HiscoreMedalList& medals);
  void RememberAccount(bool remember, const char* name, const char* password);
  TString Encipher(const TString& document);

  // [Answers]
  // The root "hiscore" of an answer parsed into root, or null.
  static const TXmlNode* AnswerRoot(std::string_view text, TXmlNode& root);
  bool CheckAnswerRoot(const TXmlNode* hiscore);
  int TakeSubmissionAnswer(bool* score_accepted);
  void WriteMessage(char* message, int capacity) const;

  // [Local data]
  // Makes the change and saves (when saving is on); SaveLocalData's answer.
  bool Change(LocalChange change);
  const HiscoreTable* CurrentTable() const;
  const HiscoreEntry* FindUserRow(bool unsubmitted_only) const;
  const HiscoreEntry* FindOwnGlobalRow() const;

  // Destroyed last: the library must outlive every call into it.
  std::unique_ptr<HiscoreServerLibrary> server_library_;

  TString game_handle_;
  TString key_text_;
  TString language_ = "en";
  TString version_;
  TString user_name_;
  TString score_type_;
  int pending_kind_ = kHiscorePendingSubmission;
  std::unique_ptr<TSimpleHttp> http_;
  std::vector<HiscoreCategory> categories_;
  TString server_endpoint_;
  TString error_message_;
  std::string answer_text_;
  TString submitted_name_;
  HiscoreTable global_table_;
  int own_global_row_ = -1;
  HiscoreLocalData local_;
  // The score type whose table the last SubmitScore submitted from.
  TString submit_table_;
  // The medals the pending submission carries, marked submitted by what
  // they are when the answer comes (the list may have changed since);
  // empty while no submission carries medals.
  TString pending_medal_user_;
  HiscoreMedalList pending_medals_;
  // A server-library request whose entry point was missing.
  bool library_request_failed_ = false;
  bool language_fixed_ = false;
  TString default_error_;
  std::unique_ptr<TCipher> cipher_;
  bool saving_enabled_;
  std::string local_set_aside_;
  // An unreadable file of the user's that could not be set aside.
  bool local_file_kept_ = false;
  // The changes since the last save that wrote the file, in order.
  std::vector<LocalChange> unsaved_changes_;
  // The file's bytes as this client last read or wrote them; empty when
  // unknown.
  std::string known_bytes_;
};
