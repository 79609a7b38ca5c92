#pragma once
// TradeUnitViewInterface: the trade-unit picture sequence. The presenter
// starts it (mode 1 for a computer player, whose panel picture it shows,
// and twice as fast), steps it each frame until its phase is 4 (finished)
// and stops it.
class TradeUnitViewInterface {
 public:
  static constexpr int kModeHuman = 0;
  static constexpr int kModeComputer = 1;
  static constexpr int kFinished = 4;

  virtual ~TradeUnitViewInterface() = default;
  // The picture of the seat's panel becomes the sequence's target.
  virtual void SetPanelImage(int seat) = 0;
  virtual void Start(int mode, int value) = 0;
  virtual void Update(int elapsed_ms) = 0;
  virtual int GetPhase() const = 0;
  // Inactive until the next start.
  virtual void Stop() = 0;
};
