#include "engine/windows/layered_window.h"

#include <algorithm>

#include "engine/windows/window_manager.h"
#include "engine/windows/window_spider.h"

TLayeredWindow::TLayeredWindow(uint32_t layer_count) : layers_(layer_count) {}

TLayeredWindow::~TLayeredWindow() = default;

bool TLayeredWindow::AddChild(TWindow* child, bool activate) {
  if (!TWindow::AddChild(child, activate)) return false;
  if (current_layer_ == kAllLayers) {
    for (auto& layer : layers_) layer.push_back(child);
  } else if (static_cast<uint32_t>(current_layer_) < layers_.size()) {
    layers_[static_cast<size_t>(current_layer_)].push_back(child);
  }
  return true;
}

void TLayeredWindow::RemoveChild(TWindow* child) {
  TWindow::RemoveChild(child);
  // A child added twice while a layer was current is listed twice there;
  // a copy left behind would outlive the child.
  for (auto& layer : layers_) std::erase(layer, child);
}

void TLayeredWindow::SelectLayer(int32_t layer) {
  if (layer == current_layer_) return;
  // Scripts reach this with any number: a layer that does not exist would
  // be read past the lists.
  if (layer != kAllLayers && (layer < 0 || static_cast<uint32_t>(layer) >= layers_.size())) return;
  current_layer_ = layer;
  TWindowClearFlags hide(~uint32_t{kWindowShown}, false);
  VisitChildren(hide, false);
  if (!layers_.empty()) {
    for (TWindow* window : layers_[layer == kAllLayers ? 0 : static_cast<size_t>(layer)]) {
      window->SetFlags(window->GetFlags() | kWindowShown);
    }
  }
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
}

const std::vector<TWindow*>& TLayeredWindow::GetLayer(int32_t layer) const {
  static const std::vector<TWindow*> kNoWindows;
  if (layer < 0 || static_cast<uint32_t>(layer) >= layers_.size()) return kNoWindows;
  return layers_[static_cast<size_t>(layer)];
}
