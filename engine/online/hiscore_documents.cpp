/*
 * Turns score entries and medals into the XML texts of a submission. Attributes go through a
 * TXmlNode, while server data and medal elements are finished XML text and are spliced in,
 * unescaped, before the element's end tag. The output of BuildMedalElements is meant to be handed
 * to either document builder as its medal elements.
 */
#include "engine/online/hiscore_documents.h"

#include "engine/foundation/xml_escape.h"
#include "engine/foundation/xml_node.h"
#include "engine/online/hiscore_xml.h"

namespace {

// The writer's text of the element, with its end tag and what follows
// replaced by content and a bare end tag, when there is content.
TString WithContent(TXmlNode& node, const TString& content) {
  TString text = node.ToString();
  if (content.IsEmpty()) return TString(kHiscoreXmlDeclaration) + text;
  const TString end_tag = TString("</") + node.GetName() + ">";
  // Searched from the back, so the cut falls at the element's own end tag, the last one in the
  // text.
  const int at = text.Find(end_tag, kStringBackward);
  if (at >= 0) text.Erase(at);
  return TString(kHiscoreXmlDeclaration) + text + content + end_tag;
}

void AppendAttribute(TString& out, const char* name, const TString& value) {
  out += TString(" ") + name + "=\"" + XmlEscape(value) + "\"";
}

}  // namespace

TString BuildMedalElements(const HiscoreMedalList& medals, bool with_mode) {
  TString out;
  for (const HiscoreMedal& medal : medals) {
    out += "<medal";
    AppendAttribute(out, "name", medal.name);
    AppendAttribute(out, "per", medal.per);
    // The mode of any other medal is left out, since only a per-type medal is told apart by it.
    if (with_mode && medal.per == TString(kMedalPerType)) AppendAttribute(out, "type", medal.mode);
    out += "/>";
  }
  return out;
}

TString BuildScoreDocument(const HiscoreEntry& entry, const ScoreDocumentFields& fields) {
  TXmlNode node("score");
  node.SetAttribute("guid", entry.guid);
  SetAttributeIfNotEmpty(node, "name", fields.name);
  SetAttributeIfNotEmpty(node, "password", fields.password);
  node.SetAttribute("type", fields.score_type);
  SetAttributeIfNotEmpty(node, "game", fields.game_handle);
  node.SetAttribute("score", entry.score);
  SetAttributeIfNotEmpty(node, "data", entry.game_data);
  SetAttributeIfNotEmpty(node, "ver", entry.version);
  // Server data comes before the medals; when both are empty the writer's text stays as it is.
  return WithContent(node, entry.server_data + fields.medal_elements);
}

TString BuildMedalsDocument(const TString& name, const TString& password, const TString& game_handle,
                            const TString& medal_elements) {
  TXmlNode node("medals");
  node.SetAttribute("name", name);
  node.SetAttribute("password", password);
  SetAttributeIfNotEmpty(node, "game", game_handle);
  return WithContent(node, medal_elements);
}
