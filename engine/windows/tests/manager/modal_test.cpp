// Modal windows: hot keys, Enter and Escape, close messages, focus child,
// clocks (the sprites' playback clock among them) and the closing message.
#include <algorithm>

#include "engine/foundation/clock.h"
#include "engine/render/animated_sprite.h"

#include "engine/windows/hot_key_labels.h"
#include "engine/windows/tests/support/windows_test_support.h"

namespace {

using ModalTest = WindowSystemTest;

// The rows pin the rules for a name: modifiers come out in lower case in the order shift, ctrl,
// alt, and the key is the last byte of the text, in upper case for ASCII letters. So
// "ALT-ctrl-shift-f1" ends in "1", "ctrl-" has "-" as its key, and a two-byte UTF-8 character
// leaves its second byte.
TEST(HotKeyNames, NormalizeTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"Control-Shift-s", "shift-ctrl-S"},
      {"alt-F", "alt-F"},
      {"ALT-ctrl-shift-f1", "shift-ctrl-alt-1"},
      {"@q", "@Q"},
      {"@", "@"},
      {"x", "X"},
      {"ctrl-", "ctrl--"},
      {"", ""},
      {"shift-\xC3\xA9", "shift-\xA9"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(NormalizeHotKeyName(name), TString(expected)) << name;
}

struct KeyCase {
  const char* registered;  // "" for none
  int8_t key;
  int modifiers;
  bool fires;
  const char* why;
};

TEST_F(ModalTest, HotKeyLookupTable) {
  const KeyCase cases[] = {
      {"Ctrl-Shift-P", 'P', kModifierShift | kModifierCtrl, true, "exact combination"},
      {"Ctrl-Shift-P", 'P', kModifierCtrl, false, "another combination"},
      {"@P", 'P', kModifierShift | kModifierAlt, true, "@ takes any modifiers"},
      {"@p", 'P', 0, true, "@ names are upper-cased"},
      {"p", 'P', 0, true, "plain key"},
      {"p", 'P', kModifierExtended, true, "the extended bit is no modifier"},
      {"", 'P', 0, false, "nothing registered"},
  };
  for (const KeyCase& c : cases) {
    TModalWindow modal;
    // For the row with an empty name SetHotKey is not called at all, so its key press meets a
    // window without keys.
    if (*c.registered) modal.SetHotKey(c.registered, "button");
    // The flag is static and outlives the window of the previous row. Clearing it makes
    // TakeHotKeyFired below report this key press alone.
    TModalWindow::SetHotKeyFired(false);
    EXPECT_EQ(modal.OnKeyDown(c.key, c.modifiers), c.fires) << c.why;
    EXPECT_EQ(TModalWindow::TakeHotKeyFired(), c.fires) << c.why;
  }
  TModalWindow modal;
  modal.SetHotKey("ctrl-P", "exact");
  modal.SetHotKey("@P", "any");
  EXPECT_EQ(modal.FindHotKey("ctrl-P"), TString("exact"));
  modal.OnKeyDown('P', kModifierCtrl);
  EXPECT_TRUE(LogContains("Button:'exact'")) << "an exact entry wins over @";
  modal.SetHotKey("ctrl-p", "");
  // FindHotKey looks for the exact name: "@P" is still registered, yet it does not answer for
  // "ctrl-P". The removal above was spelled "ctrl-p", so SetHotKey normalizes the name first.
  EXPECT_EQ(modal.FindHotKey("ctrl-P"), TString()) << "an empty button name removes the key";
}

TEST_F(ModalTest, EnterAndEscapeSendDefaultActionAtOnce) {
  TModalWindow* root = MakeRoot();
  auto* focus = new ProbeWindow(&log_, "focus", "message");
  root->AddChild(focus, false);
  for (char key : {'\r', '\x1b'}) {
    manager_->SetFocus(focus);
    // Take empties the log, so the comparison below sees only what OnChar causes.
    Take();
    EXPECT_TRUE(root->OnChar(key));
    // In the probe's log the number is the message type and the text after the colon its name:
    // type 2 without a name here.
    EXPECT_EQ(Take(), std::vector<std::string>{"focus:message2:"}) << "delivered at once, not queued";
    EXPECT_EQ(manager_->QueuedMessageCount(), 0);
  }
  manager_->SetFocus(nullptr);
  EXPECT_TRUE(root->OnChar('\r')) << "no focus: the modal window itself";
  EXPECT_FALSE(root->OnChar('a'));
}

TEST_F(ModalTest, CloseWindowMessages) {
  TModalWindow* root = MakeRoot();
  auto* dialog = new TModalWindow();
  manager_->PushModal(dialog);
  TMessage unnamed(kCloseWindow, "");
  EXPECT_TRUE(dialog->OnMessage(&unnamed));
  EXPECT_EQ(manager_->GetTopModal(), dialog) << "an empty name pops nothing";
  TMessage other(kGeneric, dialog->GetIdString());
  EXPECT_FALSE(dialog->OnMessage(&other));
  manager_->PostMessage(new TMessage(kCloseWindow, dialog->GetIdString(), dialog));
  manager_->ProcessMessages();
  // Popping takes the dialog off the modal stack but does not free it yet, so its id can still be
  // read below.
  EXPECT_EQ(manager_->GetTopModal(), root);
  // Destroyed at the next event, it posts its own closing message.
  const TString id = dialog->GetIdString();
  // The id had to be copied before this event, which deletes the dialog.
  manager_->HandleEvent(Event(kEventActivate));
  ASSERT_EQ(manager_->QueuedMessageCount(), 1);
  // The probe joins after the closing message was queued but before it is delivered. It should see
  // type 6, named with the dialog's id.
  auto* focus = new ProbeWindow(&log_, "focus", "message");
  root->AddChild(focus, false);
  manager_->SetFocus(focus);
  Take();
  manager_->ProcessMessages();
  EXPECT_EQ(Take(), std::vector<std::string>{std::string("focus:message6:") + id.CStr()});
}

TEST_F(ModalTest, FocusChildTakesTheFocusFromItsModalWindow) {
  TModalWindow* root = MakeRoot();
  auto* field = new ProbeWindow(&log_, "field");
  root->AddChild(field, false);
  manager_->SetFocus(root);
  root->SetFocusChild(field);
  EXPECT_EQ(manager_->GetFocus(), field) << "the modal window had the focus: it moves at once";
  manager_->SetFocus(root);
  EXPECT_EQ(manager_->GetFocus(), field) << "focusing the modal window focuses its focus child";
  // A message no window up to the modal takes reaches the focus child.
  auto* other = new ProbeWindow(&log_, "other");
  root->AddChild(other, false);
  // From here on field accepts messages while other still declines them, so the log shows the
  // message passing from one to the other.
  field->SetHandles("message");
  Take();
  other->SendMessage(new TMessage(kGeneric, "m"));
  EXPECT_EQ(Take(), (std::vector<std::string>{"other:message0:m", "field:message0:m"}));
}

TEST_F(ModalTest, CoveredModalWindowsAnimationsWaitForThePop) {
  TModalWindow* root = MakeRoot();
  auto* window = new ProbeWindow(&log_, "w", "update");
  root->AddChild(window, false);
  window->StartAnimation(50, true, true, false);
  auto* dialog = new TModalWindow();
  dialog->SetName("dialog");
  manager_->PushModal(dialog);
  auto updates = [this] {
    const std::vector<std::string> taken = Take();
    // Take also empties the log, so each call counts the updates since the previous one.
    return std::count(taken.begin(), taken.end(), "w:update");
  };
  time_.Advance(500);
  // 500 is ten times the animation's delay of 50, so an unpaused clock would have made the update
  // due by now.
  for (int i = 0; i < 3; ++i) manager_->HandleEvent(Event(kEventIdle));
  EXPECT_EQ(updates(), 0) << "the root's clock is paused and its tasks do not run";
  manager_->DoPopModal("dialog");
  manager_->HandleEvent(Event(kEventIdle));
  EXPECT_EQ(updates(), 0) << "the paused time does not count";
  // The delay starts to run only now. Had the 500 counted, the update would have come with the
  // idle event above.
  time_.Advance(50);
  manager_->HandleEvent(Event(kEventIdle));
  EXPECT_EQ(updates(), 1);
}

TEST_F(ModalTest, TheSpritesPlaybackStandsWhileAWindowThatPlaysThemIsCovered) {
  TModalWindow* root = MakeRoot();
  const TClock* playback = TAnimatedSprite::PlaybackClock();
  auto cover = [this](const char* name) {
    auto* dialog = new TModalWindow();
    dialog->SetName(name);
    manager_->PushModal(dialog);
  };
  cover("dialog");
  EXPECT_FALSE(playback->IsPaused()) << "the covered root plays no sprites";
  manager_->DoPopModal("dialog");
  root->SetPlaysSprites(true);
  EXPECT_FALSE(playback->IsPaused()) << "on top";
  cover("pause");
  // With two covers, popping the upper one still leaves the root covered by the lower, which shows
  // that the clock waits for the root itself to be on top.
  cover("options");
  EXPECT_TRUE(playback->IsPaused());
  manager_->DoPopModal("options");
  EXPECT_TRUE(playback->IsPaused()) << "still covered";
  manager_->DoPopModal("pause");
  EXPECT_FALSE(playback->IsPaused());
  // Covers the root again so that the manager is deleted while the playback clock is held. The
  // clock outlives the manager, and a pause left on it would carry over.
  cover("quit");
  DeleteManager();
  EXPECT_FALSE(playback->IsPaused()) << "no window is left to hold it";
}

}  // namespace
