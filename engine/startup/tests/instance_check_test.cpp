// Where the single-instance lock lives and what its name is made of.
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/foundation/config.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/startup/instance_check.h"

namespace {

// Sets an environment variable for one scope and puts the earlier state back at its end, so that
// tests do not affect each other. The name is kept as a pointer and must outlive the object; the
// literals used here do.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    // Copied before setenv, which may invalidate the string getenv returned.
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvironmentVariable() {
    // A variable that was unset is removed again, since unset and empty are different states.
    if (had_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(InstanceLockPlace, NameIsAFixedLengthHashOfTheProgramPath) {
  TempFolder runtime;
  // Owner-only access makes this a private runtime folder, which the lock place is expected to use
  // as it is.
  chmod(runtime.Path().c_str(), 0700);
  EnvironmentVariable xdg("XDG_RUNTIME_DIR", runtime.Path());
  TInstanceLockPlace a = InstanceLockPlace("/opt/kestrane/kestrane", "Kestrane");
  TInstanceLockPlace b = InstanceLockPlace("/opt/kestrane/kestrane2", "Kestrane");
  TInstanceLockPlace long_path = InstanceLockPlace("/" + std::string(4000, 'x'), "Kestrane");
  EXPECT_EQ(a.folder, runtime.Path());
  EXPECT_EQ(a.name.size(), std::string("kestrane-").size() + 16);
  EXPECT_EQ(a.name.rfind("kestrane-", 0), 0u);
  EXPECT_NE(a.name, b.name);
  EXPECT_EQ(long_path.name.size(), a.name.size());
  // The title plays no part in the name: the same program path gives the same lock under another
  // title.
  EXPECT_EQ(InstanceLockPlace("/opt/kestrane/kestrane", "Other").name, a.name);
}

TEST(InstanceLockPlace, WithoutAPrivateRuntimeFolderTheGamesOwnFolder) {
  TempFolder data;
  // An empty value counts as no runtime folder, so the place falls back to publisher and title
  // under XDG_DATA_HOME.
  EnvironmentVariable xdg("XDG_RUNTIME_DIR", "");
  EnvironmentVariable home("XDG_DATA_HOME", data.Path());
  ClearConfig();
  SetConfig("publisher", "Pub");
  TInstanceLockPlace place = InstanceLockPlace("/opt/kestrane/kestrane", "Game");
  ClearConfig();
  EXPECT_EQ(place.folder, data.Path() + "/Pub/Game/");
  struct stat st;
  EXPECT_EQ(stat(place.folder.c_str(), &st), 0) << "made at once";
}

TEST(InstanceCheck, FirstSecondAndUnguarded) {
  TempFolder folder;
  chmod(folder.Path().c_str(), 0700);
  TInstanceLockPlace place{folder.Path(), "kestrane-0000000000000000"};
  std::unique_ptr<TSingleInstanceLock> first, second;
  EXPECT_EQ(CheckSingleInstance(place, &first), TInstanceCheck::kFirst);
  // The first lock is still held here, which is what makes this check come second. That second
  // start also leaves a raise request, which the first lock takes below.
  EXPECT_EQ(CheckSingleInstance(place, &second), TInstanceCheck::kSecond);
  EXPECT_TRUE(first->TakeRaiseRequest());
  EXPECT_EQ(CheckSingleInstance(TInstanceLockPlace{folder.Path() + "/missing", "x"}, &second),
            TInstanceCheck::kUnguarded);
  EXPECT_EQ(CheckSingleInstance(TInstanceLockPlace{}, &second), TInstanceCheck::kUnguarded);
}

}  // namespace
