/*
 * Presents a finished game from the model the game object still holds: seats are ranked, each gets
 * a row, and the records and notices are filled before the screen is shown. It also drives the
 * achievement queue. Show registers it as the listener, Update asks for the next notification,
 * OnAchievementUnlocked opens the pop-up, and the pop-up's closing calls Done so that the queue
 * can move on. Rows count from 1 in the children's names but from 0 in the cached arrays.
 */
#include "game/menus/results_menu.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/online/qm_hiscores.h"
#include "engine/render/markup.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/base/app_services.h"
#include "game/base/shown_name.h"
#include "game/base/sound_bank.h"
#include "game/menus/menu_lookup.h"
#include "game/menus/menu_root.h"
#include "game/menus/menu_summary.h"
#include "game/menus/results_ranking.h"
#include "game/menus/results_score.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/game_model.h"
#include "game/rules/game_stats.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/windows/achievement_popup.h"
#include "game/windows/fitted_name.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr int32_t kResultsTickMs = 16;
// Name patterns for the windows of one row, filled with the row number. "%.2d" pads to two digits,
// so row 3 has "fx_new03" but "avatar_3".
constexpr const char* kResultsRowWindows[] = {"fx_new%.2d",     "txt_achievement%.2d", "card_shadow_%d",
                                              "avatar_%d",      "player_color_%d"};

TString Escaped(const std::string& text) { return EscapeMarkup(TString(text.c_str())); }

}  // namespace

TResultsMenu::TResultsMenu() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnDone", this, &TResultsMenu::OnDone);
    bindings_.Add(L, "OnRematch", this, &TResultsMenu::OnRematch);
  }
  // Not owned. The destructor looks the game up again instead of using this pointer, because the
  // game may be gone by then.
  achievement_manager_ = &KestraneGame::Instance()->GetAchievementManager();
  Hide();
}

TResultsMenu::~TResultsMenu() {
  bindings_.RemoveAll();
  // A notification after this screen is gone must not reach it.
  if (KestraneGame* game = KestraneGame::Existing()) game->GetAchievementManager().RemoveListener(this);
}

TWindow* TResultsMenu::Create() { return new TResultsMenu(); }

void TResultsMenu::PostInit(TWindowStyle* /*style*/) {
  // The texts are looked up once and kept, index 0 holding "player1_name". A missing one stays
  // null.
  for (int i = 0; i < kRows; ++i) {
    player_name_texts_[i] = menus::MenuChild<TText>(this, TString::Format("player%d_name", i + 1));
    net_worth_texts_[i] = menus::MenuChild<TText>(this, TString::Format("player%d_networth", i + 1));
  }
  achievement_popup_ = menus::MenuChild<AchievementPopup>(this, "achievement_popup");
  if (achievement_popup_) {
    // The game object outlives the menus, but not necessarily this pop-up's
    // last closing.
    achievement_popup_->SetDoneHandler([] {
      if (KestraneGame* game = KestraneGame::Existing()) game->GetAchievementManager().Done();
    });
  }
  StartAnimation(kResultsTickMs, true, true, false);
}

bool TResultsMenu::Update() {
  if (!IsShownUpToModal()) return false;
  // Asked on each tick; a notification comes back through OnAchievementUnlocked.
  achievement_manager_->NotifyNext();
  // The game's ticks go on while this screen is up; there may be no controller to tick.
  if (auto ticks = KestraneGame::Instance()->GetTickController()) ticks->Tick();
  return true;
}

void TResultsMenu::OnAchievementUnlocked(const AchievementNotification& notification) {
  KestraneGame* game = KestraneGame::Instance();
  const GameModel* model = game->GetController() ? game->GetController()->GetModel() : nullptr;
  const Player* player = model ? model->GetPlayer(notification.seat) : nullptr;
  // Without a pop-up (or for a computer player) nothing will report the
  // notification done, and the queue would stop at it.
  if (!achievement_popup_ || !player || player->IsComputer()) {
    achievement_manager_->Done();
    return;
  }
  PlaySound(kUnlockedSound);
  // The queue waits until the pop-up closes and the handler set in PostInit reports Done.
  achievement_popup_->Show(TString(notification.player_name.c_str()), notification.achievement_id);
}

