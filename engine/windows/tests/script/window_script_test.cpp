// The window script and its library: window creation from layouts, the
// message hand-over, waiting and time-outs, modal dialogs, and the small
// functions scripts use.
#include <utility>

#include "engine/script/lua_function.h"
#include "engine/windows/hot_key_labels.h"
#include "engine/windows/lua_message_wrapper.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "engine/windows/tests/support/windows_test_support.h"
#include "engine/windows/window_script.h"

namespace {

// Factories given to RegisterWindowType take no arguments, so a LayoutWindow reaches the fixture's
// log through this global. It is set from SetUp to TearDown and null otherwise, so a LayoutWindow
// must not be configured outside a running test.
std::vector<std::string>* g_created_log = nullptr;

// Records its configuration steps as "init:name" and "post:name".
class LayoutWindow : public TWindow {
 public:
  static TWindow* Create() { return new LayoutWindow(); }
  void Init(TWindowStyle* style) override {
    // The base class goes first, so GetName sees whatever its step has set. PostInit keeps the
    // same order.
    TWindow::Init(style);
    g_created_log->push_back(std::string("init:") + GetName().CStr());
  }
  void PostInit(TWindowStyle* style) override {
    TWindow::PostInit(style);
    g_created_log->push_back(std::string("post:") + GetName().CStr());
  }
};

// Runs the window script on top of the window system fixture. Tests drive it from both sides: Lua
// statements through Run, Start and Eval, and engine calls through manager_ and script_. Time
// moves only when a test advances time_, and a due time-out takes effect at the next Pass.
class WindowScriptTest : public WithWindowScript<WindowSystemTest> {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    g_created_log = &log_;
    // The script is started before the root window is made. The tests rely on the root then being
    // the script's current window, with a build depth of 1.
    StartWindowScript();
    root_ = MakeRoot();
    L = script_->GetState();
  }
  void TearDown() override {
    // The log pointer is cleared last, so it stays valid throughout the base class's own TearDown.
    WindowSystemTest::TearDown();
    g_created_log = nullptr;
  }

  // A task pass of the platform: resumes the script when its time-out is due.
  void Pass() { platform_.tasks.Run(0); }
  // A script function as an engine command; the caller deletes it.
  TLuaFunction* Command(const std::string& body) {
    // Each call overwrites the global gCommand, but a command made earlier keeps its own function.
    // Tests can therefore hold several commands at once.
    Run("gCommand = function() " + body + " end");
    lua_pushstring(L, "gCommand");
    // lua_gettable replaces the name on the stack with the function, which is then on top when
    // TLuaFunction is built.
    lua_gettable(L, LUA_GLOBALSINDEX);
    return new TLuaFunction(L);
  }
  void AddFile(const std::string& name, const std::string& text) {
    files_.push_back(text);
    // Registers a pointer into the stored copy in files_, not into the argument, which may be a
    // temporary.
    RegisterMemoryFile(name.c_str(), files_.back().data(), files_.back().size());
  }

  TModalWindow* root_ = nullptr;
  lua_State* L = nullptr;
  // A list does not move its elements when it grows, so the registered pointers stay good as more
  // files are added. A vector could move a short text that is held inside the string object
  // itself.
  std::list<std::string> files_;
};

TEST_F(WindowScriptTest, LibraryLoadsCleanly) {
  // "rror" matches both "Error" and "error".
  EXPECT_FALSE(LogContains("rror")) << LogText();
  // An undefined constant would be nil and make the arithmetic fail, so one sum covers four of
  // them. kCenter contributes 80000.
  EXPECT_EQ(Eval("kCenter + kMax + kUserMessageBase + kModalClosed"), "241006");
  EXPECT_EQ(Eval("kPushButtonAlignment .. kRadioButtonAlignment .. kHiscoreAnonymous"), "54hiscoreanon");
  EXPECT_EQ(Eval("type(Window)"), "function");
  EXPECT_EQ(Eval("type(Bitmap) .. type(Slider)"), "functionfunction");
}

TEST_F(WindowScriptTest, LayoutCreatesInTableOrder) {
  script_->RegisterWindowType("Probe", &LayoutWindow::Create);
  Run("MakeDialog { Probe { name = 'parent', w = 400, h = 300, Probe { name = 'a', w = 10, h = 10 }, "
      "Probe { name = 'b', x = 20, w = 10, h = 10 } } }");
  // The parent's Init comes before its children are made and its PostInit after they are complete.
  // Each child finishes both steps before the next one starts.
  EXPECT_EQ(log_, (std::vector<std::string>{"init:parent", "init:a", "post:a", "init:b", "post:b", "post:parent"}));
  TWindow* parent = root_->FindChild("parent", 1);
  ASSERT_NE(parent, nullptr);
  ASSERT_EQ(parent->GetChildren().size(), 2u);
  EXPECT_EQ(parent->GetChildren().front()->GetName(), TString("b")) << "the newest child is in front";
  // 10 is the width of the children, not the parent's 400: the global follows the windows as they
  // are made.
  EXPECT_EQ(Global("gDialogWidth"), "10");
  EXPECT_EQ(script_->GetCurrentWindow(), root_) << "the build stack is back at the root";
  // DistributeX divides the dialog width by one more than the count: 10 / 4 gives steps of 2.5.
  // The call on the left also fills the globals d and divisor, which the rest of the expression
  // reads.
  EXPECT_EQ(Eval("DistributeX(3)[1] .. ',' .. d[2] .. ',' .. d[3]"), "2.5,5,7.5");
  Run("gDialogWidth = 400");
  EXPECT_EQ(Eval("DistributeX(3)[1] .. ',' .. d[2] .. ',' .. d[3] .. ',' .. divisor"), "100,200,300,4");
}

