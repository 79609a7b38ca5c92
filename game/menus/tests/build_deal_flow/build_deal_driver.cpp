/*
 * Plays a seat's builds and offers on the screen by sending mouse events, a small step before each
 * frame. BeforeFrame picks the first pending command that Takes accepts, Begin resets the progress
 * for a new question, and StepBuild or StepOffer then advances by one click at most. How far an
 * answer has gone is held in step_ and, for offers, in presses_ and next_press_, so a step that
 * finds its window not shown returns and is tried again on the next frame. Builds and offers are
 * written down with the policy just before the click that commits them. The first fault stops the
 * driver for good.
 */
#include "game/menus/tests/build_deal_flow/build_deal_driver.h"

#include <algorithm>

#include "engine/foundation/event.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window.h"
#include "engine/windows/window_manager.h"
#include "game/menus/tests/build_deal_flow/answer_book.h"
#include "game/presentation/commands/qm_build_panel_command.h"
#include "game/presentation/commands/qm_deal_command.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/presentation/tests/humanplay/screen_input.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/command.h"
#include "game/rules/deal_offer.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/real_estate_map.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "game/view_interfaces/game_views.h"
#include "game/windows/build/build_normal_view.h"
#include "game/windows/deal/deal_dialog.h"

// Sections: [Input] [Build] [Offer]

namespace {

// The normal panel's row buttons; a row's code is its piece type.
constexpr const char* kFlowRowButtons[BuildNormalView::kRowCount] = {
    "Btn_Residential_Level1", "Btn_Residential_Level2", "Btn_Residential_Level3",
    "Btn_Industry_Level1",    "Btn_Industry_Level2",    "Btn_Industry_Level3",
};

// Frames one step may wait for the screen before the driver gives up.
constexpr int kFlowStepFrames = 600;

// Rounds to the nearest pixel by adding a half before the cast cuts the fraction: 10.4 becomes 10
// and 10.5 becomes 11. The cast cuts towards zero, so this holds for points on the screen, not for
// clearly negative ones.
TPoint FlowPoint(const TVec2& point) {
  return TPoint{static_cast<int>(point.x + 0.5f), static_cast<int>(point.y + 0.5f)};
}

// The result is the ending of the deal screen's button names, as in "btn_cancel_left". A null
// panel gives "right", so StepOffer may call this before it has checked its own panel.
const char* FlowSideName(const DealDialog* panel) { return panel != nullptr && panel->IsLeft() ? "left" : "right"; }

}  // namespace

BuildDealDriver::BuildDealDriver(TWindowManager* manager, GameWindow* screen, QMGameController* controller,
                                 RecordingPolicy* policy, int seat)
    : manager_(manager), screen_(screen), controller_(controller), policy_(policy), seat_(seat) {}

// The number in front is the length of the command history at the time, which lets a printed
// action be lined up with the commands carried out by then.
void BuildDealDriver::Did(const std::string& what) {
  actions_.push_back(std::to_string(controller_->GetHistory().size()) + ": " + what);
}

// Later faults are dropped, since the first is the one nearest the cause.
void BuildDealDriver::Fail(const std::string& why) {
  if (fault_.empty()) fault_ = why;
}

// Looked up afresh on each call instead of being kept, and null while the controller has no model.
Player* BuildDealDriver::SeatPlayer() const {
  GameModel* model = controller_->GetModel();
  return model != nullptr ? model->GetPlayer(seat_) : nullptr;
}

// Also decides which commands BeforeFrame keeps following: once a deal leaves kWaitOffer it is no
// longer taken, even though the same command is still pending.
bool BuildDealDriver::Takes(Command* command) const {
  if (command->GetPhase() != kPhaseUpdate || SeatPlayer() == nullptr) return false;
  if (auto* build = dynamic_cast<QMBuildPanelCommand*>(command)) {
    return build->GetCurrentPlayer() == SeatPlayer() &&
           (build->GetKind() == kBuildNormal || build->GetKind() == kBuildFree);
  }
  if (auto* deal = dynamic_cast<QMDealCommand*>(command)) {
    // The seat's own offer, once its partner is picked.
    return deal->GetCurrentPlayer() == SeatPlayer() && deal->GetPartner() != nullptr &&
           deal->GetWaitState() == QMDealCommand::kWaitOffer;
  }
  return false;
}

