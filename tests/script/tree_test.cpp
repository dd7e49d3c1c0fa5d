// Dialogue-tree files: the reader on files built byte by byte from the record layout,
// damaged files, and the source form with its round trip.
#include "script/tree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/test_support.h"

namespace tree_test {

namespace {

// One record's bytes in file order; texts are given with their own line ends.
struct Rec {
  int Branch = 0, Node = 0;
  std::string Response, Statement;
  int Ints[7] = {0, 0, 0, 0, 0, 0, 0};          // quest req/lev, deny num/lev, two reserved, child
  std::string Lines = "\r\n\r\n\r\n\r\n";       // item, script and the two reserved lines
  // A length set by hand lets a record claim more or fewer bytes than really follow.
  int ResponseLen = -999, StatementLen = -999;  // -999: the text's own length
};

// Writes four bytes, lowest first, so 258 becomes 02 01 00 00. The shift works on the unsigned
// value, which makes -1 four FF bytes without shifting a negative number.
void Int(std::string& out, int v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Records follow one another with no count and no separator, so one wrong length shifts everything
// after it. With empty texts a record is 52 bytes: four ints, seven more, and four line ends of
// two bytes.
std::string Bytes(const std::vector<Rec>& recs) {
  std::string out;
  for (const Rec& r : recs) {
    Int(out, r.Branch);
    Int(out, r.Node);
    Int(out, r.ResponseLen == -999 ? int(r.Response.size()) : r.ResponseLen);
    out += r.Response;
    Int(out, r.StatementLen == -999 ? int(r.Statement.size()) : r.StatementLen);
    out += r.Statement;
    for (int v : r.Ints) Int(out, v);
    out += r.Lines;
  }
  return out;
}

std::vector<TBranch> Load(const std::string& bytes) {
  std::vector<TBranch> tree;
  std::string why;
  EXPECT_TRUE(Load_Tree(bytes, tree, why)) << why;
  return tree;
}

TEST(TreeReader, OneRecordFieldByField) {
  Rec r;
  r.Branch = 7;
  r.Node = 3;
  r.Response = "Who are you?";
  // The statement may hold bare line feeds, because its end is set by the length before it and not
  // by a line end.
  r.Statement = "A ferryman.\n\nWho asks?";
  // Different values in every slot, so that two fields read in the wrong order show up. The 55 and
  // 66 lie in the reserved slots and must not disturb the fields around them.
  r.Ints[0] = 12, r.Ints[1] = 2, r.Ints[2] = 13, r.Ints[3] = 9, r.Ints[4] = 55, r.Ints[5] = 66;
  r.Ints[6] = -1;
  // The third and fourth lines have to be read past, though nothing of them is kept.
  r.Lines = "Strange Amulet\r\nquest 12 3\r\nignored\r\nignored too\r\n";
  const auto tree = Load(Bytes({r}));
  ASSERT_EQ(tree.size(), 1u);
  const TBranch& b = tree[0];
  EXPECT_EQ(b.BRANCH_ID, 7);
  EXPECT_EQ(b.NODE_ID, 3);
  EXPECT_EQ(b.Child_Node, -1);
  EXPECT_EQ(b.Response, "Who are you?");
  EXPECT_EQ(b.Statement, "A ferryman.\n\nWho asks?");
  EXPECT_EQ(b.QuestNum_Req, 12);
  EXPECT_EQ(b.QuestLev_Req, 2);
  EXPECT_EQ(b.QuestNum_Deny, 13);
  EXPECT_EQ(b.QuestLev_Deny, 9);
  EXPECT_EQ(b.Item_Req, "Strange Amulet");
  EXPECT_EQ(b.Script, "quest 12 3");
}

struct LineCase {
  const char* Name;
  // A std::string and not a char pointer, since one case holds a NUL in the middle.
  std::string Lines;
  const char* Item;
  const char* Script;
};

TEST(TreeReader, TextLinesEndAtLfNulOrTheEndAndLoseEveryCr) {
  // In "Str\range" the "\r" is a carriage return in the middle of the word, and it is dropped. The
  // NUL case gives its length, 11, because a plain literal would stop at the NUL; there the item
  // ends at "Str" and the "x" after it is already the script line. In the final case the fourth
  // line is empty and ends with the file.
  const std::vector<LineCase> cases = {
      {"only CR LF", "\r\n\r\n\r\n\r\n", "", ""},
      {"CR inside", "Str\range\r\nadd_\rgold 5\r\n\r\n\r\n", "Strange", "add_gold 5"},
      {"NUL ends early", std::string("Str\0x\r\n\r\n\r\n", 11), "Str", "x"},
      {"bare LF", "Rope\nsay\n\n\n", "Rope", "say"},
      {"last line without end", "Rope\r\nsay\r\n\r\n", "Rope", "say"},
  };
  for (const LineCase& c : cases) {
    Rec r;
    r.Lines = c.Lines;
    const auto tree = Load(Bytes({r}));
    ASSERT_EQ(tree.size(), 1u) << c.Name;
    EXPECT_EQ(tree[0].Item_Req, c.Item) << c.Name;
    EXPECT_EQ(tree[0].Script, c.Script) << c.Name;
  }
}

TEST(TreeReader, ZeroLengthsAndFileOrder) {
  Rec a, b, c;
  a.Branch = 5;
  b.Branch = 0;
  b.Statement = "first";
  c.Branch = 5;
  c.Response = "again";
  // Branch 5 stands on both sides of branch 0: records keep the file's order, and two with the
  // same branch are neither merged nor sorted.
  const auto tree = Load(Bytes({a, b, c}));
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(tree[0].BRANCH_ID, 5);
  EXPECT_EQ(tree[0].Response, "");
  EXPECT_EQ(tree[0].Statement, "");
  EXPECT_EQ(tree[1].BRANCH_ID, 0);
  EXPECT_EQ(tree[2].BRANCH_ID, 5);
  EXPECT_EQ(tree[2].Response, "again");
}

TEST(TreeReader, DamagedFilesAreRefusedWholeAndChangeNothing) {
  Rec good;
  good.Statement = "Hello.";
  // Two equal records, so half the size is exactly one record, and six bytes more end inside the
  // second record's node number.
  const std::string whole = Bytes({good, good});
  Rec negative = good, pastEnd = good, noBranch = good;
  negative.ResponseLen = -1;
  noBranch.Ints[6] = INT32_MIN;  // a redirect to the branch of its opposite, which has none
  pastEnd.StatementLen = int(good.Statement.size()) + 1 + 8 * 4 + 8;  // one past the bytes left
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"empty", ""},
      {"negative length", Bytes({good, negative})},
      {"length past the end", Bytes({pastEnd})},
      {"ends in an int", whole.substr(0, whole.size() / 2 + 6)},
      {"ends in a text", whole.substr(0, 12)},
      {"ends in the item line", whole.substr(0, whole.size() - 7)},
      {"one byte after a record", whole + "x"},
      {"child node of the most negative int", Bytes({good, noBranch})},
  };
  // The same tree goes into every refused load. A reader that appended records as it went would
  // leave a second one here after a file that starts well.
  std::vector<TBranch> tree = Load(Bytes({good}));
  for (const auto& [name, bytes] : damaged) {
    std::string why;
    EXPECT_FALSE(Load_Tree(bytes, tree, why)) << name;
    EXPECT_FALSE(why.empty()) << name;
    ASSERT_EQ(tree.size(), 1u) << name;
    EXPECT_EQ(tree[0].Statement, "Hello.") << name;
  }
}

TEST(TreeReader, MissingAndDamagedTreesThroughTheIncbinNames) {
  // Static, so that the bytes outlive the test: the registration is given their address, and
  // nothing here withdraws it.
  static const std::string bad = "\x01\x02";
  plat::RegisterIncbin("incbin/997.tre", reinterpret_cast<const uint8_t*>(bad.data()), bad.size());
  std::vector<TBranch> tree;
  std::string why;
  // No file is registered here under 998, while 997 is there with two bytes, too few for even one
  // int. The two results let a caller tell an absent tree from a broken one.
  EXPECT_EQ(Read_Tree(998, tree, why), TTreeRead::Missing);
  EXPECT_EQ(Read_Tree(997, tree, why), TTreeRead::Damaged);
  EXPECT_EQ(Tree_URL(66), "incbin::incbin/66.tre");
}

std::string Read_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Source to records to file bytes, the whole path of a build. Failures are reported without
// stopping, so a comparison made afterwards may fail as well.
std::string Build(const std::string& source) {
  std::vector<TBranch> tree;
  std::string why, bytes;
  EXPECT_TRUE(Compile_Dialogue_Source(source, "t.dlg", tree, why)) << why;
  EXPECT_TRUE(Tree_Bytes(tree, bytes, why)) << why;
  return bytes;
}

TEST(DialogueSource, SourceToTreeToDumpToTheSameBytes) {
  // Blanks at the edge of a text are spelled "\s", because the indentation of a continued line is
  // not part of the text.
  const std::vector<std::string> sources = {
      Read_File(QUENDRAL_SOURCE_DIR "/tests/fixtures/dialogue/66.dlg"),
      // Blanks at the ends, line breaks at both ends, escapes, filters and an item.
      "branch 3\nnode -2\nchild -28\nquest 0 4\ndeny 7 0\nitem \\sRope \\s\n"
      "script message (a\\\\b)\nresponse \\n\\nlead\\s\n    tail\\n\n"
      "statement \\x01\\x7F\\xE9 x  y\\n\\n\\n\n",
      // Placeholders: a record of nothing but its branch.
      "branch 9\n\nbranch 9\n",
  };
  for (const std::string& src : sources) {
    const std::string bytes = Build(src);
    std::string dumped, why;
    ASSERT_TRUE(Dump_Tree(bytes, dumped, why)) << why;
    // Bytes are compared and not sources, since a dump may be laid out differently from the text
    // it came from.
    EXPECT_EQ(Build(dumped), bytes) << dumped;
  }
}

TEST(DialogueSource, TextsJoinAndBreakAsWritten) {
  std::vector<TBranch> tree;
  std::string why;
  // Continued lines are joined by one blank, so "One" and "two." become "One two."; after a
  // written "\n" no blank is put in, and "Three" starts its line cleanly. The "$" stays as it is,
  // and the statement may come before the response.
  ASSERT_TRUE(Compile_Dialogue_Source(
      "# comment\nbranch 0\nstatement\n  One\n  two.\\n\\n\n  Three $.\nresponse Hi\n", "t", tree,
      why))
      << why;
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0].Statement, "One two.\n\nThree $.");
  EXPECT_EQ(tree[0].Response, "Hi");
}

