#pragma once
// TLayeredWindow: a window whose children belong to numbered layers, one of
// which is shown at a time (the up, down and hover looks of buttons).
//
// A child added while the current layer is kAllLayers belongs to every
// layer. The layer lists do not own their windows: the children are owned
// by the window as usual and leave every list when removed.
#include <cstdint>
#include <vector>

#include "engine/windows/window.h"

class TLayeredWindow : public TWindow {
 public:
  // The script constant kAllLayers.
  static constexpr int32_t kAllLayers = -1;

  explicit TLayeredWindow(uint32_t layer_count);
  ~TLayeredWindow() override;

  // Layered windows cannot be made by name: the identity makes nothing.
  static TWindow* ClassId() { return nullptr; }
  static TWindowFactory GetFactory() { return &ClassId; }
  const char* GetClassName() const override { return "TLayeredWindow"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  // Joins the child to the current layer, or to every layer.
  bool AddChild(TWindow* child, bool activate) override;
  // Takes the child out of every layer too.
  void RemoveChild(TWindow* child) override;

  // Hides every child and shows the windows of the layer (of layer 0 for
  // kAllLayers). Nothing when the layer is already current or is neither
  // kAllLayers nor below the layer count.
  void SelectLayer(int32_t layer);
  int32_t GetCurrentLayer() const { return current_layer_; }
  uint32_t GetLayerCount() const { return static_cast<uint32_t>(layers_.size()); }
  // The windows of a layer, in the order they joined; empty for a layer
  // outside the count.
  const std::vector<TWindow*>& GetLayer(int32_t layer) const;

 private:
  int32_t current_layer_ = 0;
  std::vector<std::vector<TWindow*>> layers_;
};
