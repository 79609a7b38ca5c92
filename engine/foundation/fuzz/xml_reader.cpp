// The XML reader over arbitrary text, raw or in the compressed form, and a
// write and re-read of whatever tree it built.
#include <cstdint>
#include <string>

#include "engine/foundation/xml_node.h"
#include "engine/foundation/zxml.h"

namespace {

void Walk(TXmlNode* node, int depth) {
  node->GetAttribute("x");
  node->FindChild("a");
  TString name;
  TXmlNode* child = nullptr;
  node->BeginChildren();
  while (node->NextChild(name, child)) Walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* text = reinterpret_cast<const char*>(data + 1);
  size_t length = size - 1;
  TXmlNode root;
  switch (data[0] % 3) {
    case 0:  // as it stands; a "ZXML" head takes the compressed path
      root.ParseString(text, length);
      break;
    case 1: {  // a well-formed compressed block around the text
      std::string packed = EncodeZxml(std::string(text, length));
      root.ParseString(packed.data(), packed.size());
      break;
    }
    default: {  // NUL-terminated text
      std::string terminated(text, length);
      root.ParseString(terminated.c_str());
      break;
    }
  }
  Walk(&root, 0);
  TString written = root.ToString();
  TXmlNode again;
  again.ParseString(written.CStr(), static_cast<size_t>(written.Length()));
  return 0;
}
