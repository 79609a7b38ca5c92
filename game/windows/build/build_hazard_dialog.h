#pragma once
// BuildHazardDialog: the build panel ("buildsewagedialog") on which a
// chance card has the player place a sewage plant (type 15) or a prison
// (type 16) on a district, with the placement interaction of BuildView.
// Each kind has its button ("Btn_Sewage", "Btn_Prison") and, in the same
// place, a greyed-out window named after it with "_Disabled"; the greyed
// window follows the button only when asked "with look", so that after a
// choice the chosen kinds stay visible greyed out.
//
// Children: the five placement buttons, the four kind windows (looked up
// when needed) and the texts "buildhazard_title", "buildhazardamount_text",
// "buildhazard_buildingtext".
//
// Main thread only.
#include "engine/script/script_bindings.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "game/windows/build/build_view.h"

class TText;

class BuildHazardDialog : public BuildView, public BuildHazardViewInterface {
 public:
  static constexpr int kSewageType = 15;
  static constexpr int kPrisonType = 16;

  BuildHazardDialog();
  ~BuildHazardDialog() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "BuildHazardDialog"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || BuildView::IsKindOf(class_id);
  }
  // Closes the panel and binds the texts (not the base's post-initialisation).
  void PostInit(TWindowStyle* style) override;

  // The base's open, then Buy, Cancel and all four kind windows hidden, also
  // when the panel was open already.
  void Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) override;

  void EnableButtons(bool on, bool with_look);
  // The button shown or hidden; with look, its greyed window alike. Showing
  // it names the kind in the title and the building text.
  void ShowSewageButton(bool on, bool with_look);
  void ShowPrisonButton(bool on, bool with_look);
  // The count text ("x 2"); the type is not used.
  void SetAmount(int building_type, int count);

  // BuildHazardViewInterface: the presenter disables without touching the
  // looks (what was offered stays greyed out) and shows each allowed kind
  // with its look.
  void EnableButtons(bool enabled) override { EnableButtons(enabled, false); }
  // 15 and 16; any other type does nothing.
  void ShowTypeButton(int building_type, bool shown) override;
  void SetAmount(int amount) override { SetAmount(-1, amount); }

  // The script functions.
  void OnBuildHazardButtonSewage() { ReportType(kSewageType); }
  void OnBuildHazardButtonPrison() { ReportType(kPrisonType); }

 private:
  void ShowKind(const char* button, const char* greyed, const char* name_label, bool on, bool with_look);

  TText* title_ = nullptr;
  TText* amount_ = nullptr;
  TText* building_text_ = nullptr;
  TScriptBindings type_bindings_;
};
