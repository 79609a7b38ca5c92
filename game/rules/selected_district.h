#pragma once
// The district a building command or choice works on: the first id of the
// model's selected districts, which the state sets before posting.
class District;
class GameModel;

// nullptr when nothing is selected.
District* GetSelectedDistrict(const GameModel* model);
