#include "engine/platform/http_session.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace {

struct Session {
  std::mutex lock;
  std::condition_variable workers_done;
  int workers = 0;
  bool library_open = false;
  bool exit_handler_set = false;
  std::atomic<bool> stopping{false};
};

// Never destroyed: a worker that outlives a failed shut-down still counts
// itself out here, after every other static may be gone.
Session& TheSession() {
  static Session* session = new Session;
  return *session;
}

void ShutdownAtExit() { ShutdownHttpSession(); }

// Called with the lock held.
void SetExitHandlerOnce(Session& session) {
  if (session.exit_handler_set) return;
  session.exit_handler_set = true;
  std::atexit(ShutdownAtExit);
}

}  // namespace

bool OpenHttpSession() {
  Session& session = TheSession();
  std::lock_guard<std::mutex> hold(session.lock);
  if (session.library_open) return true;
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
  session.library_open = true;
  SetExitHandlerOnce(session);
  return true;
}

bool StartHttpWorker(std::function<void()> work) {
  Session& session = TheSession();
  {
    std::lock_guard<std::mutex> hold(session.lock);
    if (session.stopping.load(std::memory_order_acquire)) return false;
    SetExitHandlerOnce(session);
    ++session.workers;
  }
  auto run = [&session](std::function<void()> job) {
    job();
    // What the job holds (its request, its answer) goes before the worker
    // counts itself out, so a shut-down that saw it end leaves nothing behind.
    job = nullptr;
    std::lock_guard<std::mutex> hold(session.lock);
    --session.workers;
    session.workers_done.notify_all();
  };
  try {
    std::thread(run, std::move(work)).detach();
  } catch (const std::system_error&) {
    std::lock_guard<std::mutex> hold(session.lock);
    --session.workers;
    session.workers_done.notify_all();
    return false;
  }
  return true;
}

bool HttpSessionStopping() { return TheSession().stopping.load(std::memory_order_acquire); }

bool ShutdownHttpSession(std::chrono::milliseconds wait) {
  Session& session = TheSession();
  std::unique_lock<std::mutex> hold(session.lock);
  session.stopping.store(true, std::memory_order_release);
  if (!session.workers_done.wait_for(hold, wait, [&session] { return session.workers == 0; })) return false;
  if (session.library_open) {
    curl_global_cleanup();
    session.library_open = false;
  }
  session.stopping.store(false, std::memory_order_release);
  return true;
}

int RunningHttpWorkers() {
  Session& session = TheSession();
  std::lock_guard<std::mutex> hold(session.lock);
  return session.workers;
}
