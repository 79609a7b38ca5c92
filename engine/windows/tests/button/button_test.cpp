// Buttons: the pictures of each state, the mouse, the mask, the press and
// its messages, commands that close their own dialog, radio groups, the
// label, Enter and Escape, hot keys, links and sounds.
#include "engine/windows/button.h"

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/platform/fake_audio_device.h"
#include "engine/render/texture.h"
#include "engine/script/lua_function.h"
#include "engine/sound/ogg_data_source.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_stream.h"
#include "engine/windows/tests/support/memory_texture_data.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "engine/windows/tests/support/windows_test_support.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"

namespace {

// Builds buttons from script tables, drives them with mouse events, keys or direct calls, and
// checks the picture shown, the state, the queued messages and the script globals left behind.
// SetUp starts the script and makes the root modal window before a test builds its dialog. An
// event goes to the window manager, the button reacts and queues messages, and Messages() delivers
// them to the script and returns them as text. That call also empties the script's queue, so its
// place between two steps decides which messages a check sees. The sound fixture at the end adds a
// fake audio device to the same setup.
class ButtonTest : public WithWindowScript<WindowSystemTest> {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    StartWindowScript();
    root_ = MakeRoot();
  }
  // Searches from the top modal window, so once a dialog is pushed the names of the window below
  // are out of reach. Depth -1 also finds nested buttons, such as one inside a "box" window.
  TButton* Button(const char* name) { return TButton::Cast(manager_->GetTopModal()->FindChild(name, -1)); }
  // The names of the shown children of a button (its pictures and label).
  static std::string Shown(TButton* button) {
    std::string shown;
    // Walked from the back of the child list, which puts the picture's name before the label's, as
    // in "image0 label". The expected strings depend on this order.
    for (auto it = button->GetChildren().rbegin(); it != button->GetChildren().rend(); ++it) {
      if ((*it)->IsShown()) shown += std::string(shown.empty() ? "" : " ") + (*it)->GetName().CStr();
    }
    return shown;
  }
  // The messages the script was handed since the last call, "type:name;".
  std::string Messages() {
    // Queued messages reach gMessageQueue only when they are processed, so this must come before
    // the script reads the table. A message without a name comes out as "2:;".
    manager_->ProcessMessages();
    const std::string text = Eval(
        "(function() local s = '' for i = 1, table.getn(gMessageQueue) do local m = gMessageQueue[i] "
        "s = s .. m.type .. ':' .. m.name .. ';' end gMessageQueue = {} return s end)()");
    return text;
  }
  void Mouse(int32_t type, TButton* button, TPoint local) {
    // ClientToScreen changes the copied point in place: tests give positions relative to the
    // button, while the event carries screen positions.
    button->ClientToScreen(local);
    manager_->HandleEvent(Event(type, local.x, local.y));
  }
  // The move comes first so that the button is hovered and tracked before the press, as with a
  // real pointer. The default point needs a button larger than 5 by 5.
  void Click(TButton* button, TPoint local = {5, 5}) {
    Mouse(kEventMouseMove, button, local);
    Mouse(kEventLeftButtonDown, button, local);
    Mouse(kEventLeftButtonUp, button, local);
  }

  // The window that stays when a pushed dialog is popped; tests compare it with the top modal to
  // see whether a dialog is still open.
  TModalWindow* root_ = nullptr;
};

// ---------------------------------------------------------------------------
// Pictures and states
// ---------------------------------------------------------------------------

struct PictureCase {
  uint32_t kind;
  bool on;
  uint32_t state;
  // The picture's name alone; the test appends " label" for toggle and radio cases, whose button
  // has a label child that stays shown.
  const char* shown;
};

// With the toggle off, up, down and over show image0, image1 and image2. With it on, up and down
// swap their pictures and over takes image3. Radio buttons follow the same table as toggles, so
// both kinds are tried on the one button "t" by changing its kind.
TEST_F(ButtonTest, EachKindShowsThePictureOfItsStateAndToggle) {
  const PictureCase cases[] = {
      {kButtonPush, false, kButtonUp, "image0"},      {kButtonPush, false, kButtonDown, "image1"},
      {kButtonPush, false, kButtonOver, "image2"},    {kButtonToggle, false, kButtonUp, "image0"},
      {kButtonToggle, false, kButtonDown, "image1"},  {kButtonToggle, false, kButtonOver, "image2"},
      {kButtonToggle, true, kButtonUp, "image1"},     {kButtonToggle, true, kButtonDown, "image0"},
      {kButtonToggle, true, kButtonOver, "image3"},   {kButtonRadio, false, kButtonUp, "image0"},
      {kButtonRadio, false, kButtonDown, "image1"},   {kButtonRadio, false, kButtonOver, "image2"},
      {kButtonRadio, true, kButtonUp, "image1"},      {kButtonRadio, true, kButtonDown, "image0"},
      {kButtonRadio, true, kButtonOver, "image3"},
  };
  Run("MakeDialog { Button { name = 'b', type = 0, graphics = { 'a.png', 'b.png', 'c.png', 'd.png' } },"
      " Button { name = 't', type = kToggle, graphics = { 'a.png', 'b.png', 'c.png', 'd.png' },"
      "   Text { name = 'label', label = 'Go', w = 40, h = 20 } } }");
  for (const PictureCase& c : cases) {
    TButton* button = Button(c.kind == kButtonPush ? "b" : "t");
    button->SetKind(c.kind);
    button->SetToggleState(c.on);
    // The buttons are shared between cases and still hold the state of the case before, so each
    // case starts again from up.
    button->SetState(kButtonUp);
    button->SetState(c.state);
    const std::string label = c.kind == kButtonPush ? "" : " label";
    EXPECT_EQ(Shown(button), c.shown + label) << c.kind << " on " << c.on << " state " << c.state;
    // The pressed state keeps whatever shows.
    button->OnStateChanged(kButtonPressed, c.state);
    EXPECT_EQ(Shown(button), c.shown + label) << "pressed keeps the picture";
  }
  EXPECT_EQ(Button("b")->GetChildren().size(), 3u) << "a push button takes three pictures";
}

