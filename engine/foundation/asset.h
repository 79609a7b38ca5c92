#pragma once
// TAsset: the base of every resource the engine loads once and shares
// (textures, animations, meshes, sounds, compiled scripts). Assets are held by
// shared pointers and found again by key through TAssetManager, which never
// keeps one alive.
//
// A class id is the address of a per-class object; a subclass's IsKindOf
// answers for its own id and then asks its base, so a test against any base
// class id succeeds.
#include <memory>

class TAsset : public std::enable_shared_from_this<TAsset> {
 public:
  TAsset() = default;
  TAsset(const TAsset&) = delete;
  TAsset& operator=(const TAsset&) = delete;

  static const void* ClassId();
  virtual const char* GetClassName() const { return "TAsset"; }
  virtual bool IsKindOf(const void* class_id) const { return class_id == ClassId(); }
  virtual ~TAsset() = default;
  // Gives up device resources before the display is rebuilt.
  virtual void Release() {}
  // Makes them again once the display is back.
  virtual void Restore() {}
};

// The asset as the class T, or empty when it is of another class.
template <class T>
std::shared_ptr<T> AssetAs(const std::shared_ptr<TAsset>& asset) {
  return asset && asset->IsKindOf(T::ClassId()) ? std::static_pointer_cast<T>(asset) : nullptr;
}
