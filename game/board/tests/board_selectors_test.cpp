/*
 * Drives the district and space selectors with mouse points through the board's input manager and
 * checks what they light up and whom they call. Listener calls and sounds go into one shared log,
 * so a comparison with the expected list covers their order as well as their number. The highlight
 * levels are read from the district and space views. A selector picks nothing until its mask
 * allows it, which is why tests set the mask before they move the mouse.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/board/board_input_manager.h"
#include "game/board/tests/support/board_test_support.h"
#include "game/rules/district.h"

namespace {

// The log is static because the sound player is a plain function with no object to write to. It
// outlives a test, so SetUp empties it.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}
void RecordSound(int index) { Events().push_back("sound " + std::to_string(index)); }

// Notes every call as "<name> <verb> <item>"; a hook may run inside a call.
class Listener : public DistrictSelectorListener, public SpaceSelectorListener {
 public:
  explicit Listener(std::string name, bool answer = false) : name_(std::move(name)), answer_(answer) {}
  // The comma operator writes the note first and then returns the answer, so a call is logged
  // whatever it answers.
  bool OnDistrictClicked(int id) override { return Note("click", id), answer_; }
  bool OnDistrictHovered(int id) override { return Note("enter", id), false; }
  bool OnDistrictLeft(int id) override { return Note("leave", id), false; }
  bool OnSpaceClicked(int position) override { return Note("click space", position), answer_; }
  bool OnSpaceEntered(int position) override { return Note("enter space", position), false; }
  bool OnSpaceLeft(int position) override { return Note("leave space", position), false; }
  std::function<void()> hook;

 private:
  void Note(const char* verb, int item) {
    Events().push_back(name_ + " " + verb + " " + std::to_string(item));
    if (hook) hook();
  }
  std::string name_;
  bool answer_;
};

class BoardSelectors : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_.Board().Init(nullptr);
    BoardView::SetSoundPlayer(&RecordSound);
    Events().clear();
  }
  BoardInputManager& Input() { return *fixture_.Board().GetInputManager(); }
  DistrictSelector& Districts() { return *Input().GetDistrictSelector(); }
  SpaceSelector& Spaces() { return *Input().GetSpaceSelector(); }
  // A point on the district's board space (picked through the ring).
  TPoint OnDistrict(int id) { return OnSpace(fixture_.Model().GetDistrictById(id)->GetPosition()); }
  TPoint OnSpace(int position) {
    const TVec2 p = fixture_.Board().GetSpaceScreenPosition(position);
    // Mouse points are whole pixels, so the fraction is cut off and the point moves by less than a
    // pixel.
    return TPoint{static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
  }
  int Level(int id) { return fixture_.Board().GetDistrictView(id)->GetHighlightLevel(); }
  int SpaceLevel(int position) { return fixture_.Board().GetSpaceView(position)->GetHighlightLevel(); }
  static constexpr TPoint kNowhere{-30000, -30000};

  BoardFixture fixture_;
};

// The other tests rely on OnDistrict and OnSpace, so this one proves that the shortened points
// still pick the right place.
TEST_F(BoardSelectors, PointsOnSpacesPickTheirDistrictsAndPositions) {
  for (int id = 0; id < kDistrictCount; ++id) {
    const TPoint p = OnDistrict(id);
    EXPECT_EQ(fixture_.Board().PickDistrict(TVec2(float(p.x), float(p.y)), -1), id);
  }
  for (int position = 0; position < kBoardSpaceCount; ++position) {
    const TPoint p = OnSpace(position);
    EXPECT_EQ(fixture_.Board().PickSpace(TVec2(float(p.x), float(p.y))), position);
  }
}

TEST_F(BoardSelectors, ModesLightTheMaskAndTheHoveredOneHigher) {
  // Bit 31 stands for no district and has to be ignored.
  Districts().SetMask((1u << 2) | (1u << 5) | (1u << 31));
  Districts().SetMode(1);
  for (int id = 0; id < kDistrictCount; ++id) EXPECT_EQ(Level(id), id == 2 || id == 5 ? 1 : 0) << id;
  Districts().OnMouseMove(OnDistrict(5));
  EXPECT_EQ(Level(5), 2);
  // The mode sets the resting level of masked districts, but the hovered one keeps level 2 until
  // the mouse leaves it; only then does it fall to the new mode's 0.
  Districts().SetMode(0);
  EXPECT_EQ(Level(2), 0);
  EXPECT_EQ(Level(5), 2);  // still hovered
  Districts().OnMouseMove(kNowhere);
  EXPECT_EQ(Level(5), 0);
  Districts().SetMask(0);
  Districts().SetMode(1);
  for (int id = 0; id < kDistrictCount; ++id) EXPECT_EQ(Level(id), 0);

  // The first word covers positions 0 to 31 and the second those from 32 on, so 39 is bit 7 of the
  // second. Space 7, the same bit of the first word, must stay dark.
  Spaces().SetMask(0, 1u << (39 - 32));
  Spaces().SetMode(1);
  EXPECT_EQ(SpaceLevel(39), 1);
  EXPECT_EQ(SpaceLevel(7), 0);
  Spaces().OnMouseMove(OnSpace(39));
  // Resting and hovered spaces both show level 1, so only GetHovered can tell that the hover took
  // effect.
  EXPECT_EQ(Spaces().GetHovered(), 39);
  EXPECT_EQ(SpaceLevel(39), 1);  // a space's hover level is 1
}

TEST_F(BoardSelectors, TheFiveCases) {
  Listener first("a"), second("b");
  Input().AddDistrictListener(&first);
  Input().AddDistrictListener(&second);

  // Mask 0: nothing hovered, no sound, whatever the mouse does.
  for (int id : {0, 7, 21}) Input().OnMouseMove(OnDistrict(id));
  EXPECT_FALSE(Input().OnMouseDown(OnDistrict(21)));
  EXPECT_EQ(Districts().GetHovered(), -1);
  EXPECT_TRUE(Events().empty());

  // Straight from one selectable district onto another.
  Districts().SetMask((1u << 3) | (1u << 4));
  Districts().SetMode(1);
  EXPECT_FALSE(Input().OnMouseMove(OnDistrict(3)));
  Events().clear();
  EXPECT_FALSE(Input().OnMouseMove(OnDistrict(4)));
  // Both listeners hear of the leaving before either hears of the entering, and the sound comes
  // once per district entered, not once per listener.
  EXPECT_EQ(Events(), (std::vector<std::string>{"a leave 3", "b leave 3", "sound 81", "a enter 4", "b enter 4"}));
  EXPECT_EQ(Level(3), 1);
  EXPECT_EQ(Level(4), 2);

  // Two listeners both answering false: not consumed, both called; the
  // clicked one drops to the pressed level and stays hovered.
  Events().clear();
  EXPECT_FALSE(Input().OnMouseDown(OnDistrict(4)));
  EXPECT_EQ(Events(), (std::vector<std::string>{"a click 4", "b click 4"}));
  EXPECT_EQ(Level(4), 0);
  EXPECT_EQ(Districts().GetHovered(), 4);
  Input().OnMouseMove(OnDistrict(4));
  EXPECT_EQ(Level(4), 0);  // not raised again until it is left

  // One answering true consumes the press; every listener is still called.
  Listener taker("c", true);
  Input().AddDistrictListener(&taker);
  // The second listener joins again and is called twice per event. Its new entry comes after the
  // one that answers true, which shows that a consumed press still reaches the rest of the list.
  Input().AddDistrictListener(&second);
  Events().clear();
  // A press acts on the hovered district, 4, and not on the point passed with it.
  EXPECT_TRUE(Input().OnMouseDown(TPoint{}));
  EXPECT_EQ(Events(), (std::vector<std::string>{"a click 4", "b click 4", "c click 4", "b click 4"}));

  // A press with nothing hovered calls no one.
  Input().OnMouseMove(kNowhere);
  Events().clear();
  EXPECT_FALSE(Input().OnMouseDown(OnDistrict(4)));
  EXPECT_TRUE(Events().empty());

  // Spaces only: the district selector keeps its hovered district.
  Input().OnMouseMove(OnDistrict(3));
  Input().SetPickMode(BoardInputManagerInterface::kPickSpaces);
  Input().OnMouseMove(OnDistrict(4));
  EXPECT_EQ(Districts().GetHovered(), 3);
}

TEST_F(BoardSelectors, SpacesPlayNoSoundAndBothPickModesFeedBoth) {
  Listener listener("a", true);
  Input().AddSpaceListener(&listener);
  Input().AddDistrictListener(&listener);
  Spaces().SetMask(~0u, ~0u);
  Spaces().SetMode(1);
  Input().SetPickMode(BoardInputManagerInterface::kPickBoth);
  Districts().SetMask(kAllDistrictsMask);
  Districts().SetMode(1);
  const int district = fixture_.Model().GetDistrictAtPosition(1)->GetId();
  Input().OnMouseMove(OnSpace(1));
  // With both modes on, the district selector handles the move before the space selector, and the
  // one sound belongs to the district.
  EXPECT_EQ(Events(), (std::vector<std::string>{"sound 81", "a enter " + std::to_string(district), "a enter space 1"}));
  Events().clear();
  Input().SetPickMode(BoardInputManagerInterface::kPickSpaces);
  Input().OnMouseMove(OnSpace(2));
  EXPECT_EQ(Events(), (std::vector<std::string>{"a leave space 1", "a enter space 2"}));
  EXPECT_TRUE(Input().OnMouseDown(OnSpace(2)));
}

TEST_F(BoardSelectors, InsideACallbackARemovedOrDestroyedListenerIsSkippedAnAddedOneWaits) {
  auto doomed = std::make_unique<Listener>("doomed");
  Listener remover("r"), removed("x"), last("z"), added("n");
  Input().AddDistrictListener(&remover);
  Input().AddDistrictListener(doomed.get());
  Input().AddDistrictListener(&removed);
  Input().AddDistrictListener(&last);
  // Runs inside the first listener's call, while the selector is still going through its list: one
  // later entry is destroyed, one removed and one added.
  remover.hook = [&] {
    doomed.reset();
    Input().RemoveDistrictListener(&removed);
    Input().AddDistrictListener(&added);
  };
  Districts().SetMask(1u << 9);
  Districts().SetMode(1);
  Input().OnMouseMove(OnDistrict(9));
  EXPECT_EQ(Events(), (std::vector<std::string>{"sound 81", "r enter 9", "z enter 9"}));
  // Left in place, the hook would add the new listener a second time on the click, and it would
  // then be called twice.
  remover.hook = nullptr;
  Events().clear();
  Input().OnMouseDown(OnDistrict(9));
  EXPECT_EQ(Events(), (std::vector<std::string>{"r click 9", "z click 9", "n click 9"}));
  // The skipped entries are gone from the list itself, leaving r, z and n.
  EXPECT_EQ(Districts().GetListeners().size(), 3u);
}

TEST_F(BoardSelectors, ListenersAndSelectorsMayGoInEitherOrder) {
  auto early = std::make_unique<Listener>("early");
  Input().AddDistrictListener(early.get());
  Input().AddSpaceListener(early.get());
  Input().AddSpaceListener(early.get());  // duplicates are kept
  EXPECT_EQ(Spaces().GetListeners().size(), 2u);
  // Destroying a listener takes it out of both selectors, including its two entries in the space
  // list.
  early.reset();
  EXPECT_TRUE(Districts().GetListeners().empty());
  EXPECT_TRUE(Spaces().GetListeners().empty());
  // A listener outliving the board leaves nothing behind to call.
  auto late = std::make_unique<Listener>("late");
  Input().AddDistrictListener(late.get());
  Input().RemoveSpaceListener(late.get());  // never joined: nothing
  fixture_.Board().Init(nullptr);           // a new input manager; the old selectors are gone
  // The selector it joined is destroyed first, so the listener's destructor must no longer hold on
  // to it.
  late.reset();
}

}  // namespace