TEST_F(ButtonTest, AnEmptyGraphicsEntryReusesThePreviousPicture) {
  // Pictures are named after their slot, not their file. Slot 0 is empty with nothing before it,
  // so up shows nothing; slot 1 creates image1 for down; slot 2 is empty and reuses image1 for
  // over. Slot 3 is not used by this kind of button, which leaves one child.
  Run("MakeDialog { Button { name = 'b', graphics = { '', 'up.png', '', 'over.png' } } }");
  TButton* button = Button("b");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetChildren().size(), 1u) << "no picture before the first name, the fourth is ignored";
  const std::pair<uint32_t, const char*> states[] = {{kButtonUp, ""}, {kButtonDown, "image1"}, {kButtonOver, "image1"}};
  for (const auto& [state, shown] : states) {
    button->SetState(state);
    EXPECT_EQ(Shown(button), shown) << state;
  }
}

TEST_F(ButtonTest, LayerOutOfRangeChangesNothing) {
  Run("MakeDialog { Button { name = 'b', graphics = { 'a.png', 'b.png', 'c.png' } } }");
  TButton* button = Button("b");
  button->SetState(kButtonUp);
  // Layers run from 0 to 3, so 4 is the first index past the end. A refused index must also leave
  // the current picture shown, not hide it first.
  for (int32_t layer : {4, 99, -2, INT32_MIN}) {
    button->SelectLayer(layer);
    EXPECT_EQ(Shown(button), "image0") << layer;
  }
}

// A picture window deleted while its button still lists it leaves every
// layer, also a window listed twice in one, so no later state change
// reaches it.
TEST_F(ButtonTest, AChildDeletedWhileAttachedLeavesEveryLayer) {
  // The empty second and fourth entries reuse the picture before them, so image0 is listed in
  // layers 0 and 1 and image2 in layers 2 and 3. Deleting one window therefore has to clear more
  // than one list.
  Run("MakeDialog { Button { name = 'b', type = kToggle, graphics = { 'a.png', '', 'c.png', '' } } }");
  TButton* button = Button("b");
  TWindow* image = button->FindChild("image0", 1);
  ASSERT_NE(image, nullptr);
  delete image;
  for (int32_t layer = 0; layer < 4; ++layer) {
    for (TWindow* window : button->GetLayer(layer)) EXPECT_NE(window, image) << layer;
  }
  // The walk passes through over, which shows image2, and ends on up, whose picture is gone. The
  // empty result proves both that no deleted window is touched and that image2 is hidden again on
  // leaving.
  for (uint32_t state : {kButtonDown, kButtonOver, kButtonUp}) button->SetState(state);
  EXPECT_EQ(Shown(button), "");
  // Attached a second time while layer 2 is current: listed twice there.
  TWindow* twice = button->FindChild("image2", 1);
  button->SelectLayer(2);
  button->AddChild(twice, false);
  delete twice;
  for (int32_t layer = 0; layer < 4; ++layer) {
    for (TWindow* window : button->GetLayer(layer)) EXPECT_NE(window, twice) << layer;
  }
  // Leaving layer 2 and coming back goes through its list twice; an entry left over from the
  // double listing would be used here after its window was deleted.
  button->SelectLayer(3);
  button->SelectLayer(2);
  EXPECT_EQ(Shown(button), "");
}

// ---------------------------------------------------------------------------
// The mouse and the press
// ---------------------------------------------------------------------------

