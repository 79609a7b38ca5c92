// XML parsing throughput: the engine's reader (TXmlNode) against expat on
// the same documents, each building a tree of names, attributes and text,
// with the ratio of their times.
//
// Documents, made in memory (and in a temporary file for ParseFile):
//   workbook  a strings file: 5000 SpreadsheetML rows of label and text
//   settings  many small elements with attributes, as layouts and frame
//             animations are written
#include <benchmark/benchmark.h>
#include <expat.h>

#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/virtual_paths.h"
#include "engine/foundation/xml_node.h"
#include "engine/foundation/zxml.h"

namespace {

std::string Workbook() {
  std::string xml =
      "<?xml version=\"1.0\"?>\n<Workbook>"
      "<Worksheet ss:Name=\"Strings\"><Table>\n";
  for (int i = 0; i < 5000; ++i) {
    xml += "<Row><Cell><Data ss:Type=\"String\">LABEL_" + std::to_string(i) +
           "</Data></Cell><Cell><Data ss:Type=\"String\">The text of row " + std::to_string(i) +
           " with a few words &amp; an entity</Data></Cell></Row>\n";
  }
  return xml + "</Table></Worksheet></Workbook>\n";
}

std::string Settings() {
  std::string xml = "<?xml version=\"1.0\"?>\n<animations>\n";
  for (int i = 0; i < 3000; ++i) {
    xml += "  <frame index=\"" + std::to_string(i) + "\" x=\"" + std::to_string(i % 800) +
           "\" y=\"" + std::to_string(i % 600) + "\" delay=\"16\" image=\"sprites/piece_" +
           std::to_string(i % 40) + ".png\"/>\n";
  }
  return xml + "</animations>\n";
}

const std::string& Document(int which) {
  static const std::string workbook = Workbook();
  static const std::string settings = Settings();
  return which == 0 ? workbook : settings;
}

// A tree as plain as the engine's, for expat to fill.
struct Node {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<std::unique_ptr<Node>> children;
};

struct ExpatState {
  std::vector<Node*> stack;
};

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* state = static_cast<ExpatState*>(data);
  auto child = std::make_unique<Node>();
  child->name = name;
  for (int i = 0; attributes[i]; i += 2) child->attributes.emplace_back(attributes[i], attributes[i + 1]);
  Node* raw = child.get();
  state->stack.back()->children.push_back(std::move(child));
  state->stack.push_back(raw);
}

void OnEnd(void* data, const XML_Char*) { static_cast<ExpatState*>(data)->stack.pop_back(); }

void OnText(void* data, const XML_Char* text, int length) {
  static_cast<ExpatState*>(data)->stack.back()->text.append(text, static_cast<size_t>(length));
}

void ParseWithEngine(const std::string& xml) {
  TXmlNode root;
  root.ParseString(xml.data(), xml.size());
  benchmark::DoNotOptimize(root.ChildCount());
}

void ParseWithExpat(const std::string& xml) {
  Node root;
  ExpatState parse{{&root}};
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &parse);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1);
  XML_ParserFree(parser);
  benchmark::DoNotOptimize(root.children.size());
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The thread's own processor time: a busy machine's other work does not
// count against either side.
template <typename F>
double Seconds(F&& f) {
  double start = ThreadSeconds();
  f();
  return ThreadSeconds() - start;
}

// Both readers on the same document, turn about inside one loop so that
// both meet the same machine: ratio is the engine's time over expat's
// (below 1, the engine is faster), beside each one's throughput. Each turn
// parses a few times in a row, so that each reader runs on a heap shaped by
// its own trees rather than by the other's.
void BM_ReaderAgainstExpat(benchmark::State& state) {
  constexpr int kRuns = 4;
  const std::string& xml = Document(static_cast<int>(state.range(0)));
  double engine = 0;
  double expat = 0;
  for (auto _ : state) {
    engine += Seconds([&] {
      for (int i = 0; i < kRuns; ++i) ParseWithEngine(xml);
    });
    expat += Seconds([&] {
      for (int i = 0; i < kRuns; ++i) ParseWithExpat(xml);
    });
  }
  const double bytes =
      static_cast<double>(state.iterations()) * kRuns * static_cast<double>(xml.size());
  state.counters["engine_MB/s"] = engine > 0 ? bytes / engine / 1e6 : 0;
  state.counters["expat_MB/s"] = expat > 0 ? bytes / expat / 1e6 : 0;
  state.counters["ratio"] = expat > 0 ? engine / expat : 0;
  state.SetLabel(state.range(0) == 0 ? "workbook" : "settings");
}

void BM_EngineReaderCompressed(benchmark::State& state) {
  const std::string packed = EncodeZxml(Document(0));
  for (auto _ : state) {
    TXmlNode root;
    root.ParseString(packed.data(), packed.size());
    benchmark::DoNotOptimize(root.ChildCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document(0).size()));
}

void BM_EngineParseFile(benchmark::State& state) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / "kestrane-bench-xml.xml";
  {
    std::ofstream out(file, std::ios::binary);
    out << Document(0);
  }
  RegisterVirtualFile("bench.xml", file.string().c_str());
  for (auto _ : state) {
    TXmlNode root;
    root.ParseFile("bench.xml");
    benchmark::DoNotOptimize(root.ChildCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document(0).size()));
  std::filesystem::remove(file);
  ClearVirtualFiles();
}

void BM_EngineWriter(benchmark::State& state) {
  TXmlNode root;
  root.ParseString(Document(1).data(), Document(1).size());
  for (auto _ : state) benchmark::DoNotOptimize(root.ToString().Length());
}

}  // namespace

BENCHMARK(BM_ReaderAgainstExpat)->Arg(0)->Arg(1);
BENCHMARK(BM_EngineReaderCompressed);
BENCHMARK(BM_EngineParseFile);
BENCHMARK(BM_EngineWriter);
BENCHMARK_MAIN();
