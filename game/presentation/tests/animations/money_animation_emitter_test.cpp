// The money emitter over the generated note animation on the hand-stepped
// clock: how amounts split into notes, the notices and the panels' counting,
// the spacing of the notes, mode 1, intervals below 2, a missing note
// animation, listeners that go or start the next payment mid-flight, and
// the arcs.
#include "game/presentation/money_animation_emitter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/animated_sprite.h"
#include "game/presentation/tests/animations/animation_test_support.h"

namespace {

// Notes the notices as "emitted <value>", "arrived", "done", with the
// frame of the clock they came in. Clears itself from the emitter when it
// goes, as users do.
class NoteRecorder : public MoneyAnimationListener {
 public:
  explicit NoteRecorder(MoneyAnimationEmitter* emitter, const int* frame) : emitter_(emitter), frame_(frame) {
    emitter_->SetListener(this);
  }
  ~NoteRecorder() override {
    if (emitter_->GetListener() == this) emitter_->SetListener(nullptr);
  }
  void OnNoteEmitted(const TSpritePtr& note) override {
    // A note's flutter starts on the first frame of its pair.
    auto sprite = CastToAnimatedSprite(note);
    const int frame = sprite && sprite->GetAnimatedTexture() ? sprite->GetCurrentFrame() : -2;
    const int kind = frame / 2;
    notices.push_back("emitted " + std::string(kind >= 0 && kind < 7 ? MoneyAnimationEmitter::kNoteKinds[kind].name
                                                                     : "?"));
    emitted_at.push_back(*frame_);
    emitted.push_back(note);
    if (on_emitted) on_emitted();
  }
  void OnNoteArrived(const TSpritePtr& note) override {
    notices.push_back("arrived");
    EXPECT_FALSE(note->IsVisible());
    if (on_arrived) on_arrived();
  }
  void OnNotesDone() override {
    notices.push_back("done");
    if (on_done) on_done();
  }

  std::vector<std::string> notices;
  std::vector<int> emitted_at;
  std::vector<TSpritePtr> emitted;
  std::function<void()> on_emitted, on_arrived, on_done;

 private:
  MoneyAnimationEmitter* emitter_;
  const int* frame_;
};

std::vector<std::string> Only(const std::vector<std::string>& notices, const std::string& prefix) {
  std::vector<std::string> kept;
  for (const std::string& n : notices)
    if (n.rfind(prefix, 0) == 0) kept.push_back(n);
  return kept;
}

class EmitterTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    UseShippedAssets();
  }
  // Ticks until the emitter is idle again (at most max_frames).
  void RunToIdle(int max_frames = 2000) {
    for (int i = 0; i < max_frames && emitter_.GetState() != MoneyAnimationEmitter::kIdle; ++i) Tick();
  }
  void Tick() {
    Frame();
    ++frame_;
    emitter_.Tick();
  }
  void StartPayment(int32_t amount, int32_t mode = 0, int32_t interval = 150) {
    emitter_.Start(&payer_, &payee_, amount, interval, TVec2(100, 500), TVec2(700, 100), 500, mode);
  }

  MoneyAnimationEmitter emitter_;
  int frame_ = 0;
  // The players' money after the payment; the panels count toward it.
  FakePlayerPanel payer_{1000};
  FakePlayerPanel payee_{5000};
};

