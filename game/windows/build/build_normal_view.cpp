/*
 * Runs the panel on which level pieces are chosen, and built pieces are merged and unmerged.
 * Script functions pass clicks to the BuildListener, while the setters fill the rows and texts.
 * Two separate records serve merging: merge_map_ ties a built piece to the button beside it and is
 * rebuilt at each refresh, while merges_ ties a new piece to the one it replaced and lasts until
 * the merge is undone or the board released. PostInit must run before amounts are set, because
 * StackRows computes from the positions recorded there.
 */
#include "game/windows/build/build_normal_view.h"

#include <algorithm>

#include "engine/foundation/trace_log.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/base/kestrane_button.h"
#include "game/base/log_message.h"
#include "game/rules/building.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/windows/window_parts.h"

// Sections: [Life] [Rows and texts] [Merge buttons] [Merges]

namespace {

constexpr const char* kNormalPanelOwner = "BuildNormalView";

struct NormalRowNames {
  const char* button;
  const char* amount;
  const char* cost;
};
// The row index is also the type code that ChooseType reports: 0 to 2 residential, 3 to 5
// industry, each by rising level. Reordering the table would make a button report another row's
// type.
constexpr NormalRowNames kNormalRowNames[BuildNormalView::kRowCount] = {
    {"Btn_Residential_Level1", "build_residentialamount_text", "build_residentialcost_text"},
    {"Btn_Residential_Level2", "build_residentialdoubleamount_text", "build_residentialdoublecost_text"},
    {"Btn_Residential_Level3", "build_residentialtoweramount_text", "build_residentialtowercost_text"},
    {"Btn_Industry_Level1", "build_industryamount_text", "build_industrycost_text"},
    {"Btn_Industry_Level2", "build_industrydoubleamount_text", "build_industrydoublecost_text"},
    {"Btn_Industry_Level3", "build_industrytoweramount_text", "build_industrytowercost_text"},
};

// A text that was not bound is skipped, so the setters below need no check of their own.
void SetNormalLabel(TText* text, const TString& label) {
  if (text) text->SetLabel(label);
}

}  // namespace

// [Life]

BuildNormalView::BuildNormalView() {
  if (lua_State* L = GetWindowScriptState()) {
    type_bindings_.Add(L, "OnBuildButtonResidential", this, &BuildNormalView::OnBuildButtonResidential);
    type_bindings_.Add(L, "OnBuildButtonResidentialDouble", this, &BuildNormalView::OnBuildButtonResidentialDouble);
    type_bindings_.Add(L, "OnBuildButtonResidentialTower", this, &BuildNormalView::OnBuildButtonResidentialTower);
    type_bindings_.Add(L, "OnBuildButtonIndustry", this, &BuildNormalView::OnBuildButtonIndustry);
    type_bindings_.Add(L, "OnBuildButtonIndustryDouble", this, &BuildNormalView::OnBuildButtonIndustryDouble);
    type_bindings_.Add(L, "OnBuildButtonIndustryTower", this, &BuildNormalView::OnBuildButtonIndustryTower);
    type_bindings_.Add(L, "OnBuildButtonMerge", this, &BuildNormalView::OnBuildButtonMerge);
  }
}

BuildNormalView::~BuildNormalView() = default;

TWindow* BuildNormalView::Create() { return new BuildNormalView(); }

