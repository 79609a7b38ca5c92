/*
 * Turns a style table into positioned sprites and draws them as a unit. Load hangs each sprite
 * under one root and also files it by name; Draw, Show and Hide act through the root and do
 * nothing before Load has made it.
 */
#include "game/base/asset_group.h"

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua_table.h"
#include "engine/windows/window_style.h"

AssetGroup::~AssetGroup() {
  sprites_.clear();
  root_.reset();
}

void AssetGroup::Load(TWindowStyle* style, const TString& key) {
  const std::unique_ptr<TLuaTable> table(style->GetTable(key));
  assets_.auto_load = true;
  root_ = TSprite::Create(0);
  root_->GetDrawParams().flags |= kDrawPivotValid;
  if (!table) return;
  TLuaObjectWrapper* entry_key = nullptr;
  while (TLuaObjectWrapper* value = table->Next(&entry_key)) {
    // The loop owns each value that Next returns; the unique_ptr frees it on the continue path as
    // well.
    std::unique_ptr<TLuaObjectWrapper> owned_value(value);
    if (value->GetType() != LUA_TTABLE) continue;
    value->Push();
    const TLuaTable entry(value->GetState());
    const TString image = entry.GetString("image", "NoSource");
    const TString name = entry.GetString("name", "Unnamed");
    const double x = entry.GetNumber("x", 0);
    const double y = entry.GetNumber("y", 0);
    const std::shared_ptr<TTexture> texture = assets_.GetTexture(image);
    TSpritePtr sprite = TSprite::Create(0, texture);
    const double width = texture ? texture->GetWidth() : 0;
    const double height = texture ? texture->GetHeight() : 0;
    TMat3& matrix = sprite->GetDrawParams().matrix;
    // The style gives the top-left corner, the matrix takes the centre: a 40 by 20 picture at
    // (100, 50) is moved to (120, 60). Without a texture the size counts as 0.
    matrix.At(2, 0) = static_cast<float>(x + width / 2);
    matrix.At(2, 1) = static_cast<float>(y + height / 2);
    root_->AddChild(sprite);
    // Entries sharing a name, such as the default one, leave only the last in the map, though each
    // was added to the root.
    sprites_[name] = std::move(sprite);
  }
}

std::shared_ptr<TSprite> AssetGroup::GetSprite(const TString& name) const {
  auto found = sprites_.find(name);
  return found != sprites_.end() ? found->second : nullptr;
}

void AssetGroup::Draw() {
  TRenderer* renderer = TRenderer::Existing();
  if (!root_ || !renderer) return;
  // Only a 2D pass begun here is ended here, so a pass the caller already had open stays open.
  const bool opened = !renderer->IsIn2d() && renderer->Begin2d();
  root_->Draw(TDrawParams(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
  if (opened) renderer->End2d();
}

void AssetGroup::Show() {
  if (root_) root_->SetVisible(true);
}

void AssetGroup::Hide() {
  if (root_) root_->SetVisible(false);
}
