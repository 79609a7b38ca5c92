#pragma once
// TradeUnitViewInterface: the trade-unit wheel that spins through the four
// trade-unit values and stops on the one received. Mode 0 draws the large
// pictures on the screen (a human player); mode 1 shows the small ones on
// a panel's token image at twice the speed (a computer player). The
// presenter starts it, steps it every frame until its phase is done, then
// stops it.
#include <cstdint>

class TImage;

class TradeUnitViewInterface {
 public:
  enum Phase : int32_t { kIdle = 0, kSpinning = 2, kResult = 3, kDone = 4 };
  enum Mode : int32_t { kOnScreen = 0, kOnPanel = 1 };

  virtual ~TradeUnitViewInterface() = default;
  // The panel image mode 1 shows the wheel on; its texture is kept to be
  // put back at the end.
  virtual void SetPanelImage(TImage* image) = 0;
  // Spins to the value (0 to 3).
  virtual void Start(int32_t mode, int32_t value) = 0;
  virtual void Update(uint32_t elapsed_ms) = 0;
  virtual void Stop() = 0;
  virtual int32_t GetPhase() const = 0;
};