TEST(DialogueSource, MistakesNameTheLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"node 1\n", "t.dlg:1: \"node\" before the first \"branch\" line"},
      {"branch 0\nnode x\n", "t.dlg:2: \"node\" needs a whole number"},
      {"branch 0\n\nbranch 1\nchild 1\nchild 2\n", "t.dlg:5: \"child\" given twice in one record"},
      {"branch 0\nquest 4\n", "t.dlg:2: \"quest\" needs a quest number and a quest state"},
      {"branch 0\nsay hello\n", "t.dlg:2: unknown field \"say\""},
      {"branch 0\nscript a\\nb\n", "t.dlg:2: a line end or NUL in \"script\", a one-line field"},
      {"branch 0\nitem x\n  y\n",
       "t.dlg:3: an indented line that continues no response or statement"},
      {"branch 0\nresponse a\\q\n", "t.dlg:2: an unknown escape \"\\q\""},
      {"branch 99999999999\n", "t.dlg:1: \"branch\" needs a whole number"},
      {"# nothing\n", "t.dlg:1: no records (a tree needs at least one \"branch\" block)"},
  };
  for (const auto& [src, message] : cases) {
    std::vector<TBranch> tree;
    std::string why;
    EXPECT_FALSE(Compile_Dialogue_Source(src, "t.dlg", tree, why)) << src;
    // The whole message is compared, so changing any wording means changing this table.
    EXPECT_EQ(why, message);
  }
}