// The same command again changes nothing, so the progress survives from frame to frame. The
// counters builds_seen_, buys_ and offers_ are left alone because they run over the whole game.
void BuildDealDriver::Begin(const Command* command) {
  if (command == current_) return;
  current_ = command;
  step_ = Step::kStart;
  frames_in_step_ = 0;
  presses_.clear();
  next_press_ = 0;
  last_point_ = TPoint{-1, -1};
}

void BuildDealDriver::BeforeFrame() {
  if (!fault_.empty()) return;
  const std::vector<Command*> pending = controller_->GetPendingCommands();
  // A question ended or moved on (an offer answered) starts afresh.
  const auto followed = std::find(pending.begin(), pending.end(), current_);
  // The old pointer is only compared with the pending ones and is followed only when found among
  // them, so a command that has gone is not touched. Clearing it makes Begin start over even if
  // the same deal comes back to ask for another offer.
  if (followed == pending.end() || !Takes(*followed)) current_ = nullptr;
  for (Command* command : pending) {
    if (!Takes(command)) continue;
    Begin(command);
    // Counts frames without progress, as the steps set it back to zero when they advance. With the
    // limit at 600, the 601st such frame is the fault.
    if (++frames_in_step_ > kFlowStepFrames) {
      Fail("the screen did not follow within " + std::to_string(kFlowStepFrames) + " frames at step " +
           std::to_string(static_cast<int>(step_)) + StateText());
      return;
    }
    if (auto* build = dynamic_cast<QMBuildPanelCommand*>(command)) {
      StepBuild(build);
    } else if (auto* deal = dynamic_cast<QMDealCommand*>(command)) {
      StepOffer(deal);
    }
    // One command a frame: a second one that could be taken waits until the first is no longer
    // pending or taken.
    return;
  }
}

// Empty unless the build panel is open, so the text can be added to any timeout message.
std::string BuildDealDriver::StateText() const {
  auto* panel = dynamic_cast<BuildNormalView*>(screen_->GetViews().build_normal);
  if (panel == nullptr || !panel->IsOpen()) return "";
  const BuildingViewInterface* view = panel->GetCurrent();
  const Building* piece = view != nullptr ? view->GetBuilding() : nullptr;
  std::string text = "; panel mode " + std::to_string(panel->GetMode()) + ", target (" + std::to_string(target_.x) +
                     ", " + std::to_string(target_.y) + "), mouse (" + std::to_string(last_point_.x) + ", " +
                     std::to_string(last_point_.y) + ")";
  if (piece != nullptr) {
    text += ", piece " + std::to_string(piece->GetId()) + " at (" + std::to_string(piece->GetX()) + ", " +
            std::to_string(piece->GetY()) + ") rotation " + std::to_string(piece->GetRotation()) +
            (view->IsFloating() ? " floating" : "");
  }
  return text;
}

// [Input]

void BuildDealDriver::MoveTo(TPoint point) { SendMouse(*manager_, kEventMouseMove, point); }

void BuildDealDriver::PressAt(TPoint point) {
  MoveTo(point);
  PressMouse(*manager_, point);
}

// A window that is missing or fails the modal check gets no events and leaves no line in the
// actions.
bool BuildDealDriver::ClickWindow(TWindow* window, const std::string& what) {
  if (window == nullptr || !window->IsShownUpToModal()) return false;
  PressAt(CentreOf(*window));
  Did("click " + what);
  return true;
}

// [Build]

