/*
 * Turns calls on the screen's collaborators into short text lines in a CallLog, so that a test can
 * check both what was called and in what order across several objects. Panel, board and HUD are
 * made through static factories that take no log, so each class has a static log pointer the test
 * sets beforehand; listener and picking get theirs through the constructor. The board passes its
 * log on to the picking it contains when it is built, so that pointer has to be set before the
 * board is made. No class here owns a log, which must outlive its users.
 */
#pragma once
// Stand-ins for what the game screen drives and the later libraries
// provide: a player panel window, a board with its picking, a board HUD and
// an input listener; each notes the calls it gets in a shared log.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/windows/window.h"
#include "game/base/input_listener.h"
#include "game/view_interfaces/board_hud_controller_interface.h"
#include "game/view_interfaces/board_input_manager_interface.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/player_view2_interface.h"

using CallLog = std::vector<std::string>;

// A player panel as a window of the layout (the script type "TestPanel").
class TestPanel : public TWindow, public PlayerView2Interface {
 public:
  // Returns a bare new object, so whoever calls the factory takes over ownership.
  static TWindow* Create() { return new TestPanel(); }
  static inline CallLog* log = nullptr;

  // Cash is kept and handed back without a note, so reading or setting it adds nothing to the log.
  int32_t GetCash() const override { return cash_; }
  void SetCash(int32_t amount) override { cash_ = amount; }
  void SetPlayer(int index, Player*) override { Note("player " + std::to_string(index)); }
  void SetSelected(bool selected) override { Note(selected ? "selected" : "unselected"); }
  void SetActive(bool active) override { Note(active ? "active" : "inactive"); }
  void HideMover() override { Note("hide mover"); }
  void BindDistrictThumbnails(TWindow*) override { Note("district thumbnails"); }
  void BindCardThumbnails(TWindow*) override { Note("card thumbnails"); }
  void Refresh() override { Note("refresh"); }
  void OnTaxiButton() override { Note("taxi pressed"); }
  void HideTaxiButton() override { Note("taxi hidden"); }
  // Each seat gets a place of its own, so a test can tell whose button was used: seat 2 gives
  // (120, 500).
  TPoint GetTaxiButtonPosition() const override { return TPoint{100 + 10 * Seat(), 500}; }
  void ShowInterventionIcon() override { Note("icon shown"); }
  void HideInterventionIcon() override { Note("icon hidden"); }

 private:
  // The seat is the second character of the window's name, which therefore has to be a digit: a
  // window named "p2" is seat 2.
  int Seat() const { return GetName().CStr()[1] - '0'; }
  // The window's name leads the entry, since all panels share one log: "p2: selected".
  void Note(const std::string& what) {
    if (log) log->push_back(std::string(GetName().CStr()) + ": " + what);
  }
  int32_t cash_ = 0;
};

// Notes the events it gets as "<name> <handler>"; answers the presses as
// told, and may run an action on a key.
class NotingListener : public InputListener {
 public:
  NotingListener(CallLog* log, std::string name, bool takes_presses = false)
      : log_(log), name_(std::move(name)), takes_presses_(takes_presses) {}

  bool OnMouseMove(TPoint) override { return Note("move"); }
  bool OnMouseUp(TPoint) override { return Note("up"); }
  bool OnMouseDown(TPoint) override {
    Note("down");
    // The false from Note is dropped here, so the constructor's flag alone decides the answer to a
    // press.
    return takes_presses_;
  }
  void OnOtherMouseButton(TPoint, int code) override { Note("button " + std::to_string(code)); }
  bool OnKeyDown(int8_t key, int) override {
    // to_string takes the key as a number, so the key 'A' is noted as "keydown 65".
    Note("keydown " + std::to_string(key));
    // The action runs after the note, so whatever it logs follows the key's entry.
    if (on_key) on_key();
    return true;
  }
  void OnKeyUp(int8_t key) override { Note("keyup " + std::to_string(key)); }
  bool OnCustomMessage(const TString& message) override { return Note(std::string("message ") + message.CStr()); }

  std::function<void()> on_key;

 private:
  // Returns false so that a handler can note its event and decline it in one statement.
  bool Note(const std::string& what) {
    log_->push_back(name_ + " " + what);
    return false;
  }
  CallLog* log_;
  std::string name_;
  bool takes_presses_;
};

// Notes that a listener came or went but neither keeps it nor says which it was, so no picking
// event is ever delivered through this object.
class RecordingInputManager : public BoardInputManagerInterface {
 public:
  explicit RecordingInputManager(CallLog* log) : log_(log) {}
  void AddDistrictListener(DistrictSelectorListener*) override { log_->push_back("picking + district listener"); }
  void RemoveDistrictListener(DistrictSelectorListener*) override { log_->push_back("picking - district listener"); }
  void AddSpaceListener(SpaceSelectorListener*) override { log_->push_back("picking + space listener"); }
  void RemoveSpaceListener(SpaceSelectorListener*) override { log_->push_back("picking - space listener"); }