TEST_F(WindowScriptTest, TypeWithoutWindowCreatesNothingAndKeepsTheStack) {
  script_->RegisterWindowType("Probe", &LayoutWindow::Create);
  // Modal is registered with a function that yields no window. The window nested in it is then not
  // created either, and the build stack must not be popped for a window that was not pushed, or
  // sibling would land in the root.
  script_->RegisterWindowType("Modal", &TModalWindow::ClassId);
  Run("MakeDialog { Probe { name = 'p', Modal { Probe { name = 'lost' } }, Probe { name = 'sibling' } } }");
  TWindow* p = root_->FindChild("p", 1);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p->FindChild("sibling", 1), nullptr) << "still attached to p, not one level too high";
  EXPECT_EQ(root_->FindChild("lost", -1), nullptr);
  // Three ways of not being an identifier: foreign characters, no characters at all, and a leading
  // digit.
  EXPECT_FALSE(script_->RegisterWindowType("bad name(); os = nil --", &TWindow::Create));
  EXPECT_FALSE(script_->RegisterWindowType("", &TWindow::Create));
  EXPECT_FALSE(script_->RegisterWindowType("1abc", &TWindow::Create));
  EXPECT_TRUE(LogContains("is not an identifier"));
}

// Type names become script functions: a keyword would not compile, and a
// name the window system or the library already uses would be replaced.
TEST_F(WindowScriptTest, WindowTypeNamesThatAreTakenAreRefused) {
  const std::pair<const char*, bool> cases[] = {
      {"end", false},         {"continue", false},    {"nil", false},       {"PushModal", false},
      {"WaitForMessage", false}, {"DoModal", false},   {"kCenter", false},   {"table", false},
      {"typename", false},    {"gLastMessage", false}, {"Window", true},      {"Panel", true},
  };
  for (const auto& [name, accepted] : cases) {
    EXPECT_EQ(script_->RegisterWindowType(name, &LayoutWindow::Create), accepted) << name;
    if (!accepted) {
      EXPECT_TRUE(LogContains(std::string("window type name '") + name + "'")) << name;
    }
  }
  EXPECT_FALSE(LogContains("Lua Error")) << LogText();
  // The refused names must keep their old meaning, so the library's functions and the number in
  // kCenter are read back.
  EXPECT_EQ(Eval("type(PushModal) .. type(WaitForMessage) .. kCenter .. type(table.insert)"),
            "functionfunction80000function");
  // The accepted ones make windows; "Window" now with the new factory.
  Run("MakeDialog { Window { name = 'w' }, Panel { name = 'p' } }");
  EXPECT_EQ(log_, (std::vector<std::string>{"init:w", "post:w", "init:p", "post:p"}));
}

TEST_F(WindowScriptTest, QueuedMessagesAreTakenNewestFirst) {
  // No coroutine waits yet, so both messages are stored in gMessageQueue.
  script_->QueueMessage(new TMessage(kGeneric, "older"), nullptr);
  script_->QueueMessage(new TMessage(kButtonPress, "newer"), nullptr);
  EXPECT_EQ(Eval("table.getn(gMessageQueue)"), "2");
  // With messages stored, WaitForMessage returns without suspending, so the script runs to its end
  // inside Start. The digit after each name is the message type.
  Start("local m = WaitForMessage() first = m.name .. m.type m = WaitForMessage() second = m.name .. m.type");
  EXPECT_EQ(Global("first"), "newer3");
  EXPECT_EQ(Global("second"), "older0");
  EXPECT_EQ(Eval("WaitForMessage == nil"), "false");
}

TEST_F(WindowScriptTest, WaitingCoroutineTakesMessagesAndCommandsAtOnce) {
  std::unique_ptr<TLuaFunction> command(Command("ran = 'yes'"));
  // The test for m is needed because WaitForMessage returns nil when it times out.
  Start("while true do local m = WaitForMessage() if m then got = m.name .. ':' .. m.type end end");
  ASSERT_EQ(script_->GetWaitState(), TWindowScript::kWaitingForMessage);
  EXPECT_TRUE(script_->QueueMessage(new TMessage(kGeneric, "direct"), nullptr));
  EXPECT_EQ(Global("got"), "direct:0");
  // The command is passed as a plain pointer and stays owned by the test, unlike the message
  // above, which is handed over.
  EXPECT_TRUE(script_->QueueMessage(nullptr, command.get()));
  EXPECT_EQ(Global("ran"), "yes");
  EXPECT_EQ(Global("got"), ":8") << "a bare command arrives with a kCommandOnly message";
  EXPECT_EQ(script_->GetWaitState(), TWindowScript::kWaitingForMessage);
}