TEST_F(EmitterTest, SplitsTheAmountIntoNotesAndCountsThePanels) {
  struct Case {
    int32_t amount;
    std::vector<std::string> notes;
    std::vector<int32_t> payer_shows;  // after each note leaves
  };
  const Case cases[] = {
      {2370, {"1M", "1M", "200K", "100K", "50K", "10K", "10K"}, {1370, 370, 170, 70, 20, 10, 0}},
      // The remainder below the smallest note is dropped with the last note.
      {2375, {"1M", "1M", "200K", "100K", "50K", "10K", "10K"}, {1375, 375, 175, 75, 25, 15, 0}},
      {11990, {"5M", "5M", "1M", "500K", "200K", "200K", "50K", "10K", "10K", "10K", "10K"},
       {6990, 1990, 990, 490, 290, 90, 40, 30, 20, 10, 0}},
      {10, {"10K"}, {0}},
      // Nothing to send: no note, and the done notice all the same.
      {5, {}, {0}},
      {0, {}, {}},
      {-100, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    payer_.shown.clear();
    payee_.shown.clear();
    NoteRecorder recorder(&emitter_, &frame_);
    StartPayment(c.amount);
    EXPECT_EQ(MoneyAnimationEmitter::kRunning, emitter_.GetState());
    EXPECT_EQ(c.amount, emitter_.GetTotal());
    RunToIdle();
    std::vector<std::string> expected_emitted;
    for (const std::string& note : c.notes) expected_emitted.push_back("emitted " + note);
    EXPECT_EQ(expected_emitted, Only(recorder.notices, "emitted"));
    EXPECT_EQ(c.notes.size(), Only(recorder.notices, "arrived").size());
    // Done comes once, after the last arrival.
    ASSERT_FALSE(recorder.notices.empty());
    EXPECT_EQ("done", recorder.notices.back());
    EXPECT_EQ(1u, Only(recorder.notices, "done").size());
    // The payer shows its money plus what is yet to leave.
    std::vector<int32_t> payer_expected;
    for (int32_t left : c.payer_shows) payer_expected.push_back(1000 + left);
    EXPECT_EQ(payer_expected, payer_.shown);
    // The payee shows its money less what is yet to leave, at each arrival,
    // and ends on all of it.
    ASSERT_EQ(c.notes.size(), payee_.shown.size());
    for (size_t i = 1; i < payee_.shown.size(); ++i) EXPECT_LE(payee_.shown[i - 1], payee_.shown[i]);
    if (!c.notes.empty()) {
      EXPECT_EQ(5000, payee_.shown.back());
    }
    EXPECT_EQ(c.amount < 0 ? c.amount : 0, emitter_.GetRemaining());
    EXPECT_TRUE(emitter_.GetNotesInFlight().empty());
  }
}

TEST_F(EmitterTest, NotesLeaveEveryIntervalToOneAndAHalfIntervals) {
  NoteRecorder recorder(&emitter_, &frame_);
  StartPayment(50000, 0, 150);
  RunToIdle();
  ASSERT_EQ(10u, recorder.emitted_at.size());
  EXPECT_EQ(1, recorder.emitted_at[0]);  // the first at the first tick
  for (size_t i = 1; i < recorder.emitted_at.size(); ++i) {
    const int gap_ms = 16 * (recorder.emitted_at[i] - recorder.emitted_at[i - 1]);
    EXPECT_GE(gap_ms, 150) << i;
    EXPECT_LT(gap_ms, 150 + 75 + 16) << i;
  }
  // Notes fly one over another: later notes leave before earlier ones land.
  const std::vector<std::string> firsts(recorder.notices.begin(), recorder.notices.begin() + 3);
  EXPECT_EQ((std::vector<std::string>{"emitted 5M", "emitted 5M", "emitted 5M"}), firsts);
}

TEST_F(EmitterTest, IntervalsBelowTwoSendANoteEveryTickWithoutDrawing) {
  for (int32_t interval : {0, 1, -5}) {
    SCOPED_TRACE(interval);
    NoteRecorder recorder(&emitter_, &frame_);
    const int first_frame = frame_;
    const int draws = platform_.draws;
    StartPayment(40, 0, interval);
    RunToIdle();
    EXPECT_EQ((std::vector<int>{first_frame + 1, first_frame + 2, first_frame + 3, first_frame + 4}),
              recorder.emitted_at);
    // No arc range and no random part: the generator is never asked.
    EXPECT_EQ(draws, platform_.draws);
  }
}

TEST_F(EmitterTest, ModeOneLeavesThePayersCashAlone) {
  NoteRecorder recorder(&emitter_, &frame_);
  StartPayment(2370, MoneyAnimationEmitter::kModeKeepSourceCash);
  RunToIdle();
  EXPECT_TRUE(payer_.shown.empty());
  EXPECT_EQ(7u, payee_.shown.size());
  // Without panels (the bank) the notes fly all the same.
  NoteRecorder bank(&emitter_, &frame_);
  emitter_.Start(nullptr, nullptr, 60, 150, TVec2(), TVec2(10, 10), 100, 0);
  RunToIdle();
  EXPECT_EQ((std::vector<std::string>{"emitted 50K", "emitted 10K"}), Only(bank.notices, "emitted"));
  EXPECT_EQ("done", bank.notices.back());
}

TEST_F(EmitterTest, WithoutTheNoteAnimationNotesArriveAtOnce) {
  ClearVirtualFiles();
  NoteRecorder recorder(&emitter_, &frame_);
  StartPayment(70);
  Tick();
  EXPECT_EQ((std::vector<std::string>{"emitted ?", "arrived"}), recorder.notices);
  EXPECT_TRUE(emitter_.GetNotesInFlight().empty());
  RunToIdle();
  EXPECT_EQ((std::vector<std::string>{"emitted ?", "arrived", "emitted ?", "arrived", "emitted ?", "arrived", "done"}),
            recorder.notices);
  EXPECT_EQ((std::vector<int32_t>{1020, 1010, 1000}), payer_.shown);
  EXPECT_EQ((std::vector<int32_t>{4980, 4990, 5000}), payee_.shown);
}

TEST_F(EmitterTest, AListenerMayGoMidFlight) {
  // It leaves while notes land in the same tick; the rest land unheard.
  auto* recorder = new NoteRecorder(&emitter_, &frame_);
  int arrivals = 0;
  recorder->on_arrived = [&] {
    if (++arrivals == 2) delete recorder;
  };
  emitter_.Start(&payer_, &payee_, 5000 * 6, 0, TVec2(0, 0), TVec2(300, 0), 1000, 0);
  RunToIdle();
  EXPECT_EQ(2, arrivals);
  EXPECT_EQ(nullptr, emitter_.GetListener());
  EXPECT_EQ(6u, payee_.shown.size());
  EXPECT_EQ(MoneyAnimationEmitter::kIdle, emitter_.GetState());
}

TEST_F(EmitterTest, ANoticeMayStartTheNextPayment) {
  NoteRecorder recorder(&emitter_, &frame_);
  int payments = 1;
  recorder.on_done = [&] {
    if (payments++ == 1) StartPayment(60);
  };
  // A third starts from a landing of the second, while its last note
  // flies: the emitter runs on with the new amount and is done once.
  recorder.on_arrived = [&] {
    if (payments == 2 && Only(recorder.notices, "arrived").size() == 3) {
      payments = 3;
      StartPayment(10);
    }
  };
  StartPayment(1010);
  RunToIdle();
  EXPECT_EQ(MoneyAnimationEmitter::kIdle, emitter_.GetState());
  EXPECT_EQ((std::vector<std::string>{"emitted 1M", "emitted 10K", "emitted 50K", "emitted 10K", "emitted 10K"}),
            Only(recorder.notices, "emitted"));
  EXPECT_EQ(5u, Only(recorder.notices, "arrived").size());
  EXPECT_EQ(2u, Only(recorder.notices, "done").size());
}

TEST_F(EmitterTest, NotesArcUpOrDownByTheArcRange) {
  NoteRecorder recorder(&emitter_, &frame_);
  std::vector<int32_t> arcs;
  recorder.on_emitted = [&] { arcs.push_back(emitter_.GetCurrentArc()); };
  emitter_.SetArc(10, 40);
  // Scripted draws per note: the countdown's, the arc's, the sign's.
  platform_.scripted = {0, 7, 2, 0, 45, 3, 0, 39, 8, 0, 0, 1};
  StartPayment(40);
  RunToIdle();
  EXPECT_EQ((std::vector<int32_t>{17, -15, 49, -10}), arcs);
  // The arc lifts the note mid-way: a note's height leaves the straight line.
  emitter_.SetArc(30, 0);
  platform_.scripted.clear();
  arcs.clear();
  StartPayment(10);
  RunToIdle();
  EXPECT_EQ((std::vector<int32_t>{0}), arcs);
}

TEST_F(EmitterTest, FlyingNotesFadeAndGrowInAndOut) {
  NoteRecorder recorder(&emitter_, &frame_);
  // 600 pixels at 600 per second: a second of flight.
  emitter_.Start(&payer_, &payee_, 10, 150, TVec2(100, 300), TVec2(700, 300), 600, 0);
  Tick();
  ASSERT_EQ(1u, recorder.emitted.size());
  const TSpritePtr note = recorder.emitted[0];
  struct Sample {
    int at_ms;
    float x;
    float alpha;
  };
  // The note takes one step of the frame time as it leaves.
  const Sample samples[] = {{16, 109.6f, 0.08f}, {96, 157.6f, 0.48f}, {496, 397.6f, 1.0f}, {896, 637.6f, 0.52f}};
  int now = 16;
  for (const Sample& s : samples) {
    while (now < s.at_ms) {
      Tick();
      now += 16;
    }
    SCOPED_TRACE(s.at_ms);
    EXPECT_NEAR(s.x, note->GetDrawParams().matrix.row[2].x, 1e-2);
    EXPECT_NEAR(300.0f, note->GetDrawParams().matrix.row[2].y, 1e-3);
    EXPECT_NEAR(s.alpha, note->GetDrawParams().alpha, 1e-4);
    EXPECT_NEAR(s.alpha, note->GetDrawParams().matrix.row[0].x, 1e-4);
    EXPECT_TRUE(note->IsVisible());
  }
}

}  // namespace
