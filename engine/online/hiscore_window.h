#pragma once
// THiscore: the high-score window (window type "HiscoreWindow"). It shows
// the current user's local table of the current game mode, or the online
// table of a chosen category with the user's online rank, in ten row slots
// that its layout script supplies, and answers the layout's buttons. The
// layout script defines "UpdateButtons", which the window runs after every
// change of its view state.
//
// While the window exists its script functions are globals of the window
// script; its "GetState" hides the game-state board's, which is bound again
// when the window goes (unless a newer window of the class took the name).
//
// Service texts (names, category names, messages) are shown as they are
// written, never as markup.
#include <cstdint>

#include "engine/foundation/tstring.h"
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"

class TQmHiscores;
class TText;

// View states.
inline constexpr int kHiscoreViewLocal = 0;
inline constexpr int kHiscoreViewWaitingForCategories = 1;
inline constexpr int kHiscoreViewWaitingForScores = 2;
inline constexpr int kHiscoreViewOnline = 4;
inline constexpr int kHiscoreViewError = 5;

// What became of the last submission.
inline constexpr int kSubmissionNone = 0;
inline constexpr int kSubmissionQualified = 1;
inline constexpr int kSubmissionNotQualified = 2;

inline constexpr int kHiscoreRowSlots = 10;
// The polling interval of a pending request.
inline constexpr int32_t kHiscorePollIntervalMs = 20;
// Names are read into this many bytes with the NUL (cut on a character
// boundary).
inline constexpr int kHiscoreNameCapacity = 64;
// A name that does not fit its slot steps down from this font size to 1.
inline constexpr int32_t kHiscoreLargestFittingFontSize = 19;
// How far right "leftpanel" moves when only local scores are used.
inline constexpr int32_t kLocalOnlyPanelShift = 130;
// The publisher's privacy-policy page: none exists, so nothing opens.
inline constexpr const char* kPrivacyPolicyAddress = "";

class THiscore : public TWindow {
 public:
  THiscore();
  ~THiscore() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "THiscore"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  void PostInit(TWindowStyle* style) override;
  bool OnMessage(TMessage* message) override;
  // The poll of a pending request; keeps the animation running.
  bool Update() override;

  // [Script functions]
  int GetViewState() const { return view_state_; }
  bool EligibleScoreAvailable() const;
  bool ScoreAvailable() const;
  // The refresh: every child shown, hidden and filled for the view state.
  void UpdateText();
  void LaunchPrivacyPolicy();
  void SubmissionDone(bool qualified);

  int GetSubmissionResult() const { return submission_result_; }
  int GetCategoryIndex() const { return category_index_; }
  int GetFirstRow() const { return first_row_; }
  const TString& GetErrorText() const { return error_text_; }

 private:
  void BindRowSlots();
  void FillTable(const TQmHiscores& client, bool local_only);
  // Shows the name in the slot's text at the slot's own font size, or at
  // the largest size from 19 down at which it fits.
  void ShowName(int slot, const TString& name);
  void RequestScores();
  void RunUpdateButtons();
  void Redraw();

  TWindow* Child(const char* name);
  // The named child when it is a text window.
  TText* TextChild(const char* name);
  void ShowChild(const char* name, bool shown);
  void ShowText(const char* name, const TString& text);

  int view_state_ = kHiscoreViewLocal;
  int submission_result_ = kSubmissionNone;
  TString error_text_;
  int category_index_ = 0;
  int first_row_ = 0;
  // Each slot's name font size as laid out (0: no name text); a name that
  // fits is shown at it again after a longer one was shrunk.
  int32_t name_font_sizes_[kHiscoreRowSlots] = {};
  TScriptBindings bindings_;
};
