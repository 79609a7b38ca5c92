/*
 * Lets tests drive the turn presenters without real windows and read back what was asked of the
 * views. FillIn hands the fakes' addresses to a GameViews; calls that open, close or change a view
 * then add a line to the log, while queries and the clock's Update stay unlogged. The jail and tax
 * fakes answer with a field that the test sets, and the trade-unit fake answers by time: Start
 * resets its clock, Update advances it and GetPhase compares it with the duration.
 */
#pragma once
// Recording fakes of the jail view, the industry-tax view, the landing
// notices and the trade-unit sequence, noted in the shared log of
// recording_views.h; RecordingTurnViews puts them into a GameViews.
#include <string>

#include "game/view_interfaces/choice_view_interfaces.h"
#include "game/view_interfaces/game_views.h"
#include "game/view_interfaces/tests/support/recording_views.h"
#include "game/view_interfaces/trade_unit_view_interface.h"

class RecordingJailView : public JailViewInterface, public RecordingView {
 public:
  explicit RecordingJailView(ViewLog* log) : RecordingView(log, "jail") {}
  void SetMode(int mode, bool card_usable, int turns_left) override {
    Note("mode " + N(mode) + " card " + N(card_usable) + " turns " + N(turns_left));
    // Other modes keep the flags, so a press set before a switch to a nonzero mode can still be
    // read after it.
    if (mode == 0) pressed = 0;
  }
  void End() override { Note("end"); }
  int GetResult() const override { return pressed; }
  // The pressed flags as answer bits.
  int pressed = 0;
};

class RecordingIndustryTaxView : public IndustryTaxViewInterface, public RecordingView {
 public:
  explicit RecordingIndustryTaxView(ViewLog* log) : RecordingView(log, "tax") {}
  void Show(bool price_shown, bool dodge_allowed) override {
    Note("show " + N(price_shown) + " " + N(dodge_allowed));
    // Drops the answer of an earlier showing; a test sets result after this call.
    result = 0;
  }
  void Hide() override { Note("hide"); }
  int GetResult() const override { return result; }
  int result = 0;
};

// Finishes once it has run for duration_ms (twice as fast for a computer).
class RecordingTradeUnitView : public TradeUnitViewInterface, public RecordingView {
 public:
  explicit RecordingTradeUnitView(ViewLog* log) : RecordingView(log, "tradeunit") {}
  void SetPanelImage(TImage* image) override {
    Note(image ? "panel image" : "panel none");
    panel_image = image;
  }
  void Start(int32_t new_mode, int32_t value) override {
    Note("start " + N(new_mode) + " " + N(value));
    mode = new_mode;
    elapsed = 0;
  }
  void Update(uint32_t elapsed_ms) override {
    // On the panel 500 ms of updates count as 1000, enough for the default duration_ms.
    elapsed += static_cast<int>(mode == kOnPanel ? 2 * elapsed_ms : elapsed_ms);
  }
  int32_t GetPhase() const override { return elapsed >= duration_ms ? kDone : kSpinning; }
  void Stop() override { Note("stop"); }
  TImage* panel_image = nullptr;
  int mode = 0;
  int elapsed = 0;
  int duration_ms = 1000;
};

struct RecordingTurnViews {
  explicit RecordingTurnViews(ViewLog* log)
      : jail(log),
        industry_tax(log),
        trade_unit(log),
        go(log, "go"),
        free_parking(log, "parking"),
        go_to_jail(log, "gotojail"),
        just_visiting(log, "visiting") {}

  // Sets fields that RecordingViews::FillIn leaves alone, so both can fill the same GameViews.
  // This object must outlive the use of those pointers.
  void FillIn(GameViews& views) {
    views.jail = &jail;
    views.industry_tax = &industry_tax;
    views.trade_unit = &trade_unit;
    views.go_notice = &go;
    views.free_parking_notice = &free_parking;
    views.go_to_jail_notice = &go_to_jail;
    views.just_visiting_notice = &just_visiting;
  }

  RecordingJailView jail;
  RecordingIndustryTaxView industry_tax;
  RecordingTradeUnitView trade_unit;
  RecordingNotice go;
  RecordingNotice free_parking;
  RecordingNotice go_to_jail;
  RecordingNotice just_visiting;
};