TEST_F(ButtonTest, HoverPressReleaseAndLeave) {
  Run("MakeDialog { Button { name = 'b', x = 10, y = 10, w = 50, h = 20 } }");
  TButton* button = Button("b");
  Mouse(kEventMouseMove, button, {5, 5});
  EXPECT_EQ(button->GetState(), kButtonOver);
  EXPECT_TRUE(manager_->IsTracking(button));
  Mouse(kEventLeftButtonDown, button, {5, 5});
  EXPECT_EQ(button->GetState(), kButtonDown);
  // Pushing the mouse button down only changes the state. The press message waits for the release.
  EXPECT_EQ(Messages(), "");
  Mouse(kEventLeftButtonUp, button, {6, 6});
  EXPECT_EQ(button->GetState(), kButtonOver) << "shown after the press: over";
  EXPECT_EQ(Messages(), "3:b;");
  // 80 lies beyond the width of 50. The tracked button must still learn of this move, or it would
  // stay in the over state after the pointer has left.
  Mouse(kEventMouseMove, button, {80, 5});
  EXPECT_EQ(button->GetState(), kButtonUp);
  EXPECT_FALSE(manager_->IsTracking(button));
}

TEST_F(ButtonTest, ReleasingOutsideAfterPressingInsideRunsNothing) {
  Run("MakeDialog { Button { name = 'b', type = kToggle, x = 10, y = 10, w = 50, h = 20,"
      " command = function() gRan = 1 end } }");
  TButton* button = Button("b");
  Mouse(kEventMouseMove, button, {5, 5});
  Mouse(kEventLeftButtonDown, button, {5, 5});
  // x 70 is outside the width of 50. The message, the command and the toggle all belong to a
  // release inside the button, so none of them may happen, and gRan stays unset and reads as
  // "nil".
  Mouse(kEventLeftButtonUp, button, {70, 5});
  EXPECT_EQ(Messages(), "");
  EXPECT_EQ(Eval("gRan"), "nil");
  EXPECT_FALSE(button->IsToggledOn());
  EXPECT_EQ(button->GetState(), kButtonUp);
  EXPECT_FALSE(manager_->IsTracking(button));
}

TEST_F(ButtonTest, PressToggles) {
  Run("MakeDialog { Button { name = 't', type = kToggle, w = 50, h = 20 } }");
  TButton* button = Button("t");
  // Starting from off, three clicks give on, off, on. The script functions after the loop read and
  // write the same toggle by the button's name.
  for (bool expected : {true, false, true}) {
    Click(button);
    EXPECT_EQ(button->IsToggledOn(), expected);
  }
  EXPECT_EQ(Eval("GetButtonToggleState('t')"), "true");
  Run("SetButtonToggleState('t', false)");
  EXPECT_FALSE(button->IsToggledOn());
}

TEST_F(ButtonTest, ACloseButtonQueuesTheCloseThenThePressAndSetsTheReturnValue) {
  // The button sits in a dialog pushed over the root window, so the close has something to pop and
  // the root remains as the top modal.
  Run("gId = PushModal('dlg') MakeDialog { Button { name = 'ok', close = true, w = 50, h = 20 } }");
  TModalWindow* dialog = manager_->GetTopModal();
  ASSERT_NE(dialog, root_);
  TButton* button = Button("ok");
  EXPECT_TRUE(button->Press()) << "the dialog is still on top until the close message arrives";
  // Nothing is delivered yet: the close and the press both wait in the queue. The return value is
  // already set to the button's name, so a script can read it before the dialog goes.
  EXPECT_EQ(manager_->QueuedMessageCount(), 2);
  EXPECT_EQ(Eval("gReturnValue"), "ok");
  // The close message comes first: the dialog is popped before the press
  // message reaches the script.
  EXPECT_EQ(Messages(), "3:ok;");
  EXPECT_EQ(manager_->GetTopModal(), root_);
}

// A coroutine waits for messages and runs their commands, as dialogs do;
// the command pops the dialog it was pressed in.
TEST_F(ButtonTest, ACommandPoppingItsOwnDialogPostsThePressOnlyWithSendToParent) {
  for (const bool to_parent : {false, true}) {
    // A fresh script: the coroutine of the last round still waits.
    StartWindowScript();
    // The chunk returns a function that runs as the coroutine. It waits in a loop and writes each
    // message to gLog, so this test reads gLog and not Messages(). The command returns 'popped' to
    // show where its result ends up.
    Run(std::string("gLog = '' return function()"
                    " local id = PushModal('dlg')"
                    " MakeDialog { Button { name = 'b', w = 50, h = 20, sendToParent = ") +
        (to_parent ? "true" : "false") +
        ", command = function() DoPopModal(id) return 'popped' end } }"
        " while true do local m = WaitForMessage() if m then gLog = gLog .. m.type .. ':' .. m.name .. ';' end end"
        " end");
    TButton* button = Button("b");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->DoCommand()) << "the command took its button out of the tree";
    manager_->ProcessMessages();
    EXPECT_EQ(manager_->GetTopModal(), root_);
    const std::string log = Global("gLog");
    // A search that may match only at position 0 tests how the log begins: the message of the
    // action comes ahead of any press message.
    EXPECT_EQ(log.rfind("8:LuaAction:b;", 0), 0u) << log;
    // After the pop the button is no longer under a dialog that could take its press, so the press
    // message appears exactly when sendToParent was given.
    EXPECT_EQ(log.find("3:b;") != std::string::npos, to_parent) << log;
    EXPECT_EQ(Global("gYieldResult"), "popped");
    // Windows taken out of the tree are destroyed later, not at the pop. Doing it here keeps the
    // leftovers of one round out of the next.
    manager_->DestroyPendingWindows();
  }
}

