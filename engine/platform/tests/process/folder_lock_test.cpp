// The lock on a folder: one holder at a time, another taker waiting for it
// and giving up once its wait has passed, and free again when its holder
// lets it go.
#include "engine/platform/folder_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/foundation/tests/temp_folder.h"

namespace {

using std::chrono::milliseconds;

TEST(FolderLock, OneHolderAtATime) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  std::string problem;
  std::unique_ptr<platform::FolderLock> held = platform::FolderLock::Take(folder.Path(), milliseconds(0), &problem);
  ASSERT_NE(held, nullptr) << problem;
  EXPECT_EQ(platform::FolderLock::Take(folder.Path(), milliseconds(20), &problem), nullptr);
  EXPECT_NE(problem.find("cannot lock"), std::string::npos) << problem;
  held.reset();
  EXPECT_NE(platform::FolderLock::Take(folder.Path(), milliseconds(0), &problem), nullptr) << problem;
  EXPECT_EQ(platform::FolderLock::Take(folder.Path() + "/missing", milliseconds(0), &problem), nullptr);
  EXPECT_NE(problem.find("cannot open"), std::string::npos) << problem;
}

// A holder lets go while another waits: the waiter has it then, not a
// failure at its first try.
TEST(FolderLock, AWaiterTakesItWhenTheHolderLetsGo) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  std::string problem;
  std::unique_ptr<platform::FolderLock> held = platform::FolderLock::Take(folder.Path(), milliseconds(0), &problem);
  ASSERT_NE(held, nullptr) << problem;
  std::thread holder([&held] {
    std::this_thread::sleep_for(milliseconds(50));
    held.reset();
  });
  const std::unique_ptr<platform::FolderLock> waited =
      platform::FolderLock::Take(folder.Path(), milliseconds(5000), &problem);
  holder.join();
  EXPECT_NE(waited, nullptr) << problem;
}

}  // namespace
