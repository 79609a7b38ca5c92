// A tuning table read from a script file of its own: the shipped asset reads
// as the compiled-in values, and a file that would play with made-up values
// is refused with a message.
#include "game/ai/ai_parameters_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "engine/foundation/tests/temp_folder.h"

namespace {

// Reads AI tuning tables from Lua files and checks both the values taken over and the refusals.
// ShippedText loads the asset as plain text; the second test makes variants of it, each with one
// change, writes them to a temporary file and reads them back. The first test reads the asset
// itself and compares it position by position with the compiled-in record.
std::string ShippedText() {
  std::ifstream in(KESTRANE_SOURCE_DIR "/assets/scripts/aiparameters.lua");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AIParametersFileTest, TheShippedAssetReadsAsTheShippedValues) {
  // Starts from zeros, so a parameter the reader left untouched differs from any shipped value
  // other than zero.
  AIParameters read{};
  std::string error;
  ASSERT_TRUE(ReadAIParametersFile(KESTRANE_SOURCE_DIR "/assets/scripts/aiparameters.lua", &read,
                                   &error))
      << error;
  for (int i = 0; i < kAIParameterCount; ++i) {
    EXPECT_EQ(*AIParameterAt(read, i), *AIParameterAt(ShippedAIParameters(), i))
        << AIParameterName(i);
  }
}

TEST(AIParametersFileTest, OneChangedValueAndFilesThatCannotServe) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // empty: read
  };
  const std::string shipped = ShippedText();
  // In Lua 0/0 and -1/0 are valid expressions that give NaN and minus infinity, so these scripts
  // run and the check on the value has to refuse them. 1e39 is finite as a double but above the
  // float limit of about 3.4e38.
  const Case cases[] = {
      {"a value changed",
       std::regex_replace(shipped, std::regex("ParBid01 = [0-9.]+"), "ParBid01 = 2.5"), ""},
      {"a key left out", std::regex_replace(shipped, std::regex("  ParNegBal01 = [0-9.]+,\n"), ""),
       "AIParameters.ParNegBal01 is missing"},
      {"a value that is no number",
       std::regex_replace(shipped, std::regex("ParTaxi01 = [0-9.]+"), "ParTaxi01 = 'many'"),
       "AIParameters.ParTaxi01 is not a number"},
      {"not a number (0/0)",
       std::regex_replace(shipped, std::regex("ParOffer01 = [0-9.]+"), "ParOffer01 = 0/0"),
       "AIParameters.ParOffer01 is not a finite number"},
      {"an infinite value",
       std::regex_replace(shipped, std::regex("ParOffer02 = [0-9.]+"), "ParOffer02 = -1/0"),
       "AIParameters.ParOffer02 is not a finite number"},
      {"a value beyond the float range",
       std::regex_replace(shipped, std::regex("ParOffer03 = [0-9.]+"), "ParOffer03 = 1e39"),
       "AIParameters.ParOffer03 is not a finite number"},
      {"no table", "Parameters = {}", "sets no table AIParameters"},
      {"a script that does not compile", "AIParameters = {", "unexpected symbol"},
  };
  for (const Case& c : cases) {
    const std::string path = folder.Path() + "/candidate.lua";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read. Truncating matters because the cases share one path and a shorter text
    // would otherwise keep the tail of a longer one.
    std::ofstream(path, std::ios::trunc) << c.text;
    AIParameters read = ShippedAIParameters();
    std::string error;
    const bool ok = ReadAIParametersFile(path, &read, &error);
    EXPECT_EQ(ok, std::string(c.message).empty()) << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    if (ok) {
      // Also shows that the replacement took place: a pattern without a match would leave the
      // shipped text as it was.
      EXPECT_EQ(read.ParBid01, 2.5f) << c.what;
    }
  }
  std::string error;
  AIParameters read{};
  EXPECT_FALSE(ReadAIParametersFile(folder.Path() + "/none.lua", &read, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
