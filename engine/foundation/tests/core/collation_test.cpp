/*
 * Checks how text comparison is chosen: byte order by default, or whatever a handler installed
 * through ReplaceCollateHandler answers. The handler is shared by the process, so the test that
 * swaps it puts the old one back. The later tests cover where a handler's code comes from, a
 * module in a given folder. They use a copy of the system's libm as a real library with the wrong
 * contents, and skip when none is found.
 */
#include "engine/foundation/collation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/foundation/tstring.h"
#include "engine/platform/module_loader.h"
#include "engine/foundation/tests/hostile_files.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/trace_log.h"

namespace {

// A locale that ignores letter case, to show the hook decides the order.
int CaseBlindCollate(const char* a, const char* b) { return strcasecmp(a, b); }

TEST(CollationTest, WithoutTheModuleBytesDecide) {
  EXPECT_LT(CompareText("B", "a"), 0);
  EXPECT_EQ(-1, CompareText("abc", "abd"));
  // The first byte 0xC3 is 195, above 'z' at 122, so bytes must compare as unsigned; as signed
  // char it would be negative and sort first.
  EXPECT_EQ(1, CompareText("\xC3\xA9", "z"));
  EXPECT_EQ(0, CompareText("same", "same"));
  EXPECT_EQ(nullptr, CreateCollateHandler()) << "no module beside the test program";
}

TEST(CollationTest, AHandlerDecidesEveryComparison) {
  // Keep the returned handler: it goes back in at the end, or later tests in the same process
  // would compare without case.
  auto previous = ReplaceCollateHandler(std::make_unique<TDllCollateHandler>(nullptr, &CaseBlindCollate));
  EXPECT_GT(TString::Compare("B", "a"), 0);
  EXPECT_TRUE(TString("ABC") == TString("abc"));
  std::map<TString, int> m;
  m["Key"] = 1;
  m["KEY"] = 2;  // the same key under this collation
  EXPECT_EQ(1u, m.size());
  ReplaceCollateHandler(std::move(previous));
  EXPECT_LT(TString::Compare("B", "a"), 0);
}

// Returns the first match, or an empty string, which callers take as the cue to skip.
std::string FindSystemLibrary(const char* name) {
  for (const char* dir : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64", "/lib", "/usr/lib"}) {
    std::string p = std::string(dir) + "/" + name;
    if (std::filesystem::exists(p)) return p;
  }
  return std::string();
}

TEST(CollationTest, ModuleWithoutTheEntryIsRefused) {
  std::string libm = FindSystemLibrary("libm.so.6");
  if (libm.empty()) GTEST_SKIP() << "no libm to stand in for a module";
  TempFolder folder;
  // A loadable library under the expected name leaves the absent entry as the reason for the null
  // result.
  std::filesystem::copy_file(libm, folder.Path() + "/" + kCollateModuleName);
  EXPECT_EQ(nullptr, CreateCollateHandlerFrom(folder.Path()));
}

// dlopen's own open of a FIFO under the module's name waited for a writer,
// and the start with it; the module is passed over, and the log says why.
TEST(CollationTest, AFifoInPlaceOfTheModuleIsPassedOverAndSaid) {
  TempFolder folder;
  ASSERT_EQ(mkfifo((folder.Path() + "/" + kCollateModuleName).c_str(), 0644), 0);
  // SetLogFile is given a folder here; the text is read back from logfile.txt inside it.
  SetLogFile(folder.Path().c_str());
  EXPECT_TRUE(EndsWithoutWaiting(folder.Path() + "/" + kCollateModuleName,
                                 [&] { EXPECT_EQ(nullptr, CreateCollateHandlerFrom(folder.Path())); }));
  SetLogFile(nullptr);
  std::ifstream in(folder.Path() + "/logfile.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find(std::string("Module ") + kCollateModuleName + " is not a regular file"), std::string::npos)
      << log;
}

TEST(ModuleLoaderTest, LoadsOnlyPlainSoNamesFromTheFolder) {
  std::string libm = FindSystemLibrary("libm.so.6");
  if (libm.empty()) GTEST_SKIP() << "no libm to stand in for a module";
  TempFolder folder;
  std::filesystem::copy_file(libm, folder.Path() + "/mathmod.so");
  // Same bytes as mathmod.so, so when this one is refused below, its name is the cause.
  std::filesystem::copy_file(libm, folder.Path() + "/mathmod.so.6");
  auto module = TPlatformModule::LoadFromFolder(folder.Path(), "mathmod.so");
  ASSERT_NE(nullptr, module);
  // The address comes back untyped; the cast must match the C signature of cos, double to double.
  auto cosine = reinterpret_cast<double (*)(double)>(module->FindSymbol("cos"));
  ASSERT_NE(nullptr, cosine);
  EXPECT_DOUBLE_EQ(1.0, cosine(0.0));
  EXPECT_EQ(nullptr, module->FindSymbol("no_such_symbol_here"));

  EXPECT_EQ(nullptr, TPlatformModule::LoadFromFolder(folder.Path(), "mathmod.so.6")) << "exact suffix";
  EXPECT_EQ(nullptr, TPlatformModule::LoadFromFolder(folder.Path(), "../mathmod.so")) << "no paths";
  EXPECT_EQ(nullptr, TPlatformModule::LoadFromFolder(folder.Path(), "absent.so"));
  EXPECT_EQ(nullptr, TPlatformModule::LoadFromFolder("", "mathmod.so"));
  EXPECT_EQ(nullptr, TPlatformModule::LoadFromProgramFolder("libm.so")) << "never the search path";
}

TEST(ModuleLoaderTest, ProgramFolderIsThisExecutablesFolder) {
  std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ('/', folder.back());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
