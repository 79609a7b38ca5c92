/*
 * Answers questions about the users through the application services; without services the answers
 * are null, -1, 0 and an empty name, and a null store also counts 0 users.
 */
#include "game/menus/menu_prefs.h"

#include "engine/foundation/prefs.h"
#include "game/base/app_services.h"

TPrefs* MenuPrefs() {
  AppServices* services = AppServices::Instance();
  return services ? services->GetPrefs() : nullptr;
}

int MenuCurrentUser() {
  AppServices* services = AppServices::Instance();
  return services ? services->GetCurrentUser() : -1;
}

int MenuUserCount() {
  TPrefs* prefs = MenuPrefs();
  return prefs ? prefs->GetUserCount() : 0;
}

TString MenuUserName(int user) {
  AppServices* services = AppServices::Instance();
  return services ? services->GetUserName(user) : TString();
}
