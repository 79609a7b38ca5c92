#pragma once
// A native layer for tests, fuzz targets and benchmarks. The window, its
// events, the clipboard, the host, the web-page opener and the raise
// requests are in-memory fakes the test owns and reads; what the engine
// gets are stand-ins that forward to them and record in the log when they
// are made, used and let go. Time moves only when the engine sleeps or the
// test says so.
#include <memory>
#include <string>

#include "engine/foundation/trace_log.h"
#include "engine/platform/fake_desktop.h"
#include "engine/platform/fake_host_channel.h"
#include "engine/platform/fake_native_event_source.h"
#include "engine/startup/native_layer.h"
#include "engine/startup/recording_log.h"

class TFakeNativeLayer : public TNativeLayer {
 public:
  explicit TFakeNativeLayer(TRecordingLog* log = nullptr) : log_(log) {}

  std::string ProgramPath() override { return program_path; }
  uint32_t Milliseconds() override { return now; }
  void Sleep(uint32_t milliseconds) override { now += milliseconds; }
  TInstanceCheck CheckSingleInstance(const TInstanceLockPlace& place,
                                     std::unique_ptr<TRaiseRequests>* lock) override {
    Record(log_, "CheckSingleInstance " + place.name);
    if (!instance_problem.empty()) TraceLog("%s", instance_problem.c_str());
    if (instance == TInstanceCheck::kFirst) *lock = std::make_unique<Lock>(*this);
    return instance;
  }
  std::unique_ptr<THostChannel> OpenHostChannel(int fd) override {
    Record(log_, "OpenHostChannel " + std::to_string(fd));
    if (fd != host_fd) return nullptr;
    return std::make_unique<Host>(host);
  }
  TMainWindowParts CreateMainWindow() override {
    Record(log_, "CreateMainWindow");
    TMainWindowParts parts;
    if (!window_opens) {
      parts.problem = "no display";
      return parts;
    }
    parts.window = std::make_unique<Window>(*this);
    parts.events = std::make_unique<Events>(events);
    parts.clipboard = std::make_unique<Clipboard>(clipboard);
    return parts;
  }
  std::unique_ptr<TUrlLauncher> CreateUrlLauncher(const std::string& program) override {
    Record(log_, "CreateUrlLauncher " + (program.empty() ? std::string("<desktop>") : program));
    return std::make_unique<Urls>(urls);
  }

  // Answers.
  std::string program_path;
  uint32_t now = 100000;
  TInstanceCheck instance = TInstanceCheck::kFirst;
  // Traced by the check, as the real one traces what went wrong.
  std::string instance_problem;
  int host_fd = -1;  // the one descriptor that names the host
  bool window_opens = true;
  // The fakes behind what the engine gets.
  TFakeHostChannel host;
  TFakeNativeWindow window;
  TFakeNativeEventSource events;
  TFakeClipboard clipboard;
  TFakeUrlLauncher urls;
  TFakeRaiseRequests raise_requests;

 private:
  class Lock : public TRaiseRequests {
   public:
    explicit Lock(TFakeNativeLayer& layer) : layer_(layer) {}
    ~Lock() override { Record(layer_.log_, "lock released"); }
    bool TakeRaiseRequest() override { return layer_.raise_requests.TakeRaiseRequest(); }

   private:
    TFakeNativeLayer& layer_;
  };

  class Host : public THostChannel {
   public:
    explicit Host(TFakeHostChannel& host) : host_(host) {}
    bool ReadFrame(THostFrame& frame) override { return host_.ReadFrame(frame); }
    bool SendFrame(const THostFrame& frame) override { return host_.SendFrame(frame); }
    bool IsLost() override { return host_.IsLost(); }

   private:
    TFakeHostChannel& host_;
  };

  // Every request reaches the fake window and the log.
  class Window : public TNativeWindow {
   public:
    explicit Window(TFakeNativeLayer& layer) : layer_(layer), window_(layer.window) {}
    ~Window() override { Note("destroyed"); }
    void Show() override {
      Note("Show");
      window_.Show();
    }
    void Raise() override {
      Note("Raise");
      window_.Raise();
    }
    void BringToFront() override { window_.BringToFront(); }
    void Minimize() override {
      Note("Minimize");
      window_.Minimize();
    }
    void SetTitle(const std::string& title) override {
      Note("SetTitle " + title);
      window_.SetTitle(title);
    }
    void CaptureMouse(bool on) override { window_.CaptureMouse(on); }
    void TakeFocus() override { window_.TakeFocus(); }
    bool HasInputFocus() override { return window_.HasInputFocus(); }
    uint32_t Id() const override { return window_.Id(); }

   private:
    void Note(const std::string& what) { Record(layer_.log_, "window " + what); }
    TFakeNativeLayer& layer_;
    TFakeNativeWindow& window_;
  };

  class Events : public TNativeEventSource {
   public:
    explicit Events(TFakeNativeEventSource& events) : events_(events) {}
    bool Poll(TNativeEvent& event) override { return events_.Poll(event); }

   private:
    TFakeNativeEventSource& events_;
  };

  class Clipboard : public TClipboard {
   public:
    explicit Clipboard(TFakeClipboard& clipboard) : clipboard_(clipboard) {}
    bool SetText(const std::string& text) override { return clipboard_.SetText(text); }
    std::string GetText() override { return clipboard_.GetText(); }

   private:
    TFakeClipboard& clipboard_;
  };

  class Urls : public TUrlLauncher {
   public:
    explicit Urls(TFakeUrlLauncher& urls) : urls_(urls) {}
    bool Open(const std::string& address) override { return urls_.Open(address); }

   private:
    TFakeUrlLauncher& urls_;
  };

  TRecordingLog* log_;
};
