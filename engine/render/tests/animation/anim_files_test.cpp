// Animation files: the XML form and both ".anm" versions of one strip read
// to one frame table; probing; inheritance and number reading of the XML
// form; malformed ".anm" files.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/anim_anm_reader.h"
#include "engine/render/anim_data.h"
#include "engine/render/anim_xml_reader.h"
#include "engine/render/tests/render_test_support.h"
#include "tools/assetgen/le_bytes.h"

namespace {

// Lists the frames backwards, so it cannot be mistaken for the default script, which counts
// upwards.
constexpr const char* kStripScript = "function DoAnim() delay(100); frames{4,3,2,1}; end";
// What a strip of four frames gets when its file brings no script.
constexpr const char* kDefaultScriptOf4 = "function DoAnim()\n    delay(60);\n    frames{1,2,3,4};\nend\n";

// One row of the expected table; an anchor is a name with its x and y.
struct ExpectedFrame {
  const char* name;
  int32_t x, y, w, h, regx, regy;
  std::vector<float> transform;  // empty: none
  float alpha;
  std::vector<std::pair<const char*, std::pair<int, int>>> anchors;
};

// The strip's table: f2 inherits f1's registration point, f3 f2's transform.
const std::vector<ExpectedFrame> kStripFrames = {
    {"f1", 0, 0, 32, 24, 16, 24, {}, 1.0f, {{"hand", {5, 6}}}},
    {"f2", 32, 0, 32, 24, 16, 24, {1, 0, 0, 1, 3, 4}, 0.5f, {}},
    {"f3", 64, 0, 32, 24, 10, 0, {1, 0, 0, 1, 3, 4}, 1.0f, {{"hand", {7, 8}}, {"foot", {9, 10}}}},
    {"f4", 96, 0, 40, 24, 10, 0, {2, 0, 0, 2, 0, 0}, 1.0f, {{"hand", {11, 12}}}},
};

// Checks a loaded strip against kStripFrames. Without with_alpha each frame must have alpha 1,
// whatever the table says.
void ExpectStripTable(const TAnimData& data, bool with_alpha) {
  EXPECT_STREQ(data.name.CStr(), "walk");
  EXPECT_STREQ(data.source.CStr(), "walk.src");
  EXPECT_STREQ(data.image.CStr(), "strip.png");
  EXPECT_STREQ(data.mask.CStr(), "");
  EXPECT_EQ(data.image_regx, 1);
  EXPECT_EQ(data.image_regy, 2);
  // The last frame starts at 96 and is 40 wide, which gives 136.
  EXPECT_EQ(data.image_width, 136);
  EXPECT_EQ(data.image_height, 24);
  EXPECT_EQ(data.max_frame_width, 40);
  EXPECT_EQ(data.max_frame_height, 24);
  EXPECT_EQ(data.current_frame, 0);
  // Asserted before the loop, which indexes data.frames by the table's length. A failed ASSERT
  // leaves only this helper, and the calling test goes on.
  ASSERT_EQ(data.GetFrameCount(), 4);
  for (size_t i = 0; i < kStripFrames.size(); ++i) {
    SCOPED_TRACE(kStripFrames[i].name);
    const ExpectedFrame& want = kStripFrames[i];
    const TAnimFrame& got = data.frames[i];
    EXPECT_STREQ(got.name.CStr(), want.name);
    // The six numbers are compared as one vector, so a failure prints them together.
    EXPECT_EQ(std::vector<int32_t>({got.x, got.y, got.w, got.h, got.regx, got.regy}),
              std::vector<int32_t>({want.x, want.y, want.w, want.h, want.regx, want.regy}));
    EXPECT_EQ(got.HasTransform(), !want.transform.empty());
    if (got.HasTransform()) {
      EXPECT_EQ(std::vector<float>(got.transform, got.transform + 6), want.transform);
    }
    EXPECT_EQ(got.alpha, with_alpha ? want.alpha : 1.0f);
    // Guards the indexing of the anchors below.
    ASSERT_EQ(got.anchors.size(), want.anchors.size());
    for (size_t a = 0; a < want.anchors.size(); ++a) {
      EXPECT_STREQ(got.anchors[a].name.CStr(), want.anchors[a].first);
      EXPECT_EQ(got.anchors[a].x, want.anchors[a].second.first);
      EXPECT_EQ(got.anchors[a].y, want.anchors[a].second.second);
    }
  }
}

class AnimFilesTest : public RenderTest {};

// The names come with and without an extension, so probing is used as well. The file name is kept
// as it was asked for, and the folder keeps its closing slash.
TEST_F(AnimFilesTest, XmlAndBothAnmVersionsGiveOneFrameTable) {
  const struct {
    const char* name;
    const char* folder;
    bool alpha;
    const char* script;
  } cases[] = {
      {"fixtures/anim_xml_reader/strip", "fixtures/anim_xml_reader/", true, kStripScript},
      {"fixtures/anm_reader/strip_v2.anm", "fixtures/anm_reader/", true, kStripScript},
      // Version 1 has no per-frame alpha and this file no script chunk.
      {"fixtures/anm_reader/strip_v1", "fixtures/anm_reader/", false, kDefaultScriptOf4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAnimData data;
    ASSERT_TRUE(LoadAnimData(c.name, "", "", &data));
    EXPECT_STREQ(data.file_name.CStr(), c.name);
    EXPECT_STREQ(data.folder.CStr(), c.folder);
    EXPECT_STREQ(data.script.CStr(), c.script);
    ExpectStripTable(data, c.alpha);
  }
  // Falling back to the default script is not worth a message.
  EXPECT_EQ(LogText(), "");
}

// Aliases put the same fixtures under names chosen for the lookup rules: extension order, letter
// case, the backslash as a separator, and names with no known extension.
TEST_F(AnimFilesTest, ProbingOrderKindsAndOverrides) {
  Alias("a.xml", "anim_xml_reader/strip.xml");
  Alias("a.anm", "anm_reader/strip_v1.anm");
  Alias("walk.ANM", "anm_reader/strip_v1.anm");
  Alias("anims\\run.anm", "anm_reader/strip_v2.anm");
  Alias("plain.txt", "anm_reader/strip_v2.anm");

  TAnimData data;
  ASSERT_TRUE(LoadAnimData("a", "", "", &data));
  EXPECT_STREQ(data.script.CStr(), kStripScript);  // the XML file, found before the .anm one
  EXPECT_STREQ(data.folder.CStr(), "");

  TAnimData chunked;
  // The capital extension is accepted, and the image and mask passed in replace those named in the
  // file.
  ASSERT_TRUE(LoadAnimData("walk.ANM", "other.png", "other_mask.png", &chunked));  // read as the chunked form
  EXPECT_STREQ(chunked.image.CStr(), "other.png");
  EXPECT_STREQ(chunked.mask.CStr(), "other_mask.png");

  TAnimData backslash;
  ASSERT_TRUE(LoadAnimData("anims\\run", "", "", &backslash));
  EXPECT_STREQ(backslash.folder.CStr(), "anims\\");

  TAnimData neither;
  // The bytes behind this name are a good version 2 file; the name alone decides that it is
  // refused.
  EXPECT_FALSE(LoadAnimData("plain.txt", "", "", &neither));  // neither ".xml" nor ".anm" in the name
  EXPECT_FALSE(LoadAnimData("missing", "", "", &neither));
}

TEST_F(AnimFilesTest, FrameQueries) {
  TAnimData data;
  ASSERT_TRUE(LoadAnimData("fixtures/anim_xml_reader/strip.xml", "", "", &data));
  EXPECT_EQ(data.GetCurrentWidth(), 32);
  data.SelectFrame(3);
  EXPECT_EQ(data.GetCurrentWidth(), 40);
  EXPECT_EQ(data.GetCurrentHeight(), 24);
  // SelectFrame takes -1 to 3 for four frames. Both 4 and -2 are ignored, while -1 is a real
  // choice, no frame, and gives a size of 0 by 0.
  data.SelectFrame(4);  // outside: unchanged
  data.SelectFrame(-2);
  EXPECT_EQ(data.current_frame, 3);
  data.SelectFrame(-1);
  EXPECT_EQ(data.GetCurrentWidth(), 0);
  EXPECT_EQ(data.GetCurrentHeight(), 0);

  int32_t x = -1, y = -1;
  data.GetFrameRegPoint(0, &x, &y);
  EXPECT_EQ(std::pair(x, y), std::pair(16, 24));
  // A frame outside the table writes zeros over the 16 and 24 left by the call before.
  data.GetFrameRegPoint(9, &x, &y);
  EXPECT_EQ(std::pair(x, y), std::pair(0, 0));
  // Bounds are placed around the registration point: f4 is 40 by 24 with the point at (10, 0), so
  // it runs from -10 to 30 and from 0 to 24.
  EXPECT_EQ(data.GetFrameBounds(3), (TAnimRect{-10, 0, 30, 24}));
  EXPECT_EQ(data.GetFrameBounds(-1), TAnimRect{});
  // The source rectangle ignores the registration point: x 32 plus width 32 gives a right edge of
  // 64.
  EXPECT_EQ(data.GetFrameSourceRect(1), (TAnimRect{32, 0, 64, 24}));
  EXPECT_EQ(data.GetFrameSourceRect(4), TAnimRect{});
  // The union of the frames' bounds: f1 and f2 give {-16, -24, 16, 0}, f3 {-10, 0, 22, 24} and f4
  // {-10, 0, 30, 24}.
  EXPECT_EQ(data.GetBounds(), (TAnimRect{-16, -24, 30, 24}));

  EXPECT_TRUE(data.GetFrameAnchor(2, "foot", &x, &y));
  EXPECT_EQ(std::pair(x, y), std::pair(9, 10));
  // f2 has no anchors and does not take over the "hand" of f1.
  EXPECT_FALSE(data.GetFrameAnchor(1, "hand", &x, &y));
  EXPECT_FALSE(data.GetFrameAnchor(7, "hand", &x, &y));
  EXPECT_FALSE(data.GetAnchor("hand", &x, &y));  // no current frame
  data.SelectFrame(0);
  EXPECT_TRUE(data.GetAnchor("hand", &x, &y));
  EXPECT_EQ(std::pair(x, y), std::pair(5, 6));

  TAnimData empty;
  EXPECT_EQ(empty.GetBounds(), TAnimRect{});
  EXPECT_EQ(empty.GetCurrentWidth(), 0);
}

TEST_F(AnimFilesTest, DefaultScripts) {
  EXPECT_STREQ(MakeDefaultAnimScript(3).CStr(), "function DoAnim()\n    delay(60);\n    frames{1,2,3};\nend\n");
  EXPECT_STREQ(MakeDefaultAnimScript(1).CStr(), "function DoAnim()\n    delay(60);\n    frames{1};\nend\n");
  // With no frames the frames line is left out altogether, rather than written as an empty list.
  EXPECT_STREQ(MakeDefaultAnimScript(0).CStr(), "function DoAnim()\n    delay(60);\nend\n");
}

// ---------------------------------------------------------------------------
// The XML form

TEST_F(AnimFilesTest, XmlNumbersReadAsAtoiWithoutOverflow) {
  // Each attribute tries one reading rule: digits before other text count ("12px" is 12), text
  // without digits and an empty value are 0, and values too large for 32 bits stop at INT_MAX or
  // INT_MIN.
  AddMemoryFile("n.xml", R"(<sequence><img name="s.png" w="12px" h="abc"/><framelist>
      <frame x="" y="-7" w="99999999999" h="-99999999999" regx="3" regy="x" alpha="0.25" xform="2 3 junk"/>
      <frame x="1" alpha="" regy="5" xform="1e300 0 0 1 0 0"/>
      </framelist><script>delay(1); frames{2}</script></sequence>)");
  TAnimData data;
  ASSERT_TRUE(LoadAnimData("n.xml", "", "", &data));
  EXPECT_EQ(data.image_width, 12);
  EXPECT_EQ(data.image_height, 0);
  const TAnimFrame& first = data.frames[0];
  EXPECT_EQ(std::vector<int32_t>({first.x, first.y, first.w, first.h, first.regx, first.regy}),
            std::vector<int32_t>({0, -7, INT_MAX, INT_MIN, 3, 0}));
  EXPECT_EQ(first.alpha, 0.25f);
  // Numbers are read up to the first word that is not one, and the rest of the six stay 0.
  EXPECT_EQ(std::vector<float>(first.transform, first.transform + 6), std::vector<float>({2, 3, 0, 0, 0, 0}));
  const TAnimFrame& second = data.frames[1];
  // An empty alpha means the default of 1, unlike an empty integer, which reads as 0.
  EXPECT_EQ(second.alpha, 1.0f);
  // A "regy" without "regx" does not count: the point is inherited.
  EXPECT_EQ(std::pair(second.regx, second.regy), std::pair(3, 0));
  // 1e300 is beyond the range of a float and becomes infinity instead of failing the load.
  EXPECT_TRUE(std::isinf(second.transform[0]));
  EXPECT_EQ(data.max_frame_width, INT_MAX);
  // With the point at (3, 0), the width gives INT_MAX - 3 and the height of INT_MIN stays as it
  // is.
  EXPECT_EQ(data.GetFrameBounds(0), (TAnimRect{-3, 0, INT_MAX - 3, INT_MIN}));
  EXPECT_STREQ(data.script.CStr(), "delay(1); frames{2}");  // the element's text
}

// A missing sequence, img, framelist or frame makes the load fail with its own message, while a
// missing script is allowed. The anchor in noframes.xml shows that other elements in the list are
// not counted as frames.
TEST_F(AnimFilesTest, XmlStructureFailures) {
  AddMemoryFile("noseq.xml", "<other/>");
  AddMemoryFile("noimg.xml", R"(<sequence><framelist><frame w="4"/></framelist></sequence>)");
  AddMemoryFile("nolist.xml", "<sequence><img/></sequence>");
  AddMemoryFile("noframes.xml", "<sequence><img/><framelist><anchor/></framelist></sequence>");
  AddMemoryFile("noscript.xml", "<sequence><img/><framelist><frame/><frame/></framelist></sequence>");
  const struct {
    const char* name;
    bool loads;
    const char* message;
  } cases[] = {
      {"noseq.xml", false, "Animation noseq.xml does not contain a sequence node"},
      {"noimg.xml", false, "Animation noimg.xml does not contain an img node"},
      {"nolist.xml", false, "Animation nolist.xml does not contain a framelist node"},
      {"noframes.xml", false, "Animation noframes.xml does not contain any frames!"},
      {"noscript.xml", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAnimData data;
    EXPECT_EQ(LoadAnimData(c.name, "", "", &data), c.loads);
    if (c.message) {
      // Each message names its file, so a line logged for an earlier case cannot satisfy this
      // check.
      EXPECT_TRUE(LogContains(c.message)) << LogText();
    }
  }
  TAnimData data;
  // The answer is dropped here because the load is known to fail; what matters is what it left in
  // data.
  LoadAnimData("noimg.xml", "", "", &data);
  EXPECT_EQ(data.GetFrameCount(), 1);  // read on after the missing img
  EXPECT_EQ(data.max_frame_width, 4);
  ASSERT_TRUE(LoadAnimData("noscript.xml", "", "", &data));
  EXPECT_STREQ(data.script.CStr(), MakeDefaultAnimScript(2).CStr());
  EXPECT_FALSE(data.frames[0].HasTransform());  // the first frame without xform has none
  EXPECT_FALSE(data.frames[1].HasTransform());
}

// ---------------------------------------------------------------------------
// The chunked form

// A small version 2 file; each piece can be replaced to make it malformed.
struct AnmParts {
  // The version decides the layout: version 1 adds four floats to the image chunk, and versions
  // above 1 add an alpha to each frame.
  int32_t version = 2;
  // Written separately from the four bytes of "name", so any other value shifts all the reading
  // after it.
  int32_t name_length = 4;
  // Also independent of the record: at most one frame is written by Bytes, whatever the count
  // says.
  int32_t frame_count = 1;
  bool frame_written = true;
  int32_t anchor_count = 1;
  int32_t x = 3, w = 5;
  int32_t regx = 1;
  const char* image_tag = "IMGN";
  std::string tail = "";  // after the frames

  std::string Bytes() const {
    fixture::LeBytes out;
    out.Raw("ANIM").I32(0).I32(version).I32(name_length).Raw("name").Text("src");
    out.Raw(image_tag).I32(0).I32(0).I32(8).I32(8);
    if (version == 1) out.F32(0).F32(0).F32(0).F32(0);
    out.Text("img.png").Text("");
    out.Raw("FRMS").I32(frame_count);
    if (frame_written) {
      // Record order: registration point, position, size, the alpha if the version has one, six
      // transform floats, name, anchor count and anchors.
      out.I32(regx).I32(2).I32(x).I32(4).I32(w).I32(6);
      if (version > 1) out.F32(0.75f);
      for (int i = 0; i < 6; ++i) out.F32(static_cast<float>(i));
      out.Text("f").I32(anchor_count);
      // One anchor is written for any positive count, so a larger count promises data that is not
      // there.
      if (anchor_count > 0) out.I32(7).I32(8).Text("a");
    }
    out.Raw(tail);
    return out.bytes;
  }
};

// Starts from the good file and changes one thing, so each refusal below has a single cause.
AnmParts Changed(void (*change)(AnmParts&)) {
  AnmParts parts;
  change(parts);
  return parts;
}

// A long strip without a script: its default script lists every frame, and
// building it costs time in proportion to its length.
TEST_F(AnimFilesTest, AnmOf200000FramesGetsItsDefaultScript) {
  constexpr int kFrames = 200000;
  // The records go into the tail, which follows the frame count directly when Bytes writes no
  // frame of its own.
  AnmParts parts;
  parts.frame_count = kFrames;
  parts.frame_written = false;
  fixture::LeBytes frames;
  for (int i = 0; i < kFrames; ++i) {
    // The same order as in AnmParts::Bytes, with the alpha of version 2; x holds the frame's
    // index.
    frames.I32(0).I32(0).I32(i).I32(0).I32(1).I32(1).F32(1.0f);
    for (int k = 0; k < 6; ++k) frames.F32(0);
    frames.Text("").I32(0);
  }
  parts.tail = frames.bytes;
  AddMemoryFile("long.anm", parts.Bytes());
  TAnimData data;
  ASSERT_TRUE(ReadAnimAnm("long.anm", &data));
  ASSERT_EQ(data.GetFrameCount(), kFrames);
  std::string expected = "function DoAnim()\n    delay(60);\n    frames{1";
  for (int i = 2; i <= kFrames; ++i) expected += "," + std::to_string(i);
  expected += "};\nend\n";
  // Checked apart from the text, so that a difference in length is reported as two numbers.
  EXPECT_EQ(data.script.Length(), static_cast<int>(expected.size()));
  // EXPECT_TRUE instead of EXPECT_EQ: a failure would otherwise print two strings of over a
  // million characters.
  EXPECT_TRUE(data.script.CStr() == expected);
}

TEST_F(AnimFilesTest, AnmCountsAndStrings) {
  // Writes the parts to a memory file and reads it back. The counter gives each file a new name,
  // so no case can meet the bytes of an earlier one.
  const auto read = [this](const AnmParts& parts, TAnimData* data) {
    static int serial = 0;
    const std::string name = "case" + std::to_string(serial++) + ".anm";
    AddMemoryFile(name, parts.Bytes());
    return ReadAnimAnm(name.c_str(), data);
  };
  // Shared by all the reads below, so the checks also show that a read replaces what the one
  // before left: the 0.75 alpha has to go back to 1 for version 0.
  TAnimData data;
  ASSERT_TRUE(read(AnmParts{}, &data));
  EXPECT_STREQ(data.name.CStr(), "name");
  EXPECT_EQ(data.frames[0].alpha, 0.75f);
  EXPECT_EQ(data.frames[0].anchors.size(), 1u);
  EXPECT_STREQ(data.script.CStr(), MakeDefaultAnimScript(1).CStr());

  AnmParts v0;  // neither the version 1 floats nor the version 2 alpha
  v0.version = 0;
  ASSERT_TRUE(read(v0, &data));
  EXPECT_EQ(data.frames[0].alpha, 1.0f);
  // The written transform is 0 to 5. A reader that took an alpha here would get 0 for it and start
  // the transform at 1.
  EXPECT_EQ(data.frames[0].transform[0], 0.0f);

  AnmParts negative_name;  // a length of 0 or less is an empty string; "name" is then read as the source's length
  negative_name.name_length = -3;
  EXPECT_FALSE(read(negative_name, &data));
  AnmParts no_anchors;
  no_anchors.anchor_count = -1;
  // x 7, y 8, a length of 1 and "a" make 13 bytes; the size is given because the zeros would end a
  // plain C string. With no anchors expected, the first four bytes stand where a chunk tag
  // belongs, and the file is refused.
  no_anchors.tail = std::string("\x07\0\0\0\x08\0\0\0\x01\0\0\0a", 13);  // then these bytes are not an anchor
  EXPECT_FALSE(read(no_anchors, &data));
  no_anchors.tail = "";
  ASSERT_TRUE(read(no_anchors, &data));
  EXPECT_TRUE(data.frames[0].anchors.empty());

  AnmParts script;
  script.tail = fixture::LeBytes().Raw("SCRP").Text("run()").bytes;
  ASSERT_TRUE(read(script, &data));
  EXPECT_STREQ(data.script.CStr(), "run()");
  // An empty script chunk still counts as a script: the text stays empty and no default is put in
  // its place.
  script.tail = fixture::LeBytes().Raw("SCRP").I32(0).bytes;
  ASSERT_TRUE(read(script, &data));
  EXPECT_STREQ(data.script.CStr(), "");

  // Sums of file values clamp instead of overflowing.
  AnmParts extreme;
  // The right edge of the source is INT_MAX + INT_MAX. The left bound is minus INT_MIN, one more
  // than an int32_t can hold, and the right bound is larger still; all three stop at INT_MAX.
  extreme.x = INT_MAX;
  extreme.w = INT_MAX;
  extreme.regx = INT_MIN;
  ASSERT_TRUE(read(extreme, &data));
  EXPECT_EQ(data.GetFrameSourceRect(0).right, INT_MAX);
  EXPECT_EQ(data.GetFrameBounds(0).left, INT_MAX);
  EXPECT_EQ(data.GetFrameBounds(0).right, INT_MAX);

  for (int32_t frames : {0, -5}) {
    AnmParts none;  // a count of 0 or less is no frames: a record after it is not read as one
    none.frame_count = frames;
    EXPECT_FALSE(read(none, &data)) << frames;
    // The same count without the stray record is a valid file with an empty table.
    none.frame_written = false;
    ASSERT_TRUE(read(none, &data)) << frames;
    EXPECT_EQ(data.GetFrameCount(), 0);
    EXPECT_EQ(data.GetBounds(), TAnimRect{});
    EXPECT_STREQ(data.script.CStr(), MakeDefaultAnimScript(0).CStr());
  }

  const struct {
    const char* why;
    AnmParts parts;
  } refused[] = {
      {"a wrong tag", Changed([](AnmParts& p) { p.image_tag = "IMGX"; })},
      {"more frames than bytes", Changed([](AnmParts& p) { p.frame_count = INT_MAX; })},
      {"two frames, one written", Changed([](AnmParts& p) { p.frame_count = 2; })},
      {"more anchors than bytes", Changed([](AnmParts& p) { p.anchor_count = 1000000; })},
      {"a string longer than the file", Changed([](AnmParts& p) { p.name_length = INT_MAX; })},
      {"another chunk after the frames", Changed([](AnmParts& p) { p.tail = "JUNK"; })},
      {"a cut script tag", Changed([](AnmParts& p) { p.tail = "SC"; })},
      {"a script longer than the file",
       Changed([](AnmParts& p) { p.tail = fixture::LeBytes().Raw("SCRP").I32(99).bytes; })},
  };
  // The huge counts and lengths have to be refused against the bytes that are there. "SC" is
  // shorter than a tag, so it is neither a script chunk nor a clean end of file.
  for (const auto& c : refused) EXPECT_FALSE(read(c.parts, &data)) << c.why;
}

// Every prefix of a real file is refused, except the one that ends where an
// optional script chunk would begin.
TEST_F(AnimFilesTest, AnmFilesCutAnywhereAreRefused) {
  for (const char* fixture : {"anm_reader/strip_v1.anm", "anm_reader/strip_v2.anm"}) {
    const std::string bytes = FixtureBytes(fixture);
    // Version 1 has no script chunk, so find gives npos, which equals no length, and each of its
    // prefixes has to fail. In version 2 the prefix that stops just before the tag is a whole file
    // without a script.
    const size_t script = bytes.find("SCRP");
    // Starts with the empty file and stops one byte short of the full one.
    for (size_t length = 0; length < bytes.size(); ++length) {
      const std::string name = "cut" + std::to_string(length) + ".anm";
      AddMemoryFile(name, bytes.substr(0, length));
      TAnimData data;
      EXPECT_EQ(ReadAnimAnm(name.c_str(), &data), length == script) << fixture << " cut at " << length;
    }
  }
  TAnimData data;
  // The log checked next also covers the cut files above, which are refused without a message too.
  EXPECT_FALSE(ReadAnimAnm("missing.anm", &data));
  EXPECT_EQ(LogText(), "");  // a file that cannot be opened fails without a message
}

}  // namespace
