// The archive manager's index and the "pak::" stream protocol over a small
// working folder made in the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/filesys.h"
#include "resources/pak_fixture.h"
#include "resources/pakfile.h"
#include "support/bounded_run.h"
#include "support/test_support.h"

namespace pakmanager_test {

using namespace paktest;

namespace {

void WriteBytes(const std::string& path, const Bytes& b) {
  qtest::WriteTextFile(path, std::string(b.begin(), b.end()));
}

std::string ReadStreamText(const plat::StreamPtr& s) {
  const Bytes b = plat::ReadAll(*s);
  return std::string(b.begin(), b.end());
}

std::set<std::string> Keys(const TPakFileManager& m) {
  std::set<std::string> keys;
  for (const auto& [key, item] : m.Map) keys.insert(key);
  return keys;
}

// root/
//   a.pak       Shared.png "from a", onlya.txt   (version 1.0)
//   b.pak       shared.png "from b", Loose.txt   (version 1.1: later name, wins)
//   C.PAK       not an archive: the ending differs in case, so it is a loose file
//   loose.TXT   replaces the archive's Loose.txt
//   data/Map01.txt
//   data/inner.pak   an archive in a sub-folder: neither read nor indexed
//   dir.pak/x.txt    a folder with the archive ending: not searched
//   loop -> .        a linked folder: not followed
//   dangling -> nowhere   unreadable: skipped
class PakFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir / "b.pak", Version11({{.Name = "shared.png", .Content = Of("from b")},
                                         {.Name = "Loose.txt", .Content = Of("from archive")}}));
    WriteBytes(dir / "a.pak", Version10({{.Name = "Shared.png", .Content = Of("from a")},
                                         {.Name = "onlya.txt", .Content = Of("a only")}}));
    qtest::WriteTextFile(dir / "C.PAK", "plain bytes");
    qtest::WriteTextFile(dir / "loose.TXT", "loose wins");
    plat::CreateDir(dir / "data");
    qtest::WriteTextFile(dir / "data/Map01.txt", "map text");
    WriteBytes(dir / "data/inner.pak", Version11({{.Name = "hidden", .Content = Of("h")}}));
    plat::CreateDir(dir / "dir.pak");
    qtest::WriteTextFile(dir / "dir.pak/x.txt", "x");
    std::filesystem::create_directory_symlink(".", dir / "loop");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  }
  void TearDown() override {
    if (factory) plat::UnregisterStreamFactory(factory);
  }
  TPakFileManagerPtr Open() {
    man = TPakFileManager::Create(dir.Path(), ".pak");
    factory = RegisterPakFileStream(man, "pak");
    return man;
  }

  qtest::TempDir dir;
  TPakFileManagerPtr man;
  std::shared_ptr<TPakFileStreamFactory> factory;
};

}  // namespace

TEST_F(PakFolder, IndexHoldsArchivesAndLooseFilesWithTheirPrecedence) {
  testing::internal::CaptureStderr();
  Open();
  const std::string err = testing::internal::GetCapturedStderr();

  const std::set<std::string> expected = {"shared.png", "onlya.txt", "loose.txt", "c.pak",
                                          "data/map01.txt"};
  EXPECT_EQ(Keys(*man), expected);
  EXPECT_EQ(man->GetString("SHARED.PNG"), "from b");
  EXPECT_EQ(man->GetItem("loose.txt")->Name, "loose.TXT");
  EXPECT_EQ(man->GetString("Loose.txt"), "loose wins");
  EXPECT_EQ(man->GetString("c.pak"), "plain bytes");
  EXPECT_EQ(man->GetItem("data/map01.txt")->Name, "data/Map01.txt");
  EXPECT_EQ(man->GetItem("data/map01.txt")->VarType, 1);
  EXPECT_EQ(man->Path, plat::RealPath(dir.Path()) + "/");
  EXPECT_NE(err.find("dangling"), std::string::npos) << err;
}

TEST_F(PakFolder, LaterItemWinsInFileOrderAndLaterArchiveInNameOrder) {
  // Names chosen so that creation order and name order disagree.
  WriteBytes(dir / "0first.pak", Version11({{.Name = "order", .Content = Of("0first")}}));
  WriteBytes(dir / "zlast.pak", Version10({{.Name = "ORDER", .Content = Of("zlast")}}));
  WriteBytes(dir / "m.pak", Version11({{.Name = "order", .Content = Of("m")},
                                       {.Name = "Dup", .Content = Of("earlier")},
                                       {.Name = "dUP", .Content = Of("later")}}));
  Open();
  EXPECT_EQ(man->GetString("order"), "zlast");
  EXPECT_EQ(man->GetItem("dup")->Name, "dUP");
}

