// The human seat's player of the presenters' tests, built into this test
// too: it answers every question but the builds and the offers here.
#include "game/presentation/tests/humanplay/human_player_driver.cpp"  // NOLINT(bugprone-suspicious-include)
#include "game/presentation/tests/humanplay/seat_questions.cpp"       // NOLINT(bugprone-suspicious-include)
