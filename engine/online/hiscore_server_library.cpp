/*
 * Wraps the C entry points of a library loaded at run time in typed C++ calls. Load gives an
 * object that owns the module, and CreateLocalServer then obtains the int handle that the later
 * calls pass along, so it has to come before them. A Request or Submit method starts a request,
 * GetStatus tells how it stands, and GetContents copies the answer out once the status is ready.
 * The compiler cannot check the function types declared here against the library, so both must
 * change together.
 */
#include "engine/online/hiscore_server_library.h"

#include <cstring>

#include "engine/online/simple_http.h"
#include "engine/foundation/module_notice.h"
#include "engine/platform/module_loader.h"

namespace {

using CreateLocalServerFn = int (*)();
using SetServerInfoFn = void (*)(int, const char*, const char*, const char**, int, const char**, int);
using HandleOnlyFn = void (*)(int);
using RequestCategoryInformationFn = void (*)(int, const char*);
using RequestScoresFn = void (*)(int, const char*, const char*, const char*, const char*);
using SubmitScoreFn = void (*)(int, const char*, const char*, const char*, const char*, const char*, const char*,
                               const char*, int, const char*, const char*);
using SubmitMedalsFn = void (*)(int, const char*, const char*, const char*, const char*, const char*, const char*);
using GetStatusFn = int (*)(int);
using GetContentsFn = const char* (*)(int);

// The result borrows the characters of texts: the pointers hold only while that vector and its
// strings live unchanged.
std::vector<const char*> Pointers(const std::vector<TString>& texts) {
  std::vector<const char*> pointers;
  pointers.reserve(texts.size());
  for (const TString& text : texts) pointers.push_back(text.CStr());
  return pointers;
}

}  // namespace

std::unique_ptr<HiscoreServerLibrary> HiscoreServerLibrary::Load() {
  std::unique_ptr<TPlatformModule> module = TPlatformModule::LoadFromProgramFolder(kHiscoreServerLibraryName);
  if (!module) {
    TraceModuleRefusal();
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it; the plain new works because
  // Load is a member.
  return std::unique_ptr<HiscoreServerLibrary>(new HiscoreServerLibrary(std::move(module)));
}

HiscoreServerLibrary::HiscoreServerLibrary(std::unique_ptr<TPlatformModule> module) : module_(std::move(module)) {}

HiscoreServerLibrary::~HiscoreServerLibrary() {
  // This body runs before module_ is destroyed, so the library still owns a loaded entry point
  // when the handle is given back. Handle 0 means no server was created, and there is nothing to
  // free.
  if (handle_ != 0) {
    if (auto free_server = Find<HandleOnlyFn>("HiscoreServer_FreeLocalServer")) free_server(handle_);
  }
}

template <typename Function>
Function HiscoreServerLibrary::Find(const char* name) const {
  // An unchecked cast: Function must have the exact signature of the named symbol. A missing
  // symbol comes back as null, which the callers test before calling.
  return reinterpret_cast<Function>(module_->FindSymbol(name));
}

void HiscoreServerLibrary::CreateLocalServer() {
  auto create = Find<CreateLocalServerFn>("HiscoreServer_CreateLocalServer");
  handle_ = create ? create() : 0;
}

void HiscoreServerLibrary::SetServerInfo(const TString& game_handle, const TString& key_text,
                                         const std::vector<TString>& game_modes,
                                         const std::vector<TString>& medal_names) {
  auto set_info = Find<SetServerInfoFn>("HiscoreServer_SetServerInfo");
  if (!set_info) return;
  // Both pointer arrays are locals, so what the library receives is valid only until set_info
  // returns.
  std::vector<const char*> modes = Pointers(game_modes);
  std::vector<const char*> medals = Pointers(medal_names);
  set_info(handle_, game_handle.CStr(), key_text.CStr(), modes.data(), static_cast<int>(modes.size()),
           medals.data(), static_cast<int>(medals.size()));
}

void HiscoreServerLibrary::LoadServerDefFile() {
  if (auto load = Find<HandleOnlyFn>("HiscoreServer_LoadServerDefFile")) load(handle_);
}

bool HiscoreServerLibrary::RequestCategoryInformation(const char* game_handle) {
  auto request = Find<RequestCategoryInformationFn>("HiscoreServer_RequestCategoryInformation");
  if (!request) return false;
  request(handle_, game_handle);
  return true;
}

bool HiscoreServerLibrary::RequestScores(const char* game_handle, const char* score_type, const char* table_id,
                                         const char* name) {
  auto request = Find<RequestScoresFn>("HiscoreServer_RequestScores");
  if (!request) return false;
  request(handle_, game_handle, score_type, table_id, name);
  return true;
}

bool HiscoreServerLibrary::SubmitScore(const ScoreSubmission& s) {
  auto submit = Find<SubmitScoreFn>("HiscoreServer_SubmitScore");
  if (!submit) return false;
  submit(handle_, s.game_handle, s.score_type, s.name, s.password, s.guid, s.version, s.game_data, s.score,
         s.key_text, s.extra_xml);
  return true;
}

bool HiscoreServerLibrary::SubmitMedals(const char* game_handle, const char* score_type, const char* name,
                                        const char* password, const char* medal_elements, const char* key_text) {
  auto submit = Find<SubmitMedalsFn>("HiscoreServer_SubmitMedals");
  if (!submit) return false;
  submit(handle_, game_handle, score_type, name, password, medal_elements, key_text);
  return true;
}

int HiscoreServerLibrary::GetStatus() {
  auto get_status = Find<GetStatusFn>("HiscoreServer_GetStatus");
  // 2 is neither busy (0) nor ready (1), so a caller that polls ends with a failure instead of
  // waiting forever.
  return get_status ? get_status(handle_) : 2;
}

bool HiscoreServerLibrary::GetContents(std::string* text) {
  text->clear();
  auto get_contents = Find<GetContentsFn>("HiscoreServer_GetContents");
  const char* contents = get_contents ? get_contents(handle_) : nullptr;
  if (!contents) return true;
  // Looking one byte past the limit tells an answer of exactly kHttpMaxMemoryAnswer bytes, which
  // is accepted, from a longer one, and the scan never goes further than that.
  const size_t length = strnlen(contents, kHttpMaxMemoryAnswer + 1);
  if (length > kHttpMaxMemoryAnswer) return false;
  text->assign(contents, length);
  return true;
}
