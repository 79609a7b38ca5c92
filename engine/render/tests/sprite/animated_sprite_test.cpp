// Animated sprites on the fake display and a hand-stepped clock: the
// default script, the library's commands, Play, Pause, the bound
// functions, and sprites that remove or stop themselves from their own
// coroutine.
#include <climits>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/clock.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/animated_texture.h"
#include "engine/render/tests/display_test_support.h"
#include "engine/script/script.h"

namespace {

// Lets script text stand inside an XML element. Each source character is handled once, so the
// ampersand of an added entity is not escaped again. Quotes pass unchanged, which makes the result
// unfit for attribute values.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// Ties a test's animation files to a clock moved by hand. AddAnimation registers the image and
// XML, Playing loads them and starts a function, and At or Step moves the time and runs the tasks
// that resume the coroutines.
class AnimatedSpriteTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenWindow();
    // Test times are counted from here. Tests that start sprites later in a loop set it again, so
    // that their times begin at 0 for each sprite.
    start_ = FakeEngineTime::Now();
  }
  void TearDown() override {
    // Lets the deferred releases run before the task list goes.
    platform_.tasks.Run(0);
    DisplayTest::TearDown();
  }

  // "anims/<name>": a strip of 8 x 8 frames with registration point
  // (regx, regy); the script text, or none for the default script.
  void AddAnimation(const std::string& name, int frames, const std::string& script, int regx = 4, int regy = 4) {
    // The frames lie side by side in one row, so frame i starts at x = 8 * i and three frames make
    // a strip of 24 by 8.
    TestImage strip;
    strip.width = static_cast<uint32_t>(8 * frames);
    strip.height = 8;
    strip.pixels.assign(strip.width * strip.height, 0xFF808080);
    host.AddImage("anims/" + name + ".png", strip);
    std::string xml = "<sequence name=\"" + name + "\">\n  <img w=\"" + std::to_string(strip.width) +
                      "\" h=\"8\" name=\"" + name + ".png\"/>\n  <framelist>\n";
    for (int i = 0; i < frames; ++i)
      xml += "    <frame x=\"" + std::to_string(8 * i) + "\" y=\"0\" w=\"8\" h=\"8\" regx=\"" + std::to_string(regx) +
             "\" regy=\"" + std::to_string(regy) + "\"/>\n";
    xml += "  </framelist>\n";
    // Without a script element the animation falls back on the default script, which is what an
    // empty argument asks for.
    if (!script.empty()) xml += "  <script>" + XmlEscaped(script) + "</script>\n";
    xml += "</sequence>\n";
    // The file is registered by address and size, so its text must outlive the use and stay in
    // place. A std::list does not move its elements when it grows; a vector could.
    files_.push_back(xml);
    RegisterMemoryFile(("anims/" + name + ".xml").c_str(), files_.back().data(), files_.back().size());
  }
  // A sprite playing the animation's DoAnim (the clock at start_).
  std::shared_ptr<TAnimatedSprite> Playing(const std::string& name, const char* function = "DoAnim") {
    auto sprite = TAnimatedSprite::Create(0);
    auto texture = TAnimatedTexture::Get(TString("anims/") + name.c_str());
    EXPECT_TRUE(texture) << name;
    sprite->SetTexture(texture);
    // Play runs the function up to its first wait before it returns, so tests can check the first
    // frame without a task pass.
    sprite->Play(function);
    return sprite;
  }
  // The clock at start_ + ms, then one task pass.
  void At(uint32_t ms) {
    // The time is absolute from start_, not a step onward. Calling twice with the same value gives
    // a second pass at the same moment, which some tests need for deferred releases.
    clock_.Set(start_ + ms);
    platform_.tasks.Run(0);
  }
  // Steps the clock one millisecond at a time from..to, checking after each
  // pass.
  void Step(uint32_t from, uint32_t to, const std::function<void(uint32_t)>& check) {
    // The end time is included. A fatal failure inside the check leaves just the check, so the
    // loop looks for one and stops instead of repeating it for each millisecond left.
    for (uint32_t t = from; t <= to && !HasFatalFailure(); ++t) {
      At(t);
      SCOPED_TRACE(t);
      check(t);
    }
  }

  FakePlatform platform_;
  TAssetManager assets_;
  uint32_t start_ = 0;
  std::list<std::string> files_;
};