TEST_F(ButtonTest, ACommandThatReplacesOrDestroysItsButtonFinishesSafely) {
  // The command replaces itself, destroys its own button and collects garbage while it is still
  // running. The running function and the button's name must survive until it ends: gLog becomes
  // "b;", and "second;" is missing because the new command is only stored.
  Run("gLog = '' return function()"
      " MakeDialog { Button { name = 'b', w = 50, h = 20,"
      "   command = function() SetCommand('b', function() gLog = gLog .. 'second;' end)"
      "     DestroyWindow('b') collectgarbage() gLog = gLog .. GetButtonName() .. ';' end } }"
      " while true do WaitForMessage() end end");
  TButton* button = Button("b");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->DoCommand());
  EXPECT_EQ(Global("gLog"), "b;");
  // The button may still be read here because DestroyWindow only marks it for later. After
  // DestroyPendingWindows the pointer is dead, so the last check searches by name.
  EXPECT_NE(button->GetAction(), nullptr) << "the new command is in place";
  manager_->DestroyPendingWindows();
  EXPECT_EQ(root_->FindChild("b", -1), nullptr);
}

TEST_F(ButtonTest, LuaActionPostsItsMessageAndHandsTheNameAsAValue) {
  // Names holding quotes and closing brackets would end a Lua string early if they were pasted
  // into source text. Passed as values they arrive unchanged, and gHacked stays nil. The empty
  // name must work as well.
  const std::string names[] = {"plain", "a]]..os_exit()..[[b", "x\"; gHacked = 1; --", "]]", ""};
  for (const std::string& name : names) {
    // The button is built without a name and renamed from C++, so the test itself never puts the
    // odd name into script text. gSeen is reset so that a round cannot pass on the value of the
    // one before.
    Run("gSeen = nil gLog = '' MakeDialog { Button { w = 5, h = 5, command = function() gSeen = GetButtonName() end } }");
    TButton* button = TButton::Cast(root_->GetChildren().front());
    ASSERT_NE(button, nullptr);
    button->SetName(name.c_str());
    button->DoCommand();
    // No coroutine waits: the command and its message are queued.
    Run("for i = 1, table.getn(gCommandQueue) do gCommandQueue[i]() end gCommandQueue = {}");
    EXPECT_EQ(Eval("gSeen"), name);
    EXPECT_EQ(Eval("gHacked"), "nil");
    // The action's message comes before the press. For the empty name the text is
    // "8:LuaAction:;3:;".
    EXPECT_EQ(Messages(), "8:LuaAction:" + name + ";3:" + name + ";");
    // The next round takes the first child of the root as its button, so the old one has to be
    // gone by then.
    root_->DeleteChildren();
    manager_->DestroyPendingWindows();
  }
}

// ---------------------------------------------------------------------------
// The mask
// ---------------------------------------------------------------------------

TEST_F(ButtonTest, TheMaskDecidesWhereTheButtonClicks) {
  // A 4 x 2 mask, pitch 7: the left half dark, the right half light; one
  // dark pixel has a bright red only.
  auto* data = new MemoryTextureData(4, 2, 7);
  for (int y = 0; y < 2; ++y) {
    // The columns from 4 to 6 are padding beyond the width and are filled light. Stepping rows by
    // the width 4 instead of the pitch 7 would make point (3, 1) read element 7, the dark start of
    // the second row, and the probe there would fail.
    for (int x = 0; x < 7; ++x) data->At(x, y) = x < 2 ? 0xFF131313u : 0xFFFFFFFFu;
  }
  // 19 (0x13) in all three colours still counts as dark, while 20 in a single one is enough to
  // make a pixel clickable.
  data->At(1, 1) = 0xFF140000u;  // red 20: not dark
  // The texture takes ownership of the data. The raw pointer stays usable for the lock counts
  // because the texture is held until the test ends.
  const auto texture = std::make_shared<TTexture>(std::unique_ptr<TTextureData>(data));
  Run("MakeDialog { Button { name = 'b', w = 4, h = 2, command = function() gRan = 1 end } }");
  TButton* button = Button("b");
  button->SetMask(texture);
  // SetMask reads the pixels under a single lock and gives it back.
  EXPECT_EQ(data->locks, 1);
  EXPECT_EQ(data->unlocks, 1);
  struct Probe {
    TPoint point;
    bool outside;
  };
  // Button and mask are both 4 by 2, so a point names its pixel directly. Points past an edge,
  // such as x 4, x -1 or y 2, count as outside just like dark pixels.
  const Probe probes[] = {{{0, 0}, true}, {{1, 0}, true}, {{1, 1}, false}, {{2, 0}, false}, {{3, 1}, false},
                          {{4, 0}, true}, {{-1, 0}, true}, {{0, 2}, true}};
  for (const Probe& p : probes) EXPECT_EQ(button->IsOutsideMask(p.point), p.outside) << p.point.x << "," << p.point.y;

  // A press on a dark pixel leaves the button up and runs nothing.
  Mouse(kEventLeftButtonDown, button, {0, 0});
  EXPECT_EQ(button->GetState(), kButtonUp);
  Mouse(kEventLeftButtonUp, button, {0, 0});
  EXPECT_EQ(Messages(), "");
  EXPECT_EQ(Eval("gRan"), "nil");

  // A texture that cannot be locked keeps the old mask.
  auto* locked = new MemoryTextureData(4, 2, 4);
  locked->lockable = false;
  button->SetMask(std::make_shared<TTexture>(std::unique_ptr<TTextureData>(locked)));
  // A null texture does not remove the mask either: (0, 0) is still dark and (3, 0) still
  // clickable afterwards.
  button->SetMask(nullptr);
  EXPECT_TRUE(button->IsOutsideMask({0, 0}));
  EXPECT_FALSE(button->IsOutsideMask({3, 0}));
}

