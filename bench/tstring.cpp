// TString against the standard library on the same work: copies, appends,
// formatting and UTF-8 conversion. Each benchmark times both sides inside one
// loop and reports the ratio (TString time / peer time; below 1 means TString
// is faster) beside the two times per operation; its label names the peer.
// Copies are compared with a copy that shares its buffer too
// (std::shared_ptr<const std::string>), and separately, as what it is, with
// a deep std::string copy; the UTF-8 conversion is compared with the
// standard library's validating converter, and separately with a loop of the
// C library's mbrtoc16, one call per unit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cuchar>
#include <cwchar>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/path_functions.h"
#include "engine/foundation/tstring.h"

namespace {

using Clock = std::chrono::steady_clock;

// Accumulates the two sides' times and publishes them as counters.
struct PairTimer {
  double tstring_ns = 0;
  double std_ns = 0;
  long ops = 0;

  template <typename F>
  static double Time(F&& f) {
    auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  }

  void Report(benchmark::State& state, const char* peer) const {
    const double n = ops > 0 ? static_cast<double>(ops) : 1.0;
    state.counters["tstring_ns_per_op"] = tstring_ns / n;
    state.counters["std_ns_per_op"] = std_ns / n;
    state.counters["ratio"] = std_ns > 0 ? tstring_ns / std_ns : 0.0;
    state.SetLabel(peer);
  }
};

const char kMedium[] = "assets/windows/dialogs/confirm_dialog_background_layer.png";

// Copies count copies of one string into a vector of each kind.
template <typename T, typename U>
void TimeCopies(benchmark::State& state, const T& t, const U& u, const char* peer) {
  const int count = static_cast<int>(state.range(0));
  PairTimer timer;
  for (auto _ : state) {
    std::vector<T> tv;
    std::vector<U> uv;
    tv.reserve(count);
    uv.reserve(count);
    timer.tstring_ns += PairTimer::Time([&] {
      for (int i = 0; i < count; ++i) tv.push_back(t);
    });
    timer.std_ns += PairTimer::Time([&] {
      for (int i = 0; i < count; ++i) uv.push_back(u);
    });
    benchmark::DoNotOptimize(tv.data());
    benchmark::DoNotOptimize(uv.data());
    timer.ops += count;
  }
  timer.Report(state, peer);
}

// Like with like: both copies share one buffer and count its owners (the
// shared_ptr's count is atomic, TString's is not).
void BM_CopyShared(benchmark::State& state) {
  TimeCopies(state, TString(kMedium), std::make_shared<const std::string>(kMedium),
             "peer: shared_ptr<const std::string> copy");
}
BENCHMARK(BM_CopyShared)->Arg(1000);

// What a TString copy saves over a std::string copy, which allocates and
// copies the characters.
void BM_CopyAgainstDeepCopy(benchmark::State& state) {
  TimeCopies(state, TString(kMedium), std::string(kMedium), "peer: std::string deep copy");
}
BENCHMARK(BM_CopyAgainstDeepCopy)->Arg(1000);

void BM_Append(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  PairTimer timer;
  for (auto _ : state) {
    TString t;
    std::string s;
    timer.tstring_ns += PairTimer::Time([&] {
      for (int i = 0; i < pieces; ++i) t += "piece ";
    });
    timer.std_ns += PairTimer::Time([&] {
      for (int i = 0; i < pieces; ++i) s += "piece ";
    });
    benchmark::DoNotOptimize(t.CStr());
    benchmark::DoNotOptimize(s.data());
    timer.ops += pieces;
  }
  timer.Report(state, "peer: std::string");
}
BENCHMARK(BM_Append)->Arg(100)->Arg(2000);

// The append cursor that long builders (XML writer, string table) use.
void BM_WriteAtAppend(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  PairTimer timer;
  for (auto _ : state) {
    TString t;
    std::string s;
    timer.tstring_ns += PairTimer::Time([&] {
      int pos = 0;
      for (int i = 0; i < pieces; ++i) pos = t.WriteAt(pos, "piece ", 6, true);
    });
    timer.std_ns += PairTimer::Time([&] {
      for (int i = 0; i < pieces; ++i) s.append("piece ", 6);
    });
    benchmark::DoNotOptimize(t.CStr());
    benchmark::DoNotOptimize(s.data());
    timer.ops += pieces;
  }
  timer.Report(state, "peer: std::string::append");
}
BENCHMARK(BM_WriteAtAppend)->Arg(2000);

std::string StdFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string StdFormat(const char* fmt, ...) {
  char small[4096];
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, fmt, args);
  va_end(args);
  std::string out;
  if (n >= 0 && n < static_cast<int>(sizeof small)) {
    out.assign(small, static_cast<size_t>(n));
  } else if (n >= 0) {
    out.resize(static_cast<size_t>(n));
    std::vsnprintf(out.data(), static_cast<size_t>(n) + 1, fmt, again);
  }
  va_end(again);
  return out;
}

