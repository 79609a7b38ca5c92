#pragma once
// What the rules core asks of a player's computer opponent (or of a human
// player's advisor). The computer players live in a library above the
// rules; that library installs the factory through which every Player
// makes its computer player, so the rules never name it. Without a factory
// (a process that plays no computer player) a player's AI record is kept and
// saved, but no computer player is made for it.
#include <memory>

class AIData;
class Card;
class District;
class GameModel;
class Player;
struct AIParameters;

class ComputerPlayer {
 public:
  virtual ~ComputerPlayer();

  // The kind its library gave it (0 unless told): that library finds its
  // own computer players by it, with no dynamic_cast on the frame's path.
  int GetKind() const { return kind_; }

  // A new turn has begun: the turn memory ends, the deal cool-down counts down.
  virtual void EndTurn() = 0;
  // The deal this player opened has ended, concluded or not.
  virtual void OnDealFinished() = 0;
  // What the district or card is worth to player (this computer player's own
  // player when null), as this computer player judges it.
  virtual float DistrictValue(District* district, Player* player) const = 0;
  virtual float CardValue(Card* card, Player* player) const = 0;
  // The tuning values; not owned.
  virtual void SetParameters(const AIParameters* parameters) = 0;
  // Debug-log lines: the character of a new computer profile, and the
  // banner of a computer player's turn.
  virtual void LogTraits() const = 0;
  virtual void LogTurnBanner() const = 0;

 protected:
  explicit ComputerPlayer(int kind = 0) : kind_(kind) {}

 private:
  int kind_;
};

// Makes the computer player of player over data (its ai or advisor record).
// model is null for the player of a profile.
using ComputerPlayerFactory = std::unique_ptr<ComputerPlayer> (*)(GameModel* model, Player* player,
                                                                  AIData* data);

// Installs the factory every Player uses from now on (null: none).
void SetComputerPlayerFactory(ComputerPlayerFactory factory);
// The computer player the installed factory makes, or null without one.
std::unique_ptr<ComputerPlayer> MakeComputerPlayer(GameModel* model, Player* player, AIData* data);