TEST_F(AnimatedSpriteTest, TheDefaultScriptShowsEachFrameFor60Ms) {
  AddAnimation("three", 3, "");
  auto sprite = Playing("three");
  EXPECT_EQ(0, sprite->GetCurrentFrame());
  EXPECT_TRUE(sprite->IsPlaying(0));
  Step(0, 260, [&](uint32_t t) {
    // Three frames of 60 ms change at 60 and 120, and the animation ends at 180. The last frame
    // stays up after that, so 2 is expected to the end while IsPlaying turns false.
    const int expected = t < 60 ? 0 : t < 120 ? 1 : 2;
    EXPECT_EQ(expected, sprite->GetCurrentFrame());
    EXPECT_EQ(expected, sprite->GetAnimatedTexture()->GetCurrentFrame());
    EXPECT_EQ(t < 180, sprite->IsPlaying(0));
  });
}

TEST_F(AnimatedSpriteTest, AnAnimationStandsWhileThePlaybackClockIsPaused) {
  AddAnimation("held", 3, "");
  auto sprite = Playing("held");
  At(30);
  // The clock comes from a static method and is not the sprite's own, so it is started again
  // before the test goes on.
  TClock* playback = TAnimatedSprite::PlaybackClock();
  playback->Pause();
  At(15000);
  const bool kept = sprite->GetCurrentFrame() == 0;
  playback->Start();
  EXPECT_TRUE(kept) << "the frame moved on while the clock stood";
  // 30 ms ran before the pause and 29 after it, 59 in all, one short of the 60 the frame lasts.
  // The long stretch in between does not count.
  At(15029);
  EXPECT_EQ(0, sprite->GetCurrentFrame());
  At(15030);
  EXPECT_EQ(1, sprite->GetCurrentFrame()) << "on from where it stood, 60 ms a frame";
}

TEST_F(AnimatedSpriteTest, ASpriteThatDropsItsScriptKeepsNoStateOnceItsAnimationEnds) {
  // Numbers in frames{} start at 1 and those of GetCurrentFrame at 0, so frames{3} shows frame 2.
  AddAnimation("picked", 3, "function Pick() frames{3} end");
  for (const bool drops : {false, true}) {
    SCOPED_TRACE(drops);
    start_ = FakeEngineTime::Now();
    auto sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(TAnimatedTexture::Get("anims/picked"));
    sprite->SetDropsScriptWhenDone(drops);
    // The second round shows that Play works again after a drop: the sprite gets a new state and
    // loses it the same way.
    for (int round = 0; round < 2; ++round) {
      sprite->Play("Pick");
      EXPECT_NE(sprite->GetMainScript(), nullptr);
      At(100 * round + 10);
      EXPECT_NE(sprite->GetMainScript(), nullptr) << "still waiting in its frame";
      // The frame's wait is over by this pass and the script ends in it. The state is dropped on a
      // later pass, so the check comes after the one at 61.
      At(100 * round + 60);
      At(100 * round + 61);
      // Both kinds of sprite go through the same steps; without the setting the state must still
      // be there after the animation ended.
      EXPECT_EQ(sprite->GetMainScript() == nullptr, drops);
      EXPECT_EQ(sprite->GetCurrentFrame(), 2) << "the frame picked stays";
    }
  }
}

