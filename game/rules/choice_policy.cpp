/*
 * Answers both waits with true at the first poll, leaving command and poll untouched.
 */
#include "game/rules/choice_policy.h"

ChoicePolicy::~ChoicePolicy() = default;

bool ChoicePolicy::Answer(DrawChanceCommand&, ChoicePoll&) { return true; }
bool ChoicePolicy::Answer(SwitchNextPlayerCommand&, ChoicePoll&) { return true; }