int BuildDealDriver::ChooseRow(QMBuildPanelCommand* build) {
  GameModel* model = build->GetModel();
  District* district = build->GetDistrict();
  const Player* player = build->GetCurrentPlayer();
  if (model == nullptr || district == nullptr || player == nullptr) return -1;
  std::vector<int> rows;
  for (int row = 0; row < BuildNormalView::kRowCount; ++row) {
    // Each row has its own bit in the allowed set: row 3 asks for 1 << 3, which is 8.
    if (!build->IsAllowed(1u << row)) continue;
    // A free build skips the price check, so even a seat without money can choose a row.
    if (build->GetKind() != kBuildFree && district->GetBuildCost(row) > player->GetMoney()) continue;
    const Building* piece = model->GetFreeBuilding(row);
    CityCell cell{};
    // A row counts only if its free piece has a place now; otherwise the seat would pick up a
    // piece it could not drop.
    if (piece == nullptr || !NearestPlace(*model, district->GetId(), *piece, &cell)) continue;
    rows.push_back(row);
  }
  // Also keeps the remainder below from dividing by zero.
  if (rows.empty()) return -1;
  // Takes turns over the rows possible now, not over all rows: with rows 0, 2 and 3 and four
  // builds seen before, 4 % 3 is 1 and row 2 is chosen.
  return rows[static_cast<size_t>(builds_seen_) % rows.size()];
}

bool BuildDealDriver::NearestPlace(const GameModel& model, int district_id, const Building& piece,
                                   CityCell* out) const {
  // The map's own search draws from the game's random stream: the seat
  // looks for itself, reading the map only.
  const Building::Shape* shape = piece.GetCurrentShape();
  if (shape == nullptr || shape->empty()) return false;
  const RealEstateMap& map = model.GetRealEstateMap();
  const CityCell anchor = RealEstateMap::GetDistrictAnchor(district_id);
  bool found = false;
  int best = 0;
  for (const CityCell& cell : RealEstateMap::GetDistrictCells(district_id)) {
    bool fits = true;
    for (const CityCell& offset : *shape) {
      const int x = cell.x + offset.x;
      const int y = cell.y + offset.y;
      const std::vector<int>* pieces = map.GetPiecesAt(x, y);
      // The piece's own id does not block a cell, so a piece already lying on the map may stay or
      // move over its own cells.
      const bool taken = pieces != nullptr && std::any_of(pieces->begin(), pieces->end(),
                                                          [&piece](int id) { return id != piece.GetId(); });
      // Every cell of the shape must lie in the district, so a piece may not reach over its border
      // even where the next cells are empty.
      if (RealEstateMap::GetDistrictAt(x, y) != district_id || taken) {
        fits = false;
        break;
      }
    }
    // Nearest the district's anchor, which the camera keeps near the
    // middle of the screen.
    const int distance = (cell.x - anchor.x) * (cell.x - anchor.x) + (cell.y - anchor.y) * (cell.y - anchor.y);
    // Squared distances are enough for comparing: a cell 2 and 1 away scores 5 and beats one 0 and
    // 3 away with 9. On a tie the earlier cell stays, which keeps the choice repeatable.
    if (fits && (!found || distance < best)) {
      found = true;
      best = distance;
      *out = cell;
    }
  }
  // When nothing fits, the caller's cell is left as it was.
  return found;
}

// The answer holds only for the camera as it stands now, so StepBuild asks again on every frame
// while the mouse is moving.
bool BuildDealDriver::CellPoint(const CityCell& cell, TVec2* point) const {
  BoardViewInterface* board = screen_->GetBoard();
  if (board == nullptr) return false;
  // The middle of the cell's corners, else the board's point of the cell.
  const TVec2 corner = board->DistrictCellToScreen(cell.x, cell.y);
  // The corner diagonally opposite; halfway between (100, 40) and (140, 60) the middle is (120,
  // 50).
  const TVec2 far = board->DistrictCellToScreen(cell.x + 1, cell.y + 1);
  for (const TVec2& candidate : {TVec2((corner.x + far.x) / 2, (corner.y + far.y) / 2), corner}) {
    // Each candidate is mapped back through the board, and one that lands on a neighbouring cell
    // is refused, because the piece would follow the mouse there.
    const CityCell back = board->WorldToDistrictCell(board->ScreenToWorld(candidate));
    if (back.x == cell.x && back.y == cell.y) {
      *point = candidate;
      return true;
    }
  }
  return false;
}