void BuildNormalView::PostInit(TWindowStyle* style) {
  // No fit nor placement: the panel covers the view as laid out.
  (void)style;
  Close();
  FindButtons();
  for (int row = 0; row < kRowCount; ++row) {
    const NormalRowNames& names = kNormalRowNames[row];
    Row& r = rows_[static_cast<size_t>(row)];
    r.button = BindChild(this, kNormalPanelOwner, names.button);
    r.amount = BindTypedChild<TText>(this, kNormalPanelOwner, names.amount);
    r.cost = BindTypedChild<TText>(this, kNormalPanelOwner, names.cost);
    // The picture's name derives from the button's, such as "Btn_Residential_Level1_picture", so
    // renaming a button in the layout means renaming its picture too.
    r.picture = BindChild(this, kNormalPanelOwner, (TString(names.button) + "_picture").CStr());
    const std::array<TWindow*, kRowWindows> windows = WindowsOf(r);
    for (int i = 0; i < kRowWindows; ++i) {
      // Recorded before StackRows moves anything. The index follows WindowsOf: 0 button, 1 amount,
      // 2 cost, 3 picture.
      if (windows[i]) r.laid_out[i] = TPoint{windows[i]->GetRect().left, windows[i]->GetRect().top};
    }
    // The cast gives null for a missing window or one of another class; the hint then keeps its
    // default, and StackRows skips it by the same cast.
    if (auto* button = dynamic_cast<KestraneButton*>(r.button)) r.hint = button->GetTooltipPoint();
  }
  units_left_text_ = BindTypedChild<TText>(this, kNormalPanelOwner, "build_left_text");
  units_total_text_ = BindTypedChild<TText>(this, kNormalPanelOwner, "build_total_text");
  total_cost_text_ = BindTypedChild<TText>(this, kNormalPanelOwner, "build_totalcost_text");
  money_text_ = BindTypedChild<TText>(this, kNormalPanelOwner, "build_currentmoneyvalue_text");
}

void BuildNormalView::Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) {
  // Opening an open panel changes nothing, so its merge buttons and modes survive a repeated call.
  if (IsOpen()) return;
  BuildView::Open(board, zoom, district_id);
  for (int i = 0; i < kMergeButtonCount; ++i) {
    // Positions count from 0, names from 1: position 0 is "Btn_Merge1", position 11 "Btn_Merge12".
    const TString name = TString::Format("Btn_Merge%d", i + 1);
    merge_buttons_[static_cast<size_t>(i)] = BindTypedChild<KestraneButton>(this, kNormalPanelOwner, name.CStr());
  }
  HideMergeButtons();
  RefreshMergeButtons();
  // The panel starts with Buy, Cancel and the level buttons off; the merge buttons found above are
  // not affected.
  EnableButtons(false);
}

bool BuildNormalView::OnMouseMove(TPoint point) {
  if (IsShown()) {
    BuildView::OnMouseMove(point);
    // In place mode the merge buttons stay hidden (a rebuild would show
    // them beside the piece being placed).
    if (GetMode() == kModeChoose) RefreshMergeButtons();
  }
  return true;
}

// Asks the base first and then reads the mode back, so that the merge buttons follow the mode in
// force rather than the one requested.
void BuildNormalView::SetMode(int mode) {
  BuildView::SetMode(mode);
  if (GetMode() != mode) return;  // refused
  if (mode == kModeChoose) {
    RefreshMergeButtons();
  } else {
    HideMergeButtons();
  }
}

// [Rows and texts]

void BuildNormalView::ChooseType(int code) {
  // Without a listener the click is dropped.
  if (BuildListener* listener = GetListener()) listener->OnBuildingTypeChosen(code);
}

// Switches the buttons only; a row's amount, cost and picture follow SetLevelAmount.
void BuildNormalView::EnableButtons(bool enabled) {
  EnableBuyCancel(enabled);
  for (int row = 0; row < kRowCount; ++row) ShowLevelButton(row, enabled);
}

void BuildNormalView::ShowLevelButton(int row, bool shown) {
  if (IsRow(row)) ShowChild(rows_[static_cast<size_t>(row)].button, shown);
}

void BuildNormalView::SetLevelAmount(int row, int count) {
  if (!IsRow(row)) return;
  Row& r = rows_[static_cast<size_t>(row)];
  SetNormalLabel(r.amount, TString::Format("x %d", count));
  // A level with no piece left offers nothing: its row goes. Otherwise its
  // picture stands under its button, for the times the button is off.
  r.listed = count > 0;
  ShowChild(r.amount, r.listed);
  ShowChild(r.cost, r.listed);
  ShowChild(r.picture, r.listed);
  // Restacks on every change of amount, since one row coming or going moves those below it.
  StackRows();
}