TEST(DialogueSource, DumpRefusesFilesTheWriterDoesNotMake) {
  Rec r;
  // The reader accepts a value in this slot, as the field-by-field test shows; the dump refuses
  // it, because its source has to build back to the same bytes.
  r.Ints[4] = 1;  // a reserved field in use
  std::string source, why;
  EXPECT_FALSE(Dump_Tree(Bytes({r}), source, why));
  EXPECT_FALSE(why.empty());
}

TEST(Storyc, BuildsDumpsAndBuildsTheSameTreeAndTextsAndNamesBadLines) {
  qtest::TempDir dir;
  // Runs the real tool from the build directory, so it has to be built before this test. Paths are
  // quoted in case they hold blanks.
  const std::string storyc = qtest::ShellQuote(qtest::BinaryDir() + "/tools/storyc/storyc");
  const std::vector<std::pair<std::string, std::string>> files = {
      {qtest::SourceDir() + "/tests/fixtures/dialogue/66.dlg", "66.tre"},
      {qtest::SourceDir() + "/tests/fixtures/text/narrative.txt.src", "narrative.txt"},
  };
  for (const auto& [src, out] : files) {
    const std::string first = dir / out, back = dir / ("back." + out),
                      again = dir / ("again." + out);
    ASSERT_EQ(qtest::RunCommand(storyc + " build " + qtest::ShellQuote(src) + " " + first).Status,
              0);
    const qtest::TRun dump = qtest::RunCommand(storyc + " dump " + first);
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    // The command line does not say which kind of file it is given, so the dumped source keeps the
    // suffix of its kind: ".dlg" for a tree, ".txt.src" for texts.
    const std::string backSrc = out == "66.tre" ? dir / "back.dlg" : back + ".src";
    qtest::WriteTextFile(backSrc, dump.Out);
    ASSERT_EQ(qtest::RunCommand(storyc + " build " + backSrc + " " + again).Status, 0);
    // The second build starts from the dump alone, so anything the dump lost would show as a
    // difference here.
    EXPECT_EQ(Read_File(again), Read_File(first)) << out;
  }
  qtest::WriteTextFile(dir / "bad.dlg", "branch 0\nstatement Hi\nchild one\n");
  const qtest::TRun bad =
      qtest::RunCommand(storyc + " build " + (dir / "bad.dlg") + " " + (dir / "bad.tre"));
  EXPECT_EQ(bad.Status, 1);
  EXPECT_NE(bad.Err.find("bad.dlg:3: \"child\" needs a whole number"), std::string::npos)
      << bad.Err;
  // A refused source must leave no output behind, or a later step could pick up a broken tree.
  EXPECT_FALSE(std::ifstream(dir / "bad.tre").good());
}

}  // namespace

}  // namespace tree_test
