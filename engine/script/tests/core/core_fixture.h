// A script state for the core tests: runs texts and collects what they
// write through `emit', a small output function of the tests' own.
#ifndef KESTRANE_ENGINE_SCRIPT_TESTS_CORE_CORE_FIXTURE_H
#define KESTRANE_ENGINE_SCRIPT_TESTS_CORE_CORE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

namespace kestrane_core_test {

// Text of a value as the tests compare it: numbers by "%.14g", wide strings
// prefixed with "w:" and their units as bytes (or \uXXXX above 127).
std::string ValueText(lua_State *L, int idx);

// emit(...): appends the values' texts joined by "," and a newline.
int Emit(lua_State *L);

struct ChunkBuffer {
  std::string bytes;
};
int WriteChunk(lua_State *L, const void *p, size_t size, void *ud);

// One line of a case table: a script and what it must give.
struct Case {
  const char *source;
  const char *expected;
};

class CoreTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Loads and runs a text; returns "" on success, else "error: <message>"
  // ("syntax: " for a status-3 load failure).
  std::string Run(const std::string &source, const char *name = "=test");
  // Runs and returns what the script emitted.
  std::string Out(const std::string &source);
  // Loads a byte buffer (text or compiled) and reports the status.
  int Load(const std::string &bytes, const char *name = "=chunk");
  std::string Dump(const std::string &source);
  // Each source's emitted text (Out) or status text (Run) must match.
  void ExpectOut(const std::vector<Case> &cases);
  void ExpectRun(const std::vector<Case> &cases);
  // The source must emit expected as it is, and again with a full
  // collection at every collection point.
  void ExpectOutAlsoUnderStress(const std::string &source, const std::string &expected);

  lua_State *L = nullptr;
  std::string output;
};

}  // namespace kestrane_core_test

#endif