void BM_Format(benchmark::State& state) {
  const int count = 200;
  PairTimer timer;
  for (auto _ : state) {
    timer.tstring_ns += PairTimer::Time([&] {
      for (int i = 0; i < count; ++i) {
        TString t = TString::Format("%s(%d): %s %.2f", "file.cpp", i, "message text", i * 0.5);
        benchmark::DoNotOptimize(t.CStr());
      }
    });
    timer.std_ns += PairTimer::Time([&] {
      for (int i = 0; i < count; ++i) {
        std::string s = StdFormat("%s(%d): %s %.2f", "file.cpp", i, "message text", i * 0.5);
        benchmark::DoNotOptimize(s.data());
      }
    });
    timer.ops += count;
  }
  timer.Report(state, "peer: vsnprintf into std::string");
}
BENCHMARK(BM_Format);

std::string MixedText(int repeats) {
  std::string s;
  for (int i = 0; i < repeats; ++i) s += "Plain ASCII, caf\xC3\xA9, \xE2\x82\xAC 5, \xF0\x9F\x98\x80! ";
  return s;
}

// The engine's conversion of UTF-8 to UTF-16 (Utf8ToWide, which checks every
// sequence and puts U+FFFD for a malformed one) of a valid text, against a
// peer that writes the same units into a buffer and returns their count.
// The two results must agree.
template <typename Convert>
void TimeConversions(benchmark::State& state, Convert&& peer, const char* label) {
  const std::string source = MixedText(200);
  const TString t(source.c_str());
  std::vector<char16_t> converted(source.size() * 2 + 1);
  PairTimer timer;
  for (auto _ : state) {
    const char16_t* wide = nullptr;
    size_t peer_units = 0;
    timer.tstring_ns += PairTimer::Time([&] { wide = Utf8ToWide(t); });
    timer.std_ns += PairTimer::Time([&] { peer_units = peer(source, converted.data(), converted.size()); });
    const size_t units = std::char_traits<char16_t>::length(wide);
    if (units != peer_units || !std::equal(wide, wide + units, converted.data())) {
      state.SkipWithError("the two conversions differ");
      return;
    }
    timer.ops += static_cast<long>(source.size());
  }
  timer.Report(state, label);
}

// Like with like: the standard library's converter, which checks every
// sequence too, over the whole text at once.
void BM_Utf8ToUtf16(benchmark::State& state) {
  using Converter = std::codecvt<char16_t, char8_t, std::mbstate_t>;
  const auto& converter = std::use_facet<Converter>(std::locale::classic());
  TimeConversions(
      state,
      [&](const std::string& source, char16_t* out, size_t room) {
        const auto* begin = reinterpret_cast<const char8_t*>(source.data());
        std::mbstate_t st{};
        const char8_t* from_next = nullptr;
        char16_t* to_next = nullptr;
        converter.in(st, begin, begin + source.size(), from_next, out, out + room, to_next);
        return static_cast<size_t>(to_next - out);
      },
      "peer: std::codecvt<char16_t, char8_t>::in");
}
BENCHMARK(BM_Utf8ToUtf16);

// The C library's conversion, one mbrtoc16 call per unit in the C.UTF-8
// locale: what a program without a converter of its own would write.
void BM_Utf8ToUtf16AgainstMbrtoc16(benchmark::State& state) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  TimeConversions(
      state,
      [](const std::string& source, char16_t* out, size_t) {
        std::mbstate_t st{};
        const char* p = source.data();
        const char* end = p + source.size();
        size_t units = 0;
        while (p < end) {
          char16_t unit = 0;
          size_t n = std::mbrtoc16(&unit, p, static_cast<size_t>(end - p), &st);
          if (n == static_cast<size_t>(-3)) {  // the second half of a surrogate pair
            out[units++] = unit;
            continue;
          }
          if (n == 0 || n > 4) {  // a malformed sequence: one byte, as the engine does
            unit = 0xFFFD;
            n = 1;
            st = std::mbstate_t{};
          }
          out[units++] = unit;
          p += n;
        }
        return units;
      },
      "peer: mbrtoc16 per unit");
}
BENCHMARK(BM_Utf8ToUtf16AgainstMbrtoc16);

}  // namespace

BENCHMARK_MAIN();