TEST_F(WindowScriptTest, CommandReachingAScriptSuspendedElsewhereRunsAtOnce) {
  std::unique_ptr<TLuaFunction> command(Command("ran = (ran or 0) + 1"));
  // The wait of 0 ends at the next task pass. Yield then suspends the coroutine without waiting
  // for a message, which is the state this test needs.
  Start("WaitForMessage(0) Yield() after = 'resumed'");
  Pass();  // the time-out: the coroutine moves on into Yield
  ASSERT_TRUE(script_->IsSuspended());
  EXPECT_NE(script_->GetWaitState(), TWindowScript::kWaitingForMessage) << "the wait ended when it returned";
  // False says that no waiting coroutine took the message. The command has already run by the time
  // the call returns.
  EXPECT_FALSE(script_->QueueMessage(new TMessage(kGeneric, "dropped"), command.get()));
  EXPECT_EQ(Global("ran"), "1");
  EXPECT_EQ(Global("after"), "") << "the coroutine was not resumed";
  Pass();
  EXPECT_EQ(Global("after"), "resumed");
}

TEST_F(WindowScriptTest, TimeOuts) {
  Start("local t = GetTimer() local m = WaitForMessage(500) waited = GetTimer() - t got = tostring(m)");
  // One step short of the 500 asked for, so this pass must not resume the script.
  time_.Advance(499);
  Pass();
  EXPECT_EQ(Global("waited"), "");
  time_.Advance(1);
  Pass();
  EXPECT_EQ(Global("waited"), "500");
  EXPECT_EQ(Global("got"), "nil");
  // No argument, not-a-number, a negative number and nil all act as a time-out of 0.
  for (const char* timeout : {"", "0/0", "-5", "nil"}) {
    Start(std::string("WaitForMessage(") + timeout + ") done = 'yes'");
    // Even a time-out of 0 suspends first; the script does not run on within Start.
    EXPECT_EQ(Global("done"), "") << timeout;
    Pass();
    EXPECT_EQ(Global("done"), "yes") << timeout << ": at the next task pass";
    // Cleared so that the next round's check for an empty value means something.
    Run("done = nil");
  }
  // HandleGetMessage without an argument has no time-out, while WaitForMessage without one ends at
  // the next pass.
  Start("HandleGetMessage() never = 'resumed'");
  time_.Advance(100000);
  Pass();
  EXPECT_EQ(Global("never"), "") << "without an argument only a message resumes it";
  script_->QueueMessage(new TMessage(kGeneric, "wake"), nullptr);
  EXPECT_EQ(Global("never"), "resumed");
}

TEST_F(WindowScriptTest, DoModalReturnsTheCloseValue) {
  AddFile("dialog.lua", "MakeDialog { Window { name = 'body', w = 120, h = 80 } }");
  std::unique_ptr<TLuaFunction> command(Command("CloseWindow(42)"));
  // DoModal runs the file, which builds the dialog, and then suspends the script until that dialog
  // has closed.
  Start("result = DoModal('dialog.lua') after = tostring(gReturnValue)");
  TModalWindow* dialog = manager_->GetTopModal();
  ASSERT_NE(dialog, root_);
  EXPECT_EQ(dialog->GetName(), TString("dialog.lua"));
  EXPECT_EQ(dialog->GetWidth(), 800) << "a modal window of width 0 takes its parent's size";
  EXPECT_NE(dialog->FindChild("body", 1), nullptr);
  // A button's command closes the dialog with a value.
  script_->QueueMessage(nullptr, command.get());
  manager_->HandleEvent(Event(kEventIdle));  // delivers the close message: popped
  EXPECT_EQ(manager_->GetTopModal(), root_);
  EXPECT_EQ(Global("result"), "");
  manager_->HandleEvent(Event(kEventIdle));  // destroyed: kModalClosed reaches the script
  EXPECT_EQ(Global("result"), "42");
  // DoModal has taken the value out of gReturnValue, so it cannot turn up as the result of a later
  // dialog.
  EXPECT_EQ(Global("after"), "nil");
  // The coroutine ended inside the message hand-over; its task ended with it.
  EXPECT_TRUE(script_->IsStopped());
  time_.Advance(100);
  // A task still holding the finished coroutine would try to resume it here and log a lua_resume
  // failure.
  Pass();
  EXPECT_FALSE(LogContains("lua_resume")) << LogText();
}

