#pragma once
// The code-built pop-ups of the entity layer as items of the layout check:
// each shown group in the layered list is one piece, drawn under the game
// screen's windows: its panel picture, its texts (the glyphs laid out in
// their boxes as the text sprite lays them out) and its buttons.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/windows/tests/support/layout_faults.h"
#include "entity/button_2d.h"
#include "entity/collision_context.h"
#include "entity/static_entity_2d.h"
#include "entity/text_entity_2d.h"

inline TRect LayoutEntityRect(const TVec2& at, int32_t width, int32_t height) {
  const auto x = static_cast<int32_t>(at.x);
  const auto y = static_cast<int32_t>(at.y);
  return TRect{x, y, x + width, y + height};
}

inline void AppendEntityItems(const std::shared_ptr<KVEntity>& entity, const TVec2& origin, const std::string& path,
                              int piece, std::vector<LayoutItem>* items) {
  if (!entity->IsVisible()) return;
  const TVec2 at = origin + entity->GetPosition();
  const std::string name = path + "/" + entity->GetClassName();
  if (auto* text = dynamic_cast<TextEntity2D*>(entity.get())) {
    if (text->GetText().IsEmpty()) return;
    const LuaColor ink = text->GetColor();
    std::unique_ptr<TTextLayout> layout =
        TTextLayout::Create(text->GetText(), text->GetBoxWidth(), text->GetBoxHeight(), text->GetFlags(),
                            text->GetFontName(), text->GetFontSize(),
                            TVec4(ink.red / 255.0f, ink.green / 255.0f, ink.blue / 255.0f, 1.0f));
    const TRect bounds = layout ? layout->GetBounds(1.0f) : TRect{};
    if (bounds.right <= bounds.left) return;
    // The text sprite centres (or right-aligns) its box on its point as it
    // aligns the text in the box.
    const int32_t flags = text->GetFlags();
    const int32_t w = text->GetBoxWidth();
    const int32_t h = text->GetBoxHeight();
    const int32_t left = static_cast<int32_t>(at.x) - ((flags & kTextCenter) ? w / 2 : (flags & kTextRight) ? w : 0);
    const int32_t top =
        static_cast<int32_t>(at.y) - ((flags & kTextCenterVertical) ? h / 2 : (flags & kTextBottom) ? h : 0);
    LayoutItem item{name + " \"" + text->GetText().CStr() + "\"", OffsetRect(bounds, left, top), piece, true, false,
                    false, {}};
    item.cut = TextCut(bounds, text->GetBoxWidth(), text->GetBoxHeight());
    items->push_back(item);
    return;
  }
  if (auto* button = dynamic_cast<Button2D*>(entity.get())) {
    const std::shared_ptr<StaticEntity2D>& face = button->GetImage(0);
    // Its label lies on its face, which the item covers.
    items->push_back(LayoutItem{name, LayoutEntityRect(at, face ? face->GetWidth() : 0, face ? face->GetHeight() : 0), piece,
                                false, true, false, {}});
    return;
  }
  if (auto* picture = dynamic_cast<StaticEntity2D*>(entity.get())) {
    items->push_back(
        LayoutItem{name, LayoutEntityRect(at, picture->GetWidth(), picture->GetHeight()), piece, false, false, true, {}});
  }
  int index = 0;
  for (const std::shared_ptr<KVEntity>& child : entity->GetChildren()) {
    AppendEntityItems(child, at, name + "#" + std::to_string(index++), piece, items);
  }
}

// The shown groups of the layered list, a piece each.
inline void AppendLayeredEntityItems(int* next_piece, std::vector<LayoutItem>* items) {
  for (const std::shared_ptr<KVEntity>& group : KVCollisionContext::Instance()->GetLayeredList()) {
    const int piece = (*next_piece)++;
    AppendEntityItems(group, TVec2(), "entity" + std::to_string(piece), piece, items);
  }
}
