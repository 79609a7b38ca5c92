#pragma once
// The board's selectors: which districts (ids 0..21) or spaces (positions
// 0..39) may be picked with the mouse, how they are lit, and the listeners
// told when the mouse enters, leaves or clicks a selectable one.
//
// Levels by mode: 1 lights the selectable items at level 1, 0 leaves them
// at 0; the hovered one is lit higher (2 for a district, 1 for a space) and
// a clicked one drops to 0. Other modes keep the levels and only re-apply
// them. A move is never consumed; a press answers whether a listener used it.
//
// Listeners are called in the order they were added (duplicates allowed);
// one removed, or destroyed, inside a callback is not called again.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/foundation/vector.h"
#include "game/base/live_list.h"
#include "game/view_interfaces/board_input_manager_interface.h"

class BoardView;

// What both selectors share: the mask, the levels and the hovered item.
class BoardSelector : public InputListener, public SelectorMembership {
 public:
  static constexpr int kNone = -1;

  bool OnMouseMove(TPoint point) override;
  bool OnMouseDown(TPoint point) override;

  int GetHovered() const { return hovered_; }
  int GetBaseLevel() const { return base_level_; }
  int GetHoverLevel() const { return hover_level_; }
  int GetPressedLevel() const { return pressed_level_; }
  bool IsSelectable(int item) const;

 protected:
  BoardSelector(BoardView* board, int item_count, int hover_level);
  ~BoardSelector() = default;
  void ApplyMode(int mode);

  // The selectable mask, bit i for item i (only items below the count count).
  uint64_t mask_ = 0;
  BoardView* board_;

 private:
  // The item under the screen point, -1 for none.
  virtual int Pick(const TVec2& point) const = 0;
  virtual void Light(int item, int level) = 0;
  virtual void TellLeft(int item) = 0;
  virtual void TellEntered(int item) = 0;
  virtual bool TellClicked(int item) = 0;
  virtual void PlayEnterSound() {}
  void Leave();

  int item_count_;
  int mode_hover_level_;
  int hovered_ = kNone;
  int base_level_ = 0;
  int hover_level_ = 1;
  int pressed_level_ = 0;
};

// A selector with its listeners, each noting the selector it joined.
template <class Listener>
class ListeningSelector : public BoardSelector {
 public:
  void AddListener(Listener* listener) {
    if (!listener) return;
    listeners_.Append(listener);
    listener->NoteJoined(this);
  }
  void RemoveListener(Listener* listener) {
    if (!listener) return;
    listeners_.RemoveEvery(listener);
    listener->NoteLeft(this);
  }
  // The listener is being destroyed: it is only dropped.
  void ForgetListener(SelectorListenerBase* listener) override {
    for (Listener* entry : listeners_.Entries()) {
      if (static_cast<SelectorListenerBase*>(entry) == listener) listeners_.RemoveEvery(entry);
    }
  }
  std::vector<Listener*> GetListeners() const { return listeners_.Entries(); }

 protected:
  // Calls the listeners registered when the call begins, in order, skipping
  // one removed (or destroyed) meanwhile; one added meanwhile waits for the
  // next call (else a listener adding one each call would never end).
  template <class Visit>
  void Notify(Visit visit) {
    for (Listener* listener : listeners_.Entries()) {
      const std::vector<Listener*> now = listeners_.Entries();
      if (std::find(now.begin(), now.end(), listener) != now.end()) visit(listener);
    }
  }

  ListeningSelector(BoardView* board, int item_count, int hover_level)
      : BoardSelector(board, item_count, hover_level) {}
  // Every listener still registered forgets this selector.
  ~ListeningSelector() {
    for (Listener* entry : listeners_.Entries()) entry->NoteLeft(this);
  }

  LiveList<Listener> listeners_;
};

class DistrictSelector : public ListeningSelector<DistrictSelectorListener>, public DistrictSelectorInterface {
 public:
  static constexpr int kHoverSound = 81;

  explicit DistrictSelector(BoardView* board);
  DistrictSelector(const DistrictSelector&) = delete;
  DistrictSelector& operator=(const DistrictSelector&) = delete;

  const char* GetClassName() const { return "DistrictSelector"; }
  void SetMask(uint32_t mask) override { mask_ = mask; }
  uint32_t GetMask() const { return static_cast<uint32_t>(mask_); }
  void SetMode(int mode) override { ApplyMode(mode); }

 private:
  int Pick(const TVec2& point) const override;
  void Light(int item, int level) override;
  void TellLeft(int item) override;
  void TellEntered(int item) override;
  bool TellClicked(int item) override;
  void PlayEnterSound() override;
};

class SpaceSelector : public ListeningSelector<SpaceSelectorListener>, public SpaceSelectorInterface {
 public:
  explicit SpaceSelector(BoardView* board);
  SpaceSelector(const SpaceSelector&) = delete;
  SpaceSelector& operator=(const SpaceSelector&) = delete;

  const char* GetClassName() const { return "SpaceSelector"; }
  void SetMask(uint32_t low, uint32_t high) override { mask_ = (uint64_t{high} << 32) | low; }
  uint64_t GetMask() const { return mask_; }
  void SetMode(int mode) override { ApplyMode(mode); }

 private:
  int Pick(const TVec2& point) const override;
  void Light(int item, int level) override;
  void TellLeft(int item) override;
  void TellEntered(int item) override;
  bool TellClicked(int item) override;
};