// Once a script has popped the root screen nothing is left to receive
// messages, but a quit message still ends the program: the window's close
// button runs the quit script, and the close event delivers its message.
TEST_F(WindowScriptTest, AQuitMessageStillEndsTheProgramAfterTheRootIsPopped) {
  // Both ways of popping the root are tried, by name and as the current dialog.
  for (const char* pop : {"PopModal('root')", "CloseWindow()"}) {
    SCOPED_TRACE(pop);
    // The first round ends without a root window, so the second has to make its own.
    if (!manager_->GetRootWindow()) root_ = MakeRoot();
    platform_.quit_codes.clear();
    Run(pop);
    manager_->HandleEvent(Event(kEventIdle));
    ASSERT_EQ(manager_->GetTopModal(), nullptr);
    manager_->HandleEvent(Event(kEventIdle));  // the root is deleted
    // The quit message must work and the generic one must be dropped, although neither has a
    // window to go to.
    Run("PostMessage(CreateNamedMessage(kQuitNow, 'quitverify')) PostMessage(CreateNamedMessage(kGeneric, 'x'))");
    manager_->HandleEvent(Event(kEventClose));
    EXPECT_EQ(platform_.quit_codes, std::vector<int>{0});
    EXPECT_EQ(manager_->QueuedMessageCount(), 0) << "a message with no window to go to is dropped";
  }
}

// DestroyWindow naming the dialog that waits pops it as PopModal would: the
// window below is the top again, with the focus and a running clock, and the
// script builds in it.
TEST_F(WindowScriptTest, DestroyingTheOpenDialogPopsIt) {
  AddFile("dialog.lua", "MakeDialog { Window { name = 'body', w = 10, h = 10 } }");
  std::unique_ptr<TLuaFunction> destroy(Command("DestroyWindow('dialog.lua')"));
  Start("result = DoModal('dialog.lua') done = 'yes'");
  TModalWindow* dialog = manager_->GetTopModal();
  ASSERT_NE(dialog, root_);
  // Checked beforehand, so that the clock running again below is known to be a change.
  ASSERT_TRUE(root_->GetClock()->IsPaused());
  // The command runs while the dialog's own coroutine is still suspended in DoModal.
  script_->QueueMessage(nullptr, destroy.get());
  EXPECT_EQ(manager_->GetTopModal(), root_);
  EXPECT_EQ(manager_->GetModalDepth(), 1);
  EXPECT_EQ(manager_->GetFocus(), root_);
  EXPECT_FALSE(root_->GetClock()->IsPaused());
  EXPECT_EQ(script_->GetCurrentWindow(), root_);
  EXPECT_TRUE(root_->GetChildren().empty()) << "detached at once";
  // One idle event is enough here, where a CloseWindow takes two: the dialog is popped already and
  // only waits to be deleted.
  manager_->HandleEvent(Event(kEventIdle));  // deleted: its kModalClosed ends DoModal
  EXPECT_EQ(Global("done"), "yes");
  Run("MakeDialog { Window { name = 'later', w = 5, h = 5 } }");
  EXPECT_NE(root_->FindChild("later", 1), nullptr);
}

// A command that fails is reported with where it failed, and the dialog
// that ran it goes on waiting: its other buttons still work.
TEST_F(WindowScriptTest, AFailingButtonCommandIsReportedAndTheDialogKeepsWaiting) {
  // The line breaks in this text matter: each failing button stands on its own line, 2 to 4, and
  // the expected reports name that line.
  AddFile("dialog.lua",
          "MakeDialog { Window { name = 'body', w = 300, h = 100,\n"
          "  Button { name = 'nil', x = 0, y = 0, w = 50, h = 50, command = function() local t t.x = 1 end },\n"
          "  Button { name = 'arg', x = 60, y = 0, w = 50, h = 50, command = function() string.rep() end },\n"
          "  Button { name = 'raise', x = 120, y = 0, w = 50, h = 50, command = function() error('raised') end },\n"
          "  Button { name = 'ok', x = 180, y = 0, w = 50, h = 50, command = function() CloseWindow(7) end } } }\n");
  // A script that broke _ALERT does not silence the report.
  std::unique_ptr<TLuaFunction> break_alert(Command("_ALERT = 5"));
  std::unique_ptr<TLuaFunction> fail(Command("error('reported all the same')"));
  Start("result = DoModal('dialog.lua')");
  TModalWindow* dialog = manager_->GetTopModal();
  ASSERT_NE(dialog, root_);
  // Goes the way of a real click: move, press and release at a point 5,5 inside the button,
  // converted to screen coordinates because the event goes to the manager and not to the button.
  auto click = [&](const char* name) {
    TWindow* button = dialog->FindChild(name, -1);
    ASSERT_NE(button, nullptr) << name;
    TPoint at{5, 5};
    button->ClientToScreen(at);
    for (int32_t type : {kEventMouseMove, kEventLeftButtonDown, kEventLeftButtonUp})
      manager_->HandleEvent(Event(type, at.x, at.y));
  };
  const std::pair<const char*, const char*> failures[] = {
      {"nil", "dialog.lua:2: attempt to index local `t' (a nil value)"},
      {"arg", "dialog.lua:3: bad argument #1 to `rep'"},
      {"raise", "dialog.lua:4: raised"},
  };
  for (const auto& [button, report] : failures) {
    click(button);
    EXPECT_TRUE(LogContains(report)) << button << "\n" << LogText();
    EXPECT_EQ(manager_->GetTopModal(), dialog) << button;
    // The wait state shows that the error ended the command alone and not the coroutine suspended
    // in DoModal.
    EXPECT_EQ(script_->GetWaitState(), TWindowScript::kWaitingForMessage) << button;
  }
  EXPECT_TRUE(LogContains("when running a command")) << LogText();
  // Replaces _ALERT with a number. The failing command after it must still reach the log.
  script_->QueueMessage(nullptr, break_alert.get());
  script_->QueueMessage(nullptr, fail.get());
  EXPECT_TRUE(LogContains(":1: reported all the same")) << LogText();
  click("ok");
  // The first event delivers the close message and pops the dialog. The second deletes it, which
  // lets DoModal return.
  manager_->HandleEvent(Event(kEventIdle));
  manager_->HandleEvent(Event(kEventIdle));
  EXPECT_EQ(Global("result"), "7");
}

