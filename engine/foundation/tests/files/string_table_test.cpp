// The localised string table.
#include "engine/foundation/string_table.h"
#include "engine/foundation/zxml.h"
#include "file_test_support.h"

namespace files_test {
namespace {

// Feeds small spreadsheet texts to TStringTable and checks how labels are found and how percent
// references in their texts are filled in. Row makes one table row from a label and a text, and
// Workbook wraps rows into a document. Neither escapes its input, so entities and tags reach the
// parser as written. SetUp loads one such document from the user folder before a test, and Get
// shortens a lookup to a plain string. A label that cannot be resolved shows as "#####".
std::string Row(const std::string& label, const std::string& text) {
  return "<Row><Cell><Data ss:Type=\"String\">" + label + "</Data></Cell><Cell><Data ss:Type=\"String\">" +
         text + "</Data></Cell></Row>\n";
}

std::string Workbook(const std::string& rows) {
  return "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n" + rows +
         "</Table></Worksheet></Workbook>\n";
}

class StringTableTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    StartLog();
    std::string rows = Row("Label", "Text") +  // a header row reads like any other
                       Row("SCORE", "Score: %1%") + Row("SECOND", "%2%") + Row("SIXTH", "%6%") +
                       Row("PCT", "50%%") + Row("PCT_LONE", "50%") + Row("TITLE", "Main %1%") +
                       Row("WITH_TITLE", "[%TITLE%]") + Row("ARG", "(%1%)") +
                       Row("LONE_SURE", "are you % sure") + Row("LONE_ONE", "x %1") +
                       Row("HI", "Hi there") + Row("ZERO1", "%01%") +
                       Row("ESCAPED", "a &amp; b&#10;c") + Row("RICH", "bold<B>x</B>") +
                       "<Row><Cell><Data>ONLY_LABEL</Data></Cell></Row>\n" + "<Row></Row>\n";
    WriteBytes(root_ / "user/strings.xml", Workbook(rows));
    ASSERT_TRUE(table_.Load("user:strings.xml"));
  }
  std::string Get(const char* label, const char* a1 = "", const char* a2 = "") {
    return table_.GetString(label, a1, a2).CStr();
  }
  TStringTable table_;
};

TEST_F(StringTableTest, ArgumentsLabelsAndPercentSigns) {
  // An argument that begins with a percent sign is itself a reference: %TITLE% fetches that
  // label's text, whose own %1% is not filled in again, and %% gives one percent sign. %01% counts
  // as number 1. RICH ends at the first tag inside the cell, leaving bold.
  struct Case {
    const char* label;
    const char* arg1;
    const char* expected;
  } cases[] = {
      {"SCORE", "250", "Score: 250"},
      {"SECOND", "250", ""},  // the second argument is empty, not missing
      {"SIXTH", "x", "#####"},
      {"PCT", "", "50%"},
      {"WITH_TITLE", "", "[Main %1%]"},  // inserted as it stands
      {"ARG", "%TITLE%", "(Main %1%)"},
      {"ARG", "%%", "(%)"},
      {"ARG", "%x", "#####"},
      {"ARG", "%MISSING%", "#####"},
      {"ZERO1", "one", "one"},
      {"Label", "", "Text"},
      {"ONLY_LABEL", "", ""},
      {"NO_SUCH_LABEL", "", "#####"},
      {"ESCAPED", "", "a & b\nc"},
      {"RICH", "", "bold"},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.label, c.arg1), c.expected) << c.label;
}

// Values stand as they are, whatever they begin with; the text's own
// references still expand, and a missing label is still missing.
TEST_F(StringTableTest, ValuesAreNeverLabelReferences) {
  // Arguments that were references above now stay literal. In SCORE the inserted %1% is not
  // scanned again, so it does not expand into itself.
  const struct {
    const char* label;
    const char* arg1;
    const char* expected;
  } cases[] = {
      {"ARG", "%TITLE%", "(%TITLE%)"}, {"ARG", "%%", "(%%)"},     {"ARG", "%x", "(%x)"},
      {"ARG", "%", "(%)"},             {"ARG", "Ann", "(Ann)"},   {"SCORE", "%1%", "Score: %1%"},
      {"WITH_TITLE", "%x", "[Main %1%]"}, {"SIXTH", "x", "#####"}, {"NO_SUCH_LABEL", "%x", "#####"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(table_.GetStringOfValues(c.label, c.arg1).CStr()), c.expected) << c.label << " " << c.arg1;
  }
}