std::array<TWindow*, BuildNormalView::kRowWindows> BuildNormalView::WindowsOf(const Row& row) {
  return {row.button, row.amount, row.cost, row.picture};
}

// Closes the gaps left by unlisted rows. With buttons laid out at y 100, 140 and 180 and row 1
// unlisted, row 2 takes slot 1: its shift is 140 - 180 = -40, and its windows move up by 40. The
// slot can't pass the row's own index, so it stays within the array.
void BuildNormalView::StackRows() {
  size_t slot = 0;
  for (const Row& r : rows_) {
    // An unlisted row takes no slot and keeps its old position until it is listed again.
    if (!r.listed) continue;
    // The button's height stands for the whole row, so the row's windows keep their distances from
    // each other.
    const int32_t shift = rows_[slot++].laid_out[0].y - r.laid_out[0].y;
    const std::array<TWindow*, kRowWindows> windows = WindowsOf(r);
    for (int i = 0; i < kRowWindows; ++i) {
      // Counts from the layout, not from the current place; otherwise repeated calls would add up
      // their shifts.
      if (windows[i]) windows[i]->SetPosition(r.laid_out[i].x, r.laid_out[i].y + shift);
    }
    if (auto* button = dynamic_cast<KestraneButton*>(r.button)) {
      // The hint has a position of its own and must be moved along with the button.
      button->SetTooltipOffset(TPoint{r.hint.x, r.hint.y + shift});
    }
  }
}

void BuildNormalView::SetLevelCost(int row, int32_t money) {
  if (IsRow(row)) SetNormalLabel(rows_[static_cast<size_t>(row)].cost, LocalText("cost", MoneyText(money)));
}

void BuildNormalView::SetTotalCost(int32_t money) { SetNormalLabel(total_cost_text_, LocalText("totalcost", MoneyText(money))); }

void BuildNormalView::SetCurrentMoney(int32_t money) { SetNormalLabel(money_text_, MoneyLabel(money)); }

void BuildNormalView::SetUnitsLeft(int count) { SetNormalLabel(units_left_text_, TString::Format("%d", count)); }

void BuildNormalView::SetUnitsTotal(int count) { SetNormalLabel(units_total_text_, TString::Format("%d", count)); }

// [Merge buttons]

KestraneButton* BuildNormalView::GetMergeButton(int position) const {
  if (position < 0 || position >= kMergeButtonCount) return nullptr;
  return merge_buttons_[static_cast<size_t>(position)];
}

BuildingViewInterface* BuildNormalView::GetMergeTarget(int position) const {
  for (const MergeEntry& entry : merge_map_) {
    if (entry.position == position) return entry.built;
  }
  return nullptr;
}

void BuildNormalView::HideMergeButtons() {
  for (KestraneButton* button : merge_buttons_) ShowChild(button, false);
  // Clearing the map together with the hiding frees every position; an entry left behind would
  // keep its button reserved.
  merge_map_.clear();
}

// Gives the lowest position that has a bound button and no entry, or -1 when none is left.
int BuildNormalView::FreeMergePosition() const {
  for (int i = 0; i < kMergeButtonCount; ++i) {
    if (merge_buttons_[static_cast<size_t>(i)] && !GetMergeTarget(i)) return i;
  }
  return -1;
}

// Rebuilds the buttons from nothing, so a piece may get another position each time. A position is
// good only until the next refresh.
void BuildNormalView::RefreshMergeButtons() {
  // Comes before the board check, so that without a board no button stays visible.
  HideMergeButtons();
  BoardViewInterface* board = GetBoard();
  if (!board) return;
  // A copy: the listener may change the district's pieces while it answers.
  const std::vector<BuildingViewInterface*> views = board->GetDistrictBuildingViews(GetDistrictId());
  for (BuildingViewInterface* view : views) {
    if (!IsBuiltPiece(view)) continue;
    BuildListener* listener = GetListener();
    // The listener decides which built pieces get a button; without one there are none.
    if (listener && listener->OnMergeCandidate(view)) ShowMergeButton(view, true);
  }
}

