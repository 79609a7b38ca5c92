#pragma once
// The script text that fills the submission dialog's globals: the name last
// used anonymously, the remembered account and password, and whether medals
// or a score are being submitted.
//
// Every text goes in as a quoted script string whose every byte reads back
// as it was: names and passwords are typed by players and stored, and a
// quote or line end inside one must never end the string (a password would
// run as script text, and the error trace of a broken text would show it).
#include "engine/foundation/tstring.h"

struct SubmitSetupValues {
  TString anonymous_name;
  bool has_account = false;
  TString account_name;
  TString password;
  bool medals_mode = false;
  int eligible_score = 0;
};

// The text between single quotes as a script string literal: printable ASCII
// as it is, backslash and quote escaped, every other byte as a three-digit
// decimal escape, so the literal is plain ASCII on one line.
TString QuoteScriptString(const TString& text);

// "gNameEdit='...'; gAccountEdit='...'; gPassEdit='...'; gRemember=true; "
// then "gMedalsMode=true;" or "gMedalsMode=false;gEligibleScore=N".
TString BuildSubmitSetupVars(const SubmitSetupValues& values);