TEST_F(PakFolder, PakUrlsFindItemsInAnyCaseButOnlyByTheirExactPath) {
  Open();
  const std::pair<const char*, const char*> cases[] = {
      {"pak::data/Map01.txt", "map text"}, {"pak::DATA/MAP01.TXT", "map text"},
      {"PAK::data/map01.txt", "map text"}, {"pak::shared.png", "from b"},
      {"pak::/data/map01.txt", nullptr},   {"pak::./data/map01.txt", nullptr},
      {"pak::data\\map01.txt", nullptr},   {"pak::hidden", nullptr},
      {"pak::dir.pak/x.txt", nullptr},     {"pak::loop/c.pak", nullptr},
      {"pak::missing", nullptr},
  };
  for (const auto& [url, text] : cases) {
    plat::StreamPtr s = plat::ReadStream(url);
    if (text) {
      ASSERT_TRUE(s) << url;
      EXPECT_EQ(ReadStreamText(s), text) << url;
    } else {
      EXPECT_EQ(s, nullptr) << url;
    }
  }
  EXPECT_EQ(plat::OpenStream("pak::data/map01.txt", true, true), nullptr);
  EXPECT_EQ(plat::WriteStream("pak::data/map01.txt"), nullptr);
}

TEST_F(PakFolder, EachOpenIsItsOwnStreamAndOutlivesTheManager) {
  Open();
  plat::StreamPtr one = plat::ReadStream("pak::data/map01.txt");
  plat::StreamPtr two = plat::ReadStream("pak::data/map01.txt");
  ASSERT_TRUE(one && two);
  EXPECT_EQ(plat::ReadString(one, 4), "map ");
  EXPECT_EQ(two->Pos(), 0);
  plat::UnregisterStreamFactory(factory);
  factory.reset();
  man.reset();
  EXPECT_EQ(ReadStreamText(two), "map text");
  EXPECT_EQ(ReadStreamText(one), "text");
}

TEST_F(PakFolder, FactoryAnswersOnlyItsOwnLowerCaseProtocol) {
  Open();
  auto capital = RegisterPakFileStream(man, "Gfx");
  auto lower = RegisterPakFileStream(man, "gfx");
  EXPECT_EQ(capital->CreateStream("gfx", "c.pak", true, false), nullptr);
  EXPECT_TRUE(plat::ReadStream("GFX::c.pak"));
  plat::UnregisterStreamFactory(capital);
  plat::UnregisterStreamFactory(lower);
  EXPECT_EQ(RegisterPakFileStream(nullptr, "none"), nullptr);
  EXPECT_EQ(plat::ReadStream("none::c.pak"), nullptr);
}

TEST_F(PakFolder, MissingNamesGiveEmptyValues) {
  Open();
  EXPECT_EQ(man->GetItem("nope"), nullptr);
  EXPECT_TRUE(man->GetBinary("nope").empty());
  EXPECT_EQ(man->GetString("nope"), "");
  EXPECT_EQ(man->GetText("nope"), "");
  EXPECT_EQ(man->GetBank("nope"), nullptr);
  EXPECT_EQ(man->GetStream("nope"), nullptr);
  EXPECT_EQ(man->GetPixmap("nope"), nullptr);
  EXPECT_EQ(man->GetImage("nope", -1), nullptr);
  EXPECT_EQ(man->GetAnimImage("nope", 1, 1, 0, 1, -1), nullptr);
  EXPECT_EQ(man->GetImageFont("nope", 12, 0), nullptr);
  EXPECT_EQ(man->GetSound("nope", 0), nullptr);
  EXPECT_EQ(man->GetAudioSample("nope"), nullptr);
}

TEST_F(PakFolder, ReloadFollowsTheDiskAndKeepsTheIndexWhenAnArchiveIsDamaged) {
  Open();
  plat::DeleteFile(dir / "data/Map01.txt");
  qtest::WriteTextFile(dir / "new.txt", "new");
  man->Reload();
  EXPECT_EQ(man->GetItem("data/map01.txt"), nullptr);
  EXPECT_EQ(man->GetString("new.txt"), "new");

  const auto before = man->Map;
  qtest::WriteTextFile(dir / "zz.pak", "junk that is no archive");
  try {
    man->Reload();
    FAIL() << "a damaged archive must not load";
  } catch (const TPakFileException& e) {
    EXPECT_STREQ(e.what(), "TPakFile::Invalid pak file");
  }
  EXPECT_EQ(man->Map, before);
}

TEST_F(PakFolder, ADamagedItemOpensWithItsArchiveAndIsRefusedByEveryLoader) {
  Item broken = {.Name = "Broken.png", .Content = Of("picture bytes picture bytes")};
  broken.Block = Zlib(broken.Content);
  broken.Block.back() ^= 0x01;  // Adler-32 trailer
  WriteBytes(dir / "c.pak", Version11({broken, {.Name = "fine.txt", .Content = Of("fine")}}));
  Open();
  testing::internal::CaptureStderr();
  EXPECT_EQ(plat::ReadStream("pak::broken.png"), nullptr);
  EXPECT_EQ(plat::LoadImage("pak::Broken.png"), nullptr);
  EXPECT_EQ(man->GetImage("broken.png", -1), nullptr);
  EXPECT_TRUE(man->GetBinary("broken.png").empty());
  EXPECT_EQ(man->GetStream("broken.png"), nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\"Broken.png\" is damaged"), std::string::npos) << err;
  plat::StreamPtr fine = plat::ReadStream("pak::FINE.txt");
  ASSERT_NE(fine, nullptr);
  EXPECT_EQ(ReadStreamText(fine), "fine");
}

