#pragma once
// The users and their options as the template windows read them: through
// the application's preference store, installed with the application's
// services. Without a store there are no users.
#include "engine/foundation/tstring.h"

class TPrefs;

// The store, or null.
TPrefs* MenuPrefs();
// "curuser", -1 when unset or without a store.
int MenuCurrentUser();
int MenuUserCount();
// "name" of the user; empty when unset.
TString MenuUserName(int user);
