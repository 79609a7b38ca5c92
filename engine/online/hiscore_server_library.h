#pragma once
// The optional high-score server library "qmservlet_stub.so": when it lies
// in the program's folder, the high-score client hands every request to it
// instead of sending HTTP requests. C entry points, an int handle, int
// statuses and NUL-terminated byte strings.
//
// Each entry point is looked up by name when it is called. A missing one
// makes its call answer false (the request then fails); only the two
// optional set-up calls are asked for before they are called.
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tstring.h"

class TPlatformModule;

inline constexpr const char* kHiscoreServerLibraryName = "qmservlet_stub.so";

class HiscoreServerLibrary {
 public:
  // Null when the library is absent or does not load.
  static std::unique_ptr<HiscoreServerLibrary> Load();
  ~HiscoreServerLibrary();
  HiscoreServerLibrary(const HiscoreServerLibrary&) = delete;
  HiscoreServerLibrary& operator=(const HiscoreServerLibrary&) = delete;

  // "HiscoreServer_CreateLocalServer"; the handle is kept (0 when missing).
  void CreateLocalServer();
  int handle() const { return handle_; }

  // The optional set-up calls; each is skipped when the library lacks it.
  void SetServerInfo(const TString& game_handle, const TString& key_text, const std::vector<TString>& game_modes,
                     const std::vector<TString>& medal_names);
  void LoadServerDefFile();

  // Request starts; false when the entry point is missing. Null stands for
  // a text the request leaves out.
  bool RequestCategoryInformation(const char* game_handle);
  bool RequestScores(const char* game_handle, const char* score_type, const char* table_id, const char* name);
  struct ScoreSubmission {
    const char* game_handle;
    const char* score_type;
    const char* name;
    const char* password;
    const char* guid;
    const char* version;
    const char* game_data;
    int score;
    const char* key_text;
    const char* extra_xml;
  };
  bool SubmitScore(const ScoreSubmission& submission);
  bool SubmitMedals(const char* game_handle, const char* score_type, const char* name, const char* password,
                    const char* medal_elements, const char* key_text);

  // "HiscoreServer_GetStatus": 0 busy, 1 ready, anything else failed; a
  // missing entry point counts as failed.
  int GetStatus();
  // "HiscoreServer_GetContents" into *text: a null answer or a missing entry
  // point is empty. False (and *text empty) for an answer longer than an
  // HTTP answer may be (kHttpMaxMemoryAnswer).
  bool GetContents(std::string* text);

 private:
  explicit HiscoreServerLibrary(std::unique_ptr<TPlatformModule> module);
  template <typename Function>
  Function Find(const char* name) const;

  std::unique_ptr<TPlatformModule> module_;
  int handle_ = 0;
};
