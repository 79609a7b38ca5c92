// Bytes drive the deal screen as its buttons, the board and the presenter
// would: "OnAddItemButton" with any side, action and argument, offers,
// counters, answers, cancels and OK, board clicks on any district, offers
// laid out in either order, the rent to negotiate, starts and closes. The
// screen is built by code with every child its panels bind, over two human
// players of one game who hold districts and cards. Checked after every
// call, for both sides: the item count is the number of filled slots, and
// the offered items (with the negotiation row and a pending addition) are
// exactly the filled slots, each offered district in a slot of its own.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "engine/foundation/tests/fake_platform.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/windows/tests/support/deal_screen_by_code.h"

namespace {

void CheckSide(const DealDialog* panel) {
  int filled = 0;
  for (int slot = 0; slot < DealDialog::kSlotCount; ++slot) filled += panel->IsSlotFilled(slot) ? 1 : 0;
  const DealOffer& offer = panel->GetOffer();
  const int items = offer.CountDistricts() + offer.CountCards() + (panel->HasNegotiationRow() ? 1 : 0) +
                    (panel->IsPending() ? 1 : 0);
  if (panel->GetItemCount() != filled || items != filled) std::abort();
  std::set<int> slots;
  for (const District* district : offer.GetDistricts()) {
    const int slot = panel->FindSlotOfDistrict(district->GetId());
    if (slot < 0 || !panel->IsSlotFilled(slot) || !slots.insert(slot).second) std::abort();
  }
}

struct DealWorld {
  DealWorld() : model(7u) {
    left = model.AddPlayer();
    right = model.AddPlayer();
    for (int id : {0, 1, 3, 4, 6, 9, 12}) left->AddDistrict(model.GetDistrictById(id));
    for (int id : {2, 5, 8, 15, 21}) right->AddDistrict(model.GetDistrictById(id));
    model.TransferCard(-1, 0, left->GetIndex());
    model.TransferCard(-1, 4, left->GetIndex());
    model.TransferCard(-1, 1, right->GetIndex());
  }
  FakePlatform platform;
  GameModel model;
  Player* left = nullptr;
  Player* right = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DealWorld* world = new DealWorld();
  std::unique_ptr<DealInterfaceWindow> screen(deal_screen_by_code::BuildScreen());
  DealDialog* sides[2] = {screen->GetPanel(0), screen->GetPanel(1)};
  if (!sides[0] || !sides[1]) std::abort();
  screen->SetPlayers(world->left, world->right);
  screen->Start(DealInterface::kUnlimited, DealInterface::kUnlimited);
  size_t pos = 0;
  const auto byte = [&]() -> int { return pos < size ? data[pos++] : 0; };
  // Mostly small numbers near the valid ranges, now and then wild ones.
  const auto number = [&]() -> int {
    const int pick = byte();
    return pick < 240 ? pick % 34 - 3 : (pick - 248) * 1000003;
  };
  while (pos < size) {
    const int call = byte() % 16;
    const int side = byte() % 4 - 1;
    switch (call) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4: {
        const int action = number();
        screen->OnAddItemButton(side, action, number());
        break;
      }
      case 5:
        screen->OnOffer(side + 1);
        break;
      case 6:
        screen->OnCounter(side + 1);
        break;
      case 7:
        screen->OnAccept(side);
        break;
      case 8:
        screen->OnRefuse(side);
        break;
      case 9:
        screen->OnDistrictClicked(number());
        break;
      case 10:
      case 11: {
        DealOfferPair pair;
        const bool swapped = call == 11;
        pair.SetSides(swapped ? sides[1]->GetOffer() : sides[0]->GetOffer(),
                      swapped ? sides[0]->GetOffer() : sides[1]->GetOffer());
        screen->SetOffers(pair);
        break;
      }
      case 12:
        screen->SetAmountToNegotiate(number() * 10);
        break;
      case 13:
        screen->LockSides(side < 1);
        break;
      case 14:
        screen->Start(number() * 100, DealInterface::kUnlimited);
        break;
      default:
        if (side < 0) {
          screen->OnCancel(0);
        } else {
          screen->OnBtnOk();
        }
        screen->SetPlayers(world->left, world->right);
        break;
    }
    CheckSide(sides[0]);
    CheckSide(sides[1]);
  }
  screen->Close();
  return 0;
}
