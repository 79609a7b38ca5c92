// The asset manager: weak entries, the empty entries lookups leave, and the
// release and restore walks, including walks during which assets die.
#include "engine/foundation/asset_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/asset.h"

namespace {

using Log = std::vector<std::string>;

// Writes "<name>.release", "<name>.restore" and "<name>.dead" into a log.
class RecordingAsset : public TAsset {
 public:
  RecordingAsset(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
  ~RecordingAsset() override { log_->push_back(name_ + ".dead"); }
  void Release() override { log_->push_back(name_ + ".release"); }
  void Restore() override { log_->push_back(name_ + ".restore"); }

 protected:
  std::string name_;
  Log* log_;
};

// Holds another asset and lets it go in its Release or Restore, as a texture
// gives up a render target it draws through.
class HolderAsset : public RecordingAsset {
 public:
  HolderAsset(std::string name, Log* log, std::shared_ptr<TAsset> held)
      : RecordingAsset(std::move(name), log), held_(std::move(held)) {}
  void Release() override {
    RecordingAsset::Release();
    held_.reset();
  }
  void Restore() override {
    RecordingAsset::Restore();
    held_.reset();
  }

 private:
  std::shared_ptr<TAsset> held_;
};

// Removes its own entry and every key it names when it dies, as a render
// target does.
class SelfRemovingAsset : public RecordingAsset {
 public:
  SelfRemovingAsset(std::string name, Log* log, std::vector<std::string> keys)
      : RecordingAsset(std::move(name), log), keys_(std::move(keys)) {}
  ~SelfRemovingAsset() override {
    if (TAssetManager* manager = TAssetManager::Instance())
      for (const std::string& key : keys_) manager->Remove(key.c_str());
  }

 private:
  std::vector<std::string> keys_;
};

class AssetManagerTest : public ::testing::Test {
 protected:
  std::shared_ptr<TAsset> Make(const std::string& name) { return std::make_shared<RecordingAsset>(name, &log_); }