TEST_F(AnimatedSpriteTest, SpritesWhoseAnimationsEndTogetherCloseTheirStatesOneAtATime) {
  AddAnimation("picked", 3, "function Pick() frames{3} end");
  std::vector<std::shared_ptr<TAnimatedSprite>> sprites;
  for (int i = 0; i < 3; ++i) {
    sprites.push_back(TAnimatedSprite::Create(0));
    sprites.back()->SetTexture(TAnimatedTexture::Get("anims/picked"));
    sprites.back()->SetDropsScriptWhenDone(true);
    sprites.back()->Play("Pick");
  }
  At(60);  // the animations end and their scripts stop
  // Counted once the scripts have ended, so the list holds the tasks that will close the three
  // states, and each closing lowers the count by one.
  const int waiting = platform_.tasks.Count();
  // A drop task leaves the list as its state is closed.
  const struct {
    uint32_t at;
    int closed;
  } steps[] = {{61, 1}, {70, 1}, {75, 1}, {76, 2}, {80, 2}, {91, 3}, {200, 3}};
  for (const auto& step : steps) {
    At(step.at);
    EXPECT_EQ(waiting - step.closed, platform_.tasks.Count()) << "at " << step.at;
  }
  for (const auto& sprite : sprites) EXPECT_EQ(sprite->GetCurrentFrame(), 2);
}

TEST_F(AnimatedSpriteTest, FadeoutStepsTheAlphaWithEachFrame) {
  // fadeout(4) takes a quarter off with each frame shown, beginning with the first: 0.75 at once
  // and 0 at the fourth. The added frames{1} shows that the alpha then stays at 0.
  AddAnimation("fade", 4, "function DoAnim() fadeout(4); frames{1,2,3,4}; frames{1} end");
  auto sprite = Playing("fade");
  const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
  for (int i = 0; i < 5; ++i) {
    At(16u * static_cast<uint32_t>(i));
    EXPECT_EQ(i < 4 ? i : 0, sprite->GetCurrentFrame()) << i;
    EXPECT_NEAR(expected[i], sprite->GetDrawParams().alpha, 1e-6) << i;
  }
  // fadein from 0 climbs back in equal steps.
  AddAnimation("fadein", 2, "function DoAnim() setAlpha(0); fadein(2); frames{1,2}; end");
  auto rising = Playing("fadein");
  EXPECT_NEAR(0.5f, rising->GetDrawParams().alpha, 1e-6);
  // The clock stood at 64 when this sprite started, so 96 is two waits of 16 ms later, enough for
  // the second frame to be up.
  At(16 * 6);
  EXPECT_NEAR(1.0f, rising->GetDrawParams().alpha, 1e-6);
}

TEST_F(AnimatedSpriteTest, ShowFrameWaitsOneDelay) {
  // The script changes the frame once, and wait is the time until then: 16 ms when no delay is
  // set, the value given to delay, or pause's own argument.
  struct Case {
    const char* script;
    uint32_t wait;
  };
  const Case cases[] = {
      {"function DoAnim() showFrame(); SetCurrentFrame(1) end", 16},
      {"function DoAnim() delay(100); showFrame(); SetCurrentFrame(1) end", 100},
      {"function DoAnim() pause(35); SetCurrentFrame(1) end", 35},
      {"function DoAnim() delay(5); frames{2}; SetCurrentFrame(0) end", 5},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    start_ = FakeEngineTime::Now();
    // A new name for each case, since the animation files are registered and looked up by name.
    const std::string name = "wait" + std::to_string(n++);
    AddAnimation(name, 2, c.script);
    auto sprite = Playing(name);
    // Read instead of assumed: frames{2} starts on frame 1 and goes to 0, while the other cases
    // end on frame 1.
    const int first = sprite->GetCurrentFrame();
    // One millisecond short of the wait nothing may move; at the wait itself the script goes on
    // and ends.
    At(c.wait - 1);
    EXPECT_EQ(first, sprite->GetCurrentFrame());
    At(c.wait);
    EXPECT_NE(first, sprite->GetCurrentFrame());
    EXPECT_FALSE(sprite->IsPlaying(0));
  }
}