// The generated round mask through the texture loader and a locked surface:
// the centre clicks, the corners (black) do not.
TEST_F(ButtonTest, TheGeneratedRoundMaskClicksInsideItsDisc) {
  TAssetManager assets;
  const std::string mask = std::string(KESTRANE_BUILD_ASSETS_DIR) + "/interface/button_round_mask.png";
  // The file must be registered under the name the script uses before the dialog is made, since
  // the button looks up its mask while it is built.
  RegisterVirtualFile("interface/button_round_mask.png", mask.c_str());
  Run("MakeDialog { Button { name = 'b', w = 64, h = 64, mask = 'interface/button_round_mask.png' } }");
  TButton* button = Button("b");
  ASSERT_TRUE(button->HasMask()) << LogText();
  for (const TPoint p : {TPoint{32, 32}, TPoint{5, 32}, TPoint{32, 58}}) EXPECT_FALSE(button->IsOutsideMask(p));
  // The centre is (32, 32). Point (2, 62) is 30 away in both directions, about 42 in all and so
  // beyond the half width of 32, while (5, 32) above is only 27 away.
  for (const TPoint p : {TPoint{0, 0}, TPoint{63, 0}, TPoint{2, 62}, TPoint{63, 63}}) EXPECT_TRUE(button->IsOutsideMask(p));
}

// The mask is scaled to the button; "fixbuttonmask" maps the button onto
// the mask, the other way multiplies by the ratio. No point, however far
// outside or scaled, reads outside the mask.
TEST_F(ButtonTest, ScaledMasksNeverReadOutsideThemselves) {
  auto* data = new MemoryTextureData(8, 8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) data->At(x, y) = x < 4 ? 0xFF000000u : 0xFFFFFFFFu;
  }
  const auto texture = std::make_shared<TTexture>(std::unique_ptr<TTextureData>(data));
  Run("MakeDialog { Button { name = 'b', w = 16, h = 16 } }");
  TButton* button = Button("b");
  button->SetMask(texture);
  SetConfig("fixbuttonmask", "1");
  // The button is twice as wide as the mask. Mapped onto it, x 7 becomes 3, the last dark column,
  // x 8 becomes 4, the first light one, and x 15 becomes 7, the last column.
  EXPECT_TRUE(button->IsOutsideMask({7, 3}));
  EXPECT_FALSE(button->IsOutsideMask({8, 3}));
  EXPECT_FALSE(button->IsOutsideMask({15, 15}));
  SetConfig("fixbuttonmask", "0");
  // Here x is multiplied by 16 / 8 = 2 instead: 1 becomes 2 and is dark, 2 becomes 4 and is light.
  // The setting is read at each query, so the mask need not be set again.
  EXPECT_TRUE(button->IsOutsideMask({1, 1}));
  EXPECT_FALSE(button->IsOutsideMask({2, 1}));
  EXPECT_TRUE(button->IsOutsideMask({4, 1})) << "x 8 is beyond the mask";
  // A fixed seed repeats the same points in each run. The results are not compared, because either
  // answer is fine; the loops only show that no point leads to a read beyond the pixels.
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> coordinate(-40, 60);
  for (const char* fix : {"0", "1"}) {
    SetConfig("fixbuttonmask", fix);
    for (int i = 0; i < 2000; ++i) button->IsOutsideMask({coordinate(random), coordinate(random)});
    // With this width the ratio is about 268 million, and times an x near one million the product
    // is far too large for 32 bits. The range check has to hold for such values too.
    button->SetSize(INT32_MAX, 3);
    for (int i = 0; i < 200; ++i) button->IsOutsideMask({coordinate(random) + 1000000, 1});
    button->SetSize(16, 16);
  }
}