  Log log_;
  TAssetManager manager_;
};

TEST_F(AssetManagerTest, InstanceIsTheLiveManager) {
  EXPECT_EQ(TAssetManager::Instance(), &manager_);
  {
    auto other = std::make_unique<TAssetManager>();
    EXPECT_EQ(TAssetManager::Instance(), other.get());
  }
  EXPECT_EQ(TAssetManager::Instance(), nullptr);  // null once the manager is destroyed
}

TEST_F(AssetManagerTest, ClassIdentity) {
  TAsset asset;
  EXPECT_STREQ(asset.GetClassName(), "TAsset");
  EXPECT_TRUE(asset.IsKindOf(TAsset::ClassId()));
  EXPECT_FALSE(asset.IsKindOf(nullptr));
}

TEST_F(AssetManagerTest, EntriesAreWeakAndStayUntilReleaseAll) {
  std::shared_ptr<TAsset> a = Make("a");
  manager_.Add("a", a);
  EXPECT_EQ(manager_.Find("a"), a);
  a.reset();  // the manager does not prolong its life
  EXPECT_EQ(log_, Log{"a.dead"});
  EXPECT_EQ(manager_.Find("a"), nullptr);
  EXPECT_EQ(manager_.GetCount(), 1);  // expired, still there

  EXPECT_EQ(manager_.Find("never"), nullptr);
  EXPECT_EQ(manager_.GetCount(), 2);  // the lookup left an empty entry

  manager_.ReleaseAll();  // only expired and empty entries: erased, nothing called
  EXPECT_EQ(manager_.GetCount(), 0);
  EXPECT_EQ(log_, Log{"a.dead"});
}

TEST_F(AssetManagerTest, AddReplacesAndRemoveErases) {
  std::shared_ptr<TAsset> first = Make("first");
  std::shared_ptr<TAsset> second = Make("second");
  manager_.Add("k", first);
  manager_.Add("k", second);
  EXPECT_EQ(manager_.Find("k"), second);
  EXPECT_EQ(manager_.GetCount(), 1);
  EXPECT_TRUE(log_.empty());  // the first lives on, unregistered

  manager_.Remove("k");
  manager_.Remove("absent");
  EXPECT_EQ(manager_.GetCount(), 0);
  EXPECT_EQ(manager_.Find("k"), nullptr);
}

TEST_F(AssetManagerTest, WalksGoInKeyOrderOverLiveAssetsOnly) {
  std::shared_ptr<TAsset> b = Make("b"), a = Make("a"), c = Make("c");
  manager_.Add("b", b);
  manager_.Add("a", a);
  manager_.Add("c", c);
  manager_.Add("gone", Make("gone"));
  manager_.Find("empty");
  log_.clear();

  manager_.RestoreAll();
  EXPECT_EQ(log_, (Log{"a.restore", "b.restore", "c.restore"}));
  EXPECT_EQ(manager_.GetCount(), 5);  // expired and empty entries stay

  log_.clear();
  manager_.ReleaseAll();
  EXPECT_EQ(log_, (Log{"a.release", "b.release", "c.release"}));
  EXPECT_EQ(manager_.GetCount(), 3);
  EXPECT_EQ(manager_.Find("b"), b);
}

// The holder's Release drops the last reference to the next asset in key
// order, whose destructor erases its own entry and the one after it: the
// walk must go on with what is left (ASan catches a stale iterator).
TEST_F(AssetManagerTest, AWalkSurvivesAssetsDyingAndErasingEntries) {
  for (bool release : {true, false}) {
    SCOPED_TRACE(release ? "ReleaseAll" : "RestoreAll");
    log_.clear();
    auto target = std::make_shared<SelfRemovingAsset>("b", &log_, std::vector<std::string>{"b", "c"});
    auto holder = std::make_shared<HolderAsset>("a", &log_, target);
    std::shared_ptr<TAsset> c = Make("c");
    std::shared_ptr<TAsset> d = Make("d");
    manager_.Add("a", holder);
    manager_.Add("b", target);
    manager_.Add("c", c);
    manager_.Add("d", d);
    target.reset();

    if (release) {
      manager_.ReleaseAll();
      EXPECT_EQ(log_, (Log{"a.release", "b.dead", "d.release"}));
    } else {
      manager_.RestoreAll();
      EXPECT_EQ(log_, (Log{"a.restore", "b.dead", "d.restore"}));
    }
    EXPECT_EQ(manager_.GetCount(), 2);
    EXPECT_EQ(manager_.Find("a"), holder);
    EXPECT_EQ(manager_.Find("d"), d);
    manager_.Remove("a");
    manager_.Remove("d");
  }
}

// An asset whose own Release drops the last outside reference to it dies
// right after the call, not during it.
TEST_F(AssetManagerTest, AnAssetDroppedDuringItsOwnReleaseLivesThroughTheCall) {
  struct Owner {
    std::shared_ptr<TAsset> asset;
  } owner;
  class DroppingAsset : public RecordingAsset {
   public:
    DroppingAsset(Log* log, Owner* owner) : RecordingAsset("x", log), owner_(owner) {}
    void Release() override {
      owner_->asset.reset();
      RecordingAsset::Release();  // still alive here
    }

   private:
    Owner* owner_;
  };
  owner.asset = std::make_shared<DroppingAsset>(&log_, &owner);
  manager_.Add("x", owner.asset);
  manager_.ReleaseAll();
  EXPECT_EQ(log_, (Log{"x.release", "x.dead"}));
  EXPECT_EQ(manager_.Find("x"), nullptr);
}

TEST_F(AssetManagerTest, DestroyingTheManagerTouchesNoAsset) {
  std::shared_ptr<TAsset> a = Make("a");
  {
    TAssetManager local;
    local.Add("a", a);
    local.Find("empty");
  }
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(a.use_count(), 1);
}

}  // namespace
