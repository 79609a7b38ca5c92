#pragma once
// The small dialogs of the game screen that ask yes or no or tell
// something: the shared generic dialog, the confirmation ("resigndialog"),
// the notices, the negative-balance and the intervention dialogs.
#include <cstdint>

#include "engine/foundation/tstring.h"

class Player;

// Told the answer of the generic dialog: 0 affirmative, 1 negative.
class GenericDialogListener {
 public:
  virtual ~GenericDialogListener() = default;
  virtual void OnDialogResult(int button) = 0;
};

class GenericDialogInterface {
 public:
  virtual ~GenericDialogInterface() = default;
  // The one listener (not owned; null detaches).
  virtual void SetListener(GenericDialogListener* listener) = 0;
  virtual GenericDialogListener* GetListener() const = 0;
  // Fills and shows the dialog; an empty no label shows one button.
  virtual void Setup(const TString& title, const TString& body, const TString& yes, const TString& no) = 0;
  virtual void Hide() {}
};

class ConfirmDialogInterface {
 public:
  static constexpr int kNoAnswer = 0;
  static constexpr int kYes = 1;
  static constexpr int kNo = 2;
  static constexpr int kCancel = 3;

  virtual ~ConfirmDialogInterface() = default;
  // Opening clears the answer.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
  // Read without clearing.
  virtual int GetResult() const = 0;
};

// A notice (go, free parking, go to jail, just visiting...): shown until
// clicked.
class NoticeDialogInterface {
 public:
  virtual ~NoticeDialogInterface() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
  virtual bool IsClicked() const = 0;
};

class NegativeBalanceDialogInterface {
 public:
  virtual ~NegativeBalanceDialogInterface() = default;
  // The buttons of the allowed ViewActionCode bits 2, 8 and 32.
  virtual void Show(uint32_t allowed_actions) = 0;
  virtual void Hide() = 0;
  virtual void HideButtons() {}
  virtual bool IsShown() const = 0;
  // The pressed ViewActionCode (0: none), cleared by the reading.
  virtual uint32_t TakeAction() = 0;
};

class InterventionDialogInterface {
 public:
  virtual ~InterventionDialogInterface() = default;
  virtual void Show(const Player* player) = 0;
  virtual void Hide() = 0;
  // The pressed ViewActionCode (0: none), cleared by the reading.
  virtual uint32_t TakeAction() = 0;
};