// The steps run from kStart over kChosen, kMoving and kDropped to kBought, or straight to kDone
// when cancelled. Neither end state has a step after it: the question is over when BeforeFrame no
// longer finds the command pending and taken.
void BuildDealDriver::StepBuild(QMBuildPanelCommand* build) {
  auto* panel = dynamic_cast<BuildNormalView*>(screen_->GetViews().build_normal);
  BoardViewInterface* board = screen_->GetBoard();
  if (panel == nullptr || board == nullptr) {
    Fail("no build panel or board on the screen");
    return;
  }
  // The panel listens once the zoom has reached the district.
  if (!panel->IsOpen() || panel->GetListener() == nullptr) return;
  switch (step_) {
    case Step::kStart: {
      const int row = ChooseRow(build);
      ++builds_seen_;
      if (row < 0) {
        TWindow* cancel = FindShownChild(panel, "Btn_Cancel");
        if (cancel == nullptr) return;
        // Written down before the click, while the command and the model still hold what is to be
        // recorded.
        policy_->RecordBuild(*build, false);
        ClickWindow(cancel, "Btn_Cancel (nothing to build)");
        step_ = Step::kDone;
      } else {
        TWindow* button = FindShownChild(panel, kFlowRowButtons[row]);
        if (button == nullptr) {
          // Takes the count back, so the retry on the next frame starts from the same turn and the
          // seat does not skip a row.
          --builds_seen_;
          return;
        }
        ClickWindow(button, kFlowRowButtons[row]);
        step_ = Step::kChosen;
      }
      frames_in_step_ = 0;
      return;
    }
    case Step::kChosen: {
      BuildingViewInterface* view = panel->GetCurrent();
      Building* piece = view != nullptr ? view->GetBuilding() : nullptr;
      // The row's click takes effect later; until the panel is in place mode with a piece in hand
      // there is nothing to move.
      if (panel->GetMode() != BuildViewInterface::kModePlace || piece == nullptr) return;
      CityCell cell{};
      // Searched again for the piece now in the panel's hand, since ChooseRow only proved that the
      // row's free piece had some place and did not keep the cell.
      if (!NearestPlace(*build->GetModel(), panel->GetDistrictId(), *piece, &cell)) {
        Fail("piece " + std::to_string(piece->GetId()) + " has no place on district " +
             std::to_string(panel->GetDistrictId()));
        return;
      }
      target_ = cell;
      step_ = Step::kMoving;
      frames_in_step_ = 0;
      // The first mouse move goes out in this same frame.
      [[fallthrough]];
    }
    case Step::kMoving: {
      BuildingViewInterface* view = panel->GetCurrent();
      Building* piece = view != nullptr ? view->GetBuilding() : nullptr;
      TVec2 point;
      if (piece == nullptr || !CellPoint(target_, &point)) {
        Fail("cell (" + std::to_string(target_.x) + ", " + std::to_string(target_.y) + ") has no screen point");
        return;
      }
      // The mouse stays on the panel: from there the camera leans to the
      // district, and the cell comes nearer with every move.
      const TRect area = panel->GetScreenRect();
      // On a panel reaching from 0 to 1024, a point at x 1100 is held at 1022. The test below then
      // sees that the mouse is not on the wanted point and drops nothing until the cell has come
      // inside.
      const TPoint at{std::clamp(FlowPoint(point).x, area.left + 1, area.right - 2),
                      std::clamp(FlowPoint(point).y, area.top + 1, area.bottom - 2)};
      // The piece follows the cell under the mouse, then the camera leans
      // with the mouse: the drop comes once the piece stands on the cell
      // and the point, under the camera as it now stands, takes it.
      MoveTo(at);
      // Kept only for the fault report in StateText.
      last_point_ = at;
      const TVec2 here(static_cast<float>(at.x), static_cast<float>(at.y));
      // The frame count is not reset while waiting here, so the whole approach to the cell has to
      // fit into the step's limit.
      if (at.x != FlowPoint(point).x || at.y != FlowPoint(point).y || piece->GetX() != target_.x ||
          piece->GetY() != target_.y || view->IsFloating() ||
          !board->CanPlaceBuilding(here, view, panel->GetDistrictId())) {
        return;
      }
      // Not PressAt, which would send another move after the check and could shift the camera or
      // the piece just tested.
      PressMouse(*manager_, at);
      Did("drop piece " + std::to_string(piece->GetId()) + " at cell (" + std::to_string(target_.x) + ", " +
          std::to_string(target_.y) + ")");
      step_ = Step::kDropped;
      frames_in_step_ = 0;
      return;
    }
    case Step::kDropped: {
      TWindow* buy = FindShownChild(panel, "Btn_Buy");
      // Buy counts only once the panel is back in choose mode, which shows that the drop was
      // accepted.
      if (panel->GetMode() != BuildViewInterface::kModeChoose || buy == nullptr) return;
      // The cart and the pieces' places are read here, after the drop and before Buy can change
      // them.
      policy_->RecordBuild(*build, true);
      ClickWindow(buy, "Btn_Buy");
      ++buys_;
      step_ = Step::kBought;
      frames_in_step_ = 0;
      return;
    }
    case Step::kBought: {
      // Spending asks to be confirmed.
      TModalWindow* top = manager_->GetTopModal();
      // The dialog may take some frames to appear or not come at all, so its absence is no fault
      // by itself.
      if (TWindow* yes = FindShownChild(top, "Btn_Dialog_Yes")) {
        ClickWindow(yes, "Btn_Dialog_Yes");
        frames_in_step_ = 0;
      }
      return;
    }
    case Step::kDone:
      return;
  }
}

