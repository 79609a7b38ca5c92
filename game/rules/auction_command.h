#pragma once
// An auction of a district. Apply presets the results; the presentation (or
// the headless policy) runs the bidding and writes winner, price and no sale.
#include "game/rules/game_command.h"

class District;

enum AuctionMode : int {
  kAuctionDeclinedOrChosen = 1,  // a district the current player declined or chose
  kAuctionBankruptcy = 2,        // a bankrupt player's district
};

class AuctionCommand : public GameCommand {
 public:
  explicit AuctionCommand(KestraneController* controller);
  ~AuctionCommand() override;

  void Init(int mode, bool open, District* district, int starting_value);
  int GetMode() const { return mode_; }
  bool IsOpen() const { return open_; }
  District* GetDistrict() const { return district_; }
  int GetStartingValue() const { return starting_value_; }

  // Results.
  int GetWinner() const { return winner_; }
  int GetPrice() const { return price_; }
  bool GetNoSale() const { return no_sale_; }
  void SetWinner(int player_index) { winner_ = player_index; }
  void SetPrice(int price) { price_ = price; }
  void SetNoSale(bool no_sale) { no_sale_ = no_sale; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int winner_ = 0;
  int price_ = 0;
  bool open_ = true;
  bool no_sale_ = false;
  District* district_ = nullptr;
  int mode_ = kAuctionDeclinedOrChosen;
  int starting_value_ = 0;
};