 private:
  CallLog* log_;
};

// The board: notes the screen's set-up calls and its drawing.
class RecordingBoard : public BoardViewInterface {
 public:
  static inline CallLog* log = nullptr;
  // The screen receives the board as a unique_ptr to the interface; this pointer lets a test reach
  // the concrete board without owning it.
  static inline RecordingBoard* last = nullptr;

  // The picking copies the log pointer at this moment. Changing the static later redirects the
  // board's own notes but not those of its picking.
  RecordingBoard() : input(log) { last = this; }
  ~RecordingBoard() override {
    Note("deleted");
    // Cleared only if it still means this board: when a new board is made before the old one is
    // deleted, the pointer must stay on the new one.
    if (last == this) last = nullptr;
  }
  static std::unique_ptr<BoardViewInterface> Make(GameModel*, std::shared_ptr<TickController>) {
    return std::make_unique<RecordingBoard>();
  }

  // Zooming in is refused and leaves no note, while zooming out below succeeds and is noted.
  bool ZoomIn(const TVec2&, float) override { return false; }
  bool ZoomOut(const TVec2& point, float factor) override {
    // to_string writes six decimals, so a factor of 1.5 appears as "x1.500000" in the expected
    // entry.
    Note("zoom out " + Text(point) + " x" + std::to_string(factor));
    return true;
  }
  void Pan(const TVec2& delta) override { Note("pan " + Text(delta)); }
  float GetZoom() const override { return 1.0f; }
  float GetZoomInStep() const override { return 1.0f; }
  float GetZoomOutStep() const override { return 1.0f; }
  CityCell GetDistrictAnchorCell(int) const override { return CityCell{0, 0}; }
  TVec2 DistrictCellToScreen(int, int) const override { return TVec2(0, 0); }

  void Init(TLuaTable* layout) override { Note(layout ? "init with the layout" : "init without a layout"); }
  void SetWorldRect(float left, float top, float right, float bottom) override {
    // The casts cut towards zero, so an edge of 1023.9 is noted as 1023.
    Note("world " + std::to_string(static_cast<int>(left)) + "," + std::to_string(static_cast<int>(top)) + "," +
         std::to_string(static_cast<int>(right)) + "," + std::to_string(static_cast<int>(bottom)));
  }
  void SetZoomRange(float minimum, float maximum, int levels) override {
    Note("zoom range " + std::to_string(minimum) + " " + std::to_string(maximum) + " " + std::to_string(levels));
  }
  void CenterCamera() override { Note("centre"); }
  void AddMover(int player, int type) override { Note("mover " + std::to_string(player) + " type " + std::to_string(type)); }
  void PlaceMover(int player, int position) override {
    Note("place " + std::to_string(player) + " at " + std::to_string(position));
  }
  void PlayMoverAnimation(int player, int position, int kind) override {
    Note("animate " + std::to_string(player) + " at " + std::to_string(position) + " kind " + std::to_string(kind));
  }
  void SetDistrictOwner(int district, int player) override {
    Note("owner " + std::to_string(district) + " " + std::to_string(player));
  }
  void SetDistrictMortgaged(int district, bool mortgaged) override {
    Note("mortgaged " + std::to_string(district) + (mortgaged ? " yes" : " no"));
  }
  void Draw() override { Note("draw"); }
  BoardInputManagerInterface* GetInputManager() override { return &input; }

  RecordingInputManager input;

 private:
  static std::string Text(const TVec2& v) {
    char text[64];
    // Five significant digits keep float noise out of the entries: 0.1f prints as 0.1, and 1234.56
    // as 1234.6.
    std::snprintf(text, sizeof text, "(%.5g, %.5g)", v.x, v.y);
    return text;
  }
  void Note(const std::string& what) {
    if (log) log->push_back("board " + what);
  }
};

class RecordingHUD : public BoardHUDControllerInterface {
 public:
  static inline CallLog* log = nullptr;
  // The window given to the latest Make. It is not cleared when the HUD goes, so it tells only
  // what was passed.
  static inline TWindow* made_for = nullptr;

  static std::shared_ptr<BoardHUDControllerInterface> Make(TWindow* game_window, TWindow*) {
    made_for = game_window;
    return std::make_shared<RecordingHUD>();
  }
  void SetActive(bool active) override { Note(active ? "active" : "inactive"); }
  void PlaceDistrictCard() override { Note("place card"); }
  void CloseHoverCard() override { Note("close hover card"); }
  // The entry reads "hud reset", not the method's name.
  void ZoomBack() override { Note("reset"); }

 private:
  void Note(const std::string& what) {
    if (log) log->push_back("hud " + what);
  }
};