void BuildNormalView::ShowMergeButton(BuildingViewInterface* built, bool shown) {
  if (!built) return;
  // A piece has at most one entry, which is found by its view pointer.
  auto entry = std::find_if(merge_map_.begin(), merge_map_.end(), [built](const MergeEntry& e) { return e.built == built; });
  if (!shown) {
    if (entry == merge_map_.end()) return;
    ShowChild(GetMergeButton(entry->position), false);
    merge_map_.erase(entry);
    return;
  }
  // A piece that has a button keeps it, so a repeated call only moves the button to the piece's
  // present screen position.
  int position = entry != merge_map_.end() ? entry->position : FreeMergePosition();
  // With all buttons in use the piece goes without one, and only the log tells.
  if (position < 0) {
    TraceLog("%s: no free merge button for piece %d\n", kNormalPanelOwner, built->GetBuildingId());
    return;
  }
  if (entry == merge_map_.end()) merge_map_.push_back(MergeEntry{built, position});
  // Not null: positions in the map come from FreeMergePosition, which passes over unbound buttons.
  KestraneButton* button = GetMergeButton(position);
  const TVec2 q = GetBoard() ? GetBoard()->GetBuildingScreenPosition(built) : TVec2(0, 0);
  // The casts drop the fraction: a piece at (200.7, 90.2) gives 200 and 90, so the button stands
  // at x 185 and its hint at x 150.
  const int x = static_cast<int>(q.x);
  const int y = static_cast<int>(q.y);
  button->SetPosition(x + kMergeButtonOffset, y);
  button->SetTooltipOffset(TPoint{x + kMergeTooltipOffset, y});
  ShowChild(button, true);
}

void BuildNormalView::OnBuildButtonMerge(int position) {
  // A copy: the listener's merge and the rebuild below change the map.
  BuildingViewInterface* built = GetMergeTarget(position);
  // A position that is not in use, or out of range, has no target and is ignored.
  if (!built) return;
  if (BuildListener* listener = GetListener()) listener->OnMerge(built);
  RefreshMergeButtons();
}

// [Merges]

void BuildNormalView::MergeInto(BuildingViewInterface* chosen, BuildingViewInterface* built) {
  BoardViewInterface* board = GetBoard();
  Building* new_piece = chosen ? chosen->GetBuilding() : nullptr;
  const Building* old_piece = built ? built->GetBuilding() : nullptr;
  // Everything is checked before the first change, so a refused merge leaves board and lists as
  // they were.
  if (!board || !new_piece || !old_piece || chosen == built) {
    TraceLog("%s: merge without %s\n", kNormalPanelOwner, board ? "two pieces" : "a board");
    return;
  }
  const int district = GetDistrictId();
  // The replaced piece joins the placed list: undoing the turn brings it
  // back.
  std::vector<BuildingViewInterface*>& placed = Placed();
  // Added only when absent, so the list holds the piece once.
  if (std::find(placed.begin(), placed.end(), built) == placed.end()) placed.push_back(built);
  board->DetachBuildingView(built, district);
  const int rotation = built->GetRotation();
  // The saved rotation carries the old piece's turn through the merge: UndoMerge reads it back
  // from the merged piece.
  chosen->SetSavedRotation(rotation);
  chosen->SetRotation(rotation);
  // Fixed in the old piece's cell until UndoMerge makes it movable again.
  chosen->SetMovable(false);
  new_piece->SetPosition(old_piece->GetX(), old_piece->GetY());
  board->AttachBuildingView(new_piece->GetId(), district);
  // Laid out at its new cell (the turn above laid it out at its old one).
  chosen->Relayout();
  // Kept so that a cancel can find the merge; UndoMerge removes the pair again.
  merges_.emplace_back(chosen, built);
  Notify(&BuildListener::OnRotate, chosen);
  SelectBuilding(chosen);
  Notify(&BuildListener::OnBuildingSelected, GetCurrent());
  // Returning to choose mode also rebuilds the merge buttons, which is needed now that the
  // district's pieces have changed.
  SetMode(kModeChoose);
}