void TResultsMenu::Show() {
  KestraneGame* game = KestraneGame::Instance();
  const GameModel* model = game->GetController() ? game->GetController()->GetModel() : nullptr;
  PlayMusic(kResultsMusic);
  achievement_manager_->SetListener(this);
  // Each row is cleared first, since the code below only switches marks on. Without this, a later
  // Show could keep a mark from an earlier one.
  for (int row = 1; row <= kRows; ++row) {
    menus::HidePanel(this, row, kResultsRowWindows, static_cast<int>(std::size(kResultsRowWindows)));
  }
  // Limited to the rows the layout has. Without a model the count is 0, so the rows stay empty but
  // the screen still opens.
  const int players = model ? std::min(model->GetPlayerCount(), kRows) : 0;
  std::vector<menus::RankedSeat> seats;
  for (int seat = 0; seat < players; ++seat) {
    const Player* player = model->GetPlayer(seat);
    seats.push_back({player->IsActive(), player->GetWorth(), seat});
  }
  for (int i = 0; i < kRows; ++i) {
    menus::SetShown(player_name_texts_[i], i < players);
    menus::SetShown(net_worth_texts_[i], i < players);
  }
  // Gives seats in order of place: with {2, 0, 1}, row 1 shows the player of seat 2. Below, index
  // is therefore the place and order[index] the seat, and the two must not be mixed up.
  const std::vector<int> order = menus::RankSeats(seats);
  for (size_t index = 0; index < order.size(); ++index) {
    const int row = static_cast<int>(index) + 1;
    const Player* player = model->GetPlayer(order[index]);
    // One line on the name plate: a name that wrapped showed only the
    // bottoms of its first line's letters.
    if (player_name_texts_[index] != nullptr) SetFittedName(player_name_texts_[index], SeatName(*player));
    // An inactive player is listed as bankrupt, and no worth is given.
    menus::SetText(net_worth_texts_[index], player->IsActive() ? LocalText("result.networth",
                                                                                   FormatMoney(player->GetWorth()).c_str())
                                                               : LocalText("result.bankrupted"));
    menus::ShowOwnedDistricts(this, row, *player);
    if (!player->IsComputer() && AchievementManager::HasNewAchievements(player)) {
      menus::SetShown(menus::AnyMenuChild(this, TString::Format("fx_new%.2d", row)), true);
      TText* mark = menus::MenuChild<TText>(this, TString::Format("txt_achievement%.2d", row));
      menus::SetText(mark, LocalText("achievement"));
      menus::SetShown(mark, true);
    }
    menus::ShowPanelImages(this, row, order[index], static_cast<int>(player->GetData()->mover_type()));
  }
  if (model) FillRecords(*model);
  // The players' careers took this game only when the profiles were saved.
  TText* notice = menus::MenuChild<TText>(this, "results.notice");
  // Without a model there are no results to warn about, so the notice stays hidden.
  const bool unsaved = model && !game->AreGameResultsSaved();
  if (unsaved) menus::SetText(notice, LocalText("menu.results.notsaved"));
  menus::SetShown(notice, unsaved);
  // Once per game: the screen is built with each menu tree.
  if (model && !score_recorded_) {
    score_recorded_ = true;
    RecordResultScore(*model, &score_not_stored_);
  }
  // Has to follow the recording above, which fills in score_not_stored_. On a later Show the value
  // from the first recording is used again.
  ShowHiscoreNotice();
  // Comes last, so the screen appears with its contents in place.
  MenuWindow::Show();
}

void TResultsMenu::ShowHiscoreNotice() {
  // A table that could not be read was set aside at start: the one the
  // score went into is new, and the player is to know where the old one is.
  AppServices* app = AppServices::Instance();
  const TQmHiscores* hiscores = app ? app->GetHiscores() : nullptr;
  const std::string aside = hiscores ? hiscores->LocalFileSetAside() : std::string();
  TText* notice = menus::MenuChild<TText>(this, "txt.hiscore.notstored");
  // Both messages share one text, and a score that was not stored takes precedence over a table
  // set aside.
  if (score_not_stored_) {
    menus::SetText(notice, LocalText("result.hiscore.notstored"));
  } else if (!aside.empty()) {
    // Keeps only the part after the last slash: for "a/b.dat" rfind gives 1 and substr(2) leaves
    // "b.dat". Without a slash rfind gives npos, npos + 1 wraps round to 0, and the whole text is
    // kept.
    menus::SetText(notice, LocalText("hiscore.setaside", Escaped(aside.substr(aside.rfind('/') + 1))));
  }
  menus::SetShown(notice, score_not_stored_ || !aside.empty());
}

void TResultsMenu::FillRecords(const GameModel& model) {
  menus::SetText(menus::MenuChild<TText>(this, "txt.playtime"),
                 LocalText("playtime", FormatPlayTime(model.GetData()->game_timer()).c_str()));
  const GameStats* stats = model.GetStats();
  // The play time above comes from the model itself, so it is shown even when there are no
  // statistics for the other lines.
  if (!stats) return;
  menus::SetText(menus::MenuChild<TText>(this, "biggest.rent"),
                 TString::Format("%s: %s", LocalText("rentpaid").CStr(),
                                 FormatMoney(static_cast<int32_t>(stats->GetBiggestRentPaid())).c_str()));
  // The seat is unsigned, so the single comparison below rejects anything that is not a seat of
  // this game, including a huge value such as 4294967295. The investor line then appears without a
  // name.
  const uint32_t investor_seat = stats->GetBiggestInvestor();
  const Player* investor = investor_seat < static_cast<uint32_t>(model.GetPlayerCount())
                               ? model.GetPlayer(static_cast<int>(investor_seat))
                               : nullptr;
  // The seat is the first one when nobody invested: no name then.
  if (investor && investor->GetData()->volatile_stats().money_invested() == 0) investor = nullptr;
  menus::SetText(menus::MenuChild<TText>(this, "biggest.investor"),
                 investor ? TString::Format("%s: %s", LocalText("investor").CStr(),
                                            ShownName(*investor).CStr())
                          : LocalText("investor"));
  // Without any rent paid no group made a profit: the line says so, where
  // a group's icon would stand after its colon.
  const int group = stats->GetMostProfitableGroup();
  // Group 0 is a real group; only a negative number means that there is none.
  menus::SetText(menus::MenuChild<TText>(this, "biggest.profitable"),
                 group >= 0 ? TString::Format("%s:", LocalText("mostprofitable").CStr())
                            : TString::Format("%s: %s", LocalText("mostprofitable").CStr(),
                                              LocalText("mostprofitable.none").CStr()));
  menus::SetPicture(menus::MenuChild<TImage>(this, "biggest.profitable.img"),
                    group >= 0 ? TString::Format("menu/ico_%s", menus::ColorGroupName(group)) : TString());
}

void TResultsMenu::OnDone() {
  MenuRoot* root = GetMenuRoot();
  // Without a root the target is null, and SwitchTo then just hides this screen.
  SwitchTo(root ? root->GetMainMenu() : nullptr);
}

// Does not hide the screen itself; the script gets the result of the restart.
bool TResultsMenu::OnRematch() { return KestraneGame::Instance()->RestartGame(); }
