#pragma once
// HistoryDialog: the game log window of the game screen (window type
// "HistoryDialog", instance "historylog_dialog"): the whole log as rich
// text in "log_text", one paragraph per line, scrolled by "log_slider" and
// its arrow buttons, the game time in "log_timeleft" and a close button.
//
// The presenters append each formatted line (AddLine); the game screen
// rebuilds the text from the saved lines when it starts (SetText with a
// HistoryReplay). The text is kept here and handed to "log_text" only when
// the dialog is drawn, so a hidden log costs no layout however long it
// grows. At every draw the text follows the slider.
//
// Children are found by name when needed; a missing one is skipped.
// Main thread only.
#include <cstdint>

#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"
#include "game/view_interfaces/history_dialog_interface.h"

class TSlider;
class TText;

class HistoryDialog : public TWindow, public HistoryDialogInterface {
 public:
  static constexpr int kCloseSound = 79;
  static constexpr int kScrollSound = 87;
  static constexpr float kScrollStep = 0.1f;

  HistoryDialog();
  ~HistoryDialog() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "HistoryDialog"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  void Draw() override;

  // HistoryDialogInterface.
  TString FormatLogMessage(int id, const Player* player, const LogArguments& arguments) const override;
  void AddLine(const TString& line) override;

  void SetText(const TString& text);
  const TString& GetText() const { return text_; }
  // "log.gametime" with the play time of the milliseconds.
  void SetGameTime(uint32_t milliseconds);
  // The log button: the game time, shown, the slider at the newest line.
  void Open(uint32_t game_time);

  // Script functions.
  void OnLogButtonClose();
  void OnLogScrollUp() { Scroll(-kScrollStep); }
  void OnLogScrollDown() { Scroll(kScrollStep); }

 private:
  void Scroll(float step);
  TText* FindText(const char* name);
  TSlider* FindSlider();

  TString text_;
  bool text_pending_ = false;
  TScriptBindings bindings_;
};