// Commands run apart from the dialog that waits, yet may wait themselves:
// a command opens a dialog of its own and yields, and the outer dialog
// goes on waiting once it returns.
TEST_F(WindowScriptTest, ACommandCanWaitForADialogOfItsOwn) {
  AddFile("outer.lua", "MakeDialog { Window { name = 'o', w = 10, h = 10 } }");
  AddFile("inner.lua", "MakeDialog { Window { name = 'i', w = 10, h = 10 } }");
  // Yield comes first so that the command is itself suspended once before it opens its dialog.
  std::unique_ptr<TLuaFunction> open(Command("Yield() yielded = 'yes' inner = DoModal('inner.lua')"));
  std::unique_ptr<TLuaFunction> close_inner(Command("CloseWindow(5)"));
  std::unique_ptr<TLuaFunction> close_outer(Command("CloseWindow(9)"));
  Start("result = DoModal('outer.lua')");
  TModalWindow* outer = manager_->GetTopModal();
  script_->QueueMessage(nullptr, open.get());
  EXPECT_EQ(Global("yielded"), "");
  // This pass resumes the command, not the outer dialog's script, which waits for a message.
  Pass();
  EXPECT_EQ(Global("yielded"), "yes");
  TModalWindow* inner = manager_->GetTopModal();
  ASSERT_NE(inner, outer);
  EXPECT_EQ(inner->GetName(), TString("inner.lua"));
  // Two coroutines now wait for messages, the script in the outer DoModal and the command in the
  // inner one. The next messages belong to the inner.
  EXPECT_EQ(script_->GetWaitState(), TWindowScript::kWaitingForMessage);
  script_->QueueMessage(nullptr, close_inner.get());
  manager_->HandleEvent(Event(kEventIdle));
  manager_->HandleEvent(Event(kEventIdle));
  EXPECT_EQ(Global("inner"), "5");
  EXPECT_EQ(manager_->GetTopModal(), outer);
  // The outer DoModal must not take the closing of the inner dialog for its own.
  EXPECT_EQ(Global("result"), "");
  script_->QueueMessage(nullptr, close_outer.get());
  manager_->HandleEvent(Event(kEventIdle));
  manager_->HandleEvent(Event(kEventIdle));
  EXPECT_EQ(Global("result"), "9");
  EXPECT_FALSE(LogContains("rror")) << LogText();
}

