// The pop-ups' button buffer and the messages that fill it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/base/button_buffer.h"
#include "game/base/popup_buttons.h"

namespace {

using Entries = std::vector<ButtonBuffer::Entry>;

// Drives a shared ButtonBuffer through pushes and removals, then checks the lookup from a pop-up's
// message to its id. Each removal case starts from a newly created buffer, so no entry carries
// over, and asks HasButton before RemoveButton because the removal changes the answer. With 5, 7
// and 16 pending, removing 7 leaves nothing, while removing 9 from 5 and 7 leaves both in push
// order.
TEST(ButtonBufferTest, RemovingAPendingIdEmptiesTheWholeBuffer) {
  auto buffer = ButtonBuffer::Create();
  EXPECT_EQ(buffer->shared_from_this(), buffer);
  EXPECT_STREQ(buffer->GetClassName(), "ButtonBuffer");
  EXPECT_TRUE(buffer->IsKindOf(ButtonBuffer::ClassId()));
  EXPECT_FALSE(buffer->IsKindOf(nullptr));

  struct Case {
    const char* what;
    Entries pending;
    int32_t removed;
    bool has;
    Entries left;
  } cases[] = {
      {"a pending id drops the others too", {{5, 0}, {7, 0}, {16, 3}}, 7, true, {}},
      {"an id not pending leaves the buffer", {{5, 0}, {7, 0}}, 9, false, {{5, 0}, {7, 0}}},
      {"an empty buffer stays empty", {}, 5, false, {}},
  };
  for (const Case& c : cases) {
    buffer = ButtonBuffer::Create();
    for (const auto& [id, value] : c.pending) buffer->Push(id, value);
    EXPECT_EQ(buffer->HasButton(c.removed), c.has) << c.what;
    buffer->RemoveButton(c.removed);
    EXPECT_EQ(buffer->GetEntries(), c.left) << c.what;
  }
}

TEST(ButtonBufferTest, PopupMessagesMapToTheirIds) {
  struct Case {
    const char* message;
    int32_t id;
  } cases[] = {
      {"OnSelectDistrictCancel", 16},
      {"OnBuyPopupButtonBuy", 5},
      {"OnBuyPopupButtonAuction", 6},
      {"OnRentPopupButtonPay", 7},
      {"OnRentPopupButtonDeal", 8},
      {"OnRentPopupButtonUseRentDodge", 9},
      {"OnBuyPopupButtonBuy ", -1},  // whole names only
      {"OnBuyPopup", -1},
      {"", -1},
      {"OnSomethingElse", -1},
  };
  // The match is exact, so a mere prefix such as "OnBuyPopup" gives -1, the same answer as an
  // empty message.
  for (const Case& c : cases) EXPECT_EQ(FindPopupButtonId(c.message), c.id) << c.message;
}

}  // namespace
