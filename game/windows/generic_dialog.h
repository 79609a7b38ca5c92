#pragma once
// GenericDialog: the game screen's shared yes/no question
// ("generic_dialog"). The caller sets the title, body and button labels
// (already localised) and installs itself as listener; a press answers 0
// (yes) or 1 (no), plays its sound and hides the dialog. With an empty no
// label a single yes button stands centred where the pair stood. The shade
// "modal_background" covers the screen while it is open.
//
// The buttons' places are taken once per process, at the first Setup, so
// that moving the yes button never shifts the next dialog's layout.
//
// Main thread only.
#include "engine/script/script_bindings.h"
#include "game/base/game_child_window.h"
#include "game/view_interfaces/dialog_interfaces.h"

class TButton;
class TText;

class GenericDialog : public GameChildWindow, public GenericDialogInterface {
 public:
  static constexpr int kYesSound = 85;
  static constexpr int kNoSound = 79;
  static constexpr int kAffirmative = 0;
  static constexpr int kNegative = 1;

  // The places every generic dialog's buttons take (parent coordinates).
  struct Layout {
    bool filled = false;
    int yes_left = 0;
    int no_left = 0;
    int no_width = 0;
    int single_left = 0;
  };

  GenericDialog();
  ~GenericDialog() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "GenericDialog"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || GameChildWindow::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;

  // Show and Hide take the shade along.
  void Show() override;
  void Hide() override;

  // GenericDialogInterface.
  void SetListener(GenericDialogListener* listener) override { listener_ = listener; }
  GenericDialogListener* GetListener() const override { return listener_; }
  void Setup(const TString& title, const TString& body, const TString& yes, const TString& no) override;

  // The script functions.
  void OnAffirmative() { Answer(kAffirmative, kYesSound); }
  void OnNegative() { Answer(kNegative, kNoSound); }

  int GetResult() const { return result_; }
  static const Layout& GetLayout();
  // Forgets the taken places (tests).
  static void ResetLayout();

 private:
  void Answer(int result, int sound);

  GenericDialogListener* listener_ = nullptr;
  TButton* yes_ = nullptr;
  TButton* no_ = nullptr;
  TText* title_ = nullptr;
  TText* body_ = nullptr;
  TWindow* shade_ = nullptr;
  int result_ = kAffirmative;
  TScriptBindings bindings_;
};
