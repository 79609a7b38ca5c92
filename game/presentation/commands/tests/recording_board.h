#pragma once
// A board for the presenters' tests: its picking (an input manager with a
// district and a space selector) and every call a presenter makes on the
// board, noted in order as "<call> <arguments>". Positions are easy to
// compute by hand: the mover cell of player p on position s is (s, p), a
// cell offset is worth 10 screen pixels per cell, a district's space point
// is (10 * id, 0) and a space's (0, 10 * position).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "game/view_interfaces/board_input_manager_interface.h"
#include "game/view_interfaces/board_view_interface.h"

using BoardLog = std::vector<std::string>;

class RecordingDistrictSelector : public DistrictSelectorInterface {
 public:
  explicit RecordingDistrictSelector(BoardLog* log) : log_(log) {}
  void SetMask(uint32_t m) override { mask = m; }
  void SetMode(int mode) override { log_->push_back("districts " + std::to_string(mask) + " mode " + std::to_string(mode)); }
  uint32_t mask = 0;

 private:
  BoardLog* log_;
};

class RecordingSpaceSelector : public SpaceSelectorInterface {
 public:
  explicit RecordingSpaceSelector(BoardLog* log) : log_(log) {}
  void SetMask(uint32_t l, uint32_t h) override {
    low = l;
    high = h;
  }
  void SetMode(int mode) override {
    log_->push_back("spaces " + std::to_string(low) + "," + std::to_string(high) + " mode " + std::to_string(mode));
  }
  uint32_t low = 0;
  uint32_t high = 0;

 private:
  BoardLog* log_;
};

class RecordingInputManager : public BoardInputManagerInterface {
 public:
  explicit RecordingInputManager(BoardLog* log) : districts(log), spaces(log), log_(log) {}
  void SetPickMode(int mode) override { log_->push_back("pick " + std::to_string(mode)); }
  DistrictSelectorInterface* GetDistrictSelector() override { return &districts; }
  SpaceSelectorInterface* GetSpaceSelector() override { return &spaces; }
  void AddDistrictListener(DistrictSelectorListener* listener) override { district_listeners.push_back(listener); }
  void RemoveDistrictListener(DistrictSelectorListener* listener) override {
    std::erase(district_listeners, listener);
  }
  void AddSpaceListener(SpaceSelectorListener*) override {}
  void RemoveSpaceListener(SpaceSelectorListener*) override {}
  // A click as the district selector hands it on: to every listener.
  bool ClickDistrict(int id) {
    bool used = false;
    for (DistrictSelectorListener* listener : std::vector(district_listeners)) used |= listener->OnDistrictClicked(id);
    return used;
  }

  RecordingDistrictSelector districts;
  RecordingSpaceSelector spaces;
  std::vector<DistrictSelectorListener*> district_listeners;

 private:
  BoardLog* log_;
};

class RecordingBoard : public BoardViewInterface {
 public:
  explicit RecordingBoard(BoardLog* log) : input(log), log_(log), mover_(TSprite::Create(0)) {}

  bool ZoomIn(const TVec2&, float) override { return false; }
  bool ZoomOut(const TVec2&, float) override { return false; }
  void Pan(const TVec2&) override {}
  float GetZoom() const override { return 1.0f; }
  float GetZoomInStep() const override { return 1.25f; }
  float GetZoomOutStep() const override { return 0.8f; }
  CityCell GetDistrictAnchorCell(int id) const override { return CityCell{id, id}; }
  TVec2 DistrictCellToScreen(int x, int y) const override {
    return TVec2(static_cast<float>(x), static_cast<float>(y));
  }
  BoardInputManagerInterface* GetInputManager() override { return &input; }

  void PlayMoverAnimation(int player, int position, int kind) override {
    Note("mover " + N(player) + " at " + N(position) + " kind " + N(kind));
  }
  void PlayPlayerMoverAnimation(int player, int kind) override { Note("mood " + N(player) + " " + N(kind)); }
  void SetDistrictOwner(int id, int player) override { Note("owner " + N(id) + " " + N(player)); }
  void SetDistrictMortgaged(int id, bool mortgaged) override { Note("banner " + N(id) + " " + N(mortgaged)); }
  void ResetDistrictHighlights() override { Note("reset highlights"); }
  TVec2 GetDistrictScreenPosition(int id) const override { return TVec2(10.0f * static_cast<float>(id), 0.0f); }
  TVec2 GetSpaceScreenPosition(int position) const override {
    return TVec2(0.0f, 10.0f * static_cast<float>(position));
  }
  TVec2 GetMoverScreenPosition(int player, int position) const override {
    return TVec2(static_cast<float>(position), static_cast<float>(player));
  }
  TVec2 GetMoverCell(int player, int position) const override {
    return TVec2(static_cast<float>(position), static_cast<float>(player));
  }
  void SetMoverCell(int player, const TVec2& cell) override {
    cells.push_back(cell);
    (void)player;
  }
  TVec2 GetSpaceCellOffset(const TVec2& c) const override { return TVec2(10.0f * c.x, 10.0f * c.y); }
  TSpritePtr GetMoverSprite(int) const override { return mover_; }

  // The calls, in order.
  const BoardLog& Log() const { return *log_; }
  // Every cell the movers were put on.
  std::vector<TVec2> cells;
  RecordingInputManager input;

 private:
  void Note(const std::string& call) const { log_->push_back(call); }
  static std::string N(int value) { return std::to_string(value); }

  BoardLog* log_;
  TSpritePtr mover_;
};
