// paktool, run as the content build runs it; its archives are read back with
// the game's reader.
#include <gtest/gtest.h>

#include <utility>

#include "platform/filesys.h"
#include "resources/pak_fixture.h"
#include "resources/pakfile.h"
#include "support/test_support.h"

namespace paktool_test {

using namespace paktest;

namespace {

struct ToolRun {
  int Status;
  std::string Out, Err;
};

// The tool's own path is quoted for the shell, but args goes in as written, so a case with a space
// in a name must bring its own quotes, as ' lead'=a.txt does below. File names in args are
// relative and count from the test's temporary folder.
ToolRun Tool(const qtest::TempDir& dir, const std::string& args) {
  const std::string tool = qtest::BinaryDir() + "/tools/paktool/paktool";
  qtest::TRun run = qtest::RunCommand(qtest::ShellQuote(tool) + " " + args, dir.Path());
  return {run.Status, std::move(run.Out), std::move(run.Err)};
}

// There is no null check here, so the item must exist and its data must be readable.
std::string Text(const TPakItemPtr& item) {
  return std::string(item->Data()->Data.begin(), item->Data()->Data.end());
}

class PakTool : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    qtest::WriteTextFile(dir / "hello.txt", "hello hello hello");
    plat::CreateDir(dir / "art");
    // 70000 bytes are more than 16 bits can count. The pattern runs through 0..250 and repeats
    // after 251 bytes, so it holds zero bytes and values above 127, which a reader treating it as
    // text would spoil.
    big.resize(70000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 % 251);
    qtest::WriteTextFile(dir / "art/tiles.png", big);
    qtest::WriteTextFile(dir / "empty.dat", "");
  }
  qtest::TempDir dir;
  std::string big;
};

}  // namespace

// With the empty parameter no version option is passed, and the header check below then expects
// 1.1.
INSTANTIATE_TEST_SUITE_P(Versions, PakTool, ::testing::Values("", "--v10"));

TEST_P(PakTool, PacksWhatTheReaderReadsBack) {
  // NAME=path stores a file under another name. A bare path keeps only its last part, so
  // art/tiles.png becomes "tiles.png" and stands beside "Tiles.PNG" as an item of its own.
  const ToolRun pack = Tool(dir, std::string("pack out.pak ") + GetParam() +
                                     " hello.txt Tiles.PNG=art/tiles.png empty.dat art/tiles.png");
  ASSERT_EQ(pack.Status, 0) << pack.Err;
  // A successful pack leaves no temporary file beside the archive.
  EXPECT_EQ(plat::FileType(dir / "out.pak.tmp"), plat::FILETYPE_NONE);

  auto pak = TPakFile::Create(dir / "out.pak");
  ASSERT_TRUE(pak);
  ASSERT_EQ(pak->Items.size(), 4u);
  EXPECT_EQ(pak->Items[0]->Name, "hello.txt");
  EXPECT_EQ(pak->Items[0]->VarType, 1);
  EXPECT_EQ(Text(pak->Items[0]), "hello hello hello");
  EXPECT_EQ(pak->Items[1]->Name, "Tiles.PNG");
  EXPECT_EQ(pak->Items[1]->VarType, 2);
  EXPECT_EQ(Text(pak->Items[1]), big);
  EXPECT_EQ(pak->Items[2]->Name, "empty.dat");
  EXPECT_TRUE(pak->Items[2]->Data()->Data.empty());
  EXPECT_EQ(pak->Items[3]->Name, "tiles.png");

  // The version asked for, straight from the header's bytes.
  const std::string head = qtest::ReadTextFile(dir / "out.pak").substr(0, 8);
  EXPECT_EQ(head.substr(0, 4), "!PAK");
  EXPECT_EQ(head[4], 1);
  // Byte 4 is the major version and byte 6 the minor one: 1 and 1 by default, 1 and 0 with --v10.
  EXPECT_EQ(head[6], std::string(GetParam()).empty() ? 1 : 0);

  const ToolRun list = Tool(dir, "list out.pak");
  ASSERT_EQ(list.Status, 0) << list.Err;
  // Each line holds name, type, stored size and unpacked size, parted by tabs. Stored sizes come
  // from the reader because they depend on the compressor; the unpacked ones are known, such as 17
  // for "hello hello hello".
  const std::string expected = "hello.txt\t1\t" + std::to_string(pak->Items[0]->StoredSize) +
                               "\t17\nTiles.PNG\t2\t" + std::to_string(pak->Items[1]->StoredSize) +
                               "\t70000\n" + "empty.dat\t0\t" +
                               std::to_string(pak->Items[2]->StoredSize) + "\t0\ntiles.png\t2\t" +
                               std::to_string(pak->Items[3]->StoredSize) + "\t70000\n";
  EXPECT_EQ(list.Out, expected);
  EXPECT_LT(pak->Items[0]->StoredSize, 17);

  const ToolRun extract = Tool(dir, "extract out.pak unpacked");
  ASSERT_EQ(extract.Status, 0) << extract.Err;
  EXPECT_EQ(qtest::ReadTextFile(dir / "unpacked/Tiles.PNG"), big);
  EXPECT_EQ(qtest::ReadTextFile(dir / "unpacked/hello.txt"), "hello hello hello");
}

