// THiscore.
//
// [SECTION] Construction
// [SECTION] Refresh
// [SECTION] Buttons and polling
// [SECTION] Script functions
// [SECTION] Children
#include "engine/online/hiscore_window.h"

#include <algorithm>
#include <string>

#include "engine/foundation/config.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "engine/online/hiscore_services.h"
#include "engine/online/qm_hiscores.h"
#include "engine/render/markup.h"
#include "engine/windows/game_state.h"
#include "engine/windows/image.h"
#include "engine/windows/message.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

namespace {

constexpr const char* kUpdateButtonsScript = "UpdateButtons();";

// Hidden at the start of every refresh; the row slots are hidden beside.
constexpr const char* kRefreshedChildren[] = {
    "eligible", "eligibleasterisk", "server", "error", "info", "category", "local", "global", "topplayers",
    "congratulations", "dnq", "yourrank", "yourrankglobalinfo", "rankvalue", "scrollup", "scrolldown", "setaside"};

// Slots count from 0 in the code but from 1 in the layout: slot 0 with "name%d" gives "name1",
// slot 9 gives "name10".
TString SlotName(const char* format, int slot) { return TString::Format(format, slot + 1); }

bool IsLocalOnly() { return GetSettingBool("hiscorelocal"); }

TString LocalisedText(const char* label, const TString& argument = TString()) {
  TPlatform* platform = TPlatform::Instance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  // Without a platform or a string table the label is simply empty, so the window still works.
  return strings ? strings->GetString(label, argument) : TString();
}

// The text spills out of its window: past the right edge, below the bottom
// or above the top.
bool Overflows(const TText& text) {
  const TRect bounds = text.GetTextBounds();
  // The right edge is stricter than the bottom: in a window 100 wide and 20 high, a right bound of
  // 100 already overflows, while a bottom bound of 20 still fits.
  return bounds.right >= text.GetWidth() || bounds.bottom > text.GetHeight() || bounds.top < 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Construction
// ---------------------------------------------------------------------------

THiscore::THiscore() {
  // Without a script state nothing is bound, and the window works through its buttons alone.
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "GetState", this, &THiscore::GetViewState);
    bindings_.Add(L, "EligibleScoreAvailable", this, &THiscore::EligibleScoreAvailable);
    bindings_.Add(L, "ScoreAvailable", this, &THiscore::ScoreAvailable);
    bindings_.Add(L, "UpdateText", this, &THiscore::UpdateText);
    bindings_.Add(L, "LaunchPrivacyPolicy", this, &THiscore::LaunchPrivacyPolicy);
    bindings_.Add(L, "SubmissionDone", this, &THiscore::SubmissionDone);
  }
}

THiscore::~THiscore() {
  // Must be asked before RemoveAll, which takes the binding away and with it the answer.
  const bool hid_board = bindings_.StillBinds("GetState");
  bindings_.RemoveAll();
  if (hid_board) TGameState::RebindGetState();
}

TWindow* THiscore::Create() { return new THiscore(); }

void THiscore::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  // The animation is what gets Update called, and so what polls a pending request.
  StartAnimation(kHiscorePollIntervalMs, true, true, false);
  // Has to run before the first UpdateText, because ShowName may shrink a font there and the size
  // recorded would no longer be the laid-out one.
  BindRowSlots();
  if (IsLocalOnly()) {
    if (TWindow* panel = Child("leftpanel")) {
      panel->SetPosition(panel->GetRect().left + kLocalOnlyPanelShift, panel->GetRect().top);
    }
  }
  UpdateText();
  RunUpdateButtons();
}

