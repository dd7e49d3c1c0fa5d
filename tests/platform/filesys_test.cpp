/*
 * Runs the file functions on real files and checks both what they return and what is left on the
 * disk. Tests that touch files work under a temporary folder of their own; the path-splitting and
 * RealPath tests compare strings only. Within a test the calls build on each other, so a step
 * often needs what an earlier one made, removed or refused. Where links matter, the checks look at
 * the link itself and at its target separately, so that neither can stand in for the other.
 */
#include "platform/filesys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "support/test_support.h"

namespace filesys_test {

namespace {

using qtest::ReadTextFile;
using qtest::WriteTextFile;

TEST(FileSys, TypesSizesAndFolders) {
  qtest::TempDir dir;
  WriteTextFile(dir / "a.txt", "12345");
  EXPECT_EQ(plat::FileType(dir / "a.txt"), plat::FILETYPE_FILE);
  EXPECT_EQ(plat::FileType(dir.Path()), plat::FILETYPE_DIR);
  EXPECT_EQ(plat::FileType(dir / "none"), plat::FILETYPE_NONE);
  EXPECT_EQ(plat::FileType(""), plat::FILETYPE_NONE);
  EXPECT_EQ(plat::FileSize(dir / "a.txt"), 5);
  EXPECT_EQ(plat::FileSize(dir / "none"), -1);

  // Has to come before the recursive call, which makes x as well as y.
  EXPECT_FALSE(plat::CreateDir(dir / "x/y"));  // parent missing without recurse
  EXPECT_TRUE(plat::CreateDir(dir / "x/y", true));
  EXPECT_TRUE(plat::CreateDir(dir / "x/y"));  // already there
  // a.txt is a plain file, so nothing can be made below it, even with recurse.
  EXPECT_FALSE(plat::CreateDir(dir / "a.txt/z", true));

  EXPECT_FALSE(plat::DeleteFile(dir / "x"));  // a folder is not a file
  EXPECT_TRUE(plat::DeleteFile(dir / "a.txt"));
  EXPECT_FALSE(plat::DeleteFile(dir / "a.txt"));
}

TEST(FileSys, DeleteDirTakesItsContentsAndFailsWhenMissing) {
  qtest::TempDir dir;
  ASSERT_TRUE(plat::CreateDir(dir / "tmp/sub/deeper", true));
  WriteTextFile(dir / "tmp/35.map", "m");
  WriteTextFile(dir / "tmp/sub/deeper/f", "f");
  // A link inside must go without what it points to.
  WriteTextFile(dir / "keep.txt", "keep");
  // One link leads to a file outside the tree, the other back up to the folder that holds the
  // tree. A delete that followed either would take keep.txt, which is read again below.
  std::filesystem::create_symlink(dir / "keep.txt", dir / "tmp/link");
  std::filesystem::create_directory_symlink(dir.Path(), dir / "tmp/sub/up");

  // The refusal is asked for first, while there are still contents to refuse. The next call leaves
  // out the second argument and so shows that its default is to delete the contents too.
  EXPECT_FALSE(plat::DeleteDir(dir / "tmp", false));  // not empty
  EXPECT_TRUE(plat::DeleteDir(dir / "tmp"));
  EXPECT_EQ(plat::FileType(dir / "tmp"), plat::FILETYPE_NONE);
  EXPECT_EQ(ReadTextFile(dir / "keep.txt"), "keep");
  EXPECT_FALSE(plat::DeleteDir(dir / "tmp"));
  EXPECT_FALSE(plat::DeleteDir(dir / "keep.txt"));
}

TEST(FileSys, CopyDirCopiesEverythingIntoTheDestination) {
  qtest::TempDir dir;
  ASSERT_TRUE(plat::CreateDir(dir / "tmp/sub", true));
  WriteTextFile(dir / "tmp/savename", "Hero");
  // The length is given because the text starts with a zero byte: built from the bare literal, the
  // string would be empty.
  WriteTextFile(dir / "tmp/sub/x.map", std::string("\0\1\2", 3));
  ASSERT_TRUE(plat::CreateDir(dir / "slot1"));
  WriteTextFile(dir / "slot1/savename", "Old");

  EXPECT_TRUE(plat::CopyDir(dir / "tmp", dir / "slot1"));
  EXPECT_EQ(ReadTextFile(dir / "slot1/savename"), "Hero");
  EXPECT_EQ(ReadTextFile(dir / "slot1/sub/x.map"), std::string("\0\1\2", 3));
  EXPECT_TRUE(plat::CopyDir(dir / "tmp", dir / "new/slot2"));  // made when missing
  EXPECT_EQ(ReadTextFile(dir / "new/slot2/savename"), "Hero");
  EXPECT_EQ(ReadTextFile(dir / "tmp/savename"), "Hero");

  EXPECT_FALSE(plat::CopyDir(dir / "missing", dir / "slot3"));
  // A copy into its own subfolder could meet its own output as it walks the source. The type check
  // on inner below shows that the refusal leaves no folder behind.
  EXPECT_FALSE(plat::CopyDir(dir / "tmp", dir / "tmp/sub/inner"));  // into itself
  EXPECT_FALSE(plat::CopyDir(dir / "tmp", dir / "tmp"));
  EXPECT_EQ(plat::FileType(dir / "tmp/sub/inner"), plat::FILETYPE_NONE);
}

// A file is copied (or read) only as a plain file within its bound: a link, a hard
// link, a pipe, a device or a file of holes larger than the bound is refused with the
// reason, at once and unread.
TEST(FileSys, CopyPlainFileTakesOnlyAPlainFileWithinItsBound) {
  namespace fs = std::filesystem;
  qtest::TempDir dir;
  WriteTextFile(dir / "outside", "secret");
  // Put makes the source at the path it is given, and Said is a part of the reason expected. Said
  // is empty for the row that succeeds, and an empty text is found in any string, so that row
  // accepts any reason.
  const struct {
    const char* What;
    std::function<void(const std::string&)> Put;
    bool Copied;
    const char* Said;
  } cases[] = {
      {"a plain file at its bound", [](const std::string& p) { WriteTextFile(p, "1234"); }, true,
       ""},
      {"a link to a file", [&](const std::string& p) { fs::create_symlink(dir / "outside", p); },
       false, "is a link"},
      {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       false, "is a link"},
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, false,
       "is not a plain file"},
      {"a hard link to a file", [&](const std::string& p) { fs::create_hard_link(dir / "outside", p); },
       false, "is a hard link to another file"},
      {"a file of holes",
       [](const std::string& p) {
         // The file must exist before it can be resized. 1 << 30 is 1073741824, the byte count the
         // reason has to quote, reached without writing any data.
         WriteTextFile(p, "");
         fs::resize_file(p, std::uintmax_t(1) << 30);
       },
       false, "holds 1073741824 bytes"},
  };
  for (const auto& c : cases) {
    const std::string from = dir / "from", to = dir / "to";
    // Making a link or a pipe fails when the name is taken, and a copy left by the first row would
    // upset the later checks. Removing a link here leaves its target, so outside survives for the
    // other rows.
    fs::remove(from);
    fs::remove(to);
    c.Put(from);
    std::string why;
    // The bound of 4 is inclusive: "1234" fits exactly. The linked file holds 6 bytes and is over
    // the bound too, yet the reason must still name the link. Opening a pipe that has no writer
    // would normally block, so a wrong order of checks can show up as a hang.
    EXPECT_EQ(plat::CopyPlainFile(from, to, 4, why), c.Copied) << c.What;
    EXPECT_NE(why.find(c.Said), std::string::npos) << c.What << ": " << why;
    // symlink_status doesn't follow links, so a link put at the destination would count as
    // existing even if it led nowhere.
    EXPECT_EQ(fs::exists(fs::symlink_status(to)), c.Copied) << c.What;
    if (c.Copied) EXPECT_EQ(ReadTextFile(to), "1234");
    std::vector<uint8_t> bytes;
    std::string read_why;
    EXPECT_EQ(plat::ReadPlainFile(from, 4, bytes, read_why), c.Copied) << c.What;
    EXPECT_NE(read_why.find(c.Said), std::string::npos) << c.What << ": " << read_why;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.Copied ? "1234" : "") << c.What;
  }
}