// ---------------------------------------------------------------------------
// Radio groups
// ---------------------------------------------------------------------------

// Three groups; after every press the pressed button is on, the others of
// its group are off and every other button keeps its state.
TEST_F(ButtonTest, TurningOnARadioButtonClearsOnlyItsGroup) {
  Run("MakeDialog {"
      " BeginGroup(), Button { name = 'a1', type = kRadio, w = 5, h = 5 },"
      " Button { name = 'a2', type = kRadio, w = 5, h = 5 }, Button { name = 'a3', type = kToggle, w = 5, h = 5 },"
      " BeginGroup(), Button { name = 'b1', type = kRadio, w = 5, h = 5 },"
      " BeginGroup(), Button { name = 'c1', type = kRadio, w = 5, h = 5 },"
      " Button { name = 'c2', type = kRadio, w = 5, h = 5 }, Text { name = 'c3', w = 5, h = 5 },"
      " Button { name = 'c4', type = kRadio, w = 5, h = 5 } }");
  // The number is the group. a3 is a toggle inside a radio group, and the text c3 stands between
  // c2 and c4, so the search for group members has to pass over a window that is no button.
  const std::vector<std::pair<std::string, int>> buttons = {{"a1", 0}, {"a2", 0}, {"a3", 0}, {"b1", 1},
                                                            {"c1", 2}, {"c2", 2}, {"c4", 2}};
  std::mt19937 random(11);
  std::vector<bool> before(buttons.size());
  for (int step = 0; step < 300; ++step) {
    // The states before the step are kept because most expectations are relative: buttons outside
    // the pressed one's group must be exactly as they were.
    for (size_t i = 0; i < buttons.size(); ++i) before[i] = Button(buttons[i].first.c_str())->IsToggledOn();
    const size_t pressed = random() % buttons.size();
    TButton* button = Button(buttons[pressed].first.c_str());
    if (button->GetKind() == kButtonRadio) {
      button->SetToggleState(true);
    } else {
      button->Toggle();
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
      const bool on = Button(buttons[i].first.c_str())->IsToggledOn();
      if (i == pressed) {
        EXPECT_EQ(on, button->GetKind() == kButtonRadio ? true : !before[i]);
      } else if (buttons[i].second == buttons[pressed].second && button->GetKind() == kButtonRadio) {
        // Clearing goes by group, not by kind: turning on a1 also turns off the toggle a3. The
        // reverse does not hold, as toggling a3 leaves a1 and a2 alone.
        EXPECT_FALSE(on) << buttons[i].first << " after " << buttons[pressed].first;
      } else {
        EXPECT_EQ(on, before[i]) << buttons[i].first << " after " << buttons[pressed].first;
      }
    }
  }
}

// "on" is applied before the button's own "beginGroup": the group searched
// is the one before it.
TEST_F(ButtonTest, OnWithBeginGroupClearsTheGroupBeforeIt) {
  // r1 goes on first. r3 is turned on while it still counts as part of r1's group, so r1 goes off,
  // and only then does r3 begin its own group. r4 joins that group and turns r3 off, which leaves
  // r4 alone on.
  Run("MakeDialog {"
      " BeginGroup(), Button { name = 'r1', type = kRadio, on = true, w = 5, h = 5 },"
      " Button { name = 'r2', type = kRadio, w = 5, h = 5 },"
      " BeginGroup(), Button { name = 'r3', type = kRadio, on = true, w = 5, h = 5 },"
      " Button { name = 'r4', type = kRadio, on = true, w = 5, h = 5 } }");
  EXPECT_FALSE(Button("r1")->IsToggledOn());
  EXPECT_FALSE(Button("r2")->IsToggledOn());
  EXPECT_FALSE(Button("r3")->IsToggledOn()) << "r4 belongs to r3's group";
  EXPECT_TRUE(Button("r4")->IsToggledOn());
  Button("r1")->SetToggleState(true);
  EXPECT_TRUE(Button("r4")->IsToggledOn()) << "r3 begins a group of its own now";
}

// ---------------------------------------------------------------------------
// Label, flags, Enter and Escape, hot keys, links
// ---------------------------------------------------------------------------

TEST_F(ButtonTest, LabelThroughTheChildNamedLabel) {
  Run("MakeDialog { Button { name = 'b', w = 80, h = 20, Text { name = 'label', label = 'One', w = 80, h = 20 } },"
      " Button { name = 'bare', w = 80, h = 20 } }");
  EXPECT_EQ(Eval("GetLabel('b')"), "One");
  // The label text lives in the child, so the button without one has nowhere to keep 'x' and reads
  // back as empty.
  Run("SetLabel('b', 'Two') SetLabel('bare', 'x')");
  EXPECT_EQ(Eval("GetLabel('b')"), "Two");
  EXPECT_EQ(Eval("GetLabel('bare')"), "");
}

