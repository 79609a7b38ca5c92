#pragma once
// The 44 tuning numbers the computer players' decision trees compare against.
//
// One record is shared by every computer player of a game; each AI only
// points at it (the game object owns it, the model hands the pointer on).
// The shipped values live in one compiled-in record, ShippedAIParameters(),
// which is also what an AI falls back to when it was never given a table.
// The field order is the order of the script table's keys and must not change:
// the parameter reader and the name table below walk it by index.

inline constexpr int kAIParameterCount = 44;

struct AIParameters {
  float ParInJail01;
  float ParInJail02;
  float ParTaxi01;
  float ParTaxi02;
  float ParUnowned01;
  float ParAucSp01;
  float ParAucSp02;
  float ParAucSp03;
  float ParAucSp04;
  float ParAucSp05;
  float ParBid01;
  float ParOffer01;
  float ParOffer02;
  float ParOffer03;
  float ParClear01;
  float ParClear02;
  float ParClear03;
  float ParEmergency01;
  float ParEmergency02;
  float ParEmergency03;
  float ParReceived01;
  float ParReceived02;
  float ParReceived03;
  float ParCounter01;
  float ParCounter02;
  float ParCounter03;
  float ParBuildType01;
  float ParNegBal01;
  float ParBuyPow01;
  float ParBuyPow02;
  float ParBuyPow03;
  float ParBuyPow04;
  float ParDisValue01;
  float ParDisValue02;
  float ParDisValue03;
  float ParDisValue04;
  float ParDisValue05;
  float ParDisValue06;
  float ParDisValue07;
  float ParDisValue08;
  float ParDisValue09;
  float ParDisValue10;
  float ParDisValue11;
  float ParDisValue12;
};

// The values the game ships with.
const AIParameters& ShippedAIParameters();

// The script-table key of parameter `index` (0..43, record order), or
// nullptr outside that range.
const char* AIParameterName(int index);

// Parameter `index` of the record by position (0..43), for readers that walk
// the table by name; nullptr outside that range.
float* AIParameterAt(AIParameters& parameters, int index);
const float* AIParameterAt(const AIParameters& parameters, int index);