TEST_F(AnimatedSpriteTest, RunPlaysAnotherAnimationInTheSameCoroutine) {
  AddAnimation("other", 3, "function Walk() SetCurrentFrame(2); pause(50); SetCurrentFrame(1) end");
  // The caller waits inside run until Walk has finished, pauses included. Frame 2 therefore shows
  // first, and the 0 set by DoAnim's last line comes 50 ms later.
  AddAnimation("main", 2, "function DoAnim() run{'anims/other', anim = 'Walk'}; SetCurrentFrame(0) end");
  auto sprite = Playing("main");
  auto other = TAnimatedTexture::Get("anims/other");
  EXPECT_EQ(other, sprite->GetAnimatedTexture());
  EXPECT_EQ(std::static_pointer_cast<TTexture>(other), sprite->GetTexture());
  EXPECT_EQ(2, sprite->GetCurrentFrame());
  At(50);
  EXPECT_EQ(0, sprite->GetCurrentFrame());  // Walk went on, then DoAnim's last line
  EXPECT_FALSE(sprite->IsPlaying(0));

  // A load that fails runs nothing and leaves the drawn texture.
  AddAnimation("lost", 2, "function DoAnim() run{'anims/missing'}; SetCurrentFrame(1) end");
  auto failing = Playing("lost");
  auto drawn = failing->GetTexture();
  EXPECT_TRUE(drawn);
  // After a failed load the sprite has no animation and no script text, but it keeps a texture to
  // draw. The coroutine goes on as well, which is how frame 1 is reached.
  EXPECT_EQ(nullptr, failing->GetAnimatedTexture());
  EXPECT_EQ(drawn, failing->GetTexture());
  EXPECT_EQ(TString(), failing->GetScript());
  EXPECT_EQ(1, failing->GetCurrentFrame());
}

TEST_F(AnimatedSpriteTest, PlayWithoutANameLeavesAnIdleCoroutine) {
  AddAnimation("loop", 2, "function DoAnim() while true do frames{1,2} end end");
  auto sprite = Playing("loop");
  At(16);
  EXPECT_EQ(1, sprite->GetCurrentFrame());
  TScript* before = sprite->GetAnimationTask();
  // An empty name replaces the running coroutine by one that does nothing. The loop is gone for
  // good, so the frame stays at 1 through the steps below.
  sprite->Play("");
  EXPECT_NE(before, sprite->GetAnimationTask());
  EXPECT_FALSE(sprite->IsPlaying(0));
  Step(17, 100, [&](uint32_t) { EXPECT_EQ(1, sprite->GetCurrentFrame()); });
  // Playing again in the same state picks up.
  sprite->Play("DoAnim");
  EXPECT_EQ(0, sprite->GetCurrentFrame());
  EXPECT_TRUE(sprite->IsPlaying(0));
  // Stop keeps the state; nothing plays until the next Play.
  TScript* state = sprite->GetMainScript();
  sprite->Stop();
  EXPECT_EQ(nullptr, sprite->GetAnimationTask());
  EXPECT_EQ(state, sprite->GetMainScript());
  EXPECT_FALSE(sprite->IsPlaying(-1));
}

// The platform's task list holds what still plays: sprites that stay (the
// board's buildings) leave nothing on it once their animations have ended,
// however often they play, while a looping one stays until it stops.
TEST_F(AnimatedSpriteTest, FinishedAnimationsLeaveTheTaskList) {
  AddAnimation("three", 3, "");
  AddAnimation("loop", 2, "function DoAnim() while true do frames{1,2} end end");
  // The count to return to. It is compared instead of 0, so tasks that have nothing to do with the
  // sprites do not matter.
  const int before = platform_.tasks.Count();
  std::vector<std::shared_ptr<TAnimatedSprite>> kept;
  uint32_t now = 0;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 10; ++i) kept.push_back(Playing("three"));
    // The sprites made in this round are restarted while still playing, and the older ones play
    // again after having ended. Neither may leave a task behind.
    for (const auto& sprite : kept) sprite->Play("DoAnim");
    EXPECT_GT(platform_.tasks.Count(), before) << round;
    // 300 ms in steps of 10 is well past the 180 ms that the default script needs for three
    // frames.
    for (const uint32_t end = now + 300; now < end;) At(now += 10);
    for (const auto& sprite : kept) EXPECT_FALSE(sprite->IsPlaying(0)) << round;
    EXPECT_EQ(platform_.tasks.Count(), before) << round;
  }
  auto looping = Playing("loop");
  for (const uint32_t end = now + 300; now < end;) At(now += 10);
  EXPECT_TRUE(looping->IsPlaying(0));
  EXPECT_EQ(platform_.tasks.Count(), before + 1) << "its coroutine";
  looping->Stop();
  // Stop takes the task off the list at once; no pass runs between the two lines.
  EXPECT_EQ(platform_.tasks.Count(), before);
  looping.reset();
  kept.clear();
  At(now + 16);
  EXPECT_EQ(platform_.tasks.Count(), before);
}

