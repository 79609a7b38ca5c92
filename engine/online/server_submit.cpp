/*
 * Carries a submission from the dialog's script to the hiscore client and brings the answer back.
 * The script's call reaches SubmitToServer, which hands the typed texts to the client and, if a
 * request started, begins the timed updates. Update then polls that same client until it answers.
 * A failure leaves the dialog open with a message, while a success sets a script global and pops
 * the dialog. The static setup function works without a window and supplies the values the dialog
 * opens with.
 */
#include "engine/online/server_submit.h"

#include "engine/online/hiscore_services.h"
#include "engine/online/hiscore_window.h"
#include "engine/online/qm_hiscores.h"
#include "engine/online/submit_setup_vars.h"
#include "engine/render/markup.h"
#include "engine/script/script_binding.h"
#include "engine/windows/button.h"
#include "engine/windows/message.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/text.h"
#include "engine/windows/text_edit.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

namespace {

// The preference that keeps the name of the last anonymous submission.
constexpr const char* kAnonymousNamePreference = "_anonusername";

}  // namespace

TServerSubmit::TServerSubmit() {
  if (lua_State* L = GetWindowScriptState()) bindings_.Add(L, "SubmitToServer", this, &TServerSubmit::SubmitToServer);
}

// The bindings hold this window's address, so they must go before it does, or a script call would
// reach a dead object.
TServerSubmit::~TServerSubmit() { bindings_.RemoveAll(); }

TWindow* TServerSubmit::Create() { return new TServerSubmit(); }

void TServerSubmit::Register(TWindowManager* manager) {
  if (!manager) return;
  manager->RegisterWindowType("SubmitWindow", GetFactory());
  if (TWindowScript* script = manager->GetScript()) {
    BindScriptFunction(script->GetState(), "GetLuaServerSubmitSetupVars", &TServerSubmit::GetLuaServerSubmitSetupVars);
  }
}

// Services and client are looked up separately and either may be missing; the values they would
// fill then keep their defaults, and the script text is built all the same.
TString TServerSubmit::GetLuaServerSubmitSetupVars(bool medals_mode) {
  SubmitSetupValues values;
  values.medals_mode = medals_mode;
  if (HiscoreServices* services = GetHiscoreServices()) {
    values.anonymous_name = services->GetUserPreference(kAnonymousNamePreference);
  }
  if (TQmHiscores* client = GetServicesHiscores()) {
    values.has_account = client->GetAccount(&values.account_name, &values.password);
    if (!medals_mode) client->GetUserScore(2, &values.eligible_score, nullptr, nullptr, 0);
  }
  return BuildSubmitSetupVars(values);
}

// A typed account wins over a typed name. The client tells the two cases apart by the password
// alone, which is why the anonymous branch passes an empty one.
void TServerSubmit::SubmitToServer(const TString& name, const TString& account, const TString& password,
                                   bool remember, bool medals_mode) {
  const int what = medals_mode ? kSubmitMedals : kSubmitScore | kSubmitMedals;
  TQmHiscores* client = GetServicesHiscores();
  const TString& sent_name = account.IsEmpty() ? name : account;
  bool started = false;
  if (!account.IsEmpty()) {
    started = client && client->Submit(account.CStr(), password.CStr(), remember, what);
  } else {
    if (HiscoreServices* services = GetHiscoreServices()) {
      // Saved before the client checks the name, so a refused name is offered again too.
      services->SetUserPreference(kAnonymousNamePreference, name);
    }
    started = client && client->Submit(name.CStr(), "", false, what);
  }
  // Runs before ShowFailure, so that the failure has the last word on which parts of the layout
  // are visible.
  RunScript("SwitchModes(true)");
  // A refused submission starts no request: polling would read the answer
  // of an earlier one and could report it as this one's success.
  if (!started) {
    // Submit gives only false, so the name is checked once more to pick the message.
    ShowFailure(TQmHiscores::IsValidUserName(sent_name.CStr()) ? kSubmitNothingMessage : kSubmitNameRefusedMessage);
    return;
  }
  StartAnimation(kHiscorePollIntervalMs, true, true, false);
}

void TServerSubmit::ShowFailure(const TString& message) {
  if (TWindow* error = FindChild("submiterror", -1); error && error->IsKindOf(TText::GetFactory())) {
    error->Show();
    // The message can come from the service; escaping makes markup characters in it appear as
    // plain text.
    static_cast<TText*>(error)->SetLabel(EscapeMarkup(message));
  }
  if (TWindow* connect = FindChild("submitconnect", -1)) connect->Hide();
  if (TWindow* ok = FindChild("submiterrorok", -1)) ok->Show();
}

// True asks for another poll and false ends the polling, so every outcome except busy returns
// false.
bool TServerSubmit::Update() {
  TQmHiscores* client = GetServicesHiscores();
  if (!client) return false;
  char message[512] = "";
  bool accepted = false;
  const int result = client->Poll(message, sizeof message, &accepted);
  if (result == kHiscorePollBusy) return true;
  if (result == kHiscorePollFailed) {
    ShowFailure(message);
    return false;
  }
  // Set before the pop, so the value is in place when the dialog closes.
  RunScript(accepted ? "gReturnValue='qualified'" : "gReturnValue='success'");
  TWindowManager* manager = GetWindowManager();
  // Outside a modal dialog there is nothing to pop, and only the script value is set.
  if (TModalWindow* modal = GetModalParent(); manager && modal) manager->DoPopModal(modal->GetIdString());
  return false;
}

bool TServerSubmit::OnMessage(TMessage* message) {
  if (!message || message->type != kTextEditChanged) return false;
  if (TWindow* submit = FindChild("submittoserver", -1)) {
    // Both fields are read at each change: clearing the account while a name is still typed keeps
    // the button shown.
    if (EditHoldsText("nameedit") || EditHoldsText("accountedit")) {
      submit->Show();
    } else {
      submit->Hide();
      // Hidden under the pointer, it would keep its hover look.
      if (TButton* button = TButton::Cast(submit)) button->OnMouseLeave();
    }
  }
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
  return true;
}

// The kind is checked before the cast, and a child that is missing or no text edit counts as
// empty.
bool TServerSubmit::EditHoldsText(const char* name) {
  TWindow* edit = FindChild(name, -1);
  return edit && edit->IsKindOf(TTextEdit::GetFactory()) && !static_cast<TTextEdit*>(edit)->GetLabel().IsEmpty();
}

void TServerSubmit::RunScript(const char* text) {
  if (TWindowManager* manager = GetWindowManager()) manager->RunScriptString(this, text);
}
