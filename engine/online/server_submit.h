#pragma once
// TServerSubmit: the submission window (window type "SubmitWindow"). Its
// layout script calls "SubmitToServer" with what the player typed; the
// window sends the user's score or medals with an account or anonymously,
// polls the answer, and either shows the failure or ends its modal dialog
// with "gReturnValue" set to 'qualified' or 'success'. A submission the
// client refuses to send shows its failure at once. The layout defines
// "SwitchModes", run with true when a submission starts.
//
// TServerSubmit::Register also binds the plain global
// "GetLuaServerSubmitSetupVars" (medals mode) -> the script text that fills
// the dialog's globals (submit_setup_vars.h).
#include "engine/foundation/tstring.h"
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"

class TWindowManager;

// Shown when a submission cannot start: the name holds characters the
// service does not take, or there is no score or medal to send.
inline constexpr const char* kSubmitNameRefusedMessage =
    "This name cannot be submitted. Please use letters without accents, digits and common signs.";
inline constexpr const char* kSubmitNothingMessage = "There is no score or medal to submit.";

class TServerSubmit : public TWindow {
 public:
  TServerSubmit();
  ~TServerSubmit() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TServerSubmit"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  // Registers "SubmitWindow" and binds "GetLuaServerSubmitSetupVars".
  static void Register(TWindowManager* manager);
  static TString GetLuaServerSubmitSetupVars(bool medals_mode);

  // Takes text-edit changes only: "submittoserver" shows while a name or an
  // account is typed.
  bool OnMessage(TMessage* message) override;
  // The poll of the submission; ends once it answered (a failure is not
  // polled again, so the layout may dismiss it).
  bool Update() override;

  // [Script function] An empty account submits anonymously under the name.
  void SubmitToServer(const TString& name, const TString& account, const TString& password, bool remember,
                      bool medals_mode);

 private:
  // "submiterror" shows the message, "submitconnect" hides and
  // "submiterrorok" shows.
  void ShowFailure(const TString& message);
  bool EditHoldsText(const char* name);
  void RunScript(const char* text);

  TScriptBindings bindings_;
};
