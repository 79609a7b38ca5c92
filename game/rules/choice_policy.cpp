#include "game/rules/choice_policy.h"

ChoicePolicy::~ChoicePolicy() = default;
