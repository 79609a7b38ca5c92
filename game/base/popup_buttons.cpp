/*
 * Maps a pop-up's message to its button id through a small table, the first match winning. No
 * listed id is negative, so -1 cannot be mistaken for a button.
 */
#include "game/base/popup_buttons.h"

namespace {

// A new button needs a row here besides its enum value, or its message yields -1.
struct PopupMessage {
  const char* message;
  PopupButtonId id;
};

// In the order the screen compares them.
constexpr PopupMessage kPopupMessages[] = {
    {"OnSelectDistrictCancel", kPopupSelectDistrictCancel},
    {"OnBuyPopupButtonBuy", kPopupBuy},
    {"OnBuyPopupButtonAuction", kPopupAuction},
    {"OnRentPopupButtonPay", kPopupRentPay},
    {"OnRentPopupButtonDeal", kPopupRentDeal},
    {"OnRentPopupButtonUseRentDodge", kPopupRentDodge},
};

}  // namespace

int32_t FindPopupButtonId(const TString& message) {
  for (const PopupMessage& popup : kPopupMessages) {
    if (message == TString(popup.message)) return popup.id;
  }
  return -1;
}
