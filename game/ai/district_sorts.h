#pragma once
// In-place orders of district lists used by the decision trees. Every sort
// is stable: districts with equal keys keep their input order, which the
// trees rely on to break ties by id.
#include <vector>

class AI;
class District;

using DistrictList = std::vector<District*>;

// Current rent (0 while mortgaged), highest first.
void SortByRentDescending(DistrictList& districts);
// Current rent, lowest first.
void SortByRentAscending(DistrictList& districts);
// AI::DistrictValue for the AI's own player, highest first.
void SortByDistrictValue(DistrictList& districts, const AI& ai);
void SortByIdDescending(DistrictList& districts);
void SortByIdAscending(DistrictList& districts);
