#pragma once
// GameWindow: the game screen, the window type "GameWindow" that the layout
// "scripts/kestrane_game.lua" builds. It binds the in-game windows the
// layout creates, owns the board and the screen's animations, feeds the
// mouse and the keys to its input listeners and runs the game: every frame
// of play it ticks the tick listeners, shows pending achievements and
// updates the controller with the game clock's last frame time. The
// presentation commands reach everything here through the controller's
// game window or GetCurrent.
//
// Life: entering (loading, at least 10 frames and until the asset cache is
// done) -> mode 9 for one frame -> mode 6 (play) until the game is quit or
// over and the screen leaves toward the menus (10 frames) -> CloseGame.
//
// The in-game windows that have no class yet stay null, and so do the board
// and its HUD until the board's library installs their factories; every
// operation that uses one checks it.
//
// Sources by concern: game_window.cpp (construction, play, leaving, script
// functions), game_window_binding.cpp (the in-game windows and views by
// name), game_window_loading.cpp (the entering steps), game_window_input.cpp
// (input routing and the cursor), game_window_drawing.cpp and
// game_window_presenter_ops.cpp (the operations for the presenters).
//
// Main thread only.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/vector.h"
#include "engine/render/asset_map.h"
#include "engine/render/sprite.h"
#include "engine/script/script_bindings.h"
#include "game/base/button_buffer.h"
#include "game/base/cursor_mode.h"
#include "game/base/game_screen.h"
#include "game/base/input_listeners.h"
#include "game/base/intervention_request_manager.h"
#include "game/presentation/achievement_manager.h"
#include "game/presentation/board_animation.h"
#include "game/presentation/custom_game.h"
#include "game/presentation/hint_manager.h"
#include "game/presentation/loading_animation.h"
#include "game/presentation/money_animation_emitter.h"
#include "game/presentation/play_pictures.h"
#include "game/presentation/save_notice.h"
#include "game/presentation/spinner_animation.h"
#include "game/view_interfaces/board_hud_controller_interface.h"
#include "game/view_interfaces/board_hud_host.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/board_zoom.h"
#include "game/view_interfaces/game_views.h"
#include "game/view_interfaces/player_view2_interface.h"

class TAnimatedTexture;

class ActionBarView;
class Advisor;
class District;
class BuyView;
class DiceView;
class GameModel;
class PlayerView;
class Player;
class PlayerViewListener;
class QMGameController;
class RentView;
class TradeUnitView;
class TImage;
class TLuaTable;
class TText;

