#pragma once
// Pieces the high-score documents and the local file write alike.
#include "engine/foundation/tstring.h"
#include "engine/foundation/xml_node.h"

inline constexpr char kHiscoreXmlDeclaration[] = "<?xml version=\"1.0\"?>\n";

// Empty values are left out of the element rather than written as "".
inline void SetAttributeIfNotEmpty(TXmlNode& node, const char* name, const TString& value) {
  if (!value.IsEmpty()) node.SetAttribute(name, value);
}