TEST_F(AnimatedSpriteTest, PauseReachesTheDepthAndResumesAfterOneMs) {
  AddAnimation("loop", 2, "function DoAnim() while true do frames{1,2} end end");
  auto top = Playing("loop");
  auto middle = Playing("loop");
  auto bottom = Playing("loop");
  top->AddChild(middle);
  middle->AddChild(bottom);
  auto frames = [&] {
    return std::vector<int>{top->GetCurrentFrame(), middle->GetCurrentFrame(), bottom->GetCurrentFrame()};
  };
  EXPECT_EQ((std::vector<int>{0, 0, 0}), frames());
  // A depth of 0 holds the sprite alone, 1 its children too, and -1 the whole subtree. Here the
  // two below go on to frame 1 at 16.
  top->Pause(true, 0);
  At(16);
  EXPECT_EQ((std::vector<int>{0, 1, 1}), frames());
  top->Pause(true, -1);
  At(32);
  EXPECT_EQ((std::vector<int>{0, 1, 1}), frames());
  // A paused coroutine still waits inside its yield.
  EXPECT_TRUE(top->IsPlaying(0));
  // Resuming sets the next step 1 ms ahead whatever was left of the wait. At 33 top and middle
  // change, while bottom, two levels down, stays held.
  top->Pause(false, 1);
  At(33);
  EXPECT_EQ((std::vector<int>{1, 0, 1}), frames());
  // Through the bound function: the whole subtree resumes 1 ms later.
  top->GetMainScript()->DoLuaString("Pause(false, -1)");
  At(34);
  EXPECT_EQ((std::vector<int>{0, 1, 0}), frames());

  // A sprite that never played ignores Pause, its children included.
  auto idle = TAnimatedSprite::Create(0);
  auto child = Playing("loop");
  idle->AddChild(child);
  // Without a state of its own the sprite does not pass the pause on, so the child still reaches
  // its next frame 16 ms later.
  idle->Pause(true, -1);
  EXPECT_FALSE(idle->IsPlaying(0));
  EXPECT_TRUE(idle->IsPlaying(1));
  const uint32_t now = FakeEngineTime::Now() - start_;
  At(now + 16);
  EXPECT_EQ(1, child->GetCurrentFrame());
}

TEST_F(AnimatedSpriteTest, RemoveSpriteFromItsOwnCoroutineFreesItAfterTheRun) {
  AddAnimation("leave", 3,
               "function DoAnim() pause(10); RemoveSprite(); SetCurrentFrame(2); pause(10); SetCurrentFrame(1) end\n"
               "function AtOnce() RemoveSprite(); SetCurrentFrame(2); pause(10) end");
  auto parent = TSprite::Create(0);
  // Watches the sprite without owning it. Once the block below ends the parent holds the one
  // lasting reference, so removal from the parent decides the sprite's life.
  std::weak_ptr<TAnimatedSprite> watch;
  {
    auto sprite = Playing("leave");
    parent->AddChild(sprite);
    watch = sprite;
  }
  // RemoveSprite drops the parent's reference while the coroutine is running. The sprite has to
  // live on until that run reaches its next wait, since SetCurrentFrame(2) still uses it.
  At(10);
  // The last owner let go inside the run; the sprite went after it.
  At(10);
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(parent->GetChildren().empty());
  // Past the second pause, which would end at 20: no task may be left to resume a coroutine of the
  // freed sprite.
  At(30);

  // From the first resume, inside Play.
  {
    auto sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(TAnimatedTexture::Get("anims/leave"));
    parent->AddChild(sprite);
    watch = sprite;
  }
  // The locked pointer is a temporary and keeps the sprite alive to the end of this statement. The
  // sprite removes itself inside Play and must be gone by the next line.
  watch.lock()->Play("AtOnce");
  EXPECT_TRUE(watch.expired());
  At(40);

  // A root has no parent: RemoveSprite does nothing.
  auto root = Playing("leave");
  At(50);
  // The coroutine went past RemoveSprite and set its frame, and at 60 it resumes once more, so the
  // sprite was neither freed nor stopped.
  EXPECT_EQ(2, root->GetCurrentFrame());
  At(60);
  EXPECT_EQ(1, root->GetCurrentFrame());
}