class GameWindow : public CustomGame,
                   public GameScreen,
                   public AchievementListener,
                   public InterventionScreen,
                   public BoardHUDHost {
 public:
  // Fade states of "fade" and "over_fade".
  enum FadeState : int32_t { kFadeOff = 0, kFadingIn = 1, kFadeShown = 2, kFadingOut = 3 };
  static constexpr float kFadeStep = 0.1f;
  static constexpr float kFadeMax = 0.5f;
  // The asset cache's budget per loading frame.
  static constexpr int32_t kLoadBudgetMs = 16;
  // The loading steps that make the code-built views: the buy pop-up, the
  // rent pop-up, the trade-unit wheel, the dice.
  static constexpr int32_t kFirstViewStep = 1;
  static constexpr int32_t kLastViewStep = 4;
  // The game buttons' shared hint box.
  static inline const TVec4 kTooltipBackground{0.95f, 0.95f, 0.95f, 1.0f};
  // The kind of ShowSelectCancel for a taxi ride, cancelled at the player's
  // taxi button; kinds 1 to 5 sit on the action bar's buttons 7, 8, 4, 2
  // and 5.
  static constexpr int kSelectCancelTaxi = 6;
  // Sounds.
  static constexpr int kInGameMusic = 1;
  static constexpr int kTimeOutSound = 47;
  static constexpr int kLastSecondSound = 45;
  static constexpr int kAchievementSound = 49;
  // The board's camera.
  static constexpr float kWorldLeft = 0.0f;
  static constexpr float kWorldTop = -400.0f;
  static constexpr float kWorldRight = 3768.0f;
  static constexpr float kWorldBottom = 2426.0f;
  static constexpr float kMinimumZoom = 0.21231422f;
  static constexpr float kMaximumZoom = 1.0f;
  static constexpr int kZoomLevels = 8;
  static inline const TVec2 kZoomOutPoint{1884.0f, 1213.0f};
  static inline const TVec2 kStartPan{0.0f, -84.92569f};
  static constexpr int kIdleAnimation = 1;
  // The lower text's colour, the notices' (240, 252, 248).
  static inline const TVec4 kNoticeColor{0.9411765f, 0.9882353f, 0.972549f, 1.0f};
  static constexpr const char* kLayoutScript = "scripts/kestrane_game.lua";

  GameWindow();
  ~GameWindow() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "GameWindow"; }
  // Its own identity or TWindow's, none between.
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  // The live game screen: the first initialised, until it closes its game.
  static GameWindow* GetCurrent();

  // [Construction]
  void Init(TWindowStyle* style) override;
  void PostInit(TWindowStyle* style) override;

  // [Loading] one step per entering frame; StartGame on the last.
  bool EnteringStep() override;
  void AttachController();
  void StartGame();
  // The game log rebuilt from the saved game's lines.
  void ReplayHistory();

  // [Play]
  bool UpdateMode6() override;
  bool UpdateMode9() override;
  void StepGame();
  void RunController();
  void StepFades();
  void OnModeMessage(const TString& message) override { (void)message; }

  // [Input and messages]
  bool OnMouseDown(TPoint point) override;
  bool OnMouseButton(TPoint point, int code) override;
  bool OnMouseUp(TPoint point) override;
  bool OnMouseMove(TPoint point) override;
  bool OnKeyDown(int8_t key, int modifiers) override;
  bool OnKeyUp(int8_t key) override;
  // A pop-up button's message goes to the button buffer; any other message
  // to the input listeners.
  void SendCustomGameMessage(const TString& message) override;

  // [Drawing]
  void Draw() override;
  void PostDraw() override;

  // [Leaving]
  bool LeavingStep() override;
  void OnLeft() override;
  // Lets go of the game: listeners, views, board, keys and the quick-save
  // file; the controller forgets the screen. Once.
  void CloseGame();

  // [Operations for the presenters]
  // Binds the panels among the children of "playerpanels" to the players,
  // in child order, and makes the board through its factory (both done
  // when play starts).
  void BindPlayerPanels();
  void CreateBoardView();
  // Null outside 0..panels - 1.
  PlayerView2Interface* GetPlayerPanel(int player_index) const;
  int GetPlayerPanelCount() const { return static_cast<int>(panels_.size()); }
  // The panels by seat, in place of the layout's (tests put fakes in).
  void SetPlayerPanels(const std::vector<PlayerView2Interface*>& panels) {
    panels_.assign(panels.begin(), panels.end());
  }
  void SelectPlayerPanel(int player_index);
  void ShowPlayerPanels(bool show);
  void RefreshPlayerViews();
  void AddPlayerViewListener(PlayerViewListener* listener);
  void RemovePlayerViewListener(PlayerViewListener* listener);
  void AddInputListener(InputListener* listener) override { input_listeners_.Add(listener); }
  void RemoveInputListener(InputListener* listener) override { input_listeners_.Remove(listener); }
  void AddOverlaySprite(const TSpritePtr& sprite);
  void RemoveOverlaySprite(const TSpritePtr& sprite);
  void AttachBoardHUD();
  void DetachBoardHUD();
  bool HasButton(int32_t id) const { return buttons_ && buttons_->HasButton(id); }
  void RemoveButton(int32_t id) {
    if (buttons_) buttons_->RemoveButton(id);
  }
  void ShowUpperText(const TString& text, const TVec4& color);
  void ShowLowerText(const TString& text, const TVec4& color);
  // A lower line that tells the player what the choice to come is for (a
  // chance card's): the choice keeps it as its own instruction, so that the
  // instruction shows once.
  void ShowLowerInstruction(const TString& text, const TVec4& color);
  // The instruction the lower banner holds; empty when it holds none.
  const TString& GetLowerInstruction() const { return lower_instruction_; }
  // A chance card has just told the player of the space it sends them to
  // (the taxi offer's kind of that space: Go, go to jail), whose notice
  // would say it again; the next taxi offer takes it (-1: none told).
  void SetSpaceToldByCard(int taxi_kind) { space_told_by_card_ = taxi_kind; }
  int TakeSpaceToldByCard() { return std::exchange(space_told_by_card_, -1); }
  // The pieces a free-build card pays for, which the build carries out
  // next: each one's line says it was free. Taking a piece forgets it.
  void NoteFreePieces(std::vector<int> pieces) { free_pieces_ = std::move(pieces); }
  bool TakeFreePiece(int piece) {
    const auto found = std::find(free_pieces_.begin(), free_pieces_.end(), piece);
    if (found == free_pieces_.end()) return false;
    free_pieces_.erase(found);
    return true;
  }
  // Places the shown lower banner clear of the auction's strip and the
  // advisor; each frame, as they come and go.
  void PlaceLowerText();
  void HideUpperText();
  void HidePlayerTurnText();
  // "ui.ingame.playerturn" with the current player's name in capitals (as
  // plain text, never markup), outlined.
  void ShowPlayerTurnText();
  // "save_notice": a save went wrong (the text localised); it hides after a
  // few seconds of play.
  SaveNotice& GetSaveNotice() { return save_notice_; }
  // over: "over_fade", else "fade"; on fades in, off fades out.
  void SetFade(bool on, bool over);
  // Ignored while the game log is shown.
  void SetCursorMode(int32_t mode) override;
  // Whether the human player must confirm spending the amount: the generic
  // dialog is set up then (its text says whether the player's worth covers
  // it). Never for a computer player or a player without money.
  bool ConfirmSpending(int32_t amount, Player* player);
  // The cancel button of a selection, at the control that started it
  // (kinds 1 to 6); any other kind, or show false, hides it.
  void ShowSelectCancel(bool show, int kind);
  bool IsFirstPlayerComputer() const;

  // Accessors.
  QMGameController* GetController() const { return controller_; }
  // Told how long each of the controller's steps took, apart from the rest
  // of the frame (benchmarks); none by default.
  using UpdateTimer = std::function<void(std::chrono::steady_clock::duration)>;
  void SetUpdateTimer(UpdateTimer timer) { update_timer_ = std::move(timer); }
  // Keeps an animation the screen has played loaded while the screen lives:
  // some play again and again (an auction's effect, each auction) and were
  // read from disk each time.
  void KeepLoaded(const std::shared_ptr<TAnimatedTexture>& animation);
  Advisor* GetAdvisor() const { return hints_.GetAdvisor(); }
  BoardViewInterface* GetBoard() const override { return board_.get(); }
  BoardZoom* GetZoomControl() override { return &zoom_; }
  ActionBarViewInterface* GetActionBar() const override { return views_.action_bar; }
  void SetAdvisorPortrait(int kind) override;
  // GameScreen and BoardHUDHost.
  void ClearAdvisorMessages() override;
  const std::shared_ptr<ButtonBuffer>& GetButtonBuffer() const override { return buttons_; }
  // None until the rent pop-up's class exists.
  RentView* GetRentView() const override { return rent_.get(); }
  const std::shared_ptr<InterventionRequestManager>& GetInterventionRequestManager() const {
    return intervention_keys_;
  }
  const std::shared_ptr<BoardHUDControllerInterface>& GetBoardHUDController() const { return hud_; }
  HintManager& GetHintManager() { return hints_; }
  BoardZoom& GetBoardZoom() override { return zoom_; }
  LoadingAnimation& GetLoadingAnimation() { return loading_; }
  SpinnerAnimation& GetSpinnerAnimation() { return spinner_; }
  MoneyAnimationEmitter& GetMoneyEmitter() { return money_; }
  // 0 to 3.
  BoardAnimation& GetBoardAnimation(int index) { return board_animations_[static_cast<size_t>(index)]; }
  TText* GetUpperText() const { return upper_text_; }
  TText* GetLowerText() const { return lower_text_; }
  TText* GetPlayerTurnText() const { return player_turn_text_; }
  TText* GetPausedText() const { return paused_text_; }
  TImage* GetFadeImage() const { return fade_; }
  TImage* GetOverFadeImage() const { return over_fade_; }
  int32_t GetFadeState() const { return fade_state_; }
  int32_t GetOverFadeState() const { return over_fade_state_; }
  int32_t GetCursorMode() const { return cursor_.Get(); }
  std::vector<InputListener*> GetInputListeners() const { return input_listeners_.Get(); }
  const std::vector<TSpritePtr>& GetOverlaySprites() const { return overlay_sprites_; }
  TAssetMap& GetPreloadedImages() { return preloaded_images_; }
  bool IsClosed() const { return closed_; }
  // The in-game windows of the layout by their instance name; null until
  // their classes exist, or when the layout lacks them.
  TWindow* GetBoundWindow(const char* instance_name) const;
  // The views the presenters drive, from the bound windows (tests may put
  // fakes in).
  GameViews& GetViews() { return views_; }

  // [Script functions]
  void OnButtonTaxi(int player_index);
  void OnGameQuit() { GoMainMenu(); }
  void OnGameOver() { GoMainMenu(); }
  void OnActionBarButtonLog();
  void OnActionBarButtonMenu();

  // AchievementListener: sound 49, then the pop-up shows it.
  void OnAchievementUnlocked(const AchievementNotification& notification) override;

  // InterventionScreen.
  GameModel* GetInterventionModel() override;
  void ShowInterventionIcon(int player_index, bool shown) override;

  // BoardHUDHost (the cursor and the zoom above).
  const District* FindDistrict(int district_id) const override;

 private:
  struct BoundWindow {
    const char* name;
    TWindow* window;
  };

  GameModel* Model() const;
  void BindWindows();
  // The views of the bound windows that implement their interfaces.
  void BindViews();
  void RegisterPreloadedImages();
  // The code-built views of the in-game windows, one per loading step
  // (those not made yet), or all of them; then one sprite panel per player.
  void MakeInGameView(int step);
  void MakeInGameViews();
  void MakePlayerViews();
  void ReleaseInGameViews();
  // One fade image by one step of its state.
  static void StepFade(TImage* image, int32_t& state);
  static void ShowText(TText* text, const TString& label, const TVec4& color);
  // The game log is shown.
  bool IsLogShown() const;

  QMGameController* controller_ = nullptr;
  UpdateTimer update_timer_;
  std::vector<std::shared_ptr<TAnimatedTexture>> kept_animations_;
  std::vector<BoundWindow> bound_;
  GameViews views_;
  std::unique_ptr<BoardViewInterface> board_;
  std::deque<PlayerView2Interface*> panels_;
  TText* player_turn_text_ = nullptr;
  TText* paused_text_ = nullptr;
  TText* lower_text_ = nullptr;
  // The lower banner's place in the layout, which an auction's strip covers.
  int32_t lower_text_top_ = 0;
  // What ShowLowerInstruction left there, until the lower text changes.
  TString lower_instruction_;
  int space_told_by_card_ = -1;
  // The action bar's button whose slot the selection's cancel covers; 0
  // for none.
  int select_cancel_slot_ = 0;
  std::vector<int> free_pieces_;
  TText* upper_text_ = nullptr;
  std::shared_ptr<ButtonBuffer> buttons_;
  InputListeners input_listeners_;
  std::shared_ptr<InterventionRequestManager> intervention_keys_;
  bool closed_ = false;
  std::unique_ptr<TLuaTable> board_layout_;
  CursorMode cursor_;
  HintManager hints_;
  int32_t fade_state_ = kFadeOff;
  int32_t over_fade_state_ = kFadeOff;
  TImage* fade_ = nullptr;
  TImage* over_fade_ = nullptr;
  TAssetMap preloaded_images_;
  // What play first shows, loaded after the cache's lists.
  PlayPictures play_pictures_;
  std::shared_ptr<BoardHUDControllerInterface> hud_;
  BoardZoom zoom_;
  std::vector<TSpritePtr> overlay_sprites_;
  LoadingAnimation loading_;
  SaveNotice save_notice_;
  SpinnerAnimation spinner_;
  MoneyAnimationEmitter money_;
  std::array<BoardAnimation, 4> board_animations_;
  std::unique_ptr<DiceView> dice_;
  std::unique_ptr<BuyView> buy_;
  std::unique_ptr<RentView> rent_;
  std::unique_ptr<TradeUnitView> trade_unit_;
  std::vector<std::unique_ptr<PlayerView>> player_views_;
  TScriptBindings bindings_;
};
