#pragma once
// A stand-in for the computer players in the rules' own tests: the rules
// know a computer player only through the ComputerPlayer interface, so the
// tests install a factory of fakes that count what the rules told them.
// A district is worth its price to a fake, a card nothing.
#include "game/rules/computer_player.h"
#include "game/rules/district.h"
#include "game/rules/player.h"

class FakeComputerPlayer : public ComputerPlayer {
 public:
  void EndTurn() override { ++turns_ended; }
  void OnDealFinished() override { ++deals_finished; }
  float DistrictValue(District* district, Player*) const override {
    return static_cast<float>(district->GetPrice());
  }
  float CardValue(Card*, Player*) const override { return 0.0f; }
  void SetParameters(const AIParameters* values) override { parameters = values; }
  void LogTraits() const override {}
  void LogTurnBanner() const override { ++banners; }

  int turns_ended = 0;
  int deals_finished = 0;
  mutable int banners = 0;
  const AIParameters* parameters = nullptr;
};

inline void InstallFakeComputerPlayers() {
  SetComputerPlayerFactory([](GameModel*, Player*, AIData*) -> std::unique_ptr<ComputerPlayer> {
    return std::make_unique<FakeComputerPlayer>();
  });
}

inline FakeComputerPlayer* FakeOf(const Player* player) {
  return static_cast<FakeComputerPlayer*>(player->GetOwnComputerPlayer());
}