TEST_F(ButtonTest, SetButtonFlagsTakesArgumentBits) {
  struct FlagCase {
    uint32_t argument;
    uint8_t stored;
    bool begins_group;
  };
  // The argument bits are not the stored bits. Beginning a group goes to the window's flags and
  // leaves the button's own at 0, and the bits 0x20, 0x40 and 0x80 are dropped.
  const FlagCase cases[] = {{kButtonArgBeginGroup, 0, true},
                            {kButtonArgSendToParent, kButtonSendToParent, false},
                            {kButtonArgClose, kButtonClose, false},
                            {kButtonArgDefault, kButtonDefault, false},
                            {kButtonArgCancel, kButtonCancel, false},
                            {0x20 | 0x40 | 0x80, 0, false}};
  for (const FlagCase& c : cases) {
    // A new button for each case, so bits set by an earlier one cannot hide a missing bit.
    TButton button;
    button.SetButtonFlags(c.argument);
    EXPECT_EQ(button.GetButtonFlags(), c.stored) << c.argument;
    EXPECT_EQ((button.GetFlags() & kWindowBeginGroup) != 0, c.begins_group) << c.argument;
    EXPECT_FALSE(button.IsToggledOn());
  }
}

TEST_F(ButtonTest, EnterAndEscapeRunTheShownDefaultAndCancelButtons) {
  // The visible default button is nested in a box while the hidden one is a direct child of the
  // dialog, so the search has to go into child windows and skip hidden buttons.
  Run("MakeDialog { Window { name = 'box', w = 100, h = 100,"
      "   Button { name = 'yes', default = true, w = 5, h = 5 }, Button { name = 'no', cancel = true, w = 5, h = 5 } },"
      " Button { name = 'hidden', default = true, w = 5, h = 5 } }");
  Button("hidden")->Hide();
  root_->OnChar(kKeyEnter);
  EXPECT_EQ(Messages(), "2:;3:yes;") << "the default action is sent at once, the press queued";
  root_->OnChar(kKeyEscape);
  EXPECT_EQ(Messages(), "2:;3:no;");
  Button("yes")->Hide();
  root_->OnChar(kKeyEnter);
  EXPECT_EQ(Messages(), "2:;") << "a hidden default button is not pressed";
}

TEST_F(ButtonTest, HotKeysAndLinksPressButtonsByName) {
  Run("MakeDialog { Button { name = 'go', type = kToggle, w = 5, h = 5 },"
      " Text { name = 'link', w = 200, h = 30, label = \"<a id='go'>Go</a>\" } }");
  Run("_RegisterHotkey('g', 'go')");
  // Registered as lower case 'g', the hot key answers to the key code 'G'.
  root_->OnKeyDown('G', 0);
  EXPECT_TRUE(Button("go")->IsToggledOn()) << "a hot key presses";
  EXPECT_EQ(Messages(), "3:go;");
  TModalWindow::TakeHotKeyFired();
  // A link runs the command only.
  auto* text = static_cast<TText*>(root_->FindChild("link", -1));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->GetLayout(), nullptr);
  // Starts outside the text, so a layout without any run makes the click miss and the message
  // check fail.
  TPoint inside{-1, -1};
  for (const TTextLine& line : text->GetLayout()->GetLines()) {
    // Two pixels into the first run of a line, from the line's position, its offset and the start
    // of the run; this lands on the link's text.
    if (!line.runs.empty()) inside = TPoint{line.x + static_cast<int32_t>(line.x_offset) + line.runs[0].start_x + 2, 5};
  }
  text->OnMouseDown(inside);
  text->OnMouseUp(inside);
  EXPECT_EQ(Messages(), "3:go;");
  // Still on from the hot key. Had the link pressed the button like a click, the toggle would have
  // gone off.
  EXPECT_TRUE(Button("go")->IsToggledOn());
}

TEST_F(ButtonTest, EnableWindowOffLeavesTheTrackingState) {
  Run("MakeDialog { Button { name = 'b', w = 50, h = 20 } }");
  TButton* button = Button("b");
  Mouse(kEventMouseMove, button, {5, 5});
  ASSERT_TRUE(manager_->IsTracking(button));
  // The pointer does not move here, so disabling must itself put the button back to up and end the
  // tracking; no later mouse event would do it.
  Run("EnableWindow('b', false)");
  EXPECT_EQ(button->GetState(), kButtonUp);
  EXPECT_FALSE(manager_->IsTracking(button));
}

