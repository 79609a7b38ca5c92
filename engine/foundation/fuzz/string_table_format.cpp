// The string table's row reader and its formatter: the input is read as a
// string file, and also split into labels, texts and arguments whose
// lookups expand references and percent signs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/string_table.h"
#include "engine/foundation/xml_escape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);

  TStringTable raw;
  raw.AddText(input.data(), input.size());
  std::vector<TString> flash;
  raw.GetFlashLabels(flash);
  for (const TString& label : flash) raw.GetString(label, "1", "%%", "%x%");

  // Lines: label, text, label, text, ...; the last five lines are arguments.
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i <= input.size(); ++i) {
    if (i == input.size() || input[i] == '\n') {
      lines.push_back(input.substr(start, i - start));
      start = i + 1;
    }
  }
  std::string workbook;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    workbook += "<Row><Data>" + std::string(XmlEscape(lines[i].c_str()).CStr()) + "</Data><Data>" +
                XmlEscape(lines[i + 1].c_str()).CStr() + "</Data></Row>";
  }
  TStringTable table;
  table.AddText(workbook.data(), workbook.size());
  TString args[5];
  for (size_t k = 0; k < 5 && k < lines.size(); ++k) args[k] = lines[lines.size() - 1 - k].c_str();
  for (size_t i = 0; i < lines.size(); i += 2) {
    table.GetString(lines[i].c_str(), args[0], args[1], args[2], args[3], args[4]);
    table.GetStringOfValues(lines[i].c_str(), args[0], args[1], args[2], args[3], args[4]);
  }
  return 0;
}
