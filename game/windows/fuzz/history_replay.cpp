// Bytes become the stored lines of a saved game's log (split at line
// feeds), replayed into the layout's history dialog, laid out and drawn on
// the recording display at the slider's ends and middle, then one more
// line appended live and drawn again. Must stay clean under ASan and UBSan
// and never hang, whatever tags, escapes or bytes the lines hold.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/windows/history_text.h"
#include "game/windows/tests/support/log_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static LogScreen* screen = new LogScreen();
  // A layout that makes no dialog would fuzz nothing.
  if (!screen->dialog_ || !screen->slider_) std::abort();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= bytes.size();) {
    const size_t end = std::min(bytes.find('\n', start), bytes.size());
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  screen->dialog_->SetText(HistoryReplay::Of(lines));
  screen->dialog_->Show();
  for (float value : {1.0f, 0.5f, 0.0f}) {
    screen->slider_->SetValue(value, true);
    screen->Draw();
  }
  screen->dialog_->AddLine(TString(std::string(lines.front()).c_str()));
  screen->Draw();
  return 0;
}
