#pragma once
// The entity pieces the code-built pop-ups share: the frame panel of the
// buy and rent pop-ups, their texts and buttons placed from the layout's
// tables, and showing the group by putting the panel in the entity layer's
// layered list or taking it out.
#include <cstdint>
#include <memory>

#include "engine/foundation/vector.h"
#include "entity/lua_readers.h"

class Button2D;
class KVEntity;
class StaticEntity2D;
class TextEntity2D;

// The pop-ups' button style and the alignments of their title and their
// data texts.
inline constexpr const char* kPopupButtonStyle = "BuildButtonStyle";
inline constexpr int32_t kPopupTitleFlags = 5;
inline constexpr int32_t kPopupDataFlags = 1;
// The data texts' boxes, centred on their points: the frame's column beside
// the district card, so that a text wraps or ends before it.
inline constexpr int32_t kPopupColumnWidth = 172;

// The grid table, all 0 when the layout lacks it.
LuaGrid LoadPopupGrid(const char* table_name);
// The pop-up frame ("ui/medium_frame") at the point of "BuyView_Static_Panel".
std::shared_ptr<StaticEntity2D> MakePopupPanel();
// A text of the style at the point of the position table, in a box.
std::shared_ptr<TextEntity2D> MakePopupText(const char* style, const char* position_table, int32_t flags, int32_t width,
                                            int32_t height);
std::shared_ptr<TextEntity2D> MakePopupTextAt(const char* style, const TVec2& point, int32_t flags, int32_t width,
                                              int32_t height);
// A button of the style at the point, with the label's text (none for
// null) and the command it sends to the game screen.
std::shared_ptr<Button2D> MakePopupButton(const char* style, const TVec2& point, const char* label_key,
                                          const char* command);
void EnablePopupButton(const std::shared_ptr<Button2D>& button, bool enabled);
// Makes the child drawn on top of the panel.
void AttachToPanel(const std::shared_ptr<StaticEntity2D>& panel, const std::shared_ptr<KVEntity>& child);
void ShowPopupPanel(const std::shared_ptr<StaticEntity2D>& panel, bool shown);
// The panel's own position plus the card's offset in the frame.
TVec2 PopupCardPosition(const std::shared_ptr<StaticEntity2D>& panel);
