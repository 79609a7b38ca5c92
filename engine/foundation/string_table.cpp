/*
 * Holds a map from label to text, filled by scanning spreadsheet XML with plain string searches
 * and read by expanding "%" references. Load and AddFile both end in AddText, which inflates the
 * bytes if needed and stores one entry per row. The public getters pack their five arguments into
 * an array and go through Lookup, which calls Expand and turns a failure into kMissingString.
 * Whatever changes the map must also take a new revision, since caches of looked-up texts rely on
 * it.
 */
#include "engine/foundation/string_table.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/foundation/config.h"
#include "engine/foundation/file.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/xml_escape.h"
#include "engine/foundation/zxml.h"

namespace {

// The value of a cell: the text after the next ">" up to the next "<",
// entities decoded. Null when the cell has no such text; *after is where
// the value ends.
bool CellValue(const char* cell, TString* value, const char** after) {
  const char* open = strchr(cell, '>');
  if (!open) return false;
  const char* close = strchr(open + 1, '<');
  if (!close) return false;
  std::string text(open + 1, close);
  int length = static_cast<int>(text.size());
  // The decoding works in place and updates length, so the value is built from length and not from
  // the size of the string.
  XmlUnescape(text.data(), &length, nullptr);
  *value = TString(text.data(), length);
  *after = close;
  return true;
}

bool IsDigits(const char* s, size_t n) {
  if (n == 0) return false;
  for (size_t i = 0; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

}  // namespace

uint64_t TStringTable::NextRevision() {
  // One counter serves all tables in the process, and being atomic it gives different numbers even
  // to tables filled on different threads.
  static std::atomic<uint64_t> last{0};
  return ++last;
}

bool TStringTable::Load(const TString& name) {
  texts_.clear();
  // Taken here as well as in AddText, because the table is already emptied even if the file then
  // cannot be read.
  revision_ = NextRevision();
  return AddFile(name);
}

bool TStringTable::AddFile(const TString& name) {
  std::string bytes;
  if (!ReadWholeFile(name, &bytes, kMaxStringFileSize)) return false;
  return AddText(bytes.data(), bytes.size());
}

bool TStringTable::AddText(const char* data, size_t size) {
  std::string text;
  if (IsZxml(data, size)) {
    if (!DecodeZxml(data, size, &text)) {
      TraceLog("String file could not be inflated; nothing added");
      return false;
    }
  } else {
    text.assign(data, size);
  }
  // Set only after the inflating has succeeded: a block that fails leaves both the rows and the
  // revision as they were.
  revision_ = NextRevision();
  // The searches below stop at the first NUL, as the text ends there.
  const char* s = text.c_str();
  const char* row = strstr(s, "<Row");
  while (row) {
    const char* next_row = strstr(row + 4, "<Row");
    // Bounds the cell searches, which would otherwise run on into later rows: a row without cells
    // would take the label of the next one.
    const char* row_end = next_row ? next_row : s + strlen(s);
    const char* label_cell = strstr(row, "<Data");
    TString label;
    const char* after = nullptr;
    if (label_cell && label_cell < row_end && CellValue(label_cell, &label, &after)) {
      TString value;
      // The search starts where the label's value ended, so it cannot find the label's own cell
      // again.
      const char* text_cell = strstr(after, "<Data");
      const char* ignored = nullptr;
      if (!(text_cell && text_cell < row_end && CellValue(text_cell, &value, &ignored))) {
        value = TString();
      }
      // A row with a label but no text is stored with an empty text, so looking it up gives an
      // empty result and not kMissingString. When a label occurs twice, the later row wins.
      texts_[label] = value;
    }
    row = next_row;
  }
  return true;
}

bool TStringTable::Expand(const TString& label, const TString* args, bool args_are_values, TString& out) const {
  auto found = texts_.find(label);
  if (found == texts_.end()) return false;
  const TString& text = found->second;
  const char* s = text.CStr();
  int length = text.Length();
  int pos = 0;
  out = TString();
  out.WriteAt(0, "", 0, true);
  for (int i = 0; i < length;) {
    if (s[i] != '%') {
      int start = i;
      while (i < length && s[i] != '%') ++i;
      pos = out.WriteAt(pos, s + start, i - start, true);
      continue;
    }
    const char* close = static_cast<const char*>(memchr(s + i + 1, '%', length - i - 1));
    size_t name_length;
    int resume;
    if (close) {
      name_length = static_cast<size_t>(close - (s + i + 1));
      resume = static_cast<int>(close - s) + 1;
    } else {
      TraceLog("Non-matched percent (%%) escape found in string %s, '%s'", label.CStr(), s);
      // The rest is taken as the name, and copied again after it.
      name_length = static_cast<size_t>(length - i - 1);
      resume = i + 1;
    }
    const char* name = s + i + 1;
    TString insert;
    if (name_length == 0) {
      insert = "%";
    } else if (IsDigits(name, name_length)) {
      unsigned long number = 0;
      // Stops as soon as the number exceeds 5, so a long run of digits cannot overflow. "03" is
      // argument 3, while "12" ends the loop at 12 and fails the range check that guards the array
      // of five.
      for (size_t k = 0; k < name_length && number <= 5; ++k) number = number * 10 + (name[k] - '0');
      if (number < 1 || number > 5) return false;
      const TString& arg = args[number - 1];
      if (args_are_values || arg.CharAt(0) != '%') {
        insert = arg;
      } else if (arg == TString("%%")) {
        insert = "%";
      } else {
        // An argument such as "%NAME%" is a reference to the label NAME, so it needs both signs
        // and at least one character between them. "%N" fails the whole lookup.
        int arg_length = arg.Length();
        if (arg_length < 3 || arg.CharAt(arg_length - 1) != '%') return false;
        auto referred = texts_.find(arg.Substr(1, arg_length - 2));
        if (referred == texts_.end()) return false;
        insert = referred->second;
      }
    } else {
      auto referred = texts_.find(TString(name, static_cast<int>(name_length)));
      if (referred == texts_.end()) return false;
      // Inserted without being expanded in turn, so two texts that name each other cannot send the
      // lookup round in circles.
      insert = referred->second;
    }
    pos = out.WriteAt(pos, insert.CStr(), insert.Length(), true);
    i = resume;
  }
  return true;
}

TString TStringTable::GetString(const TString& label, const TString& arg1, const TString& arg2,
                                const TString& arg3, const TString& arg4,
                                const TString& arg5) const {
  const TString args[5] = {arg1, arg2, arg3, arg4, arg5};
  return Lookup(label, args, false);
}

TString TStringTable::GetStringOfValues(const TString& label, const TString& arg1, const TString& arg2,
                                        const TString& arg3, const TString& arg4,
                                        const TString& arg5) const {
  const TString args[5] = {arg1, arg2, arg3, arg4, arg5};
  return Lookup(label, args, true);
}

TString TStringTable::Lookup(const TString& label, const TString* args, bool args_are_values) const {
  TString result;
  if (!Expand(label, args, args_are_values, result)) {
    TraceLog(" ##### : Missing string for label '%s'", label.CStr());
    return TString(kMissingString);
  }
  // Masks byte by byte: "Hi Jo" becomes "xx xx", and a letter of two bytes in UTF-8 becomes "xx".
  // A missing label has already returned above, so kMissingString stays readable.
  if (GetConfig("stringtest").ToInt() != 0) {
    std::string masked(result.CStr(), static_cast<size_t>(result.Length()));
    for (char& c : masked) {
      if (c != ' ') c = 'x';
    }
    result = TString(masked.c_str());
  }
  return result;
}

void TStringTable::GetFlashLabels(std::vector<TString>& labels) const {
  // The caller's vector may already hold labels, so only growth during this call counts as having
  // found some.
  size_t before = labels.size();
  for (const auto& entry : texts_) {
    if (strncmp(entry.first.CStr(), "FLASH_", 6) == 0) labels.push_back(entry.first);
  }
  if (labels.size() != before) return;
  for (const auto& entry : texts_) {
    int first = 0, second = 0;
    // One converted number is enough: "flash7" gives 1 and "flash12_3" gives 2, while "flashy"
    // gives 0 and is left out.
    if (sscanf(entry.first.CStr(), "flash%2d_%2d", &first, &second) >= 1) {
      labels.push_back(entry.first);
    }
  }
}