// A folder is listed as it stands, never through a link, with each plain file's size
// and names on the disk.
TEST(FileSys, ListFolderListsNoFolderThroughALink) {
  namespace fs = std::filesystem;
  qtest::TempDir dir;
  ASSERT_TRUE(plat::CreateDir(dir / "slot"));
  WriteTextFile(dir / "slot/char", "hero");
  // The second name lies outside slot, so the listing has one entry while its link count is 2.
  fs::create_hard_link(dir / "slot/char", dir / "twin");
  fs::create_directory_symlink(dir / "slot", dir / "linked");
  std::vector<plat::TFolderEntry> entries;
  ASSERT_TRUE(plat::ListFolder(dir / "slot", entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Size, 4);
  EXPECT_EQ(entries[0].Links, 2);
  // entries still holds the item from the call above, so finding it empty shows that a failed
  // listing clears it.
  EXPECT_FALSE(plat::ListFolder(dir / "linked", entries));
  EXPECT_TRUE(entries.empty());
}

// Whatever stands at a path is removed, a link without what it points to.
TEST(FileSys, ClearPathRemovesWhatIsInTheWayButNotALinksTarget) {
  namespace fs = std::filesystem;
  qtest::TempDir dir;
  ASSERT_TRUE(plat::CreateDir(dir / "target"));
  WriteTextFile(dir / "target/keep", "kept");
  const std::function<void(const std::string&)> puts[] = {
      [](const std::string& p) { WriteTextFile(p, "stray"); },
      [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
      [&](const std::string& p) { fs::create_symlink(dir / "gone", p); },
      [&](const std::string& p) { fs::create_directory_symlink(dir / "target", p); },
      [](const std::string& p) { ASSERT_TRUE(plat::CreateDir(p + "/inner", true)); },
      [](const std::string&) {},  // nothing there
  };
  for (const auto& put : puts) {
    // Nothing is tidied between rounds: each put relies on the ClearPath before it having freed
    // the name.
    put(dir / "tmp");
    std::string why;
    EXPECT_TRUE(plat::ClearPath(dir / "tmp", why)) << why;
    // The link to the absent "gone" would look missing to a check that follows links, even if it
    // were still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "tmp")));
    EXPECT_EQ(ReadTextFile(dir / "target/keep"), "kept");
  }
}

TEST(FileSys, CopyDirCopiesNoLink) {
  qtest::TempDir dir;
  ASSERT_TRUE(plat::CreateDir(dir / "tmp"));
  WriteTextFile(dir / "outside", "secret");
  WriteTextFile(dir / "tmp/savename", "Hero");
  // The target is relative to the link's own folder. It would resolve from slot1 as well, so a
  // copied link would expose the same file. The copy still reports success with the link left out.
  std::filesystem::create_symlink("../outside", dir / "tmp/id_rsa");
  ASSERT_TRUE(plat::CopyDir(dir / "tmp", dir / "slot1"));
  EXPECT_EQ(ReadTextFile(dir / "slot1/savename"), "Hero");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "slot1/id_rsa")));
}