// A cancel button laid over the button that started a choice hides when
// pressed; the pointer has not moved, and the next click there is for the
// button shown again beneath it.
TEST_F(ButtonTest, AButtonHiddenAfterItsPressLetsTheNextClickThrough) {
  // Both buttons share one rectangle and the later one lies on top, so the first click goes to
  // "over" although "under" covers the same point.
  Run("MakeDialog { Button { name = 'under', x = 10, y = 10, w = 50, h = 20 },"
      " Button { name = 'over', x = 10, y = 10, w = 50, h = 20 } }");
  TButton* over = Button("over");
  TButton* under = Button("under");
  Click(over);
  EXPECT_EQ(Messages(), "3:over;");
  // The press leaves the button hovered and tracked. It is hidden in that condition, and a hidden
  // window that kept the mouse would swallow the next click.
  ASSERT_TRUE(manager_->IsTracking(over));
  over->Hide();
  Click(under);
  EXPECT_EQ(Messages(), "3:under;");
  EXPECT_FALSE(manager_->IsTracking(over));
  EXPECT_EQ(over->GetState(), kButtonUp);
  // Shown again, it takes clicks again.
  under->Hide();
  over->Show();
  Click(over);
  EXPECT_EQ(Messages(), "3:over;");
}

// ---------------------------------------------------------------------------
// Sounds on a fake device
// ---------------------------------------------------------------------------

class ButtonSoundTest : public ButtonTest {
 protected:
  // The base setup comes first because it makes the windows and the script. The decoder and the
  // sound files are registered before a test builds a button that names them.
  void SetUp() override {
    ButtonTest::SetUp();
    RegisterOggBuilder();
    namespace fs = std::filesystem;
    const fs::path root = fs::path(KESTRANE_BUILD_ASSETS_DIR) / "audio";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      // Each generated file gets the name scripts use, "audio/" and the path below the root.
      // generic_string gives forward slashes on Windows too, without which the names would not
      // match.
      const std::string name = "audio/" + fs::relative(entry.path(), root).generic_string();
      RegisterVirtualFile(name.c_str(), entry.path().string().c_str());
    }
    // The manager makes its device through this function, so the fake one takes the place of real
    // audio hardware.
    sound_manager_ = std::make_unique<TSoundManager>([](std::string*) -> std::unique_ptr<TAudioDevice> {
      return std::make_unique<TFakeAudioDevice>();
    });
    ASSERT_TRUE(sound_manager_->Start());
  }
  void TearDown() override {
    // Members are destroyed only after TearDown, so the manager is released by hand to go before
    // the base class takes down its part.
    sound_manager_.reset();
    ButtonTest::TearDown();
  }
  // The sounds started so far, in order: "ok", "over" or "?".
  std::string Played(TButton* button) {
    std::string played;
    for (const auto& stream : sound_manager_->GetLiveStreams()) {
      // A stream is recognised by its data: the same object as the button's press sound gives
      // "ok", the rollover sound "over", and a stream from elsewhere stays "?".
      const auto notify = stream->GetCurrentNotify();
      std::string name = "?";
      if (button->GetSound(kButtonPressSound) && notify == button->GetSound(kButtonPressSound)->GetData()) name = "ok";
      if (button->GetSound(kButtonRolloverSound) && notify == button->GetSound(kButtonRolloverSound)->GetData()) {
        name = "over";
      }
      played += (played.empty() ? "" : " ") + name;
    }
    return played;
  }

  TAssetManager assets_;
  std::unique_ptr<TSoundManager> sound_manager_;
};

TEST_F(ButtonSoundTest, RolloverOnceOnHoverThenPressAndRolloverOnRelease) {
  Run("MakeDialog { Button { name = 'b', w = 50, h = 20,"
      " sound = 'audio/sfx/second_batch/interface/sfx_ok.ogg',"
      " rolloversound = 'audio/sfx/second_batch/interface/sfx_over.ogg' } }");
  TButton* button = Button("b");
  // Without a loaded sound the comparison in Played could never name it, so loading is checked
  // before any event.
  ASSERT_TRUE(button->GetSound(kButtonPressSound));
  ASSERT_TRUE(button->GetSound(kButtonRolloverSound));
  Mouse(kEventMouseMove, button, {5, 5});
  Mouse(kEventMouseMove, button, {6, 5});
  Mouse(kEventMouseMove, button, {7, 5});
  // Three moves over the button give one sound: it plays on entering the over state, not on each
  // move within it.
  EXPECT_EQ(Played(button), "over");
  Mouse(kEventLeftButtonDown, button, {7, 5});
  EXPECT_EQ(Played(button), "over");
  Mouse(kEventLeftButtonUp, button, {7, 5});
  // The release plays the press sound, then the button returns from down to over and the rollover
  // sound plays again.
  EXPECT_EQ(Played(button), "over ok over");
  // The pointer leaves before the button is hidden. Otherwise the button would still be hovered,
  // and the silence on the next move would prove nothing about hiding.
  Mouse(kEventMouseMove, button, {90, 5});
  button->Hide();
  Mouse(kEventMouseMove, button, {5, 5});
  EXPECT_EQ(Played(button), "over ok over") << "a hidden button is silent";
}

}  // namespace
