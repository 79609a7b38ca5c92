// TSimpleHttp against the scripted server on 127.0.0.1: what the server
// sees of each request, and what the owner sees of each answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/trace_log.h"
#include "engine/online/simple_http.h"
#include "engine/online/tests/support/fake_http_server.h"
#include "engine/online/tests/support/http_test_support.h"
#include "engine/platform/http_session.h"

namespace {

using namespace std::chrono_literals;

// Bytes of every value, NUL included, so that a length taken from a C
// string would show.
std::string PatternBytes(size_t size) {
  // The factor 7 is odd, so i * 7 runs through all 256 values before it repeats; i / 251 then
  // shifts the pattern by one every 251 bytes. Byte 1 is 7, byte 37 is 259 % 256 = 3, and byte 256
  // is 1 where byte 0 is 0, so data lost or repeated in blocks of 256 would not compare equal.
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
  return bytes;
}

// The trace log in a folder of the test's own.
class TracedHttpTest : public ::testing::Test {
 protected:
  void SetUp() override { SetLogFile(folder_.Path().c_str()); }
  // Runs before folder_ is destroyed, so the log setting does not outlive the folder it names.
  void TearDown() override { SetLogFile(nullptr); }
  // Reads the whole log afresh at each call. A log that cannot be opened gives an empty text, so a
  // check that something is absent needs another that something is present.
  std::string Trace() const {
    std::ifstream in(folder_.Path() + "/" + kLogFileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TempFolder folder_;
};

// Text parameters are added before the number ones, so target and body must list them in that
// order.
struct RequestCase {
  const char* why;
  bool post;
  const char* path;
  std::vector<std::pair<const char*, const char*>> text_params;
  std::vector<std::pair<const char*, int>> int_params;
  const char* method;
  const char* target;
  const char* body;
};

TEST(SimpleHttpRequest, SendsWhatWasBuilt) {
  const RequestCase cases[] = {
      {"a value's space, ampersand and equals sign are escaped; the name is not", true, "/hs",
       {{"v", "a b&c=d"}, {"n&m", "x"}}, {}, "POST", "/hs", "v=a%20b%26c%3Dd&n&m=x"},
      {"a POST without parameters sends an empty body", true, "/hs", {}, {}, "POST", "/hs", ""},
      {"GET parameters go to the address after ? and &", false, "/get", {{"lang", "en"}, {"q", "1/2"}},
       {{"numScores", 500}}, "GET", "/get?lang=en&q=1%2F2&numScores=500", ""},
      {"numbers are written in decimal, negative ones too", true, "/n", {}, {{"a", -42}, {"b", 0}}, "POST", "/n",
       "a=-42&b=0"},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.why);
    TFakeHttpServer server;
    TSimpleHttp http;
    // SetRequest comes first: it begins the request that the parameters are added to. For a POST
    // they form the body, for a GET they extend the target: /get with lang, q and numScores
    // becomes /get?lang=en&q=1%2F2&numScores=500, and the body stays empty.
    http.SetRequest(server.Url(c.path).c_str(), c.post);
    for (const auto& [name, value] : c.text_params) http.AddParam(name, value);
    for (const auto& [name, value] : c.int_params) http.AddParam(name, value);
    http.Start(kHttpNoCacheWrite);
    ASSERT_EQ(WaitForHttpStatus(http), kHttpDone);
    const std::vector<TSeenHttpRequest> seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, c.method);
    EXPECT_EQ(seen[0].target, c.target);
    EXPECT_EQ(seen[0].body, c.body);
    EXPECT_EQ(seen[0].Header("User-Agent"), "varav");
    EXPECT_FALSE(seen[0].HasHeader("Expect"));
    if (c.post) {
      EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded");
      // The expected bodies hold no NUL, so strlen gives their length; a POST without parameters
      // must still say 0.
      EXPECT_EQ(seen[0].Header("Content-Length"), std::to_string(std::strlen(c.body)));
    } else {
      EXPECT_FALSE(seen[0].HasHeader("Content-Type"));
    }
  }
}

// A body large enough that a client might ask "Expect: 100-continue" first.
TEST(SimpleHttpRequest, LargeBodyGoesWithoutExpect) {
  TFakeHttpServer server;
  TSimpleHttp http;
  // 1,572,864 bytes; the body is four longer for the name and equals sign. The letter x needs no
  // escape, so the value arrives unchanged.
  const std::string value(1536 * 1024, 'x');
  http.SetRequest(server.Url().c_str(), true);
  http.AddParam("big", value.c_str());
  http.Start(0);
  ASSERT_EQ(WaitForHttpStatus(http), kHttpDone);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].body, "big=" + value);
  EXPECT_FALSE(server.Requests()[0].HasHeader("Expect"));
}

