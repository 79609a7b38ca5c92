#pragma once
// The ids of the pop-up buttons whose presses reach the button buffer as
// custom game messages ("SendCustomGameMessage" in the pop-ups' scripts).
// Each id is pushed with the value 0.
#include <cstdint>

#include "engine/foundation/tstring.h"

enum PopupButtonId : int32_t {
  kPopupBuy = 5,
  kPopupAuction = 6,
  kPopupRentPay = 7,
  kPopupRentDeal = 8,
  kPopupRentDodge = 9,
  kPopupSelectDistrictCancel = 16,
};

// The id of the message, or -1 when it names no pop-up button (the screen
// then offers it to its input listeners).
int32_t FindPopupButtonId(const TString& message);
