// The game-state board: counters, handlers, mute.
#include "engine/foundation/sound_volume.h"
#include "engine/windows/tests/support/windows_test_support.h"
#include "engine/windows/window_script.h"

namespace {

// Stands in for the sound manager with a single number. Only group -1 reads the master volume;
// other groups read 0, so code that asked for the wrong group would save and restore silence.
class FakeSound : public TSoundVolume {
 public:
  float GetGroupVolume(int group) const override { return group == -1 ? master : 0.0f; }
  void SetMasterVolume(float volume) override { master = volume; }
  float master = 0.8f;
};

// Records what it is offered; consumes the keys in `consumes`, rewrites the
// reads of `rewritten`, answers the questions as told.
class FakeHandler : public TGameStateHandler {
 public:
  // The log is borrowed from the fixture and shared by the handlers of a test, which is how their
  // call order becomes visible.
  FakeHandler(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  bool OnSetState(const char* key, const char* value) override {
    // Logged before the answer is given, so a consumed write still appears in the log.
    log_->push_back(name_ + ":" + key + "=" + value);
    return consumes == key;
  }
  TString OnGetState(const char* key, const TString& value) override {
    return rewritten == key ? TString(replacement.c_str()) : value;
  }
  bool QueryPause() override { return pause; }
  bool QueryMuteGame() override { return mute; }

  std::string consumes;
  std::string rewritten;
  std::string replacement;
  bool pause = false;
  bool mute = false;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class GameStateTest : public WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    // Set after the base SetUp so that the platform refers to this test's sound object.
    platform_.sound = &sound_;
  }
  // Fetched anew on each call, because some tests destroy the board and a kept pointer would
  // dangle.
  TGameState* Board() { return TGameState::Instance(); }