void THiscore::BindRowSlots() {
  for (int slot = 0; slot < kHiscoreRowSlots; ++slot) {
    TText* name = TextChild(SlotName("name%d", slot).CStr());
    TTextLayout* layout = name ? name->GetLayout() : nullptr;
    // A slot without a name text or a layout records 0, which tells ShowName that there is no size
    // to restore.
    name_font_sizes_[slot] = layout ? layout->GetFontSize() : 0;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Refresh
// ---------------------------------------------------------------------------

void THiscore::UpdateText() {
  // Every refresh starts from nothing: the row slots and the other changing children are hidden
  // first, then each block below shows what the view state calls for. A child that a new block
  // shows must therefore also be hidden at the top, or it stays visible after the state changes.
  const bool local_only = IsLocalOnly();
  for (int slot = 0; slot < kHiscoreRowSlots; ++slot) {
    // The bare "%d" names the rank texts, "1" to "10".
    for (const char* format : {"name%d", "score%d", "%d"}) {
      if (TText* text = TextChild(SlotName(format, slot).CStr())) text->Hide();
    }
    TWindow* marker = Child(SlotName("p1_%d", slot).CStr());
    // Only an image is hidden here, and FillTable applies the same test before showing one, so a
    // child of another type with this name is left alone in both places.
    if (marker && marker->IsKindOf(TImage::GetFactory())) marker->Hide();
  }
  for (const char* name : kRefreshedChildren) ShowChild(name, false);

  HiscoreServices* services = GetHiscoreServices();
  const int game_mode = services ? services->GetGameMode() : 0;
  if (TText* mode_text = TextChild("gamemode")) {
    // Modes 2 and 3, the medal tables, get a heading; modes 0 and 1 clear it.
    mode_text->SetLabel(game_mode == 2 ? LocalisedText("gamemode1")
                                       : game_mode == 3 ? LocalisedText("gamemode2") : TString());
  }

  const bool local_view = view_state_ == kHiscoreViewLocal;
  ShowChild("rightpanel", !local_only && local_view);
  ShowChild("rightpanelsmall", !local_only && !local_view);

  TQmHiscores* client = GetServicesHiscores();
  // In the waiting and error states no table is filled, so the row slots stay hidden.
  if (client && (local_view || view_state_ == kHiscoreViewOnline)) FillTable(*client, local_only);
  // The table shown is new when the one on disk could not be read.
  if (client && local_view && !client->LocalFileSetAside().empty()) {
    const std::string& aside = client->LocalFileSetAside();
    // Keeps the file name only: "a/b/scores.bak" gives "scores.bak". Without a slash rfind gives
    // npos, and npos + 1 wraps to 0, so the whole text is kept.
    const std::string name = aside.substr(aside.rfind('/') + 1);
    ShowText("setaside", LocalisedText("hiscore.setaside", EscapeMarkup(name.c_str())));
  }

  if (local_view) {
    const bool eligible = EligibleScoreAvailable();
    ShowChild("eligible", eligible);
    ShowChild("eligibleasterisk", eligible);
    ShowChild("info", true);
  }
  if (view_state_ == kHiscoreViewOnline) {
    // Starts empty, so without a client the category shows as an empty text rather than as stray
    // bytes.
    char category[kHiscoreNameCapacity] = "";
    if (client) client->GetCategoryName(category_index_, category, sizeof category);
    ShowText("category", EscapeMarkup(category));
    ShowChild("yourrankglobalinfo", true);
    // The outcome of a submission takes the place of the general rank hint. It appears only here,
    // once the online table has arrived, although SubmissionDone recorded it earlier.
    if (submission_result_ == kSubmissionQualified || submission_result_ == kSubmissionNotQualified) {
      const char* outcome = submission_result_ == kSubmissionQualified ? "congratulations" : "dnq";
      if (TText* text = TextChild(outcome)) text->Show();
      ShowChild("yourrankglobalinfo", false);
    }
    int rank = 0;
    // A known online rank also replaces the hint, whether or not an outcome is shown beside it.
    if (client && client->GetUserScore(1, nullptr, &rank, nullptr, 0)) {
      ShowText("yourrank", LocalisedText("yourrank", TString::Format("%d", rank)));
      ShowChild("yourrankglobalinfo", false);
    }
  }
  if (view_state_ == kHiscoreViewWaitingForCategories || view_state_ == kHiscoreViewWaitingForScores) {
    ShowChild("server", true);
  }
  if (view_state_ == kHiscoreViewError) ShowText("error", EscapeMarkup(error_text_));
  // Has to stay after the local-view block, which shows these three children again.
  if (local_only) {
    for (const char* name : {"info", "eligible", "eligibleasterisk"}) ShowChild(name, false);
  }
}

// Fills the slots from first_row_ on. UpdateText has hidden them all beforehand, so slots past the
// end of the table stay hidden without any work here.
void THiscore::FillTable(const TQmHiscores& client, bool local_only) {
  const bool local = view_state_ == kHiscoreViewLocal;
  const int row_count = client.GetTableCount(local);
  if (local) {
    ShowChild("local", !local_only);
    ShowChild("topplayers", local_only);
    first_row_ = 0;
  } else {
    ShowChild("global", !local_only);
    // The last page shows at least five rows.
    first_row_ = std::max(std::min(first_row_, row_count - 5), 0);
    // With 23 rows, a first_row_ of 20 has just been cut to 18, so rows 18 to 22 show, "scrollup"
    // is offered and "scrolldown" is not, as 18 + 10 is past the end. With 3 rows the cut gives
    // -2, which is raised to 0, and neither is offered.
    ShowChild("scrollup", first_row_ > 0);
    ShowChild("scrolldown", first_row_ + kHiscoreRowSlots < row_count);
  }
  // Either setting turns the markers off for the whole table; otherwise a row gets one when its
  // entry is not anonymous.
  const bool markers = !local_only && !GetSettingBool("hiscoreanon");
  const HiscoreServices* services = GetHiscoreServices();
  for (int slot = 0; slot < kHiscoreRowSlots && first_row_ + slot < row_count; ++slot) {
    int rank = 0;
    int score = 0;
    bool anonymous = true;
    char name[kHiscoreNameCapacity] = "";
    // The outputs are reset for each row in the lines above, so no value can carry over from the
    // row before.
    client.GetEntry(local, first_row_ + slot, &rank, name, sizeof name, &anonymous, &score, nullptr, 0);
    ShowName(slot, EscapeMarkup(name));
    if (TText* text = TextChild(SlotName("score%d", slot).CStr())) {
      text->Show();
      text->SetLabel(services ? services->FormatScore(score) : TString::Format("%d", score));
    }
    if (TText* text = TextChild(SlotName("%d", slot).CStr())) {
      text->Show();
      text->SetLabel(TString::Format("%d.", rank));
    }
    TWindow* marker = Child(SlotName("p1_%d", slot).CStr());
    if (marker && marker->IsKindOf(TImage::GetFactory()) && !anonymous && markers) marker->Show();
  }
}

void THiscore::ShowName(int slot, const TString& name) {
  TText* text = TextChild(SlotName("name%d", slot).CStr());
  if (!text) return;
  text->Show();
  text->SetLabel(name);
  TTextLayout* layout = text->GetLayout();
  if (!layout) return;
  // An earlier, longer name may have left the slot at a smaller size. The laid-out size must be
  // back before the text is measured, or every later name would stay small.
  if (name_font_sizes_[slot] > 0 && layout->GetFontSize() != name_font_sizes_[slot]) {
    layout->SetFontSize(name_font_sizes_[slot]);
  }
  if (!Overflows(*text)) return;
  // The new size has to be set before each measurement, since the bounds follow from the layout.
  // If no size fits, the loop runs out and leaves the name at size 1.
  for (int32_t size = kHiscoreLargestFittingFontSize; size >= 1; --size) {
    layout->SetFontSize(size);
    if (!Overflows(*text)) break;
  }
  Redraw();
}

// ---------------------------------------------------------------------------
// [SECTION] Buttons and polling
// ---------------------------------------------------------------------------

bool THiscore::OnMessage(TMessage* message) {
  if (!message || message->type != kButtonPress) return false;
  const TString& button = message->name;
  HiscoreServices* services = GetHiscoreServices();
  TQmHiscores* client = GetServicesHiscores();
  if (button == TString("gamemodeleft") || button == TString("gamemoderight")) {
    // The mode cannot change while a request is pending or an error is shown.
    if (view_state_ != kHiscoreViewLocal && view_state_ != kHiscoreViewOnline) return false;
    if (services) {
      // Stepping left adds 3 instead of subtracting 1, so the sum is never negative before the
      // modulo: mode 0 goes to (0 + 3) % 4 = 3, and mode 3 stepping right goes to 0.
      const int step = button == TString("gamemodeleft") ? kHiscoreGameModeCount - 1 : 1;
      services->SetGameMode((services->GetGameMode() + step) % kHiscoreGameModeCount);
    }
    // SetGameMode above has already given the client the new score type, so it must come before
    // this request. The local view needs none: UpdateText reads its table again.
    if (view_state_ == kHiscoreViewOnline) {
      view_state_ = kHiscoreViewWaitingForScores;
      RequestScores();
    }
    // The recorded outcome belongs to the mode just left.
    submission_result_ = kSubmissionNone;
    UpdateText();
    RunUpdateButtons();
    return true;
  }
  if (button == TString("categoryleft") || button == TString("categoryright")) {
    // Without categories the index stays 0.
    const int count = client ? client->GetCategoryCount() : 0;
    if (count > 0) {
      const int step = button == TString("categoryleft") ? count - 1 : 1;
      // The inner modulo brings an index left from a longer list back into range before the step.
      // With 5 categories, left from 0 gives 4 and right from 4 gives 0; with the index at 4 and
      // only 3 categories now, it counts as 1 first.
      category_index_ = (category_index_ % count + step) % count;
    }
    view_state_ = kHiscoreViewWaitingForScores;
    RequestScores();
    UpdateText();
    RunUpdateButtons();
    return true;
  }
  if (button == TString("view")) {
    // Going online takes two requests in turn, categories and then scores; Update starts the
    // second when the first is done.
    submission_result_ = kSubmissionNone;
    view_state_ = kHiscoreViewWaitingForCategories;
    if (client) client->RequestCategories();
    UpdateText();
    RunUpdateButtons();
    return false;
  }
  if (button == TString("viewlocal")) {
    // The local table needs no request, so it shows at once, and Update stops polling because this
    // is not a waiting state.
    view_state_ = kHiscoreViewLocal;
    UpdateText();
    RunUpdateButtons();
    return false;
  }
  if (button == TString("scrollup") || button == TString("scrolldown")) {
    // Moves a whole page without checking the range; FillTable, reached through UpdateText, cuts
    // the value to fit the online table or resets it to 0 for the local one.
    first_row_ += button == TString("scrollup") ? -kHiscoreRowSlots : kHiscoreRowSlots;
    UpdateText();
    return false;
  }
  return false;
}

// Drives the waiting states: categories done leads to waiting for scores, scores done to the
// online view, and a failure in either to the error view. It does nothing in the other states.
bool THiscore::Update() {
  if (view_state_ != kHiscoreViewWaitingForCategories && view_state_ != kHiscoreViewWaitingForScores) return true;
  TQmHiscores* client = GetServicesHiscores();
  if (!client) return true;
  char message[512] = "";
  const int result = client->Poll(message, sizeof message, nullptr);
  if (result == kHiscorePollFailed) {
    // Kept as received; UpdateText escapes it when it shows the error.
    error_text_ = message;
    view_state_ = kHiscoreViewError;
  } else if (result == kHiscorePollDone && view_state_ == kHiscoreViewWaitingForCategories) {
    // Returns without a refresh, as UpdateText shows the same children in both waiting states.
    view_state_ = kHiscoreViewWaitingForScores;
    RequestScores();
    return true;
  } else if (result == kHiscorePollDone) {
    view_state_ = kHiscoreViewOnline;
  } else {
    // Still pending: the same poll is repeated at the next animation step.
    return true;
  }
  UpdateText();
  RunUpdateButtons();
  Redraw();
  return true;
}

void THiscore::RequestScores() {
  if (TQmHiscores* client = GetServicesHiscores()) client->RequestScores(category_index_);
}

void THiscore::RunUpdateButtons() {
  // Runs the layout's own script function, which can read the view state through "GetState";
  // view_state_ must therefore be set before this is called.
  if (TWindowManager* manager = GetWindowManager()) manager->RunScriptString(this, kUpdateButtonsScript);
}

void THiscore::Redraw() {
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
}

// ---------------------------------------------------------------------------
// [SECTION] Script functions
// ---------------------------------------------------------------------------

bool THiscore::EligibleScoreAvailable() const {
  TQmHiscores* client = GetServicesHiscores();
  // The first argument picks the score asked about: 0 here, 2 in ScoreAvailable and 1 for the
  // online rank in UpdateText. The null outputs ask only whether there is one.
  return client && client->GetUserScore(0, nullptr, nullptr, nullptr, 0);
}

bool THiscore::ScoreAvailable() const {
  TQmHiscores* client = GetServicesHiscores();
  return client && client->GetUserScore(2, nullptr, nullptr, nullptr, 0);
}

void THiscore::LaunchPrivacyPolicy() {
  const TString address(kPrivacyPolicyAddress);
  if (address.IsEmpty()) return;
  if (TPlatform* platform = TPlatform::Instance()) platform->OpenURL(address);
}

// Fetches the online table again after a submission. The result recorded here outlasts both
// waiting states, so UpdateText can show it with the new table; "view" or a change of game mode
// clears it.
void THiscore::SubmissionDone(bool qualified) {
  view_state_ = kHiscoreViewWaitingForCategories;
  if (TQmHiscores* client = GetServicesHiscores()) client->RequestCategories();
  submission_result_ = qualified ? kSubmissionQualified : kSubmissionNotQualified;
  UpdateText();
  RunUpdateButtons();
}

// ---------------------------------------------------------------------------
// [SECTION] Children
// ---------------------------------------------------------------------------

// Below the window only: the window's own name never answers.
TWindow* THiscore::Child(const char* name) {
  const TString wanted(name);
  // Searches each child's subtree in order and takes the first match, so a name used twice in the
  // layout always resolves to the earlier one.
  for (TWindow* child : GetChildren()) {
    if (TWindow* found = child->FindChild(wanted, -1)) return found;
  }
  return nullptr;
}

TText* THiscore::TextChild(const char* name) {
  TWindow* child = Child(name);
  // The type test is what makes the static_cast valid. A child of that name that is no text counts
  // as absent, so callers need only the null check.
  return child && child->IsKindOf(TText::GetFactory()) ? static_cast<TText*>(child) : nullptr;
}

void THiscore::ShowChild(const char* name, bool shown) {
  TWindow* child = Child(name);
  // A layout may leave out any of these children; a missing one is skipped.
  if (!child) return;
  if (shown) {
    child->Show();
  } else {
    child->Hide();
  }
}

void THiscore::ShowText(const char* name, const TString& text) {
  // Does nothing when the child is missing or is not a text, so such a child stays hidden after a
  // refresh.
  if (TText* child = TextChild(name)) {
    child->Show();
    child->SetLabel(text);
  }
}
