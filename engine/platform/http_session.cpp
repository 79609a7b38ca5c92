#include "engine/platform/http_session.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// How long an idle worker waits for more work before it ends.
constexpr std::chrono::seconds kIdleWorkerLifetime{10};

struct Session {
  std::mutex lock;
  std::condition_variable work_ready;    // work queued, or a shut-down began
  std::condition_variable workers_done;  // a worker ended
  std::deque<std::function<void()>> queue;
  int workers = 0;  // threads alive
  int idle = 0;     // threads waiting for work
  // Worker threads are joined, not detached: a thread that has left its loop
  // still runs its thread-local clean-up (the TLS library's among it), and
  // only a join says that has ended.
  std::list<std::thread> threads;
  std::vector<std::thread::id> finished;  // left their loop, not yet joined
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

// Runs queued work until the queue is empty and either a shut-down began or
// no work came for kIdleWorkerLifetime. Work queued during a shut-down still
// runs (its transfer stops at once), so that no request is left unanswered.
void WorkerLoop(Session& session) {
  std::unique_lock<std::mutex> hold(session.lock);
  while (true) {
    if (session.queue.empty()) {
      if (session.stopping.load(std::memory_order_acquire)) break;
      ++session.idle;
      const bool woken = session.work_ready.wait_for(hold, kIdleWorkerLifetime, [&session] {
        return !session.queue.empty() || session.stopping.load(std::memory_order_acquire);
      });
      --session.idle;
      if (!woken) break;
      continue;
    }
    std::function<void()> work = std::move(session.queue.front());
    session.queue.pop_front();
    hold.unlock();
    work();
    work = nullptr;  // what it holds goes before the worker counts as idle or ended
    hold.lock();
  }
  --session.workers;
  session.finished.push_back(std::this_thread::get_id());
  session.workers_done.notify_all();
}

// Called with the lock held. A finished worker no longer takes the lock, so
// joining it here cannot wait on this thread.
void JoinFinishedWorkers(Session& session) {
  for (const std::thread::id id : session.finished) {
    for (auto it = session.threads.begin(); it != session.threads.end(); ++it) {
      if (it->get_id() != id) continue;
      it->join();
      session.threads.erase(it);
      break;
    }
  }
  session.finished.clear();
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

bool RunOnHttpWorker(std::function<void()> work) {
  Session& session = TheSession();
  std::lock_guard<std::mutex> hold(session.lock);
  if (session.stopping.load(std::memory_order_acquire)) return false;
  SetExitHandlerOnce(session);
  session.queue.push_back(std::move(work));
  // Each queued piece of work needs a worker of its own.
  if (session.queue.size() <= static_cast<size_t>(session.idle)) {
    session.work_ready.notify_one();
    return true;
  }
  JoinFinishedWorkers(session);
  try {
    session.threads.emplace_back(WorkerLoop, std::ref(session));
  } catch (const std::system_error&) {
    session.queue.pop_back();
    return false;
  }
  ++session.workers;
  return true;
}

bool HttpSessionStopping() { return TheSession().stopping.load(std::memory_order_acquire); }

bool ShutdownHttpSession(std::chrono::milliseconds wait) {
  Session& session = TheSession();
  std::unique_lock<std::mutex> hold(session.lock);
  session.stopping.store(true, std::memory_order_release);
  session.work_ready.notify_all();
  if (!session.workers_done.wait_for(hold, wait, [&session] { return session.workers == 0; })) return false;
  JoinFinishedWorkers(session);
  if (session.library_open) {
    curl_global_cleanup();
    session.library_open = false;
  }
  session.stopping.store(false, std::memory_order_release);
  return true;
}

int HttpWorkerThreads() {
  Session& session = TheSession();
  std::lock_guard<std::mutex> hold(session.lock);
  return session.workers;
}
