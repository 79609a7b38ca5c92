/*
 * Checks the game model as a whole: the start state, turn switching, adding and removing players,
 * the district mask, the pool of pieces, the chance card deck, requests and settings. The deck
 * tests rest on two parts of the save data, the list of card ids and the index of the next draw,
 * while a held card is recognised by its holder and passed over when drawing. Tests that need
 * known cards write both parts with SetDeck before they draw or return anything.
 */
#include "game/rules/game_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/rules/card.h"
#include "game/rules/game_stats.h"
#include "game/rules/request_manager.h"
#include "gen_src/GameModelData.pb.h"
#include "model_fixture.h"

namespace {

// Returns a copy, not a view: NewGame sorts the result without touching the model, and
// SameSeedSameDeck passes temporary models that are gone after the statement.
std::vector<int> Deck(const GameModel& model) {
  const auto& deck = model.GetData()->chance_card_deck();
  return {deck.begin(), deck.end()};
}

// Overwrites entries in place, so the model's deck must already hold at least as many cards as the
// list given. Card holders are not changed, so a test that needs a held card has to transfer it
// separately.
void SetDeck(GameModel& model, const std::vector<int>& deck, int index) {
  auto* field = model.GetData()->mutable_chance_card_deck();
  for (size_t i = 0; i < deck.size(); ++i) field->Set(static_cast<int>(i), deck[i]);
  model.GetData()->set_chance_card_index(index);
}

TEST(GameModel, NewGame) {
  GameModel model(77u);
  const GameModelData& data = *model.GetData();
  EXPECT_EQ(data.random_seed(), 77u);
  std::vector<int> deck = Deck(model);
  std::sort(deck.begin(), deck.end());
  std::vector<int> ids(25);
  for (int i = 0; i < 25; ++i) ids[i] = i + 1;
  EXPECT_EQ(deck, ids);
  // The deck is read again because the local copy was sorted for the comparison above.
  EXPECT_NE(Deck(model), ids) << "the deck is shuffled";
  EXPECT_EQ(data.chance_card_index(), 0);
  EXPECT_EQ(model.CountUnownedDistricts(), 22);
  EXPECT_EQ(data.districts_size(), 22);
  EXPECT_EQ(data.buildings_size(), 80);
  for (const Building* piece : model.GetBuildings()) EXPECT_FALSE(piece->IsBuilt());
  EXPECT_EQ(data.stats().districts_rentcount_size(), 8);
  EXPECT_EQ(model.GetPlayerCount(), 0);
  EXPECT_EQ(model.GetAuctionDistrict(), -1);
  // One more than the deck holds: card 0 exists but is never among the shuffled ids 1 to 25.
  EXPECT_EQ(model.GetCards().size(), 26u);
  EXPECT_EQ(model.GetDistrictAtPosition(39)->GetId(), 21);
  EXPECT_EQ(model.GetDistrictAtPosition(0), nullptr);
  // District ids run from 0 to 21, so 22 is the first one out of range.
  EXPECT_EQ(model.GetDistrictById(22), nullptr);
  EXPECT_EQ(model.GetColorGroup(1)->GetDistricts().size(), 3u);
}

TEST(GameModel, SameSeedSameDeck) {
  EXPECT_EQ(Deck(GameModel(5u)), Deck(GameModel(5u)));
  EXPECT_NE(Deck(GameModel(5u)), Deck(GameModel(6u)));
}

TEST(GameModel, AtMostFourPlayers) {
  GameModel model(1u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(model.AddPlayer()->GetIndex(), i);
  EXPECT_EQ(model.AddPlayer(), nullptr);
  EXPECT_EQ(model.GetPlayer(4), nullptr);
  EXPECT_EQ(model.GetPlayer(-1), nullptr);
}

TEST(GameModel, SwitchingSkipsInactivePlayers) {
  auto model = MakeGame(3);
  model->GetPlayer(1)->GetData()->set_active(false);
  EXPECT_EQ(model->GetNextActivePlayerIndex(), 2);
  // Player 0 hands over and player 1 is passed by, and both end up marked as finished. Player 2
  // has the mark cleared, which is why not all players count as finished afterwards.
  Player* next = model->SwitchToNextPlayer();
  EXPECT_EQ(next, model->GetPlayer(2));
  EXPECT_TRUE(model->GetPlayer(0)->GetData()->finished_turn());
  EXPECT_TRUE(model->GetPlayer(1)->GetData()->finished_turn());
  EXPECT_FALSE(model->GetPlayer(2)->GetData()->finished_turn());
  EXPECT_FALSE(model->AllPlayersFinishedTurn());
  EXPECT_EQ(model->CountActivePlayers(), 2);
  EXPECT_EQ(model->CountActiveHumanPlayers(), 2);
  // With nobody active the switch ends instead of looping.
  for (int i = 0; i < 3; ++i) model->GetPlayer(i)->GetData()->set_active(false);
  EXPECT_EQ(model->SwitchToNextPlayer(), nullptr);
  // With no active player to find, the search falls back to the index of the current player.
  EXPECT_EQ(model->GetNextActivePlayerIndex(), model->GetCurrentPlayerId());
}

TEST(GameModel, ActiveHumansCountComputersOnlyWhenAllAreComputers) {
  auto model = MakeGame(3);
  model->GetPlayer(0)->CreateAI();
  EXPECT_EQ(model->CountActiveHumanPlayers(), 2);
  model->GetPlayer(1)->CreateAI();
  model->GetPlayer(2)->CreateAI();
  // With no human left the count falls back to the active computer players, so a game of computers
  // alone gives 3 and not 0.
  EXPECT_EQ(model->CountActiveHumanPlayers(), 3);
}

TEST(GameModel, AddPlayerFromProfileCopiesIdentityAndCharacter) {
  InstallFakeComputerPlayers();  // the test may run alone
  PlayerData profile;
  profile.set_uid(9);
  profile.set_name("Ann");
  profile.set_setup_name("ann");
  profile.set_mover_type(PlayerData_MoverType_TRUCK);
  profile.set_achievements(6);
  profile.set_money(5);  // not copied
  profile.mutable_persistent_stats()->set_wins(3);
  profile.mutable_ai()->mutable_characterism()->set_personality_flags(8);
  profile.mutable_ai()->mutable_static_memory()->set_last_deal_tried_countdown(4);  // not copied
  // The profile must be filled in first, because the Player creates its computer player when it is
  // constructed, from the ai message present in the data at that time.
  Player source(&profile);

  GameModel model(1u);
  Player* p = model.AddPlayerFromProfile(&source);
  const PlayerData& d = *p->GetData();
  EXPECT_EQ(d.uid(), 9u);
  EXPECT_EQ(d.name(), "Ann");
  EXPECT_EQ(d.setup_name(), "ann");
  EXPECT_EQ(d.mover_type(), PlayerData_MoverType_TRUCK);
  EXPECT_EQ(d.achievements(), 6u);
  // The new player starts with the normal 37700, not with the 5 from the profile.
  EXPECT_EQ(d.money(), 37700u);
  EXPECT_EQ(d.persistent_stats().wins(), 3u);
  ASSERT_NE(p->GetAI(), nullptr);
  EXPECT_EQ(d.ai().characterism().personality_flags(), 8u);
  EXPECT_EQ(d.ai().static_memory().last_deal_tried_countdown(), 0);

  // Only the advisor message is set here, so the new player must get an advisor but no computer
  // player.
  PlayerData human;
  human.mutable_advisor()->mutable_characterism()->set_personality_flags(2);
  Player human_source(&human);
  Player* h = model.AddPlayerFromProfile(&human_source);
  EXPECT_EQ(h->GetAI(), nullptr);
  ASSERT_NE(h->GetAdvisor(), nullptr);
  EXPECT_EQ(h->GetData()->advisor().characterism().personality_flags(), 2u);
  // The profile carries no statistics of its own, so the highest cash begins at the starting
  // money.
  EXPECT_EQ(h->GetData()->persistent_stats().highest_cash(), 37700u);
}

TEST(GameModel, RemoveAllPlayersLeavesNothingPointingAtThem) {
  auto model = MakeGame(2);
  Give(*model, 1, {4});
  model->TransferCard(-1, 3, 1);
  model->RemoveAllPlayers();
  EXPECT_EQ(model->GetPlayerCount(), 0);
  EXPECT_EQ(model->GetData()->players_size(), 0);
  EXPECT_EQ(model->GetDistrictById(4)->GetOwner(), nullptr);
  EXPECT_EQ(model->GetCardById(3)->GetHolder(), -1);
  // Numbering starts again at 0, which shows that no seat is still taken.
  EXPECT_EQ(model->AddPlayer()->GetIndex(), 0);
}

TEST(GameModel, DistrictMask) {
  auto model = MakeGame(2);  // player 0 is current
  Give(*model, 0, {0, 1});
  Give(*model, 1, {2, 3});
  // Flags, school and prison go on districts 5 to 7, which nobody owns, so that each of these
  // masks has exactly one bit.
  model->GetDistrictById(5)->GetData()->set_railroad(true);
  AttachPiece(*model, 6, kSchool);
  AttachPiece(*model, 7, kPrison);
  for (int i = 0; i < 2; ++i) AttachPiece(*model, 8, kResidentialTour);
  AttachPiece(*model, 8, kResidentialDouble);  // level 8: no room
  // One bit for each of the 22 districts, with district 0 in the lowest bit.
  const uint32_t all = (1u << 22) - 1;
  struct Case {
    int flags;
    uint32_t mask;
  } cases[] = {
      {0x01, 0b11},
      {0x02, 0b1100},
      {0x04, all & ~0b1111u},
      {0x08, 1u << 5},
      {0x10, all & ~(1u << 5)},
      {0x20, 1u << 6},
      {0x40, 1u << 7},
      {0x80, all & ~(1u << 8)},
      {0x03, 0b1111},
      // Player 1's group 1 is incomplete (2 of 3): taken under 0x100 though
      // they did not match.
      {0x100 | 0x20, (1u << 6) | 0b1100},
      {0, 0},
  };
  // Flags combine as a union: 0x01 gives districts 0 and 1, 0x02 gives 2 and 3, and 0x03 gives all
  // four. Without any flag nothing matches, so 0 yields an empty mask and not a full one.
  for (const Case& c : cases) EXPECT_EQ(model->GetDistrictMask(c.flags), c.mask) << c.flags;
}

TEST(GameModel, PiecePoolQueries) {
  auto model = MakeGame(1);
  EXPECT_EQ(model->CountAvailableBuildings(kSchool), 3);
  for (int i = 0; i < 3; ++i) AttachPiece(*model, i, kSchool);
  EXPECT_EQ(model->CountAvailableBuildings(kSchool), 0);
  EXPECT_EQ(model->GetBuiltCount(kSchool), 3);
  EXPECT_FALSE(model->HasAvailableBuilding(1u << kSchool));
  // The argument is a mask with one bit per type, and one free piece of any type named is enough:
  // the schools are used up, but prisons are left.
  EXPECT_TRUE(model->HasAvailableBuilding((1u << kSchool) | (1u << kPrison)));
  EXPECT_EQ(model->GetPlanningPermissionTypes(15), 0x10000u);
  // The result uses the same type bits as HasAvailableBuilding, here park and rubbish dump; 6
  // permits no type at all.
  EXPECT_EQ(model->GetPlanningPermissionTypes(5), (1u << kPark) | (1u << kRubbishDump));
  EXPECT_EQ(model->GetPlanningPermissionTypes(6), 0u);
  EXPECT_EQ(model->GetAvailableBuildings(kStadium).size(), 2u);

  // A piece named by a building item of the cart is not free; the deal items
  // (whose piece field is 0) hide nothing.
  model->GetTransactionCart().AddMoneyDealItem(100, 0, 1);
  EXPECT_EQ(model->GetFreeBuilding(kResidential)->GetId(), 0);
  // Piece 0 is now named by a build item, so the next free residential piece is 1, although piece
  // 0 is still not attached to a district.
  model->GetTransactionCart().AddItem(0, 500, kCartBuild);
  EXPECT_EQ(model->GetFreeBuilding(kResidential)->GetId(), 1);
  EXPECT_EQ(model->GetFreeBuilding(kSchool), nullptr);
}

TEST(GameModel, DrawSkipsHeldCardsAndWraps) {
  auto model = MakeGame(3);
  std::vector<int> deck(25);
  // Position i holds card i + 1, so the expected ids can be read off the index: a draw at 23 gives
  // card 24.
  for (int i = 0; i < 25; ++i) deck[i] = i + 1;
  SetDeck(*model, deck, 23);
  model->TransferCard(-1, 25, 2);  // player 2 holds the card at index 24
  EXPECT_EQ(model->DrawChanceCard()->GetId(), 24);
  EXPECT_EQ(model->DrawChanceCard()->GetId(), 1);  // 25 skipped, wrapped
  // The current card is the one drawn last, while the index already points at the next position to
  // draw from.
  EXPECT_EQ(model->GetCurrentChanceCard()->GetId(), 1);
  EXPECT_EQ(model->GetData()->chance_card_index(), 1);
  // Sixty draws pass through the 24 drawable cards more than twice, so the held card is met after
  // several wraps.
  for (int i = 0; i < 60; ++i) EXPECT_NE(model->DrawChanceCard()->GetId(), 25);
}

TEST(GameModel, DrawWithEveryCardHeldEnds) {
  auto model = MakeGame(1);
  for (int id = 1; id <= 25; ++id) model->TransferCard(-1, id, 0);
  model->GetData()->set_chance_card_index(7);
  // The search has to stop after one round when no card is free, and it leaves the index where it
  // was.
  EXPECT_EQ(model->DrawChanceCard(), nullptr);
  EXPECT_EQ(model->GetData()->chance_card_index(), 7);
}

TEST(GameModel, ReturnCardToDeck) {
  // The examples use the deck positions 0..4 of a full deck.
  auto model = MakeGame(1);
  std::vector<int> deck(25);
  for (int i = 0; i < 25; ++i) deck[i] = i + 1;  // a=1, b=2, c=3, d=4, e=5
  struct Case {
    int index, returned;
    std::vector<int> head;
  } cases[] = {
      {4, 3, {1, 2, 4, 3, 5}},
      {1, 4, {1, 4, 2, 3, 5}},
      {2, 3, {1, 2, 3, 4, 5}},  // already at the draw position
  };
  // The index never moves, only the cards do. With index 4, card 3 comes from before the draw
  // position: the cards after it close up and it lands at position 3, so card 5 is still next.
  // With index 1, card 4 comes from behind: it lands at position 1 itself, pushes 2 and 3 back and
  // is drawn next.
  for (const Case& c : cases) {
    SetDeck(*model, deck, c.index);
    model->ReturnCardToDeck(c.returned);
    const std::vector<int> now = Deck(*model);
    EXPECT_EQ(std::vector<int>(now.begin(), now.begin() + 5), c.head);
    // A set of 25 different ids proves that moving the card neither lost nor doubled one.
    EXPECT_EQ(std::set<int>(now.begin(), now.end()).size(), 25u);
    EXPECT_EQ(model->GetData()->chance_card_index(), c.index);
  }
}

TEST(GameModel, TransferCard) {
  auto model = MakeGame(2);
  const auto& deck = model->GetData()->chance_card_deck();
  const int index = model->GetData()->chance_card_index();
  const int taxi = model->FindCardOfType(kCardTaxi, 1)->GetId();
  EXPECT_EQ(taxi, 2);
  EXPECT_EQ(model->FindCardOfType(kCardTaxi, 2), nullptr);
  model->TransferCard(-1, taxi, 0);
  EXPECT_EQ(model->GetCardById(taxi)->GetHolder(), 0);
  model->TransferCard(0, taxi, 1);
  EXPECT_EQ(model->GetCardById(taxi)->GetHolder(), 1);
  EXPECT_EQ(model->GetPlayer(0)->FindCard(kCardTaxi), nullptr);
  EXPECT_NE(model->GetPlayer(1)->FindCard(kCardTaxi), nullptr);
  // Read before the card goes back, because the return reorders the deck that this reference looks
  // into.
  const int at_draw = deck.Get(index);
  model->TransferCard(1, taxi, -1);
  EXPECT_EQ(model->GetCardById(taxi)->GetHolder(), -1);
  // Back in the deck just before the card that was due to be drawn.
  auto position = [&](int id) { return std::find(deck.begin(), deck.end(), id) - deck.begin(); };
  // If the taxi card itself was due to be drawn, there is no other card to compare its position
  // with.
  if (at_draw != taxi) {
    EXPECT_EQ(position(taxi) + 1, position(at_draw));
  }
  model->TransferCard(-1, 0, -1);  // nothing happens
  EXPECT_EQ(model->GetCardById(0)->GetHolder(), -1);
}

TEST(GameModel, Requests) {
  auto model = MakeGame(4);
  RequestManager* requests = model->GetRequestManager();
  // The result is the state after the toggle: true when the request now stands, false when it was
  // withdrawn or, as here, refused.
  EXPECT_FALSE(requests->ToggleRequest(0));  // the current player
  EXPECT_TRUE(requests->ToggleRequest(1));
  EXPECT_FALSE(requests->ToggleRequest(1));
  EXPECT_EQ(requests->PopRequest(), -1);
  EXPECT_TRUE(requests->ToggleRequest(1));
  EXPECT_TRUE(requests->ToggleRequest(3));
  EXPECT_TRUE(requests->HasRequest(3));
  // Player 3 comes out before player 1, although player 1 asked first. Each pop also removes the
  // request, so the third finds none.
  EXPECT_EQ(requests->PopRequest(), 3);
  EXPECT_EQ(requests->PopRequest(), 1);
  EXPECT_EQ(requests->PopRequest(), -1);
}

TEST(GameModel, SettingsAndHints) {
  GameModel model(1u);
  model.SetGameMode(1);
  EXPECT_EQ(model.GetGameMode(), 1);
  model.SetGameMode(9);
  // Mode 9 is rejected and the earlier setting stays.
  EXPECT_EQ(model.GetGameMode(), 1);
  model.SetTimedModeTimer(60000);
  EXPECT_EQ(model.GetTimedModeTimer(), 60000u);
  model.MarkHintSeen(40);
  model.MarkHintSeen(0);
  model.MarkHintSeen(64);
  EXPECT_TRUE(model.IsHintSeen(40));
  EXPECT_TRUE(model.IsHintSeen(0));
  EXPECT_FALSE(model.IsHintSeen(39));
  // The mask has 64 bits, numbered 0 to 63. Hint 64 must be ignored, since shifting a 64-bit value
  // by 64 is undefined in C++.
  EXPECT_FALSE(model.IsHintSeen(64));
  EXPECT_EQ(model.GetData()->fth_seen(), (uint64_t{1} << 40) | 1u);
  model.GetStats()->AddRentCount(3);
  EXPECT_EQ(model.GetStats()->GetRentCount(3), 1u);
}

}  // namespace
