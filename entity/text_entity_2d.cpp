/*
 * Builds a text entity from a font record, a box and a point, and keeps it in step with the text
 * sprite that draws it. The factories meet in Make, which creates the sprite. After that each
 * setter stores the new values in the entity and passes them on when GetTextSprite finds a sprite.
 * Text arrives as string-table keys: ShowText picks a key from the list, SetTextKey looks it up
 * and SetText stores and shows the result.
 */
#include "entity/text_entity_2d.h"

#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "engine/script/lua_table.h"
#include "entity/raw_table_reads.h"

namespace {

// Channels run from 0 to 255 and are not clamped: 255 becomes 1.0 and 51 becomes 0.2.
TVec4 UnitColour(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  return TVec4(static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
               static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f);
}

// The text sprite takes unsigned sizes: a negative one from a table is none.
uint32_t BoxSide(int32_t side) { return side > 0 ? static_cast<uint32_t>(side) : 0u; }

}  // namespace

KVClassId TextEntity2D::ClassId() {
  // The address is the identity, so the value is never read; static storage keeps it the same on
  // every call.
  static const char kId = 0;
  return &kId;
}

TextEntity2D::TextEntity2D(const LuaFontRecord& font, int32_t flags, int32_t width, int32_t height)
    : StaticEntity2D(TString()),
      box_width_(width),
      box_height_(height),
      flags_(flags),
      font_name_(font.font_name),
      font_size_(font.size),
      red_(font.color.red),
      green_(font.color.green),
      blue_(font.color.blue),
      alpha_(font.color.alpha) {}

TextEntity2D::~TextEntity2D() = default;

std::shared_ptr<TextEntity2D> TextEntity2D::Make(const LuaFontRecord& font, int32_t flags, const TVec2& point,
                                                 int32_t width, int32_t height) {
  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<TextEntity2D> entity(new TextEntity2D(font, flags, width, height));
  entity->Construct(TString(), point);
  // Only the sprite gets the clipped sizes: with a width of -5 it is created 0 wide, while
  // GetBoxWidth still answers -5.
  entity->sprite_ = TTextSprite::Create(BoxSide(width), BoxSide(height), flags, font.font_name, font.size,
                                        UnitColour(font.color.red, font.color.green, font.color.blue,
                                                   font.color.alpha),
                                        0);
  // Construct had the point before there was a sprite; this call repeats it with the sprite in
  // place.
  entity->SetPosition(point);
  return entity;
}

std::shared_ptr<TextEntity2D> TextEntity2D::Create(const TString& style_table, const TString& position_table,
                                                   int32_t flags, int32_t width, int32_t height) {
  LuaFontRecord font;
  LoadLuaFontStyle(style_table, font);
  TVec2 point;
  LoadLuaPoint(position_table, point);
  return Make(font, flags, point, width, height);
}

std::shared_ptr<TextEntity2D> TextEntity2D::CreateAt(const TString& style_table, int32_t flags, const TVec2& point,
                                                     int32_t width, int32_t height) {
  LuaFontRecord font;
  LoadLuaFontStyle(style_table, font);
  return Make(font, flags, point, width, height);
}

std::shared_ptr<TextEntity2D> TextEntity2D::CreateFromFont(const LuaFontRecord& font) {
  // 5 is the value AlignmentFromName gives for POS_CENTER.
  return Make(font, 5, TVec2(), 800, 600);
}

// The column adds 0, 1 or 2 and the row adds 0, 4 or 8, so bottom right is 8 + 2 = 10. An unknown
// name ends up the same as POS_TOPLEFT.
int32_t TextEntity2D::AlignmentFromName(const TString& name) {
  static const struct {
    const char* name;
    int32_t flags;
  } kAlignments[] = {
      {"POS_TOPLEFT", 0},     {"POS_TOPCENTER", 1},   {"POS_TOPRIGHT", 2},
      {"POS_CENTERLEFT", 4},  {"POS_CENTER", 5},      {"POS_CENTERRIGHT", 6},
      {"POS_BOTTOMLEFT", 8},  {"POS_BOTTOMCENTER", 9}, {"POS_BOTTOMRIGHT", 10},
  };
  for (const auto& alignment : kAlignments)
    if (name == TString(alignment.name)) return alignment.flags;
  return 0;
}