void BuildNormalView::UndoMerge(BuildingViewInterface* merged, BuildingViewInterface* restored) {
  BoardViewInterface* board = GetBoard();
  const Building* merged_piece = merged ? merged->GetBuilding() : nullptr;
  Building* restored_piece = restored ? restored->GetBuilding() : nullptr;
  if (!board || !merged_piece || !restored_piece || merged == restored) {
    TraceLog("%s: merge undone without %s\n", kNormalPanelOwner, board ? "two pieces" : "a board");
    return;
  }
  const int district = GetDistrictId();
  std::vector<BuildingViewInterface*>& placed = Placed();
  board->DetachBuildingView(merged, district);
  placed.erase(std::remove(placed.begin(), placed.end(), merged), placed.end());
  // Forgotten here, so that a later cancel does not report this merge again.
  ForgetMerge(merged);
  for (BuildingViewInterface* view : board->GetDistrictBuildingViews(district)) {
    // Detaches a view that already stands under the restored piece's id, so that attaching it
    // below does not add it twice. The loop ends at once because detaching may change the list
    // being walked.
    if (view && view->GetBuildingId() == restored->GetBuildingId()) {
      board->DetachBuildingView(view, district);
      break;
    }
  }
  // Takes the restored piece off the placed list, which MergeInto puts it on.
  placed.erase(std::remove(placed.begin(), placed.end(), restored), placed.end());
  restored_piece->SetPosition(merged_piece->GetX(), merged_piece->GetY());
  // The rotation comes from the value MergeInto saved, not from the merged piece's present one.
  restored->SetRotation(merged->GetSavedRotation());
  board->AttachBuildingView(restored_piece->GetId(), district);
  Notify(&BuildListener::OnRotate, restored);
  // The piece that stands again is selected: the merged one is off the
  // board and must not keep the placement buttons.
  SelectBuilding(restored);
  Notify(&BuildListener::OnBuildingSelected, GetCurrent());
  SetMode(kModeChoose);
  // Back in the pool, the merged piece moves again when chosen next.
  merged->SetMovable(true);
}

void BuildNormalView::ReleaseBoard() {
  BuildView::ReleaseBoard();
  HideMergeButtons();
  // Pairs still kept here are dropped without a report to the listener.
  merges_.clear();
}

void BuildNormalView::ForgetMerge(BuildingViewInterface* merged) {
  // Matches on the new piece, the first of the pair.
  merges_.erase(std::remove_if(merges_.begin(), merges_.end(), [merged](const auto& m) { return m.first == merged; }),
                merges_.end());
}

void BuildNormalView::UndoStandingMerges() {
  BoardViewInterface* board = GetBoard();
  // Newest first; the listener's UndoMerge forgets each pair as it runs.
  while (!merges_.empty()) {
    // Newest first matters for chains. If B replaced A and then C replaced B, C is reported first;
    // undoing that puts B back, so B is found standing and reported next. In the other order B
    // would be off the board and skipped.
    BuildingViewInterface* merged = merges_.back().first;
    // Removed before the report, so the loop ends even if the listener undoes nothing.
    merges_.pop_back();
    // Read again on each pass, because the undo before it may have put a piece back. Without a
    // board the list is empty, and the pairs drain away unreported.
    const std::vector<BuildingViewInterface*> standing =
        board ? board->GetDistrictBuildingViews(GetDistrictId()) : std::vector<BuildingViewInterface*>{};
    if (std::find(standing.begin(), standing.end(), merged) == standing.end()) continue;
    Notify(&BuildListener::OnDestroy, merged);
  }
}