struct AnswerCase {
  const char* why;
  TFakeHttpStep step;
  int status;
  std::string data;  // compared when status is kHttpDone
};

TEST(SimpleHttpAnswer, StatusAndDataFollowTheServer) {
  const std::string one_mib = PatternBytes(size_t{1} << 20);
  // The largest answer held in memory, 4 MiB or 4,194,304 bytes. One more byte turns the request
  // into a failure rather than a shortened answer.
  const std::string cap = PatternBytes(kHttpMaxMemoryAnswer);
  const AnswerCase cases[] = {
      {"an empty answer is done and empty", TFakeHttpStep::Answer(200, ""), kHttpDone, ""},
      {"1 MiB arrives whole, NUL bytes included", TFakeHttpStep::Answer(200, one_mib), kHttpDone, one_mib},
      {"exactly the 4 MiB limit is kept", TFakeHttpStep::Answer(200, cap), kHttpDone, cap},
      {"one byte over the limit fails", TFakeHttpStep::Answer(200, cap + "x"), kHttpFailed, ""},
      {"5 MiB fails", TFakeHttpStep::Answer(200, PatternBytes(5 << 20)), kHttpFailed, ""},
      {"an answer closed early fails", TFakeHttpStep::CutShort("<hiscore>", 1000), kHttpFailed, ""},
      {"an HTTP error status still delivers its body", TFakeHttpStep::Answer(500, "<hiscore><message>down"),
       kHttpDone, "<hiscore><message>down"},
      {"a missing page too", TFakeHttpStep::Answer(404, "gone"), kHttpDone, "gone"},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.why);
    TFakeHttpServer server({c.step});
    TSimpleHttp http;
    http.SetRequest(server.Url("/a").c_str(), true);
    http.AddParam("action", "get");
    http.Start(kHttpNoCacheWrite);
    const int status = WaitForHttpStatus(http);
    ASSERT_EQ(status, c.status);
    // Leaves time for a late change by the worker to show; a result, once final, may not move.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(http.GetStatus(), status) << "a final status stays";
    if (status == kHttpDone) {
      ASSERT_NE(http.GetData(), nullptr);
      // Fatal, so that memcmp never reads past a shorter answer. The comparison goes by length
      // because the pattern holds NUL bytes.
      ASSERT_EQ(http.GetDataSize(), c.data.size());
      EXPECT_TRUE(std::memcmp(http.GetData(), c.data.data(), c.data.size()) == 0);
      // A NUL follows the data and is not counted in its size, so a text answer can be read as a C
      // string; an empty answer is a pointer to that NUL, not null.
      EXPECT_EQ(http.GetData()[c.data.size()], '\0');
    } else {
      // What arrived before the failure is not handed out: the answer cut short leaves neither the
      // bytes it brought nor a size.
      EXPECT_EQ(http.GetData(), nullptr);
      EXPECT_EQ(http.GetDataSize(), 0u);
    }
  }
}

// A redirect is an answer like any other: its body is delivered and the
// place it names is never asked.
TEST(SimpleHttpAnswer, RedirectIsNotFollowed) {
  TFakeHttpServer elsewhere({TFakeHttpStep::Answer(200, "elsewhere")});
  TFakeHttpServer server({TFakeHttpStep::Redirect(302, elsewhere.Url("/hs"), "moved")});
  TSimpleHttp http;
  http.SetRequest(server.Url().c_str(), true);
  http.AddParam("password", "Pw-7731x");
  http.Start(kHttpCarriesSecret);
  ASSERT_EQ(WaitForHttpStatus(http), kHttpDone);
  EXPECT_STREQ(http.GetData(), "moved");
  EXPECT_EQ(elsewhere.Connections(), 0);
}

