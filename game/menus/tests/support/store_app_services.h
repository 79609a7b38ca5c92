#pragma once
// The test services over a real preference store: the users' names, the
// current user ("curuser") and their volumes are what the store holds.
#include <memory>

#include "engine/foundation/prefs.h"
#include "game/base/tests/support/fake_app_services.h"

class StoreAppServices : public FakeAppServices {
 public:
  int GetCurrentUser() override { return store->GetInt("curuser", -1, -1); }
  TString GetCurrentUserName() override { return GetUserName(GetCurrentUser()); }
  TString GetUserName(int index) override { return store->GetString("name", TString(), index); }
  TPrefs* GetPrefs() override { return store.get(); }

  std::unique_ptr<TPrefs> store;
};
