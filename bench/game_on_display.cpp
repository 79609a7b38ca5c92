// What a game of four computer players costs on the real display: the
// program's own start-up and main routine (SDL window, OpenGL, the dummy
// audio driver, the generated assets), driven from a platform task: the
// main menu left idle, "New game" with four computer rows, "Start", the
// game played for a while, Escape to the pause menu left idle, quit to the
// menus. Aims, on Mesa's software OpenGL:
//   resident memory during the game                   at most 225 MiB
//   resident memory on the menus after the game       within 20 MiB of before it
//   drawing work per frame in the game (fragments)    at most 1.3 M
//   the longest frame after the loading screen        at most 3 times the
//                                                     game's median frame
//   the idle main menu                                at most 0.25 cores
//   the paused game                                   at most 0.02 cores
//   the platform's task list                          no larger at the end of
//                                                     play than after a minute
// Fragments are counted with an occlusion query around each frame (the
// present's scaled copy of the picture into the window included). The
// count starts on the loading screen, and what it counts there is dropped:
// Mesa makes its drawing code anew for counting, and the loading screen's
// unseen first frame of play is where that code is made, so that no frame
// of play pays for the bench's counting (the program counts nothing). CPU
// is measured with getrusage (every thread of the process: run with
// LP_NUM_THREADS=0 so that Mesa draws on the main thread). CPU depends on
// the machine's load; fragments, bytes, task counts and wake-ups per second
// do not. Memory is in MiB, printed and in the counters, whose names
// (game_MB and the rest) stay as they were. A frame is the time from one
// drawing to the next; those after the loading screen start with the first
// drawing once the screen has left its loading steps.
// KESTRANE_BENCH_GAME_SECONDS sets how long the game is played (90); a game
// of five minutes or more also gives its largest resident memory over the
// first five, where a long game's growth shows apart from its start.
//
// Needs an X server: LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0 xvfb-run -a
// build/bench/bench_game_on_display
#include <SDL2/SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/frame_record.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/task.h"
#include "engine/foundation/task_list.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/file_system.h"
#include "engine/platform/synthetic_input.h"
#include "engine/startup/tests/support/reference_frame.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "gen_src/PlayerData.pb.h"
#include "src/configure_engine_settings.h"
#include "src/game_main.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGameResidentAimMb = 225;
constexpr double kAfterGameAimMb = 20;
constexpr double kFragmentsAim = 1.3e6;
constexpr double kLongestFrameAimMedians = 3;
constexpr double kIdleMenuAimCores = 0.25;
constexpr double kPausedAimCores = 0.02;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The fragments shaded (the drawing work: those an alpha test then drops
// included) and the samples written, counted around each frame.
class FragmentCounter {
 public:
  struct Counts {
    double shaded = 0;
    double written = 0;
  };
  bool Available() {
    if (!looked_up_) {
      looked_up_ = true;
      gen_ = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
      begin_ = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
      end_ = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
      result_ = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
      if (gen_ && begin_ && end_ && result_) gen_(2, queries_);
    }
    return queries_[0] != 0;
  }
  void Begin() {
    if (active_ || !Available()) return;
    begin_(kShaded, queries_[0]);
    begin_(GL_SAMPLES_PASSED, queries_[1]);
    active_ = true;
  }
  // The counts of the frame begun; false without one.
  bool End(Counts* counts) {
    if (!active_) return false;
    active_ = false;
    end_(kShaded);
    end_(GL_SAMPLES_PASSED);
    GLuint shaded = 0;
    GLuint written = 0;
    result_(queries_[0], GL_QUERY_RESULT, &shaded);
    result_(queries_[1], GL_QUERY_RESULT, &written);
    counts->shaded = shaded;
    counts->written = written;
    return true;
  }

 private:
  // GL_FRAGMENT_SHADER_INVOCATIONS of the pipeline statistics queries.
  static constexpr GLenum kShaded = 0x82F4;
  bool looked_up_ = false;
  bool active_ = false;
  GLuint queries_[2] = {0, 0};
  PFNGLGENQUERIESPROC gen_ = nullptr;
  PFNGLBEGINQUERYPROC begin_ = nullptr;
  PFNGLENDQUERYPROC end_ = nullptr;
  PFNGLGETQUERYOBJECTUIVPROC result_ = nullptr;
};

// What a stretch of the run cost.
struct Stretch {
  Clock::time_point started;
  double cpu = 0;
  long wakes = 0;
  long frames = 0;
  void Start(long wake_count, long frame_count) {
    started = Clock::now();
    cpu = CpuSeconds();
    wakes = wake_count;
    frames = frame_count;
  }
  double Wall() const { return Seconds(Clock::now() - started); }
};

struct Figures {
  bool reached_game = false;
  bool reached_pause = false;
  bool reached_menus_again = false;
  double menus_resident_mb = 0;
  double idle_menu_cores = 0;
  double idle_menu_wakes = 0;
  double idle_menu_frames = 0;
  double game_resident_mb = 0;
  double five_minutes_resident_mb = 0;
  double game_cores = 0;
  double game_frames_per_second = 0;
  double game_cpu_ms_per_frame = 0;
  double game_fragments_per_frame = 0;
  double game_written_per_frame = 0;
  int tasks_after_a_minute = -1;
  int tasks_at_end = 0;
  double played_seconds = 0;
  double paused_cores = 0;
  double paused_wakes = 0;
  double paused_frames = 0;
  double after_game_resident_mb = 0;
  double median_frame_ms = 0;
  double longest_frame_ms = 0;
  double first_frame_ms = 0;
  // The longest frames: their number after the loading screen, length and
  // CPU time (far less than the length: the machine was busy elsewhere).
  std::vector<FrameRecord::Frame> longest_frames;
};

TWindow* ShownWindow(TWindow* window, const char* name) {
  if (!window || !window->IsShown()) return nullptr;
  if (window->GetName() == name && window->IsShownUpToModal()) return window;
  for (TWindow* child : window->GetChildren()) {
    if (TWindow* found = ShownWindow(child, name)) return found;
  }
  return nullptr;
}

bool TopModalIs(TWindowManager* manager, const char* name) {
  TModalWindow* top = manager->GetTopModal();
  return top && top->GetName() == name;
}

// Drives the program through its stages and measures each.
class Driver : public TTask {
 public:
  Driver(TPlatform* platform, Figures* figures, double game_seconds)
      : platform_(platform), figures_(figures), game_seconds_(game_seconds) {}

  // It only watches: the loop need not wake for it.
  uint32_t MsUntilReady(uint32_t longest) const override { return longest; }

  bool Ready(int pass) override {
    if (pass == 1) {
      ++frames_;
      TimeFrame();
      if (stage_ == kLoading || stage_ == kGame) fragments_.Begin();
      return false;
    }
    return true;
  }

  bool DoTask() override {
    ++wakes_;
    FragmentCounter::Counts counts;
    // The loading screen's count runs on over its frames, the unseen one
    // among them, until play.
    if (stage_ == kGame && fragments_.End(&counts)) {
      shaded_sum_ += counts.shaded;
      written_sum_ += counts.written;
      ++fragment_frames_;
    }
    TWindowManager* manager = platform_->GetWindowManager();
    if (!manager) return true;
    if (press_due_) {
      press_due_ = false;
      PushSyntheticMouseButton(true, press_x_, press_y_);
      PushSyntheticMouseButton(false, press_x_, press_y_);
      return true;
    }
    if (manager->IsInactive()) {
      if (wakes_ % 50 == 0) TakeSyntheticFocus();
      return true;
    }
    if (Seconds(Clock::now() - stage_started_) > kStageCapSeconds && stage_ != kGame) return Finish();
    switch (stage_) {
      case kMenus:
        if (!TopModalIs(manager, "KestraneMenusDlg") || !ShownWindow(manager->GetTopModal(), "btn.new")) return true;
        Next(kSettleMenus);
        return true;
      case kSettleMenus:
        if (Seconds(Clock::now() - stage_started_) < kSettleSeconds) return true;
        figures_->menus_resident_mb = ResidentMb();
        Next(kIdleMenus);
        return true;
      case kIdleMenus:
        if (stretch_.Wall() < kIdleSeconds) return true;
        figures_->idle_menu_cores = Cores();
        figures_->idle_menu_wakes = (wakes_ - stretch_.wakes) / stretch_.Wall();
        figures_->idle_menu_frames = (frames_ - stretch_.frames) / stretch_.Wall();
        // A stored player: the set-up opens on its rows.
        KestraneGame::Instance()->GetProfiles().AddProfile(kProfileHuman)->GetPlayer()->GetData()->set_setup_name("Ann");
        Click(manager, "btn.new");
        Next(kSetup);
        return true;
      case kSetup:
        if (!ShownWindow(manager->GetTopModal(), "setupmenu")) return true;
        manager->GetScript()->DoLuaString("OnSetupChoosePlayerType(1, 1) OnSetupChoosePlayerType(3, 1)");
        Next(kRow4);
        return true;
      case kRow4:
        if (Seconds(Clock::now() - stage_started_) < 1) return true;
        manager->GetScript()->DoLuaString("OnSetupChoosePlayerType(4, 1)");
        Next(kStart);
        return true;
      case kStart:
        if (Seconds(Clock::now() - stage_started_) < 1) return true;
        if (!ShownWindow(manager->GetTopModal(), "start")) return true;
        Click(manager, "start");
        Next(kLoading);
        return true;
      case kLoading: {
        GameWindow* screen = GameWindow::GetCurrent();
        if (!screen || screen->GetMode() != CustomGame::kModePlay) {
          if (Seconds(Clock::now() - stage_started_) > 20 && stage_ == kLoading && !TopModalIs(manager, "KestraneGameDlg"))
            Click(manager, "start");
          return true;
        }
        figures_->reached_game = true;
        fragments_.End(&counts);
        Next(kGame);
        return true;
      }
      case kGame: {
        const double played = stretch_.Wall();
        figures_->game_resident_mb = std::max(figures_->game_resident_mb, ResidentMb());
        if (played < kFiveMinutes) figures_->five_minutes_resident_mb = figures_->game_resident_mb;
        if (figures_->tasks_after_a_minute < 0 && played >= 60)
          figures_->tasks_after_a_minute = platform_->GetTaskList()->Count();
        if (played < game_seconds_ && GameWindow::GetCurrent()) return true;
        figures_->played_seconds = played;
        figures_->tasks_at_end = platform_->GetTaskList()->Count();
        const long frames = frames_ - stretch_.frames;
        figures_->game_cores = Cores();
        figures_->game_frames_per_second = frames / played;
        figures_->game_cpu_ms_per_frame = frames ? (CpuSeconds() - stretch_.cpu) * 1000 / frames : 0;
        figures_->game_fragments_per_frame = fragment_frames_ ? shaded_sum_ / fragment_frames_ : 0;
        figures_->game_written_per_frame = fragment_frames_ ? written_sum_ / fragment_frames_ : 0;
        figures_->first_frame_ms = frames_timed_.FirstMs();
        figures_->longest_frame_ms = frames_timed_.LongestMs();
        figures_->median_frame_ms = frames_timed_.MedianMs();
        figures_->longest_frames = frames_timed_.Longest();
        Next(kPausing);
        return true;
      }
      case kPausing:
        if (ShownWindow(manager->GetTopModal(), "pause_quit")) {
          figures_->reached_pause = true;
          Next(kSettlePause);
          return true;
        }
        if (wakes_ % 120 == 0) {
          PushSyntheticKey(true, TSyntheticKey::kEscape);
          PushSyntheticKey(false, TSyntheticKey::kEscape);
        }
        return true;
      case kSettlePause:
        if (Seconds(Clock::now() - stage_started_) < kSettleSeconds) return true;
        Next(kPaused);
        return true;
      case kPaused:
        if (stretch_.Wall() < kIdleSeconds) return true;
        figures_->paused_cores = Cores();
        figures_->paused_wakes = (wakes_ - stretch_.wakes) / stretch_.Wall();
        figures_->paused_frames = (frames_ - stretch_.frames) / stretch_.Wall();
        Click(manager, "pause_quit");
        Next(kQuitting);
        return true;
      case kQuitting:
        if (!TopModalIs(manager, "KestraneMenusDlg")) {
          if (Seconds(Clock::now() - stage_started_) > 5 && ShownWindow(manager->GetTopModal(), "pause_quit")) {
            Click(manager, "pause_quit");
            stage_started_ = Clock::now();
          }
          return true;
        }
        Next(kSettleAfter);
        return true;
      case kSettleAfter:
        if (Seconds(Clock::now() - stage_started_) < kSettleSeconds) return true;
        figures_->reached_menus_again = true;
        figures_->after_game_resident_mb = ResidentMb();
        return Finish();
    }
    return true;
  }

 private:
  enum Stage {
    kMenus,
    kSettleMenus,
    kIdleMenus,
    kSetup,
    kRow4,
    kStart,
    kLoading,
    kGame,
    kPausing,
    kSettlePause,
    kPaused,
    kQuitting,
    kSettleAfter,
  };
  static constexpr double kSettleSeconds = 3;
  static constexpr double kIdleSeconds = 6;
  static constexpr double kStageCapSeconds = 60;
  static constexpr double kFiveMinutes = 300;

  double Cores() const { return (CpuSeconds() - stretch_.cpu) / stretch_.Wall(); }
  // Called as each frame's drawing begins: the frame before ends here. The
  // game screen has left its loading steps when a drawing begins with it
  // past its entering phase; that drawing is the first to show the board.
  void TimeFrame() {
    const Clock::time_point now = Clock::now();
    const double cpu = CpuSeconds();
    if (timing_frame_) frames_timed_.Add(Seconds(now - frame_started_) * 1000, (cpu - frame_started_cpu_) * 1000);
    frame_started_ = now;
    frame_started_cpu_ = cpu;
    const GameWindow* screen = GameWindow::GetCurrent();
    timing_frame_ = (stage_ == kLoading || stage_ == kGame) && screen &&
                    screen->GetPhase() != CustomWindow::kPhaseEntering;
  }
  void Next(Stage stage) {
    stage_ = stage;
    stage_started_ = Clock::now();
    stretch_.Start(wakes_, frames_);
  }
  // A click at the window's centre, where the display shows it: the mouse
  // moves there now and presses on the next pass.
  void Click(TWindowManager* manager, const char* name) {
    TWindow* window = ShownWindow(manager->GetTopModal(), name);
    if (!window) return;
    const TRect rect = window->GetScreenRect();
    const DxRect shown = reference_frame::PresentRect();
    press_x_ = shown.left + (rect.left + rect.right) / 2 * shown.Width() / reference_frame::kFrameWidth;
    press_y_ = shown.top + (rect.top + rect.bottom) / 2 * shown.Height() / reference_frame::kFrameHeight;
    PushSyntheticMouseMove(press_x_, press_y_);
    PushSyntheticMouseMove(press_x_, press_y_);
    press_due_ = true;
  }
  bool Finish() {
    platform_->PostQuitMessage(0);
    return false;
  }

  TPlatform* platform_;
  Figures* figures_;
  double game_seconds_;
  Stage stage_ = kMenus;
  Clock::time_point stage_started_ = Clock::now();
  Stretch stretch_;
  long wakes_ = 0;
  long frames_ = 0;
  FragmentCounter fragments_;
  double shaded_sum_ = 0;
  double written_sum_ = 0;
  long fragment_frames_ = 0;
  Clock::time_point frame_started_;
  bool timing_frame_ = false;
  double frame_started_cpu_ = 0;
  FrameRecord frames_timed_{5};
  bool press_due_ = false;
  int press_x_ = 0;
  int press_y_ = 0;
};

Figures* g_figures = nullptr;
double g_game_seconds = 90;

int DrivenGameMain(TPlatform* platform, const TString& command_line) {
  platform->AddTask(new Driver(platform, g_figures, g_game_seconds));
  return GameMain(platform, command_line);
}

void Line(const char* what, double value, const char* unit, const std::string& aim) {
  std::printf("  %-44s %10.2f %-6s %s\n", what, value, unit, aim.c_str());
}

void Print(const Figures& f) {
  char aim[160];
  std::printf("\nA four-computer game on the real display (CPU figures depend on the machine's load)\n");
  Line("resident on the main menu", f.menus_resident_mb, "MiB", "");
  std::snprintf(aim, sizeof aim, "aim <= %.2f", kIdleMenuAimCores);
  Line("idle main menu", f.idle_menu_cores, "cores", aim);
  Line("  its wake-ups", f.idle_menu_wakes, "/s", "");
  Line("  its frames drawn", f.idle_menu_frames, "/s", "");
  std::snprintf(aim, sizeof aim, "aim <= %.0f", kGameResidentAimMb);
  Line("resident during the game (largest)", f.game_resident_mb, "MiB", aim);
  if (f.played_seconds >= 300) Line("  over its first five minutes", f.five_minutes_resident_mb, "MiB", aim);
  std::snprintf(aim, sizeof aim, "aim <= %.2f M", kFragmentsAim / 1e6);
  Line("fragments shaded per frame in the game", f.game_fragments_per_frame / 1e6, "M", aim);
  Line("  samples written per frame", f.game_written_per_frame / 1e6, "M", "");
  Line("CPU per frame in the game", f.game_cpu_ms_per_frame, "ms", "");
  Line("median frame after the loading screen", f.median_frame_ms, "ms", "");
  std::snprintf(aim, sizeof aim, "aim <= %.1f (%.0f times the median)",
                f.median_frame_ms * kLongestFrameAimMedians, kLongestFrameAimMedians);
  Line("longest frame after the loading screen", f.longest_frame_ms, "ms", aim);
  std::snprintf(aim, sizeof aim, "aim <= %.0f", kLongestFrameAimMedians);
  Line("  longest against the median", f.median_frame_ms > 0 ? f.longest_frame_ms / f.median_frame_ms : 0, "times",
       aim);
  Line("  the first frame of play", f.first_frame_ms, "ms", "");
  for (const FrameRecord::Frame& frame : f.longest_frames) {
    char what[64];
    std::snprintf(what, sizeof what, "  a longest: frame %zu of play", frame.number);
    std::snprintf(aim, sizeof aim, "%.1f ms of CPU", frame.cpu_ms);
    Line(what, frame.ms, "ms", aim);
  }
  Line("game", f.game_cores, "cores", "");
  Line("  its frames drawn", f.game_frames_per_second, "/s", "");
  Line("seconds played", f.played_seconds, "s", "");
  Line("platform tasks after a minute of play", f.tasks_after_a_minute, "", "");
  Line("platform tasks at the end of play", f.tasks_at_end, "", "aim: no more than after a minute");
  std::snprintf(aim, sizeof aim, "aim <= %.2f", kPausedAimCores);
  Line("paused game", f.paused_cores, "cores", aim);
  Line("  its wake-ups", f.paused_wakes, "/s", "");
  Line("  its frames drawn", f.paused_frames, "/s", "");
  std::snprintf(aim, sizeof aim, "aim <= %.1f (within %.0f of the menus')", f.menus_resident_mb + kAfterGameAimMb,
                kAfterGameAimMb);
  Line("resident on the menus after the game", f.after_game_resident_mb, "MiB", aim);
  std::fflush(stdout);
}

void BM_FourComputerGameOnTheDisplay(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("needs an X display");
    return;
  }
  if (const char* seconds = getenv("KESTRANE_BENCH_GAME_SECONDS")) g_game_seconds = std::max(10.0, atof(seconds));
  TempFolder folder;
  const std::string program_folder = folder.Path() + "/program";
  std::filesystem::create_directory(program_folder);
  std::filesystem::create_directory(folder.Path() + "/data");
  std::filesystem::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, program_folder + "/assets");
  const std::string start_folder = platform::CurrentDirectory();
  SetGameMainShutsDownProtobuf(false);
  Figures figures;
  for (auto _ : state) {
    g_figures = &figures;
    ConfigureEngineSettings();
    reference_frame::RunEngine(program_folder, folder.Path() + "/data", &DrivenGameMain);
    platform::ChangeDirectory(start_folder);
    g_figures = nullptr;
  }
  if (!figures.reached_game || !figures.reached_pause || !figures.reached_menus_again) {
    state.SkipWithError(!figures.reached_game    ? "the game screen never played"
                        : !figures.reached_pause ? "the pause menu never showed"
                                                 : "the menus never came back");
  }
  Print(figures);
  state.counters["menus_MB"] = figures.menus_resident_mb;
  state.counters["idle_menu_cores"] = figures.idle_menu_cores;
  state.counters["game_MB"] = figures.game_resident_mb;
  state.counters["game_fragments_M"] = figures.game_fragments_per_frame / 1e6;
  state.counters["game_cpu_ms_per_frame"] = figures.game_cpu_ms_per_frame;
  state.counters["median_frame_ms"] = figures.median_frame_ms;
  state.counters["longest_frame_ms"] = figures.longest_frame_ms;
  state.counters["paused_cores"] = figures.paused_cores;
  state.counters["paused_wakeups"] = figures.paused_wakes;
  state.counters["after_game_MB"] = figures.after_game_resident_mb;
  state.counters["tasks_minute"] = figures.tasks_after_a_minute;
  state.counters["tasks_end"] = figures.tasks_at_end;
}

}  // namespace

BENCHMARK(BM_FourComputerGameOnTheDisplay)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_MAIN();