// Loose files are indexed by name and read when first used. One that is gone (or is
// no longer a regular file, or has grown past what any item may hold) by then is refused
// cleanly like a damaged item, without waiting on a pipe or reading the gigabyte, named
// once with the reason, and the rest of the index reads as before.
enum class TBecomes { Nothing, Folder, Pipe, SparseGiB };
struct LooseChange {
  const char* Case;
  TBecomes Becomes;  // what takes the file's place after start-up
  const char* Why;
};

class PakLooseFileGone : public PakFolder, public ::testing::WithParamInterface<LooseChange> {};

TEST_P(PakLooseFileGone, IsRefusedWhenFirstReadAndNamedOnce) {
  Open();
  const std::string path = dir / "data/Map01.txt";
  const TBecomes becomes = GetParam().Becomes;
  if (becomes == TBecomes::SparseGiB) {
    std::filesystem::resize_file(path, std::uintmax_t(1) << 30);
  } else {
    plat::DeleteFile(path);
  }
  if (becomes == TBecomes::Folder) plat::CreateDir(path);
  if (becomes == TBecomes::Pipe) ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  if (becomes == TBecomes::Pipe || becomes == TBecomes::SparseGiB) {
    // Bounded first, so that a read that waits on the pipe or takes in the gigabyte fails
    // the test instead of hanging it or filling the memory.
    const qtest::TBoundedRun run = qtest::Run_Bounded(
        [&] { return plat::ReadStream("pak::data/map01.txt") == nullptr ? 0 : 1; }, 10);
    ASSERT_EQ(run.How, qtest::TBounded::Done) << run.What();
    ASSERT_EQ(run.Code, 0);
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(plat::ReadStream("pak::data/map01.txt"), nullptr);
  EXPECT_TRUE(man->GetBinary("data/map01.txt").empty());
  EXPECT_TRUE(man->GetItem("data/map01.txt")->Damaged());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unreadable file " +
                                                        plat::RealPath(dir.Path()) +
                                                        "/data/Map01.txt: " + GetParam().Why + "\n");
  EXPECT_EQ(man->GetString("loose.txt"), "loose wins");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PakLooseFileGone,
    ::testing::Values(LooseChange{"Deleted", TBecomes::Nothing, "cannot be opened"},
                      LooseChange{"NowAFolder", TBecomes::Folder, "cannot be opened"},
                      LooseChange{"NowAPipe", TBecomes::Pipe, "cannot be opened"},
                      LooseChange{"NowAGibibyte", TBecomes::SparseGiB, "holds more than 256 MiB"}),
    [](const auto& info) { return std::string(info.param.Case); });

// A loose file that cannot be read when the folder is indexed (here a pipe, which a
// read would wait on) is left out and named, so it does not hide the archive's item of
// the same name.
TEST_F(PakFolder, AnUnreadableLooseFileLeavesTheArchivesItemInPlace) {
  plat::DeleteFile(dir / "loose.TXT");
  ASSERT_EQ(mkfifo((dir / "loose.TXT").c_str(), 0644), 0);
  testing::internal::CaptureStderr();
  Open();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Skipping unreadable file " + plat::RealPath(dir.Path()) + "/loose.TXT"),
            std::string::npos)
      << err;
  const TPakItemPtr item = man->GetItem("loose.txt");
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->Name, "Loose.txt") << "the archive's item";
  EXPECT_EQ(man->GetString("loose.txt"), "from archive");
}

TEST_F(PakFolder, LoadPakFileAddsAnyArchiveWhateverItsName) {
  Open();
  WriteBytes(dir / "extra.bin", Version10({{.Name = "Shared.PNG", .Content = Of("extra")}}));
  man->LoadPakFile(dir / "extra.bin");
  EXPECT_EQ(man->GetString("shared.png"), "extra");
  man->LoadPakFile(dir / "missing.bin");  // nothing, no exception
  EXPECT_EQ(Keys(*man).size(), 5u);
}

TEST_F(PakFolder, EmptyEndingReadsNoArchivesAndIndexesEveryFileLoose) {
  man = TPakFileManager::Create(dir.Path(), "");
  EXPECT_EQ(man->GetItem("onlya.txt"), nullptr);
  EXPECT_EQ(man->GetString("a.pak").substr(0, 4), "!PAK");
  EXPECT_EQ(man->GetString("dir.pak/x.txt"), "x");
  EXPECT_EQ(man->GetString("data/inner.pak").substr(0, 4), "!PAK");
}

TEST_F(PakFolder, EmptyPathIsTheCurrentFolder) {
  const std::string here = plat::CurrentDir();
  ASSERT_TRUE(plat::ChangeDir(dir.Path()));
  auto m = TPakFileManager::Create("", ".pak");
  plat::ChangeDir(here);
  EXPECT_EQ(m->Path, plat::RealPath(dir.Path()) + "/");
  EXPECT_EQ(m->GetString("onlya.txt"), "a only");
}

}  // namespace pakmanager_test
