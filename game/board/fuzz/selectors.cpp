// Bytes drive the board's picking: mouse moves and presses anywhere, masks,
// modes and pick modes, and listeners that join, leave and are destroyed,
// also from inside the selectors' callbacks. Checked: after a move the
// hovered item is -1 or selectable; every listener hears an item left
// before another is entered; no listener is called after it was destroyed
// (ASan).
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "game/board/board_input_manager.h"
#include "game/board/tests/support/board_test_support.h"
#include "game/rules/game_model.h"

namespace {

class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint32_t Word() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

void IgnoreSound(int) {}

struct Pool;

// Keeps what it was told of each selector and checks the order.
class CheckingListener : public DistrictSelectorListener, public SpaceSelectorListener {
 public:
  CheckingListener(Pool* pool, int index) : pool_(pool), index_(index) {}
  bool OnDistrictClicked(int) override { return React(); }
  bool OnDistrictHovered(int id) override { return Enter(&district_, id); }
  bool OnDistrictLeft(int) override { return Leave(&district_); }
  bool OnSpaceClicked(int) override { return React(); }
  bool OnSpaceEntered(int position) override { return Enter(&space_, position); }
  bool OnSpaceLeft(int) override { return Leave(&space_); }
  // A listener that left a selector hears nothing of it until it joins again.
  void LeftDistricts() { district_ = -1; }
  void LeftSpaces() { space_ = -1; }

 private:
  // A listener registered twice hears every enter twice.
  bool Enter(int* current, int item) {
    if (*current != -1 && *current != item) std::abort();  // entered without leaving
    *current = item;
    return React();
  }
  bool Leave(int* current) {
    *current = -1;
    return React();
  }
  bool React();

  Pool* pool_;
  int index_;
  int district_ = -1;
  int space_ = -1;
};

struct Pool {
  FuzzBytes* in = nullptr;
  BoardInputManager* input = nullptr;
  std::array<std::unique_ptr<CheckingListener>, 4> listeners;
  int acts = 0;

  // One step of the input: a listener joins, leaves or goes (never the one
  // being called), or a mask or mode changes.
  void Act(int caller) {
    ++acts;
    const uint8_t op = in->Byte();
    const int k = op % 4;
    switch ((op >> 2) % 8) {
      case 0:
        if (!listeners[k]) listeners[k] = std::make_unique<CheckingListener>(this, k);
        input->AddDistrictListener(listeners[k].get());
        break;
      case 1:
        if (!listeners[k]) listeners[k] = std::make_unique<CheckingListener>(this, k);
        input->AddSpaceListener(listeners[k].get());
        break;
      case 2:
        input->RemoveDistrictListener(listeners[k].get());
        if (listeners[k]) listeners[k]->LeftDistricts();
        break;
      case 3:
        input->RemoveSpaceListener(listeners[k].get());
        if (listeners[k]) listeners[k]->LeftSpaces();
        break;
      case 4:
        if (k != caller) listeners[k].reset();
        break;
      case 5:
        input->GetDistrictSelector()->SetMask(in->Word());
        input->GetDistrictSelector()->SetMode(static_cast<int8_t>(in->Byte()) % 4);
        break;
      case 6:
        input->GetSpaceSelector()->SetMask(in->Word(), in->Word());
        input->GetSpaceSelector()->SetMode(static_cast<int8_t>(in->Byte()) % 4);
        break;
      default:
        input->SetPickMode(static_cast<int8_t>(in->Byte()) % 4);
        break;
    }
  }
};

bool CheckingListener::React() {
  const uint8_t action = pool_->in->Byte();
  if (action < 64) pool_->Act(index_);
  return action & 1;
}

TPoint AnyPoint(FuzzBytes& in) {
  const uint8_t pick = in.Byte();
  if (pick < 200) return TPoint{static_cast<int16_t>(in.Byte() * 4) - 100, static_cast<int16_t>(in.Byte() * 3) - 100};
  return TPoint{static_cast<int32_t>(in.Word()), static_cast<int32_t>(in.Word())};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static RecordingDisplay* display = [] {
    auto* made = new RecordingDisplay(800, 600, false);
    CacheBlankTilesetPictures();
    BoardView::SetSoundPlayer(&IgnoreSound);
    return made;
  }();
  (void)display;
  FuzzBytes in(data, size);
  GameModel model(7u);
  for (int i = 0; i < 4; ++i) model.AddPlayer();
  Pool pool;
  pool.in = &in;
  {
    BoardView board(&model);
    OpenBoardAsGameScreen(board);
    pool.input = board.GetInputManager();
    for (int steps = 0; steps < 400 && !in.Done(); ++steps) {
      const uint8_t op = in.Byte();
      if (op < 100) {
        pool.acts = 0;
        pool.input->OnMouseMove(AnyPoint(in));
        // A callback may change a mask during the move: then the hovered
        // item need not be selectable until the next move.
        if (pool.acts > 0) continue;
        // Only a selector the pick mode feeds heard the move.
        const int mode = pool.input->GetPickMode();
        for (BoardSelector* selector : {static_cast<BoardSelector*>(pool.input->GetDistrictSelector()),
                                        static_cast<BoardSelector*>(pool.input->GetSpaceSelector())}) {
          const bool fed = selector == pool.input->GetDistrictSelector() ? mode != BoardInputManager::kPickSpaces
                                                                          : mode != BoardInputManager::kPickDistricts;
          if (!fed) continue;
          const int hovered = selector->GetHovered();
          if (hovered != -1 && !selector->IsSelectable(hovered)) std::abort();
        }
      } else if (op < 160) {
        pool.input->OnMouseDown(AnyPoint(in));
      } else {
        pool.Act(-1);
      }
    }
  }
  // Listeners outliving the board leave nothing to call.
  for (auto& listener : pool.listeners) listener.reset();
  return 0;
}