TEST(FileSys, ListingIsSortedWithDotEntriesFirst) {
  qtest::TempDir dir;
  for (const char* n : {"b.pak", "a.pak", "C.pak"}) WriteTextFile(dir / n, "");
  plat::DirPtr d = plat::ReadDir(dir.Path());
  ASSERT_TRUE(d);
  std::vector<std::string> names;
  for (std::string n = plat::NextFile(d); !n.empty(); n = plat::NextFile(d)) names.push_back(n);
  plat::CloseDir(d);
  // Names sort by byte value, so the capital C (67) comes before a (97).
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "C.pak", "a.pak", "b.pak"}));
  EXPECT_EQ(plat::NextFile(d), "");
  EXPECT_EQ(plat::LoadDir(dir.Path()), (std::vector<std::string>{"C.pak", "a.pak", "b.pak"}));
  EXPECT_FALSE(plat::ReadDir(dir / "none"));
  EXPECT_FALSE(plat::ReadDir(dir / "a.pak"));
  EXPECT_EQ(plat::NextFile(nullptr), "");
}

TEST(FileSys, ResolveCaseFindsAnySpellingPartByPart) {
  qtest::TempDir dir;
  ASSERT_TRUE(plat::CreateDir(dir / "Sound"));
  WriteTextFile(dir / "Sound/SFX_Positive.wav", "");
  // These two names differ only in case, so the test needs a file system that tells case apart.
  WriteTextFile(dir / "Sound/exact.wav", "");
  WriteTextFile(dir / "Sound/EXACT.wav", "");

  EXPECT_EQ(plat::ResolveCase(dir / "sound/sfx_positive.WAV"), dir / "Sound/SFX_Positive.wav");
  EXPECT_EQ(plat::ResolveCase(dir / "SOUND/"), dir / "Sound/");
  EXPECT_EQ(plat::ResolveCase(dir / "sound/EXACT.wav"), dir / "Sound/EXACT.wav");  // exact wins
  // When one part has no match the whole path comes back as given: "sound" is not corrected,
  // although Sound exists.
  EXPECT_EQ(plat::ResolveCase(dir / "sound/none.wav"), dir / "sound/none.wav");
  EXPECT_EQ(plat::ResolveCase(""), "");

  // Relative paths stay relative.
  std::string here = plat::CurrentDir();
  // The current folder belongs to the whole process. It is set back at the end because the
  // temporary folder goes away and RealPath is tested against the current one.
  ASSERT_TRUE(plat::ChangeDir(dir.Path()));
  EXPECT_EQ(plat::ResolveCase("./SOUND/sfx_positive.wav"), "./Sound/SFX_Positive.wav");
  EXPECT_EQ(plat::ResolveCase("sound//sfx_POSITIVE.wav"), "Sound//SFX_Positive.wav");
  ASSERT_TRUE(plat::ChangeDir(here));
}

