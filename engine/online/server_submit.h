#pragma once
// TServerSubmit: the submission window (window type "SubmitWindow"). Its
// layout script calls "SubmitToServer" with what the player typed; the
// window sends the user's score or medals with an account or anonymously,
// polls the answer, and either shows the failure or ends its modal dialog
// with "gReturnValue" set to 'qualified' or 'success'. The layout defines
// "SwitchModes", run with true when a submission starts.
//
// TServerSubmit::Register also binds the plain global
// "GetLuaServerSubmitSetupVars" (medals mode) -> the script text that fills
// the dialog's globals (submit_setup_vars.h).
#include "engine/foundation/tstring.h"
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"

class TWindowManager;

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
  // The poll of the submission; ends once it answered.
  bool Update() override;

  // [Script function] An empty account submits anonymously under the name.
  void SubmitToServer(const TString& name, const TString& account, const TString& password, bool remember,
                      bool medals_mode);

 private:
  bool EditHoldsText(const char* name);
  void RunScript(const char* text);

  TScriptBindings bindings_;
};