  FakeSound sound_;
};

TEST_F(GameStateTest, ExistsOnlyWithAPlatform) {
  EXPECT_NE(Board(), nullptr);
  TGameState::Destroy();
  // Handlers may be added before the board exists; the board owns them.
  TGameState::AddHandler(new FakeHandler(&log_, "early"));
  // Asking for the board after Destroy() makes a new one, and it has to pick up the handler that
  // was added in between.
  Board()->SetState("k", "v");
  EXPECT_EQ(log_, std::vector<std::string>{"early:k=v"});
}

TEST_F(GameStateTest, CountersAndIntegers) {
  // A "++" prefix adds one to the key after it and ignores the value. A key never written counts
  // from 0, so three writes give 3.
  for (int i = 0; i < 3; ++i) Board()->SetState("++count", "ignored");
  EXPECT_EQ(Board()->GetState("count"), TString("3"));
  Board()->SetState("big", "2147483647");
  Board()->SetState("++big", "");
  EXPECT_EQ(Board()->GetState("big"), TString("2147483647")) << "the counter saturates";
  Board()->SetState("huge", "99999999999999999999");
  // The stored text is too large for an int, so it is read as 2147483647 and the increment stays
  // there.
  Board()->SetState("++huge", "");
  EXPECT_EQ(Board()->GetState("huge"), TString("2147483647"));
  Board()->SetState("low", "-99999999999");
  // The text is held to -2147483648 when read, and adding one gives -2147483647.
  Board()->SetState("++low", "");
  EXPECT_EQ(Board()->GetState("low"), TString("-2147483647"));
  Board()->SetStateInt("neg", -5);
  EXPECT_EQ(Board()->GetState("neg"), TString("-5"));
  EXPECT_EQ(Board()->GetState("never written"), TString());
}

TEST_F(GameStateTest, HandlersSeeWritesInOrderAndRewriteReads) {
  auto* first = new FakeHandler(&log_, "first");
  auto* second = new FakeHandler(&log_, "second");
  // The board owns the handlers from here on; the raw pointers are kept only to change their
  // answers during the test.
  TGameState::AddHandler(first);
  TGameState::AddHandler(second);
  Board()->SetState("level", "3");
  EXPECT_EQ(log_, (std::vector<std::string>{"first:level=3", "second:level=3"}));
  log_.clear();
  first->consumes = "level";
  Board()->SetState("level", "4");
  EXPECT_EQ(log_, std::vector<std::string>{"first:level=4"}) << "a consumed write goes no further";
  EXPECT_EQ(Board()->GetState("level"), TString("4")) << "but it is stored";
  // A rewritten read changes what readers and "++" see, not what is stored.
  second->rewritten = "count";
  second->replacement = "10";
  Board()->SetState("count", "1");
  // The increment reads through the handlers: it sees 10 rather than the stored 1 and stores 11.
  // The next read is rewritten to 10 again, and 11 shows only once the rewriting is turned off.
  Board()->SetState("++count", "");
  EXPECT_EQ(Board()->GetState("count"), TString("10"));
  second->rewritten.clear();
  EXPECT_EQ(Board()->GetState("count"), TString("11"));
  EXPECT_FALSE(Board()->QueryPause());
  // One handler that says yes is enough, even though the first still says no.
  second->pause = true;
  EXPECT_TRUE(Board()->QueryPause());
  EXPECT_FALSE(Board()->QueryRestartMode());
}

TEST_F(GameStateTest, MuteSavesAndRestoresTheMasterVolume) {
  Board()->SetState("mute", "1");
  EXPECT_EQ(sound_.master, 0.0f);
  // A second mute must not save the volume again: it is 0 by now, and the unmute below would then
  // restore silence.
  Board()->SetState("mute", "1");
  EXPECT_EQ(sound_.master, 0.0f);
  Board()->SetState("mute", "0");
  EXPECT_FLOAT_EQ(sound_.master, 0.8f) << "the volume before the first write";
  EXPECT_FALSE(Board()->QueryMuteGame());
  Board()->SetState("mute", "2");
  EXPECT_TRUE(Board()->QueryMuteGame());
  // Brings the volume back to 0.8, the level the consumed write below must leave alone.
  Board()->SetState("mute", "0");
  // A handler that consumes "mute" prevents the change.
  auto* handler = new FakeHandler(&log_, "h");
  handler->consumes = "mute";
  TGameState::AddHandler(handler);
  Board()->SetState("mute", "1");
  EXPECT_FLOAT_EQ(sound_.master, 0.8f);
  handler->mute = true;
  // Writing "0" takes the board's own value out of the question, so the true answer can come only
  // from the handler.
  Board()->SetState("mute", "0");
  EXPECT_TRUE(Board()->QueryMuteGame()) << "a handler's answer wins";
  platform_.sound = nullptr;
  // The handler has to let the key through again, or the write would stop before the step that
  // needs the sound manager.
  handler->consumes.clear();
  Board()->SetState("mute", "1");  // no sound manager: nothing to do
}

TEST_F(GameStateTest, ScriptFunctionsReachTheLiveBoard) {
  auto* script = new TWindowScript();
  manager_->SetScript(script);
  Board()->SetState("score", "12");
  // Lua passes level as a number and the board keeps it as the text "7". The query returns a
  // boolean, so tostring turns it into something GetGlobalString can compare.
  ASSERT_TRUE(script->DoLuaString("got = GetState('score') _SetState('level', 7) q = tostring(QueryJumpToMenu())"));
  EXPECT_EQ(script->GetGlobalString("got"), TString("12"));
  EXPECT_EQ(Board()->GetState("level"), TString("7"));
  EXPECT_EQ(script->GetGlobalString("q"), TString("false"));
  // The script outlives the board, so its functions must look the board up on each call instead of
  // holding on to the old one.
  TGameState::Destroy();
  ASSERT_TRUE(script->DoLuaString("after = GetState('score') .. '|' .. tostring(QueryMuteGame())"));
  EXPECT_EQ(script->GetGlobalString("after"), TString("|false")) << "no board: empty answers, no crash";
}

// A window that hid "GetState" with its own asks for the board's again
// when it goes; without a board nothing is bound.
TEST_F(GameStateTest, GetStateCanBeBoundAgain) {
  auto* script = new TWindowScript();
  manager_->SetScript(script);
  TGameState::RebindGetState();
  Board()->SetState("score", "12");
  // Clears the global as a window's own definition would, so that the next call can work only if
  // the rebinding restored it.
  ASSERT_TRUE(script->DoLuaString("GetState = nil"));
  TGameState::RebindGetState();
  ASSERT_TRUE(script->DoLuaString("got = GetState('score')"));
  EXPECT_EQ(script->GetGlobalString("got"), TString("12"));
  TGameState::Destroy();
  ASSERT_TRUE(script->DoLuaString("GetState = nil"));
  // Without a board the call leaves the global as it is, so its type is still nil.
  TGameState::RebindGetState();
  ASSERT_TRUE(script->DoLuaString("kind = type(GetState)"));
  EXPECT_EQ(script->GetGlobalString("kind"), TString("nil"));
}

}  // namespace
