// The tick controller: one controller at a time, the run-collapsing add,
// and listeners that change the list while they are ticked (the sanitizer
// build catches a call into a listener deleted during the pass).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/base/tick_controller.h"

namespace {

// Writes its name to a log shared by all tickers, so one pass reads as a string in tick order,
// such as "ABA". The hook lets a test change the controller's list from inside the tick.
class NamedTicker : public TickListener {
 public:
  NamedTicker(std::string name, std::string* log) : name_(std::move(name)), log_(log) {}
  void Tick() override {
    *log_ += name_;
    // The name is logged before the hook runs, so a ticker that removes itself still shows in that
    // pass. An empty std::function would throw when called, hence the check.
    if (on_tick) on_tick();
  }
  std::function<void()> on_tick;

 private:
  std::string name_;
  // Not owned: the fixture's log, which all its tickers append to.
  std::string* log_;
};

class TickControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Create gives null while another controller lives, so this also fails when an earlier test
    // left one behind.
    controller_ = TickController::Create();
    ASSERT_NE(controller_, nullptr);
  }
  NamedTicker* Make(const std::string& name) {
    // The fixture owns the tickers until the test ends. The returned pointer stays valid as the
    // vector grows, because only the unique_ptrs move.
    tickers_.push_back(std::make_unique<NamedTicker>(name, &log_));
    return tickers_.back().get();
  }
  // One pass: the names in tick order.
  std::string Pass() {
    // Without this the names of the pass before would stand in front of the new ones.
    log_.clear();
    controller_->Tick();
    return log_;
  }

  std::shared_ptr<TickController> controller_;
  std::vector<std::unique_ptr<NamedTicker>> tickers_;
  std::string log_;
};

TEST_F(TickControllerTest, OneControllerAtATime) {
  EXPECT_EQ(TickController::Create(), nullptr);
  EXPECT_EQ(TickController::Current(), controller_.get());
  // The test gives up the fixture's reference, which ends the controller and frees the place for
  // the next.
  controller_.reset();
  EXPECT_EQ(TickController::Current(), nullptr);
  auto next = TickController::Create();
  EXPECT_NE(next, nullptr) << "a new one once the first is gone";
}

TEST_F(TickControllerTest, AddingCollapsesRunsOfEqualNeighbours) {
  NamedTicker* a = Make("A");
  NamedTicker* b = Make("B");
  NamedTicker* c = Make("C");
  struct Case {
    const char* what;
    // Collapsing looks at neighbours only: A B A keeps both A entries because B stands between
    // them, while A A becomes A.
    std::function<void()> steps;
    const char* ticks;
  } cases[] = {
      {"A B A keeps three", [&] { for (auto* t : {a, b, a}) controller_->AddListener(t); }, "ABA"},
      {"A A keeps one", [&] { for (auto* t : {a, a}) controller_->AddListener(t); }, "A"},
      {"removing the first equal entry", [&] {
         for (auto* t : {a, b, a}) controller_->AddListener(t);
         // Removes one entry and not all equal ones: of A B A the first goes and B A is left.
         controller_->RemoveListener(a);
       }, "BA"},
      {"a run left by a removal collapses at the next add", [&] {
         for (auto* t : {a, b, a}) controller_->AddListener(t);
         // Leaves A A in the list: a removal does not collapse. The add that follows does, giving
         // A C.
         controller_->RemoveListener(b);
         controller_->AddListener(c);
       }, "AC"},
      {"removing an absent listener", [&] {
         controller_->AddListener(a);
         controller_->RemoveListener(b);
         // Adding null is ignored, just as the removal of a listener that is not listed.
         controller_->AddListener(nullptr);
       }, "A"},
  };
  for (const Case& k : cases) {
    // The three tickers serve all cases, so each case has to start from an empty list.
    controller_->RemoveAllListeners();
    k.steps();
    EXPECT_EQ(Pass(), k.ticks) << k.what;
  }
}

TEST_F(TickControllerTest, ChangesDuringAPass) {
  struct Case {
    const char* what;
    // The hooks set here run after arrange has returned, so those that use its parameters copy the
    // pointers; a reference to a parameter would dangle.
    std::function<void(NamedTicker*, NamedTicker*, NamedTicker*)> arrange;  // a, b, c listed as A B C
    const char* first_pass;
    const char* second_pass;
  } cases[] = {
      {"a listener removing itself is still ticked once",
       [&](NamedTicker* a, NamedTicker*, NamedTicker*) { a->on_tick = [=, this] { controller_->RemoveListener(a); }; },
       "ABC", "BC"},
      {"a listener removed by an earlier one is not ticked",
       [&](NamedTicker* a, NamedTicker* b, NamedTicker*) { a->on_tick = [=, this] { controller_->RemoveListener(b); }; },
       "AC", "AC"},
      {"a listener appended is ticked in the same pass",
       [&](NamedTicker* a, NamedTicker*, NamedTicker*) {
         // Made once, outside the hook. In the second pass the hook adds D behind itself and the
         // run D D collapses, so D is still ticked once.
         NamedTicker* d = Make("D");
         a->on_tick = [=, this] { controller_->AddListener(d); };  // again next pass: already last
       },
       "ABCD", "ABCD"},
      {"adding the last listener again changes nothing",
       [&](NamedTicker* a, NamedTicker*, NamedTicker* c) { a->on_tick = [=, this] { controller_->AddListener(c); }; },
       "ABC", "ABC"},
      {"emptied during the pass",
       [&](NamedTicker*, NamedTicker* b, NamedTicker*) { b->on_tick = [&] { controller_->RemoveAllListeners(); }; },
       "AB", ""},
  };
  for (const Case& k : cases) {
    controller_->RemoveAllListeners();
    // New tickers for each case, so no hook of an earlier case is left on them.
    NamedTicker* a = Make("A");
    NamedTicker* b = Make("B");
    NamedTicker* c = Make("C");
    for (auto* t : {a, b, c}) controller_->AddListener(t);
    k.arrange(a, b, c);
    EXPECT_EQ(Pass(), k.first_pass) << k.what;
    // The pass must also lower this flag when the list was emptied under it.
    EXPECT_FALSE(controller_->IsTicking());
    EXPECT_EQ(Pass(), k.second_pass) << k.what;
  }
}

// A listener that deletes another one after removing it: the pass must not
// reach the deleted listener (a use after free under the sanitizers).
TEST_F(TickControllerTest, AListenerDeletedDuringThePassIsNotTicked) {
  // Held here and not in the fixture's vector, so the test can destroy it in the middle of the
  // pass.
  auto doomed = std::make_unique<NamedTicker>("X", &log_);
  NamedTicker* killer = Make("K");
  NamedTicker* after = Make("Z");
  killer->on_tick = [&] {
    // The removal must come first: once the listener is destroyed, the controller would hold a
    // dangling pointer.
    controller_->RemoveListener(doomed.get());
    doomed.reset();
  };
  controller_->AddListener(killer);
  controller_->AddListener(doomed.get());
  controller_->AddListener(after);
  EXPECT_EQ(Pass(), "KZ");
  // K and Z stay; the pass leaves no empty place where the deleted listener was.
  EXPECT_EQ(controller_->GetListeners().size(), 2u);
}

}  // namespace