std::shared_ptr<TTextSprite> TextEntity2D::GetTextSprite() const {
  // The class id is checked first because the static cast below checks nothing itself; a sprite of
  // another kind gives null.
  if (!sprite_ || !sprite_->IsKindOf(TTextSprite::ClassId())) return nullptr;
  return std::static_pointer_cast<TTextSprite>(sprite_);
}

void TextEntity2D::SetText(const TString& text) {
  text_ = text;
  if (const auto sprite = GetTextSprite()) sprite->SetText(text);
}

// Without a sprite the stored text stays as it was, unlike in SetText. Without a platform or
// string table the text becomes empty instead of showing the key.
void TextEntity2D::SetTextKey(const TString& key) {
  if (!sprite_) return;
  TPlatform* platform = TPlatform::Instance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  SetText(strings ? strings->GetString(key) : TString());
}

void TextEntity2D::ShowText(int32_t index) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (index >= 0 && static_cast<size_t>(index) < texts_.size()) SetTextKey(texts_[index]);
}

void TextEntity2D::SetBox(int32_t width, int32_t height, int32_t flags) {
  box_width_ = width;
  box_height_ = height;
  flags_ = flags;
  if (const auto sprite = GetTextSprite()) {
    sprite->SetFlags(flags);
    sprite->SetSize(BoxSide(width), BoxSide(height));
  }
}

void TextEntity2D::SetFont(const TString& font_name, int32_t size, int32_t red, int32_t green, int32_t blue,
                           int32_t alpha) {
  font_name_ = font_name;
  font_size_ = size;
  red_ = red;
  green_ = green;
  blue_ = blue;
  alpha_ = alpha;
  if (const auto sprite = GetTextSprite()) {
    sprite->SetFont(font_name);
    sprite->SetFontSize(size);
    sprite->SetColor(UnitColour(red, green, blue, alpha));
  }
}

// The font colour in red_ to alpha_ is left alone, so GetColor does not report the tint, and a
// later SetFont puts the font colour back on the sprite.
void TextEntity2D::SetTint(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  StaticEntity2D::SetTint(red, green, blue, alpha);
  if (const auto sprite = GetTextSprite()) sprite->SetColor(UnitColour(red, green, blue, alpha));
}

void TextEntity2D::ApplyTemplate(const std::shared_ptr<KVEntityTemplate>& entity_template) {
  if (!entity_template) return;
  ShowText(entity_template->text_index);
  StaticEntity2D::ApplyTemplate(entity_template);
}

void TextEntity2D::LoadFromTable(const TLuaTable& table) {
  StaticEntity2D::LoadFromTable(table);
  if (std::unique_ptr<TLuaTable> justify = RawTable(table, "justify")) {
    // A "justify" table replaces the whole box: a side it leaves out is read with 0 as its
    // default, not with the current size.
    SetBox(ReadLuaInt(*justify, "w", 0), ReadLuaInt(*justify, "h", 0),
           AlignmentFromName(RawString(*justify, "flag", TString())));
  }

  // What the table does not give stays as it is.
  LuaTextStyle style;
  style.font_name = font_name_;
  style.size = font_size_;
  style.color = GetColor();
  // A style that loads wins outright; "color" and "police" are then not looked at.
  if (!LoadLuaTextStyle(RawString(table, "TypoStyle", TString()), style)) {
    ReadLuaColorField("color", &table, style.color);
    LuaFont font;
    if (ReadLuaFontField("police", &table, font)) {
      style.font_name = font.name;
      style.size = font.size;
    }
  }
  SetFont(style.font_name, style.size, style.color.red, style.color.green, style.color.blue, style.color.alpha);

  if (std::unique_ptr<TLuaTable> keys = RawTable(table, "localisation")) {
    ForEachListTable(*keys, [this](const TLuaTable& entry) {
      const TString key = RawString(entry, "label", TString());
      // Tested before the push, so only the first key of an empty list is shown. Loading again
      // appends keys and leaves the shown text alone.
      if (texts_.empty()) SetTextKey(key);
      texts_.push_back(key);
    });
  }
}