TEST_F(StringTableTest, LonePercentSigns) {
  EXPECT_EQ(Get("PCT_LONE"), "50%");
  EXPECT_NE(Log().find("Non-matched percent (%) escape found in string PCT_LONE, '50%'"),
            std::string::npos);
  // The argument goes in where the percent sign stood and the 1 after it stays: "x ", then 250,
  // then 1.
  EXPECT_EQ(Get("LONE_ONE", "250"), "x 2501");
  EXPECT_EQ(Get("LONE_SURE"), "#####");
  EXPECT_NE(Log().find(" ##### : Missing string for label 'LONE_SURE'"), std::string::npos);
}

TEST_F(StringTableTest, MissingLabelsAreTraced) {
  EXPECT_EQ(Get("SIXTH"), "#####");
  EXPECT_NE(Log().find("Missing string for label 'SIXTH'"), std::string::npos);
  // A label without a text is present and empty, which does not count as missing, so it leaves no
  // trace in the log.
  EXPECT_EQ(Get("ONLY_LABEL"), "");
  EXPECT_EQ(Log().find("ONLY_LABEL"), std::string::npos);
}

TEST_F(StringTableTest, StringTestModeMasksVisibleCharacters) {
  SetConfig("stringtest", "1");
  // The space stays a space: two masked letters, then five. The setting is read at the lookup, not
  // at loading, so the same table switches back below.
  EXPECT_EQ(Get("HI"), "xx xxxxx");
  SetConfig("stringtest", "0");
  EXPECT_EQ(Get("HI"), "Hi there");
}

TEST_F(StringTableTest, LaterFilesReplaceAndLoadForgets) {
  WriteBytes(root_ / "user/strings_more.xml", Workbook(Row("HI", "Hello") + Row("NEW", "n")));
  ASSERT_TRUE(table_.AddFile("user:strings_more.xml"));
  EXPECT_EQ(Get("HI"), "Hello");
  EXPECT_EQ(Get("SCORE", "1"), "Score: 1");
  // Load drops the earlier labels, so two remain. The failed Load below leaves none, hence a
  // caller cannot count on the old strings after it.
  ASSERT_TRUE(table_.Load("user:strings_more.xml"));
  EXPECT_EQ(Get("SCORE", "1"), "#####");
  EXPECT_EQ(table_.Size(), 2u);
  EXPECT_FALSE(table_.Load("user:missing.xml"));
  EXPECT_EQ(table_.Size(), 0u);
}

TEST_F(StringTableTest, CompressedStringFiles) {
  // Packed and plain files share the .xml ending here, so the content decides how they are read.
  WriteBytes(root_ / "user/packed.xml", EncodeZxml(Workbook(Row("Z", "zipped"))));
  ASSERT_TRUE(table_.AddFile("user:packed.xml"));
  EXPECT_EQ(Get("Z"), "zipped");
  std::string broken = EncodeZxml(Workbook(Row("B", "b")));
  broken[9] = 0x7F;  // a stated size the stream does not give
  WriteBytes(root_ / "user/broken.xml", broken);
  EXPECT_FALSE(table_.AddFile("user:broken.xml"));
  EXPECT_FALSE(table_.HasLabel("B"));
}

TEST_F(StringTableTest, MalformedRowsAddNothing) {
  TStringTable table;
  std::string text = "<Row><Data>no close" "<Row>plain" "<Row><Data>A</Data><Row><Data>B";
  ASSERT_TRUE(table.AddText(text.data(), text.size()));
  // "<Data>no close" takes its value from the next "<"; the next row begins
  // there, so the label is "no close".
  EXPECT_TRUE(table.HasLabel("no close"));
  EXPECT_TRUE(table.HasLabel("A"));
  EXPECT_FALSE(table.HasLabel("B"));
}

TEST(StringTableFlashTest, FlashLabels) {
  TStringTable table;
  // Labels starting with FLASH_ take precedence: flash01_02 is left out beside them. The result is
  // sorted, not in row order.
  std::string rows = Row("FLASH_B", "b") + Row("FLASH_A", "a") + Row("flash01_02", "f") + Row("OTHER", "o");
  table.AddText(rows.data(), rows.size());
  std::vector<TString> labels;
  table.GetFlashLabels(labels);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_STREQ(labels[0].CStr(), "FLASH_A");
  EXPECT_STREQ(labels[1].CStr(), "FLASH_B");

  TStringTable numbered;
  // With no FLASH_ label, those with a digit after flash are used; flashy has none and drops out.
  rows = Row("flash01_02", "f") + Row("flash3", "g") + Row("flashy", "h") + Row("OTHER", "o");
  numbered.AddText(rows.data(), rows.size());
  labels.clear();
  numbered.GetFlashLabels(labels);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_STREQ(labels[0].CStr(), "flash01_02");
  EXPECT_STREQ(labels[1].CStr(), "flash3");
}

}  // namespace
}  // namespace files_test
