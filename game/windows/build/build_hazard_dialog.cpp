/*
 * Shows which hazard kinds can be placed and reports the player's choice. Showing and hiding a
 * kind ends in ShowKind, which looks its windows up by name on each call and, when showing, also
 * writes the texts. The script buttons go the other way, through ReportType with the type code.
 */
#include "game/windows/build/build_hazard_dialog.h"

#include "engine/windows/window_script.h"
#include "game/windows/build/panel_texts.h"
#include "game/windows/window_parts.h"

namespace {

constexpr const char* kHazardOwner = "BuildHazardDialog";
constexpr const char* kHazardSewageButton = "Btn_Sewage";
constexpr const char* kHazardSewageGreyed = "Btn_Sewage_Disabled";
constexpr const char* kHazardPrisonButton = "Btn_Prison";
constexpr const char* kHazardPrisonGreyed = "Btn_Prison_Disabled";

}  // namespace

BuildHazardDialog::BuildHazardDialog() {
  // Without a script state no function is registered, and the panel is still built.
  if (lua_State* L = GetWindowScriptState()) {
    type_bindings_.Add(L, "OnBuildHazardButtonSewage", this, &BuildHazardDialog::OnBuildHazardButtonSewage);
    type_bindings_.Add(L, "OnBuildHazardButtonPrison", this, &BuildHazardDialog::OnBuildHazardButtonPrison);
  }
}

BuildHazardDialog::~BuildHazardDialog() = default;

TWindow* BuildHazardDialog::Create() { return new BuildHazardDialog(); }

void BuildHazardDialog::PostInit(TWindowStyle* style) {
  (void)style;
  Close();
  title_ = BindPanelText(this, kHazardOwner, "buildhazard_title");
  amount_ = BindPanelText(this, kHazardOwner, "buildhazardamount_text");
  building_text_ = BindPanelText(this, kHazardOwner, "buildhazard_buildingtext");
}

void BuildHazardDialog::Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) {
  // The base opens first, so the hiding below has the last word on what is visible.
  BuildView::Open(board, zoom, district_id);
  EnableBuyCancel(false);
  // The greyed windows are hidden by name here because EnableButtons(false) leaves them alone, and
  // an earlier offer would still show.
  for (const char* name : {kHazardSewageButton, kHazardSewageGreyed, kHazardPrisonButton, kHazardPrisonGreyed}) {
    ShowChild(FindChild(name), false);
  }
}

void BuildHazardDialog::EnableButtons(bool on, bool with_look) {
  EnableBuyCancel(on);
  ShowSewageButton(on, with_look);
  // Prison comes last, so switching both kinds on leaves its name in the texts.
  ShowPrisonButton(on, with_look);
}

void BuildHazardDialog::ShowSewageButton(bool on, bool with_look) {
  ShowKind(kHazardSewageButton, kHazardSewageGreyed, "hazard.sewageplant", on, with_look);
}

void BuildHazardDialog::ShowPrisonButton(bool on, bool with_look) {
  ShowKind(kHazardPrisonButton, kHazardPrisonGreyed, "hazard.prison", on, with_look);
}

void BuildHazardDialog::ShowKind(const char* button, const char* greyed, const char* name_label, bool on,
                                 bool with_look) {
  ShowChild(FindChild(button), on);
  // Without look the greyed window keeps its last state: shown with its button, it stays when only
  // the button goes.
  if (with_look) ShowChild(FindChild(greyed), on);
  // Hiding a kind leaves the texts naming the one shown last.
  if (!on) return;
  const TString kind = LocalText(name_label);
  SetPanelText(title_, LocalText("buildtitle") + ' ' + kind);
  SetPanelText(building_text_, kind);
}

void BuildHazardDialog::SetAmount(int building_type, int count) {
  (void)building_type;
  SetPanelText(amount_, SpacedCountText(count));
}

void BuildHazardDialog::ShowTypeButton(int building_type, bool shown) {
  if (building_type == kSewageType) {
    ShowSewageButton(shown, true);
  } else if (building_type == kPrisonType) {
    ShowPrisonButton(shown, true);
  }
}