TEST(SimpleHttpAnswer, NoStatusWithoutACurrentRequest) {
  TFakeHttpServer server({TFakeHttpStep::Answer(200, "first")});
  TSimpleHttp http;
  EXPECT_EQ(http.GetStatus(), kHttpFailed) << "before any start";
  EXPECT_EQ(http.GetData(), nullptr);
  http.SetRequest(server.Url().c_str(), true);
  http.Start(0);
  ASSERT_EQ(WaitForHttpStatus(http), kHttpDone);
  ASSERT_STREQ(http.GetData(), "first");
  // SetRequest alone, with no Start after it, drops the finished request and its data; the owner
  // must have used the answer before this.
  http.SetRequest(server.Url().c_str(), true);
  EXPECT_EQ(http.GetStatus(), kHttpFailed) << "the finished request was abandoned";
  EXPECT_EQ(http.GetData(), nullptr);
}

TEST_F(TracedHttpTest, ClosedPortFailsWithoutWaitingForATimeOut) {
  TClosedPort port;
  TSimpleHttp http;
  http.SetRequest(port.Url().c_str(), true);
  const auto start = std::chrono::steady_clock::now();
  http.Start(kHttpNoCacheWrite);
  // Refused at once: far below the 15 s connect time-out.
  EXPECT_EQ(WaitForHttpStatus(http, 10s), kHttpFailed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  // The trace names the kind of request: (POST) here, (InternetOpenUrl) for the GET in the next
  // test.
  EXPECT_NE(Trace().find("Error creating connection (POST) 7"), std::string::npos) << Trace();
}

TEST_F(TracedHttpTest, ConnectionTraceNamesTheWay) {
  TClosedPort port;
  TSimpleHttp http;
  http.SetRequest(port.Url().c_str(), false);
  http.Start(0);
  ASSERT_EQ(WaitForHttpStatus(http), kHttpFailed);
  EXPECT_NE(Trace().find("Error creating connection (InternetOpenUrl) 7"), std::string::npos) << Trace();
}

TEST(SimpleHttpAnswer, SilentServerFailsAfterTheStallTimeOut) {
  TFakeHttpServer server({TFakeHttpStep::Silent()});
  TSimpleHttp http;
  // One second instead of the default 30, which would outlast the 20 s wait below.
  http.SetStallTimeout(1);
  http.SetRequest(server.Url().c_str(), true);
  http.Start(0);
  EXPECT_EQ(WaitForHttpStatus(http, 20s), kHttpFailed);
  EXPECT_TRUE(server.WaitForClientCloses(1, 5s));
}

TEST(SimpleHttpAnswer, StalledAnswerFailsAfterTheStallTimeOut) {
  // Here the answer has begun and then stops, so the stall rule must hold in mid-answer as well as
  // before it.
  TFakeHttpServer server({TFakeHttpStep::Hold("", 100000)});
  TSimpleHttp http;
  http.SetStallTimeout(1);
  http.SetRequest(server.Url().c_str(), true);
  http.Start(0);
  EXPECT_EQ(WaitForHttpStatus(http, 20s), kHttpFailed);
  EXPECT_EQ(http.GetData(), nullptr);
}

// Two bytes a second pass the stall rule (under one a second for 30 s) for
// ever: only the request's own deadline ends it, and the connection closes.
TEST_F(TracedHttpTest, TricklingAnswerFailsAtTheTotalDeadline) {
  // At two bytes a second 100000 bytes take 50,000 s, so the answer cannot finish by itself within
  // the test.
  TFakeHttpServer server({TFakeHttpStep::Trickle(100000, 500ms)});
  TSimpleHttp http;
  http.SetTotalTimeout(3);
  http.SetRequest(server.Url().c_str(), true);
  // Taken before Start, so the measured time covers the whole deadline: below 3 s the request gave
  // up early, and 10 s leaves room for a slow machine.
  const auto started = std::chrono::steady_clock::now();
  http.Start(0);
  EXPECT_EQ(WaitForHttpStatus(http, 20s), kHttpFailed);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_GE(took, 3s);
  EXPECT_LT(took, 10s);
  EXPECT_EQ(http.GetData(), nullptr);
  EXPECT_TRUE(server.WaitForClientCloses(1, 5s));
  // The same kHttpFailed comes from a stall, so the trace is what shows that the total deadline
  // ended it.
  EXPECT_NE(Trace().find("no whole answer within 3 s"), std::string::npos) << Trace();
}

class SimpleHttpFileTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(SimpleHttpFileTest, AnswerGoesToTheDestinationFile) {
  const std::string body = PatternBytes(100000);
  TFakeHttpServer server({TFakeHttpStep::Answer(200, body)});
  TSimpleHttp http;
  const std::string file = folder_.Path() + "/answer.bin";
  http.SetRequest(server.Url().c_str(), false, file.c_str());
  http.Start(0);
  ASSERT_EQ(WaitForHttpStatus(http), kHttpDone);
  EXPECT_EQ(http.GetData(), nullptr) << "a file answer is not held in memory";
  std::ifstream in(file, std::ios::binary);
  std::stringstream written;
  written << in.rdbuf();
  // EXPECT_TRUE keeps gtest from printing 100,000 binary bytes when they differ.
  EXPECT_TRUE(written.str() == body);
}

TEST_F(SimpleHttpFileTest, UnwritableDestinationGivesThreeAndSendsNothing) {
  TFakeHttpServer server;
  TSimpleHttp http;
  const std::string file = folder_.Path() + "/no-such-folder/answer.bin";
  http.SetRequest(server.Url().c_str(), false, file.c_str());
  http.Start(0);
  EXPECT_EQ(WaitForHttpStatus(http), kHttpFileNotOpened);
  // The destination is opened before any connection is made, so the server never hears of the
  // request.
  EXPECT_EQ(server.Connections(), 0);
}

// The first request hangs mid-answer; starting the second must close its
// connection promptly, and the second must still complete. Under the
// sanitizers this also shows the abandoned request is freed once, by its
// worker, with nothing touched after.
TEST(SimpleHttpAbandon, SecondStartClosesTheFirstConnection) {
  TFakeHttpServer server({TFakeHttpStep::Hold("<hiscore>", 1000000), TFakeHttpStep::Answer(200, "second")});
  TSimpleHttp http;
  http.SetRequest(server.Url("/1").c_str(), true);
  http.Start(0);
  // The first request must reach the server before the second starts; otherwise the second could
  // meet the held step and never complete.
  ASSERT_TRUE(server.WaitForRequests(1, 10s));
  EXPECT_EQ(http.GetStatus(), kHttpRunning);
  http.SetRequest(server.Url("/2").c_str(), true);
  const auto second_start = std::chrono::steady_clock::now();
  http.Start(0);
  ASSERT_TRUE(server.WaitForClientCloses(1, 10s));
  EXPECT_LE(server.ClientCloseTimes()[0] - second_start, 1s);
  ASSERT_EQ(WaitForHttpStatus(http), kHttpDone);
  EXPECT_STREQ(http.GetData(), "second");
}

TEST(SimpleHttpAbandon, DestructionAndSetRequestCloseTheConnection) {
  TFakeHttpServer server({TFakeHttpStep::Hold("", 1000000)});
  {
    TSimpleHttp http;
    http.SetRequest(server.Url().c_str(), true);
    http.Start(0);
    // The request is at the server when the scope ends, so the destructor has a running transfer
    // to abandon.
    ASSERT_TRUE(server.WaitForRequests(1, 10s));
  }
  EXPECT_TRUE(server.WaitForClientCloses(1, 10s)) << "destroyed mid-transfer";
  TSimpleHttp http;
  http.SetRequest(server.Url().c_str(), true);
  http.Start(0);
  ASSERT_TRUE(server.WaitForRequests(2, 10s));
  http.SetRequest(server.Url().c_str(), true);
  EXPECT_EQ(http.GetStatus(), kHttpFailed);
  EXPECT_TRUE(server.WaitForClientCloses(2, 10s)) << "abandoned by SetRequest";
}

// Each client's request has a worker of its own: one that hangs holds up
// no other.
TEST(SimpleHttpSession, HangingRequestHoldsUpNoOther) {
  TFakeHttpServer hanging({TFakeHttpStep::Hold("", 1000000)});
  TFakeHttpServer quick({TFakeHttpStep::Answer(200, "quick")});
  TSimpleHttp first;
  first.SetRequest(hanging.Url().c_str(), true);
  first.Start(0);
  ASSERT_TRUE(hanging.WaitForRequests(1, 10s));
  for (int i = 0; i < 3; ++i) {
    TSimpleHttp other;
    other.SetRequest(quick.Url().c_str(), true);
    other.Start(0);
    ASSERT_EQ(WaitForHttpStatus(other), kHttpDone);
    EXPECT_STREQ(other.GetData(), "quick");
  }
  // Still running: the quick ones neither ended it nor had to wait for its end.
  EXPECT_EQ(first.GetStatus(), kHttpRunning);
}

// The engine's shut-down stops a transfer nobody abandoned, waits for its
// worker, releases the library; a later request opens the session again.
TEST(SimpleHttpSession, ShutDownStopsRunningTransfers) {
  TFakeHttpServer server({TFakeHttpStep::Hold("", 1000000), TFakeHttpStep::Answer(200, "again")});
  TSimpleHttp http;
  http.SetRequest(server.Url().c_str(), true);
  http.Start(0);
  ASSERT_TRUE(server.WaitForRequests(1, 10s));
  // True is expected within two seconds although the server would hold the transfer on; no worker
  // may then remain, and the client reads kHttpFailed without a wait.
  EXPECT_TRUE(ShutdownHttpSession(std::chrono::seconds(2)));
  EXPECT_EQ(HttpWorkerThreads(), 0);
  EXPECT_EQ(http.GetStatus(), kHttpFailed);
  EXPECT_TRUE(server.WaitForClientCloses(1, 10s));
  http.SetRequest(server.Url().c_str(), true);
  http.Start(0);
  ASSERT_EQ(WaitForHttpStatus(http), kHttpDone);
  EXPECT_STREQ(http.GetData(), "again");
}

// A plain-http request marked as holding a password may go to this machine
// only, and then never through a proxy; an ordinary request takes the
// proxy the environment names. The "proxy" here is a second fake server.
TEST(SimpleHttpProxy, SecretLoopbackRequestBypassesTheProxy) {
  TFakeHttpServer target({TFakeHttpStep::Answer(200, "direct")});
  TFakeHttpServer proxy({TFakeHttpStep::Answer(200, "proxied")});
  setenv("http_proxy", proxy.Url().c_str(), 1);
  // Declared after setenv so that its destructor clears the proxy on every way out, also when an
  // ASSERT returns early; left set, it would steer the tests that follow in this process.
  struct ProxyReset {
    ~ProxyReset() { ClearProxyEnvironment(); }
  } reset;

  TSimpleHttp http;
  http.SetRequest(target.Url("/plain").c_str(), true);
  http.AddParam("action", "tables");
  http.Start(0);
  ASSERT_EQ(WaitForHttpStatus(http), kHttpDone);
  EXPECT_STREQ(http.GetData(), "proxied");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  // A proxy is sent the whole address as its target, where a server asked directly sees only the
  // path and query.
  EXPECT_EQ(proxy.Requests()[0].target, target.Url("/plain"));

  http.SetRequest(target.Url("/secret").c_str(), true);
  http.AddParam("password", "Pw-7731x");
  http.Start(kHttpCarriesSecret);
  ASSERT_EQ(WaitForHttpStatus(http), kHttpDone);
  EXPECT_STREQ(http.GetData(), "direct");
  EXPECT_EQ(proxy.Requests().size(), 1u);
  // One as well, since the plain request was answered by the proxy and never passed on.
  ASSERT_EQ(target.Requests().size(), 1u);
  // Only the new parameter: SetRequest dropped action=tables from the request before.
  EXPECT_EQ(target.Requests()[0].body, "password=Pw-7731x");
}

// Neither the address (with its query), the body nor the password is
// traced, whether the request is refused, fails or succeeds.
TEST_F(TracedHttpTest, NoBodyQueryOrPasswordIsTraced) {
  // The answer repeats the password, so tracing what the server said would show up too.
  TFakeHttpServer server({TFakeHttpStep::Answer(500, "<hiscore><message>Pw-7731x refused")});
  TClosedPort port;
  TSimpleHttp http;
  // One target for each way: a server that answers, a port that refuses, and two addresses refused
  // before sending, one for plain http to another machine and one for its scheme.
  const std::string targets[] = {server.Url("/p?user=Pw-7731x"), port.Url("/p?user=Pw-7731x"),
                                 "http://192.0.2.1/p?user=Pw-7731x", "ftp://Pw-7731x@127.0.0.1/"};
  for (const std::string& url : targets) {
    // A POST carries the password in its body, a GET in its query.
    for (bool post : {true, false}) {
      http.SetRequest(url.c_str(), post);
      http.AddParam("password", "Pw-7731x");
      http.Start(kHttpCarriesSecret);
      WaitForHttpStatus(http);
    }
  }
  const std::string trace = Trace();
  // Without this check an empty log would pass the two that follow.
  EXPECT_NE(trace.find("Error creating connection"), std::string::npos) << "the log was written";
  EXPECT_EQ(trace.find("Pw-7731x"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("user="), std::string::npos) << trace;
}

}  // namespace