TEST(PakToolRefuses, DamagedArchivesAndBadInput) {
  qtest::TempDir dir;
  qtest::WriteTextFile(dir / "a.txt", "a");
  const Bytes good = Version11({{.Name = "x", .Content = Of("some bytes here")}});
  Bytes cut = good;
  cut.resize(cut.size() - 4);
  qtest::WriteTextFile(dir / "cut.pak", std::string(cut.begin(), cut.end()));
  // The length is given because the header holds zero bytes, at the first of which a plain C
  // string would end.
  qtest::WriteTextFile(dir / "v2.pak", std::string("!PAK\2\0\0\0", 8));
  Item broken = {.Name = "x", .Content = Of("some bytes here")};
  broken.Block = Zlib(broken.Content);
  // Only the checksum at the end of the zlib data is wrong. That is enough for the tool to refuse
  // the whole archive, even for a mere listing.
  broken.Block.back() ^= 0x01;
  const Bytes damaged = Version11({broken});
  qtest::WriteTextFile(dir / "item.pak", std::string(damaged.begin(), damaged.end()));

  const struct {
    std::string Args;
    const char* Err;
  } cases[] = {
      {"list cut.pak", "TPakFile::Invalid pak file\n"},
      {"list v2.pak", "TPakFile::Unsupported pakfile version 2.0\n"},
      {"extract cut.pak out", "TPakFile::Invalid pak file\n"},
      {"list item.pak", "TPakFile::Invalid pak file\n"},
      {"extract item.pak out2", "TPakFile::Invalid pak file\n"},
      {"list missing.pak", "cannot open"},
      {"pack bad.pak missing.txt", "not a file"},
      {"pack bad.pak --v10 " + std::string(53, 'n') + "=a.txt", "longer than 52"},
      {"pack bad.pak ' lead'=a.txt", "begins or ends"},
  };
  for (const auto& c : cases) {
    const ToolRun r = Tool(dir, c.Args);
    EXPECT_NE(r.Status, 0) << c.Args;
    EXPECT_NE(r.Err.find(c.Err), std::string::npos) << c.Args << ": " << r.Err;
    // A refused command prints nothing to standard output, so no half listing can be taken for a
    // result.
    EXPECT_TRUE(r.Out.empty()) << c.Args;
  }
  // All three failing packs name bad.pak, and neither it nor its temporary file may remain.
  EXPECT_EQ(plat::FileType(dir / "bad.pak"), plat::FILETYPE_NONE);
  EXPECT_EQ(plat::FileType(dir / "bad.pak.tmp"), plat::FILETYPE_NONE);
}

TEST(PakToolRefuses, NamesThatWouldLeaveTheTargetFolder) {
  qtest::TempDir dir;
  const Bytes file = Version11({{.Name = "../escape.txt", .Content = Of("no")},
                                {.Name = "/abs.txt", .Content = Of("no")},
                                {.Name = "sub/ok.txt", .Content = Of("yes")}});
  qtest::WriteTextFile(dir / "evil.pak", std::string(file.begin(), file.end()));
  // From "out", "../escape.txt" would land right in the test folder, which is where the check
  // looks. The good item comes last, so finding it shows that extraction goes on past refused
  // names and still ends with a failing status.
  const ToolRun r = Tool(dir, "extract evil.pak out");
  EXPECT_NE(r.Status, 0);
  EXPECT_EQ(plat::FileType(dir / "escape.txt"), plat::FILETYPE_NONE);
  EXPECT_EQ(qtest::ReadTextFile(dir / "out/sub/ok.txt"), "yes");
}

}  // namespace paktool_test