TEST_F(AnimatedSpriteTest, DieFromItsOwnCoroutineDropsTheStateAfterTheRun) {
  // The first line counts how often the text has run in one state. In a fresh state runs is 1, so
  // DoAnim shows frame 2 after Die.
  AddAnimation("die", 3,
               "runs = (runs or 0) + 1\n"
               "function DoAnim() SetCurrentFrame(1); Die(); SetCurrentFrame(runs + 1); pause(10); "
               "SetCurrentFrame(0) end\n"
               "function Leave() pause(5); Die(); RemoveSprite(); SetCurrentFrame(2); pause(5) end");
  auto sprite = Playing("die");
  // Die lets the current run go on to its next wait, so the frame is 2 and not 1. By the time Play
  // returns, the state and the coroutine are gone.
  EXPECT_EQ(2, sprite->GetCurrentFrame());
  EXPECT_EQ(nullptr, sprite->GetMainScript());
  EXPECT_EQ(nullptr, sprite->GetAnimationTask());
  EXPECT_FALSE(sprite->IsPlaying(0));
  At(20);
  EXPECT_EQ(2, sprite->GetCurrentFrame());  // the stopped coroutine never goes on
  // The next Play starts over in a fresh state: the file's globals are new.
  sprite->Play("DoAnim");
  // Frame 2 again means that runs was 1 again. Had the old state been kept and the text run once
  // more, runs would be 2 and the script would ask for frame 3.
  EXPECT_EQ(2, sprite->GetCurrentFrame());
  // Die twice in a row, then the same sprite dropped by its parent.
  auto parent = TSprite::Create(0);
  std::weak_ptr<TAnimatedSprite> watch;
  {
    auto leaving = Playing("die", "Leave");
    parent->AddChild(leaving);
    // Replaces the waiting coroutine by a second one. It started at 20, so its pause of 5 ms ends
    // at 25, and the repeated pass at 25 leaves time for the deferred release.
    leaving->Play("Leave");
    watch = leaving;
  }
  At(25);
  At(25);
  EXPECT_TRUE(watch.expired());
}

TEST_F(AnimatedSpriteTest, WaitingThroughACFunctionGoesOnAtOnce) {
  // The text waits in two places where it cannot yield: while the file itself runs, outside a
  // coroutine, and under pcall, a C function. Both waits return at once instead of stopping the
  // script.
  AddAnimation("boundary", 2,
               "top = 1; WaitLuaNextFrame(5); top = 2\n"
               "function DoAnim() pcall(WaitLuaNextFrame, 5); SetCurrentFrame(1); pause(5); SetCurrentFrame(0) end");
  auto sprite = Playing("boundary");
  EXPECT_EQ(TString("2"), sprite->GetMainScript()->GetGlobalString("top"));
  EXPECT_EQ(1, sprite->GetCurrentFrame());
  // The plain pause after the pcall still waits its 5 ms, so the coroutine was not harmed by the
  // wait that could not yield.
  At(5);
  EXPECT_EQ(0, sprite->GetCurrentFrame());
}