// A script function called with a text: the text arrives as a value, quotes
// and all; the window is current for the call only; a call made while the
// script waits runs inside its coroutine, so the function may wait itself.
TEST_F(WindowScriptTest, RunScriptFunctionPassesTheTextAsAValue) {
  Run("function Note(s) gNoted = s end");
  // Pasted into source as Note('...'), this text would close the string, set gInjected and comment
  // out the rest. As a value it arrives unchanged.
  const TString tricky("x'); gInjected = 1; --");
  EXPECT_TRUE(manager_->RunScriptFunction(nullptr, "Note", tricky));
  EXPECT_EQ(Global("gNoted"), tricky.CStr());
  EXPECT_EQ(Global("gInjected"), "");
  EXPECT_EQ(script_->GetBuildDepth(), 1);

  auto* child = Add(root_, new ProbeWindow(&log_, "child"), TRect{0, 0, 10, 10});
  Run("function Build(name) MakeDialog { Window { name = name, w = 5, h = 5 } } end");
  // Passing child makes it the current window during the call, so MakeDialog builds in it and not
  // in the root.
  EXPECT_TRUE(manager_->RunScriptFunction(child, "Build", "inner"));
  EXPECT_NE(child->FindChild("inner", 1), nullptr) << "the window was the current window";
  EXPECT_EQ(script_->GetCurrentWindow(), root_);

  EXPECT_FALSE(manager_->RunScriptFunction(nullptr, "Missing", "a"));
  EXPECT_TRUE(LogContains("script function 'Missing' not found"));
  Run("function Fails() error('broken') end");
  EXPECT_FALSE(manager_->RunScriptFunction(nullptr, "Fails", "a"));
  // Neither the missing function nor the failing one may leave values on the Lua stack.
  EXPECT_EQ(lua_gettop(L), 0);

  AddFile("dialog.lua", "MakeDialog { Window { name = 'body', w = 120, h = 80 } }");
  Start("while true do WaitForMessage() end");
  ASSERT_TRUE(script_->IsSuspended());
  // True comes back although DoModal has not finished: the call is suspended until the dialog
  // closes.
  EXPECT_TRUE(manager_->RunScriptFunction(nullptr, "DoModal", "dialog.lua"));
  EXPECT_EQ(manager_->GetTopModal()->GetName(), TString("dialog.lua"));
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(WindowScriptTest, ClosedWindowsAreRememberedForALaterWait) {
  Start("WaitForCloseMessage('mine') first = 'done' WaitForCloseMessage('other') second = 'done'");
  // The script waits for 'mine', so this closing is noted in gClosedWindows and the wait goes on.
  script_->QueueMessage(new TMessage(kModalClosed, "other"), nullptr);
  script_->QueueMessage(new TMessage(kModalClosed, "mine"), nullptr);
  EXPECT_EQ(Global("first"), "done");
  EXPECT_EQ(Global("second"), "done") << "'other' had closed already";
  // The second wait used up the entry. Left in place, it would end a later wait for another window
  // of that name at once.
  EXPECT_EQ(Eval("gClosedWindows.other"), "nil");
}

TEST_F(WindowScriptTest, PauseKeepsMessagesOrEndsOnAnyKey) {
  Start("Pause(100) paused = 'yes'");
  script_->QueueMessage(new TMessage(kGeneric, "kept"), nullptr);
  // Without the second argument of Pause not even a key press ends it, and both messages are kept.
  script_->QueueMessage(new TMessage(kPressAnyKey, "raw:x"), nullptr);
  EXPECT_EQ(Global("paused"), "");
  time_.Advance(100);
  Pass();
  EXPECT_EQ(Global("paused"), "yes");
  // The expression joins the count and the names: two messages, the older at index 1.
  EXPECT_EQ(Eval("table.getn(gMessageQueue) .. gMessageQueue[1].name .. gMessageQueue[2].name"), "2keptraw:x");
  // Emptied so that the count at the end tells about the second Pause alone.
  Run("gMessageQueue = {}");
  Start("Pause(100, true) paused = 'early'");
  script_->QueueMessage(new TMessage(kPressAnyKey, "mouse:up"), nullptr);
  EXPECT_EQ(Global("paused"), "early");
  EXPECT_EQ(Eval("table.getn(gMessageQueue)"), "0") << "the key press is consumed";
}

TEST_F(WindowScriptTest, CloseEventResumesTheScriptOnce) {
  Start("HandleGetMessage() closed = 'resumed'");
  // The wait has no time-out, so it is the close event that resumed the script.
  manager_->HandleEvent(Event(kEventClose));
  EXPECT_EQ(Global("closed"), "resumed");
}

TEST_F(WindowScriptTest, LibraryFunctionTable) {
  // The expressions lean on Lua's rules for multiple results: parentheses cut a call down to its
  // first value, and braces collect them so that [2] picks the second. Color scales 255 to 1,
  // while FColor takes its parts as they are and uses 1 for a missing fourth. A message type of
  // 1e20 is held at the largest int.
  const std::pair<const char*, const char*> cases[] = {
      {"Color(255, 0, 0)[1] .. Color(255, 0, 0)[4]", "11"},
      {"FColor(0.5, 0.5, 0.5, 0.25)[4]", "0.25"},
      {"FColor(1, 2, 3)[4]", "1"},
      {"GetTag({a = 1}, 'a')", "1"},
      {"GetTag({}, 'a', true)", "nil"},
      {"GetString('#literal', 1)", "literal"},
      {"GetString('missing')", "#####"},
      {"GetLabel('nothing')", "nothing_is_not_found"},
      {"GetLabel('root')", "root_is_not_a_TText_window_or_TButton"},
      {"GetWindowDepth()", "1"},
      {"(StripKeyFromLabel('E&xit'))", "Exit"},
      {"({StripKeyFromLabel('E&xit')})[2]", "@x"},
      {"TagHotKey('@x', 'Exit', 'ignored')", "E<u>x</u>it"},
      {"CreateNamedMessage(1e20, 'n').type", "2147483647"},
      {"CreateNamedMessage(0/0, 'n').name", "n"},
      {"CreateCloseMessage().type", "1"},
      {"StartMovie('intro.avi', false, false)", "false"},
      {"IsMoviePlaying()", "false"},
      {"ImageLoaded('root')", "false"},
      {"EnableWindow('nobody', true)", "false"},
      {"IsEnabled('flag')", "true"},
      {"GetConfig('flag', 'd') .. GetConfig('unset', 'd')", "7d"},
      {"(DisplayDialog({}))", "nil"},
  };
  // Must come before the loop, because the IsEnabled and GetConfig rows read this setting.
  SetConfig("flag", "7");
  for (const auto& [expression, expected] : cases) EXPECT_EQ(Eval(expression), expected) << expression;
  Run("PopWindow() PopWindow()");
  EXPECT_EQ(script_->GetCurrentWindow(), root_) << "the last entry stays";
}

TEST_F(WindowScriptTest, GetTagStopsOnAStyleThatIsItsOwnParent) {
  // The first append makes s the current style. The second sets the parent of s to the current
  // style, which is s by then.
  Run("s = {size = 3} gCurrentDefaultStyle = {} AppendStyle(s)() AppendStyle(s)()");
  EXPECT_EQ(Eval("rawequal(s.parent, s)"), "true") << "appending the current style makes a loop";
  EXPECT_EQ(Eval("GetTag({}, 'size')"), "3");
  EXPECT_EQ(Eval("GetTag({}, 'missing')"), "nil");
  EXPECT_TRUE(LogContains("GetTag: style chain longer than 64 tables looking up missing"));
}

TEST_F(WindowScriptTest, DestroyedWindowLeavesTheBuildStack) {
  auto* window = new TWindow();
  root_->AddChild(window, false);
  // Puts the window on top of the build stack. If its deletion left the entry there,
  // GetCurrentWindow would return a freed window.
  script_->PushWindow(window);
  manager_->DestroyWindow(window);
  manager_->HandleEvent(Event(kEventPaint));
  EXPECT_EQ(script_->GetCurrentWindow(), root_);
  EXPECT_EQ(script_->GetBuildDepth(), 1);
}

TEST_F(WindowScriptTest, WindowFunctionsOnTheTree) {
  Run("MakeDialog { Window { name = 'panel', x = 10, y = 10, w = 100, h = 50, Window { name = 'field' } } }");
  TWindow* panel = root_->FindChild("panel", 1);
  ASSERT_NE(panel, nullptr);
  // 80000 is kCenter: (800 - 100) / 2 puts the left edge at 350. A negative y counts from the
  // bottom of the root: 600 - 60 gives 540, and the height of 50 is kept.
  Run("SetPosition('panel', 80000, -60)");
  EXPECT_EQ(panel->GetRect(), (TRect{350, 540, 450, 590}));
  Run("SetPosition('panel', 1e300, 0/0)");
  // The not-a-number y becomes 0, and 1e300 has to get through the conversion to int as well.
  EXPECT_EQ(panel->GetRect().top, 0);
  EXPECT_EQ(Eval("EnableWindow('panel', false)"), "true");
  EXPECT_FALSE(panel->IsShown());
  Run("RealSetFocus('field')");
  EXPECT_EQ(manager_->GetFocus(), panel->FindChild("field", 1));
  Run("RealSetFocus('nobody')");
  // An unknown name takes the focus away instead of leaving it on field.
  EXPECT_EQ(manager_->GetFocus(), nullptr);
  Run("FillRect({-10, 20, 900, 30.9}, {1, 0.5, 0, 1})");
  // Outside a frame the fill goes straight to the back buffer: orange
  // (half green is 0x7F) in rows 20 to 29, cut to the root window.
  EXPECT_EQ(display_->platform.dx.script.Count("Blt back fill"), 1);
  for (TPoint p : {TPoint{0, 20}, TPoint{799, 29}, TPoint{400, 25}})
    EXPECT_EQ(display_->Pixel(p.x, p.y), 0xFFFF7F00u) << p.x << "," << p.y;
  // The mask drops the alpha byte, so only the colour is required to be black outside the fill.
  for (TPoint p : {TPoint{0, 19}, TPoint{799, 30}, TPoint{400, 31}})
    EXPECT_EQ(display_->Pixel(p.x, p.y) & 0x00FFFFFFu, 0u) << p.x << "," << p.y;
  Run("DestroyWindow('panel')");
  EXPECT_EQ(root_->FindChild("panel", 1), nullptr) << "detached at once";
  Run("SetWindowName('renamed')");
  EXPECT_EQ(root_->GetName(), TString("renamed"));
  // The panel is detached but not yet freed. This event deletes it while the test is still
  // running.
  manager_->HandleEvent(Event(kEventPaint));
}

TEST_F(WindowScriptTest, ClearModalChildrenQueuesThem) {
  Run("MakeDialog { Window { name = 'a', w = 5, h = 5 }, Window { name = 'b', w = 5, h = 5 } }");
  TWindow* a = root_->FindChild("a", 1);
  Run("ClearModalChildren()");
  EXPECT_TRUE(root_->GetChildren().empty());
  // The call also empties the root's own rectangle, not just its list of children.
  EXPECT_EQ(root_->GetRect(), TRect{});
  EXPECT_EQ(a->GetName(), TString("a")) << "still alive until the next event";
  manager_->HandleEvent(Event(kEventPaint));
}

// Records the class of every message it is offered.
class ClassProbe : public TWindow {
 public:
  // The class name is noted before the answer is given, so declined messages are recorded too. The
  // flag handles decides whether the message travels on.
  bool OnMessage(TMessage* message) override {
    classes.push_back(message->GetClassName());
    return handles;
  }
  std::vector<std::string> classes;
  bool handles = false;
};

TEST_F(WindowScriptTest, ScriptMessagesTravelAsWrappers) {
  auto* focus = new ClassProbe();
  root_->AddChild(focus, false);
  manager_->SetFocus(nullptr);
  root_->SetFocusChild(focus);
  Run("m = CreateNamedMessage(kUserMessageBase, 'mine') PostMessage(m) PostMessage(5) PostMessage(nil)");
  ASSERT_EQ(manager_->QueuedMessageCount(), 1) << "only a message is posted";
  // The focus child sees the script's own message; unhandled, it comes back
  // to the script as the same value.
  manager_->ProcessMessages();
  // The probe must see the class of the script's message and not that of the wrapper that carried
  // it.
  EXPECT_EQ(focus->classes, std::vector<std::string>{"TMessage"});
  EXPECT_EQ(Eval("rawequal(gMessageQueue[1], m)"), "true");
  // Handled: only the engine's copies go; the script keeps its message
  // until its collector takes it.
  focus->handles = true;
  // The script lets go of m while both posts are still queued, so the queued wrappers have to keep
  // the message alive until delivery.
  Run("PostMessage(m) PostMessageToParent(m) m = nil gMessageQueue = {}");
  manager_->ProcessMessages();
  // One delivery from before plus the two posted here.
  EXPECT_EQ(focus->classes.size(), 3u);
  // With m and the queue cleared, a full collection can delete the message, which must not have
  // been deleted already along with the wrappers.
  Run("collectgarbage()");
  EXPECT_EQ(manager_->QueuedMessageCount(), 0);
}

TEST_F(WindowScriptTest, MessageHeldByAScriptForgetsADestroyedTarget) {
  auto* button = new ProbeWindow(&log_, "button");
  root_->AddChild(button, false);
  // The message carries its target window. No script waits, so it stays in gMessageQueue while
  // that window is destroyed.
  script_->QueueMessage(new TMessage(kButtonPress, "button", button), nullptr);
  manager_->DestroyWindow(button);
  manager_->HandleEvent(Event(kEventPaint));
  // Reposting it cannot reach the freed window.
  Run("PostMessage(gMessageQueue[1])");
  manager_->ProcessMessages();
  EXPECT_TRUE(LogText().find("Lua error") == std::string::npos) << LogText();
}

TEST_F(WindowScriptTest, SplashWithoutAnythingToShowPopsItsModal) {
  // The movie does not start and there is no picture, so the call returns at once and does not
  // wait out the 1000.
  Start("DisplaySplash('intro.avi', nil, 1000) splash = 'over'");
  EXPECT_EQ(Global("splash"), "over");
  EXPECT_EQ(manager_->GetTopModal(), root_);
}

TEST_F(WindowScriptTest, SetStateWritesTheBoard) {
  TGameState* board = TGameState::Instance();
  ASSERT_NE(board, nullptr);
  // The board stores texts: true becomes "1", false "0", and a number its digits.
  Run("SetState(kMute, true) SetState('x', 5) SetState('off', false)");
  EXPECT_EQ(board->GetState("mute"), TString("1"));
  EXPECT_EQ(board->GetState("x"), TString("5"));
  EXPECT_EQ(board->GetState("off"), TString("0"));
  // Both functions read the same board, so QueryMuteGame sees the state written through kMute.
  EXPECT_EQ(Eval("GetState('x') .. tostring(QueryMuteGame())"), "5true");
}

// The key that stripping should yield and the key given to TagHotKey are separate fields, so a
// label without a marked key can still be tested for tagging.
struct LabelCase {
  const char* label;
  const char* stripped;
  const char* key;
  const char* hotkey;
  const char* tagged;
};

TEST(LabelHotKeys, StripAndTagTable) {
  // A key taken from a label is a single byte, so an ampersand before a two-byte UTF-8 character
  // yields none, while one before a lone \xA9 byte does. Tagging ignores the case of ASCII letters
  // and wraps whole characters: \xA9 inside a two-byte character is passed over for the lone one
  // after it, and a sequence cut short at the end of the label is wrapped as one piece.
  const LabelCase cases[] = {
      {"E&xit", "Exit", "@x", "@x", "E<u>x</u>it"},
      {"Exit&", "Exit", "", "@X", "E<u>x</u>it"},
      {"&\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "", "@t", "\xC3\xA9<u>t</u>\xC3\xA9"},
      {"a&\xA9", "a\xA9", "@\xA9", "@\xA9", "a<u>\xA9</u>"},
      {"No key", "No key", "", "", "No key"},
      {"\xC3\xA9\xA9", "\xC3\xA9\xA9", "", "@\xA9", "\xC3\xA9<u>\xA9</u>"},
      {"x\xE2\x82", "x\xE2\x82", "", "\xE2", "x<u>\xE2\x82</u>"},
      {"\xF0\x9F\x98\x80s", "\xF0\x9F\x98\x80s", "", "S", "\xF0\x9F\x98\x80<u>s</u>"},
  };
  for (const LabelCase& c : cases) {
    const TLabelAndKey stripped = StripKeyFromLabel(c.label);
    EXPECT_EQ(stripped.label, TString(c.stripped)) << c.label;
    EXPECT_EQ(stripped.key, TString(c.key)) << c.label;
    // Tags the expected label from the table and not the result of stripping, so a fault in one
    // function does not show up as a failure of the other.
    EXPECT_EQ(TagHotKey(c.hotkey, c.stripped), TString(c.tagged)) << c.label;
  }
}

}  // namespace
