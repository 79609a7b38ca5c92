/*
 * Builds one line of script assignments for the dialog's globals, with each text passed through
 * QuoteScriptString so that quotes or control bytes cannot end the literal early.
 */
#include "engine/online/submit_setup_vars.h"

#include <cstdio>

TString QuoteScriptString(const TString& text) {
  TString quoted("'");
  const char* bytes = text.CStr();
  for (int i = 0; i < text.Length(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\\' || c == '\'') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      quoted += static_cast<char>(c);
    } else {
      // Always three digits: a digit after the escape must not join it.
      char escape[5];
      // Newline followed by "5" becomes \0105, which reads as byte 10 and then "5"; a short \105
      // would read as "i".
      std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(c));
      quoted += escape;
    }
  }
  quoted += '\'';
  return quoted;
}

TString BuildSubmitSetupVars(const SubmitSetupValues& values) {
  TString text = TString("gNameEdit=") + QuoteScriptString(values.anonymous_name) + "; ";
  if (values.has_account) {
    text += TString("gAccountEdit=") + QuoteScriptString(values.account_name) + "; ";
    text += TString("gPassEdit=") + QuoteScriptString(values.password) + "; ";
    text += "gRemember=true; ";
  } else {
    // Assigned here as well, so values from an earlier opening do not linger.
    text += "gAccountEdit=''; gPassEdit=''; gRemember=false; ";
  }
  if (values.medals_mode) {
    text += "gMedalsMode=true;";
  } else {
    text += TString::Format("gMedalsMode=false;gEligibleScore=%d", values.eligible_score);
  }
  return text;
}
