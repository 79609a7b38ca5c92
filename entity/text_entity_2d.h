#pragma once
// TextEntity2D: a block of localised text drawn through a text sprite in a
// justification box, with a font, a size and a colour. Its texts are
// string-table keys; one of them is shown at a time.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/text_sprite.h"
#include "entity/lua_readers.h"
#include "entity/static_entity_2d.h"

class TextEntity2D : public StaticEntity2D {
 public:
  static KVClassId ClassId();
  const char* GetClassName() const override { return "TextEntity2D"; }
  bool IsKindOf(KVClassId id) const override { return id == ClassId() || KVEntity::IsKindOf(id); }
  ~TextEntity2D() override;

  // The font from the style (entries 1 to 3 of a font record), the position
  // from the position table ((0, 0) for an empty name) or the point.
  static std::shared_ptr<TextEntity2D> Create(const TString& style_table, const TString& position_table,
                                              int32_t flags, int32_t width, int32_t height);
  static std::shared_ptr<TextEntity2D> CreateAt(const TString& style_table, int32_t flags, const TVec2& point,
                                                int32_t width, int32_t height);
  // Box 800 x 600, centred both ways, at (0, 0): a button's label.
  static std::shared_ptr<TextEntity2D> CreateFromFont(const LuaFontRecord& font);

  // The alignment flags of a "justify" name; 0 for any other text.
  static int32_t AlignmentFromName(const TString& name);

  // The sprite's colour follows the tint too.
  void SetTint(int32_t red, int32_t green, int32_t blue, int32_t alpha) override;
  // Shows the template's text first.
  void ApplyTemplate(const std::shared_ptr<KVEntityTemplate>& entity_template) override;
  // Then "justify", the font ("TypoStyle", else the table's own "police"
  // and "color"; without either the font stays) and the "localisation"
  // keys, the first of which is shown.
  void LoadFromTable(const TLuaTable& table) override;

  // Draws like any scripted entity.
  virtual void Render(const TDrawParams& params) { CustomEntity2D::Draw(params); }

  void SetText(const TString& text);
  // The key's text of the string table.
  void SetTextKey(const TString& key);
  // Text i of the list; nothing outside it.
  void ShowText(int32_t index);
  void SetBox(int32_t width, int32_t height, int32_t flags);
  void SetFont(const TString& font_name, int32_t size, int32_t red, int32_t green, int32_t blue, int32_t alpha);

  const std::vector<TString>& GetTexts() const { return texts_; }
  const TString& GetText() const { return text_; }
  int32_t GetBoxWidth() const { return box_width_; }
  int32_t GetBoxHeight() const { return box_height_; }
  int32_t GetFlags() const { return flags_; }
  const TString& GetFontName() const { return font_name_; }
  int32_t GetFontSize() const { return font_size_; }
  LuaColor GetColor() const { return LuaColor{red_, green_, blue_, alpha_}; }
  std::shared_ptr<TTextSprite> GetTextSprite() const;

 private:
  TextEntity2D(const LuaFontRecord& font, int32_t flags, int32_t width, int32_t height);
  static std::shared_ptr<TextEntity2D> Make(const LuaFontRecord& font, int32_t flags, const TVec2& point,
                                            int32_t width, int32_t height);

  std::vector<TString> texts_;
  TString text_;
  int32_t box_width_ = 800;
  int32_t box_height_ = 600;
  int32_t flags_ = 5;
  TString font_name_;
  int32_t font_size_ = 0;
  int32_t red_ = 255;
  int32_t green_ = 255;
  int32_t blue_ = 255;
  int32_t alpha_ = 255;
};