// [Offer]

DealDialog* BuildDealDriver::PanelOf(const Player* player) const {
  // Null when neither side of the deal screen shows the player.
  for (int side = 0; side < 2; ++side) {
    DealDialog* panel = DealDialog::GetSide(side);
    if (panel != nullptr && panel->GetPlayer() == player) return panel;
  }
  return nullptr;
}

void BuildDealDriver::StepOffer(QMDealCommand* deal) {
  Player* player = SeatPlayer();
  DealInterface* screen = screen_->GetViews().deal;
  DealDialog* own = PanelOf(player);
  const std::string side = FlowSideName(own);
  TModalWindow* top = manager_->GetTopModal();
  if (step_ == Step::kDone) return;
  if (step_ == Step::kStart) {
    const std::string cancel_name = "btn_cancel_" + side;
    TWindow* cancel = FindShownChild(top, cancel_name.c_str());
    if (deal->GetWaitState() != QMDealCommand::kWaitOffer || screen == nullptr || !screen->IsOpen() ||
        own == nullptr || cancel == nullptr) {
      return;
    }
    DealOfferPair pair;
    // Counts offers given up as well as those sent.
    ++offers_;
    // The answer is recorded here and not by the policy: a cancelled deal is written down at once,
    // an offer only when its button is about to be clicked. Anything but kYes counts as giving up.
    if (policy_->ComposeOffer(*deal, *player, *deal->GetPartner(), pair) != SeatAnswer::kYes) {
      policy_->RecordOffer(nullptr);
      ClickWindow(cancel, cancel_name);
      step_ = Step::kDone;
      return;
    }
    // Each side's items by its add button and the picker, its cash by the
    // counters, then the offer.
    for (const DealOffer* offer : {&pair.First(), &pair.Second()}) {
      const DealDialog* panel = PanelOf(offer->GetPlayer());
      // The same numbers DealDialog::GetSide takes when the press is carried out.
      const int index = panel != nullptr && panel->IsLeft() ? 0 : 1;
      for (const District* district : offer->GetDistricts()) {
        // Two presses for each item, on separate frames, because the picker opened by the first
        // has to show the icon before the second can find it.
        presses_.push_back({index, "add"});
        presses_.push_back({index, "ico_pop_card_" + std::to_string(district->GetId())});
      }
      for (const Card* card : offer->GetCards()) {
        presses_.push_back({index, "add"});
        // Cards share the icon names with districts, so their ids are moved up by kFirstCardIcon.
        presses_.push_back({index, "ico_pop_card_" + std::to_string(DealDialog::kFirstCardIcon + card->GetId())});
      }
      for (int n = 0; n < offer->GetMoney() / DealDialog::kMillion; ++n) presses_.push_back({index, "btn_UpDown_Deal_0"});
      // Cash of two kMillion and three kThousandStep becomes two presses of the first counter and
      // three of this one. A rest smaller than kThousandStep gets no press, and the check before
      // the offer would then report the difference.
      for (int n = 0; n < offer->GetMoney() % DealDialog::kMillion / DealDialog::kThousandStep; ++n) {
        presses_.push_back({index, "btn_UpDown_Deal_2"});
      }
    }
    // Side -1 marks the closing press: its button is looked up on the top modal window instead of
    // a side's panel, and the table is compared first.
    presses_.push_back({-1, "btn_offer_" + side});
    step_ = Step::kChosen;
    // Kept beyond this frame, because the comparison comes only after all the other presses.
    expected_ = pair;
    frames_in_step_ = 0;
    return;
  }
  // Everything is clicked; nothing is left but to wait for the deal to move on.
  if (next_press_ >= presses_.size()) return;
  const Press& press = presses_[next_press_];
  TWindow* window = nullptr;
  if (press.side < 0) {
    // Before the offer leaves: the screen holds what was clicked.
    const auto shown_of = [screen](const Player* side) -> const DealOffer& {
      // The pair's first and second sides need not be left and right on the screen, so the offer
      // is found by its player.
      return screen->GetLeftPlayer() == side ? screen->GetLeftOffer() : screen->GetRightOffer();
    };
    const DealOffer& first = shown_of(expected_.First().GetPlayer());
    const DealOffer& second = shown_of(expected_.Second().GetPlayer());
    for (const auto& [shown, wanted] : {std::pair{&first, &expected_.First()}, {&second, &expected_.Second()}}) {
      // Compares the cash and the numbers of items, not which districts or cards they are.
      if (shown->GetMoney() != wanted->GetMoney() || shown->CountDistricts() != wanted->CountDistricts() ||
          shown->CountCards() != wanted->CountCards()) {
        Fail("the deal screen holds " + std::to_string(shown->CountDistricts()) + " districts and " +
             std::to_string(shown->GetMoney()) + " for seat " + std::to_string(wanted->GetPlayer()->GetIndex()) +
             ", not the " + std::to_string(wanted->CountDistricts()) + " and " +
             std::to_string(wanted->GetMoney()) + " clicked");
        return;
      }
    }
    window = FindShownChild(top, press.name.c_str());
    // Recorded only in the frame that also clicks the button, so frames spent waiting for it do
    // not write the offer down again.
    if (window != nullptr) {
      // Sent as the screen holds it (a deal on a rent's question adds the
      // rent it negotiates to the seat's side).
      DealOfferPair sent;
      sent.SetSides(first, second);
      policy_->RecordOffer(&sent);
    }
  } else {
    DealDialog* panel = DealDialog::GetSide(press.side);
    if (press.name == "add") {
      // Takes the first add button shown, whichever slot it belongs to.
      for (int slot = 0; slot < DealDialog::kSlotCount && window == nullptr; ++slot) {
        window = FindShownChild(panel, ("btn_add_item_" + std::to_string(slot)).c_str());
      }
    } else {
      window = FindShownChild(panel, press.name.c_str());
    }
  }
  // A button not shown yet (the picker opening): the next frame.
  if (window == nullptr) return;
  ClickWindow(window, press.name + (press.side < 0 ? "" : press.side == 0 ? " left" : " right"));
  // Moves on only after a click, so a press whose button was missing is tried again.
  ++next_press_;
  frames_in_step_ = 0;
}