// Sprites playing one animation (the storeys of the construction stacks)
// each keep their own globals, however often they play: what one's
// coroutines set is seen by its later plays and by no other sprite.
TEST_F(AnimatedSpriteTest, EachSpriteKeepsItsOwnGlobalsAcrossPlays) {
  // The script writes one value as a global and one into the string library's table, because a
  // table shared between sprites would mix their values even if the globals were separate.
  AddAnimation("storey", 2,
               "function DoAnim() plays = (plays or 0) + 1; string.mine = plays; SetCurrentFrame(plays - 1) end");
  auto first = Playing("storey");
  auto second = TAnimatedSprite::Create(0);
  second->SetTexture(first->GetAnimatedTexture());
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    first->Play("DoAnim");
    // Playing has already run the function once, so round 1 ends with plays at 2.
    EXPECT_EQ(TString::Format("%d", round + 1), first->GetMainScript()->GetGlobalString("plays"));
    if (round == 2) second->Play("DoAnim");
    // Checks that the library's own functions are still found next to the added field: round 1
    // gives function2.
    ASSERT_TRUE(first->GetMainScript()->DoLuaString("seen = type(string.upper) .. string.mine"));
    EXPECT_EQ(TString::Format("function%d", round + 1), first->GetMainScript()->GetGlobalString("seen"));
  }
  EXPECT_EQ(0, second->GetCurrentFrame());
  // The second sprite played once, between the first one's plays, so both values are 1 and the
  // joined text is 11. With anything shared, the first sprite's 4 could show here.
  ASSERT_TRUE(second->GetMainScript()->DoLuaString("seen = tostring(plays) .. tostring(string.mine)"));
  EXPECT_EQ(TString("11"), second->GetMainScript()->GetGlobalString("seen"));
}

TEST_F(AnimatedSpriteTest, TheAnimationTextSearchesItsFolderOnly) {
  const TString shared_path = TScript::GetSearchPath();
  // The path is read while the text itself runs, so the animation's folder must be in place before
  // that. It goes at the end, after the shared entries.
  AddAnimation("path", 1, "seen = LUA_PATH\nfunction DoAnim() end");
  auto sprite = Playing("path");
  EXPECT_EQ(TString("?;?.lua;scripts/?;scripts/?.lua;anims/?;anims/?.lua"),
            sprite->GetMainScript()->GetGlobalString("seen"));
  EXPECT_EQ(shared_path, TScript::GetSearchPath());
}

