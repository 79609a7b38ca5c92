// Feeds arbitrary bytes to the submission dialog's setup text as the name,
// account and password (the pieces between the first NUL bytes, after one
// byte of switches), runs the text in a script state and checks that it
// compiled, ran without an error and set every global back to the very
// bytes given, and that the text is plain ASCII on one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/online/submit_setup_vars.h"
#include "engine/script/script.h"

namespace {

TScript& Script() {
  static TScript* script = new TScript();
  return *script;
}

// The piece from *at up to the next NUL (or the end); *at moves past it.
TString NextPiece(const uint8_t* data, size_t size, size_t* at) {
  const size_t start = *at;
  while (*at < size && data[*at] != 0) ++*at;
  const TString piece(reinterpret_cast<const char*>(data + start), static_cast<int>(*at - start));
  if (*at < size) ++*at;
  return piece;
}

void Check(bool ok) {
  if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const uint8_t switches = size > 0 ? data[0] : 0;
  size_t at = size > 0 ? 1 : 0;
  SubmitSetupValues values;
  values.anonymous_name = NextPiece(data, size, &at);
  values.account_name = NextPiece(data, size, &at);
  values.password = NextPiece(data, size, &at);
  values.has_account = (switches & 1) != 0;
  values.medals_mode = (switches & 2) != 0;
  values.eligible_score = static_cast<int32_t>(static_cast<uint32_t>(switches) * 0x01010101u) ^ 0x55;
  const TString text = BuildSubmitSetupVars(values);
  for (const char* c = text.CStr(); *c; ++c) Check(*c >= 0x20 && *c < 0x7F);

  TScript& script = Script();
  Check(script.DoLuaString("gNameEdit, gAccountEdit, gPassEdit, gRemember, gMedalsMode, gEligibleScore = nil"));
  Check(script.DoLuaString(text.CStr()));
  Check(script.GetGlobalString("gNameEdit") == values.anonymous_name);
  Check(script.GetGlobalString("gAccountEdit") == (values.has_account ? values.account_name : TString()));
  Check(script.GetGlobalString("gPassEdit") == (values.has_account ? values.password : TString()));
  Check(script.DoLuaString("gFlags = tostring(gRemember) .. ' ' .. tostring(gMedalsMode) .. ' ' .. "
                           "tostring(gEligibleScore)"));
  const std::string expected = std::string(values.has_account ? "true" : "false") + " " +
                               (values.medals_mode ? "true nil" : "false " + std::to_string(values.eligible_score));
  Check(expected == script.GetGlobalString("gFlags").CStr());
  return 0;
}
