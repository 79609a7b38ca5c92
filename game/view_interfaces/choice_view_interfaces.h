#pragma once
// The views that ask a player's choice in the turn's other questions: the
// chance card, the industry tax, jail and the mortgage view.
#include <cstdint>

class Card;

// The window that shows a drawn card's face ("chancecardwindow").
class CardFaceInterface {
 public:
  virtual ~CardFaceInterface() = default;
  // Hides any face shown, shows the window and fills the face of the card's
  // category with its title and text.
  virtual void SetCard(const Card* card) = 0;
  // Hides the face.
  virtual void HideFace() = 0;
  // Moves the window within its parent.
  virtual void MoveTo(int x, int y) = 0;
};

class ChanceViewInterface {
 public:
  virtual ~ChanceViewInterface() = default;
  virtual void SetCard(const Card* card) = 0;
  // The drawn card's face.
  virtual void ShowCard() = 0;
  // The panel that asks to draw, with its OK: a taxi offer before the draw.
  virtual void ShowNotice() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
  virtual bool IsClicked() const = 0;
};

class IndustryTaxViewInterface {
 public:
  virtual ~IndustryTaxViewInterface() = default;
  virtual void Show(bool price_shown, bool dodge_allowed) = 0;
  virtual void Hide() = 0;
  // The chosen answer bit (0: none).
  virtual int GetResult() const = 0;
};

class JailViewInterface {
 public:
  virtual ~JailViewInterface() = default;
  // Mode 0..3, whether the jail-exit card may be used, turns left.
  virtual void SetMode(int mode, bool card_usable, int turns_left) = 0;
  virtual void End() = 0;
  // The chosen answer bit (0: none).
  virtual int GetResult() const = 0;
};

class MortgageViewInterface {
 public:
  virtual ~MortgageViewInterface() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // 1 while open, 0 once closed by its button.
  virtual int GetResult() const = 0;
  virtual void SetPlayerMoney(int32_t amount) = 0;
  virtual void SetValue(int32_t amount) = 0;
};