TEST_F(AnimatedSpriteTest, BoundFunctionsTable) {
  // The long pause keeps the coroutine waiting through the test, so the IsPlaying cases find it
  // playing.
  AddAnimation("plain", 3, "function DoAnim() pause(1000) end");
  auto sprite = Playing("plain");
  TScript* script = sprite->GetMainScript();
  ASSERT_TRUE(script);
  // The fake hands out 7, 8, 9 and so on, one per draw, so the order of the cases matters.
  // random(5, 5) takes no number, which leaves the 7 for the case after it.
  platform_.next_random = 7;
  struct Case {
    const char* expression;
    const char* result;
  };
  const Case cases[] = {
      {"random(5, 5)", "5"},            // no choice: the bound
      {"random(0, 10)", "7"},           // 7 mod 10
      {"random(-5, 5)", "3"},           // -5 + 8 mod 10
      {"random(10, 0)", "19"},          // the modulus wraps to 2^32 - 10: 10 + 9
      {"Random(2, 3)", "2"},            // 10 mod 1
      {"isPlaying(0)", "true"},         //
      {"IsPlaying(0)", "true"},         //
      {"GetScript()", "function DoAnim() pause(1000) end"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(script->DoLuaString((TString("result = tostring(") + c.expression + ")").CStr())) << c.expression;
    EXPECT_EQ(TString(c.result), script->GetGlobalString("result")) << c.expression;
  }
  // Frames, alpha and layer from the script; frames below -1 are ignored.
  auto parent = TSprite::Create(0);
  auto sibling = TSprite::Create(1);
  // The sprite starts in layer 0, ahead of its sibling in layer 1. SetLayer(5) has to sort the
  // parent's children again, which puts the sibling first.
  parent->AddChild(sprite);
  parent->AddChild(sibling);
  script->DoLuaString("SetCurrentFrame(2); SetCurrentFrame(-7); SetAlpha(0.25); SetLayer(5)");
  EXPECT_EQ(2, sprite->GetCurrentFrame());
  EXPECT_FLOAT_EQ(0.25f, sprite->GetDrawParams().alpha);
  EXPECT_EQ(5, sprite->GetLayer());
  EXPECT_EQ(sibling, parent->GetChildren()[0]);
  // Unlike the -7 above, -1 is accepted as a frame number.
  script->DoLuaString("SetCurrentFrame(-1)");
  EXPECT_EQ(-1, sprite->GetCurrentFrame());
  // Numbers out of range become defined integers.
  script->DoLuaString("SetLayer(1e300); SetCurrentFrame(0/0)");
  // A number far too large becomes INT_MIN, and one that is not a number becomes 0, which is a
  // valid frame.
  EXPECT_EQ(INT_MIN, sprite->GetLayer());
  EXPECT_EQ(0, sprite->GetCurrentFrame());
  // Load on the state's own sprite.
  AddAnimation("second", 2, "function DoAnim() end");
  script->DoLuaString("loaded = tostring(Load('anims/second', '', ''))");
  EXPECT_EQ(TString("true"), script->GetGlobalString("loaded"));
  // Looking the name up again gives the very object that Load put on the sprite.
  EXPECT_EQ(TAnimatedTexture::Get("anims/second"), sprite->GetAnimatedTexture());
}

TEST_F(AnimatedSpriteTest, CastAndBoundsWithTheRegistrationPoint) {
  AddAnimation("reg", 2, "", 2, 1);
  auto sprite = TAnimatedSprite::Create(0);
  sprite->SetTexture(TAnimatedTexture::Get("anims/reg"));
  // The cast shares ownership and refuses other kinds.
  TSpritePtr as_sprite = sprite;
  EXPECT_EQ(sprite, CastToAnimatedSprite(as_sprite));
  EXPECT_EQ(nullptr, CastToAnimatedSprite(TSprite::Create(0)));
  EXPECT_EQ(nullptr, CastToAnimatedSprite(nullptr));
  EXPECT_STREQ("TAnimatedSprite", sprite->GetClassName());
  EXPECT_TRUE(sprite->IsKindOf(TSprite::ClassId()));

  struct Case {
    int32_t own_flags;
    int32_t parent_flags;
    TRect rect;
  };
  // The point 2,1 of the 8 by 8 frame lies on 100,50, so the rectangle starts at 98,49. A
  // horizontal flip mirrors the 2 to 6 and gives 94; a vertical flip mirrors the 1 to 7 and gives
  // 43.
  const Case cases[] = {
      {0, 0, TRect{98, 49, 106, 57}},
      {kDrawFlipHorizontal, 0, TRect{94, 49, 102, 57}},
      {0, kDrawFlipHorizontal, TRect{94, 49, 102, 57}},
      {kDrawFlipVertical, 0, TRect{98, 43, 106, 51}},
      {kDrawFlipHorizontal | kDrawFlipVertical, 0, TRect{94, 43, 102, 51}},
  };
  for (const Case& c : cases) {
    sprite->GetDrawParams() = TDrawParams(TVec2(100, 50), 1.0f, 1.0f, c.own_flags);
    EXPECT_EQ(c.rect, sprite->GetRect(TDrawParams(TVec2(0, 0), 1.0f, 1.0f, c.parent_flags), 0))
        << c.own_flags << "/" << c.parent_flags;
    // GetRect may use the registration point as pivot for its result, but must not leave the flag
    // set on the sprite. Otherwise a later call would take it for a pivot of the sprite's own.
    EXPECT_EQ(0, sprite->GetDrawParams().flags & kDrawPivotValid);
  }
  // A pivot of its own wins.
  sprite->GetDrawParams() = TDrawParams(TVec2(100, 50), 1.0f, 1.0f, kDrawPivotValid);
  // With the flag already set, the registration point is not applied and the frame starts at the
  // position itself, 100,50.
  EXPECT_EQ((TRect{100, 50, 108, 58}), sprite->GetRect(TDrawParams(TVec2(0, 0), 1.0f, 1.0f, 0), 0));
  EXPECT_NE(0, sprite->GetDrawParams().flags & kDrawPivotValid);
}

}  // namespace