struct PathCase {
  const char* Path;
  const char* Ext;
  const char* Dir;
  const char* File;
};

class PathParts : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathParts, SplitAtTheLastSeparator) {
  const auto& c = GetParam();
  EXPECT_EQ(plat::ExtractExt(c.Path), c.Ext);
  EXPECT_EQ(plat::ExtractDir(c.Path), c.Dir);
  EXPECT_EQ(plat::StripDir(c.Path), c.File);
}

// In "a.b/file" the dot belongs to the folder, so there is no extension. "/x.tar.gz" keeps "/" as
// its folder and takes only what follows the last dot. "dir/" ends in a separator, which leaves
// the file part empty.
INSTANTIATE_TEST_SUITE_P(Paths, PathParts,
                         ::testing::Values(PathCase{"gfx.pak", "pak", "", "gfx.pak"},
                                           PathCase{"data/35.map", "map", "data", "35.map"},
                                           PathCase{"a.b/file", "", "a.b", "file"},
                                           PathCase{"/x.tar.gz", "gz", "/", "x.tar.gz"},
                                           PathCase{"noext", "", "", "noext"},
                                           PathCase{"dir/", "", "dir", ""}));

TEST(FileSys, RealPathIsAbsoluteAndNormal) {
  std::string here = plat::CurrentDir();
  EXPECT_EQ(plat::RealPath(""), here);
  // "a/.." cancels out, "." and the trailing slash drop away, and b/c is joined to the current
  // folder. The test makes none of these folders. The root alone keeps its slash.
  EXPECT_EQ(plat::RealPath("a/../b/./c/"), here + "/b/c");
  EXPECT_EQ(plat::RealPath("/"), "/");
}

}  // namespace

}  // namespace filesys_test
