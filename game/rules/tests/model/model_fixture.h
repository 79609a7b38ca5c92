#pragma once
// Small helpers for building positions in model tests.
#include <gtest/gtest.h>

#include <memory>

#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/tests/fake_computer_player.h"

// A new game with a fixed seed and n human players (CreateAI makes a fake
// computer player).
inline std::unique_ptr<GameModel> MakeGame(int players, uint32_t seed = 1234) {
  InstallFakeComputerPlayers();
  auto model = std::make_unique<GameModel>(seed);
  for (int i = 0; i < players; ++i) model->AddPlayer();
  return model;
}

// Attaches a free piece of the type to the district (not placed on the grid).
inline Building* AttachPiece(GameModel& model, int district_id, int type) {
  Building* piece = model.GetFreeBuilding(type);
  EXPECT_NE(piece, nullptr) << "no free piece of type " << type;
  if (piece == nullptr) return nullptr;
  model.GetDistrictById(district_id)->AddBuilding(piece);
  return piece;
}

// Places a free piece of the type on the district's grid and attaches it.
inline Building* BuildPiece(GameModel& model, int district_id, int type) {
  Building* piece = model.GetFreeBuilding(type);
  EXPECT_NE(piece, nullptr) << "no free piece of type " << type;
  if (piece == nullptr) return nullptr;
  CityCell cell;
  EXPECT_TRUE(model.GetRealEstateMap().FindPlace(district_id, &cell, piece));
  model.GetRealEstateMap().AddBuilding(piece);
  model.GetDistrictById(district_id)->AddBuilding(piece);
  return piece;
}

inline void Give(GameModel& model, int player, std::initializer_list<int> district_ids) {
  for (int id : district_ids) model.GetPlayer(player)->AddDistrict(model.GetDistrictById(id));
}
