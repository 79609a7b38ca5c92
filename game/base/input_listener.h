#pragma once
// InputListener: how the game screen hands its mouse and key events, and
// every custom game message it does not map itself, to the objects that want
// them (the dice view, the board's input manager, the intervention keys).
// Every handler does nothing by default and answers false; only a true from
// OnMouseDown means something to the screen: it consumes the press.
//
// Points are in the screen's coordinates; keys are the engine's signed key
// codes (TEngineKey), so the arrows are negative.
#include <cstdint>

#include "engine/foundation/rect.h"
#include "engine/foundation/tstring.h"

class InputListener {
 public:
  virtual ~InputListener() = default;

  virtual bool OnMouseMove(TPoint point) {
    (void)point;
    return false;
  }
  // The left button.
  virtual bool OnMouseUp(TPoint point) {
    (void)point;
    return false;
  }
  virtual bool OnMouseDown(TPoint point) {
    (void)point;
    return false;
  }
  // Another button or the wheel, with the code of TWindow::OnMouseButton.
  virtual void OnOtherMouseButton(TPoint point, int code) {
    (void)point;
    (void)code;
  }
  virtual bool OnKeyDown(int8_t key, int modifiers) {
    (void)key;
    (void)modifiers;
    return false;
  }
  virtual void OnKeyUp(int8_t key) { (void)key; }
  virtual bool OnCustomMessage(const TString& message) {
    (void)message;
    return false;
  }
};
