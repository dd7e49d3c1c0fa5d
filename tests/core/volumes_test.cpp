/*
 * Checks how the documents folder is chosen and how volumes and the mount table are read. The
 * folder tests steer GetUserDocumentsDir through environment variables: QUENDRAL_HOME comes first,
 * then the entry in user-dirs.dirs under XDG_CONFIG_HOME, then Documents under HOME. ScopedEnv
 * objects hold those variables for the length of a test, so each must live until the last call
 * that depends on it.
 */
#include "core/volumes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "support/bounded_run.h"
#include "support/test_support.h"

namespace volumes_test {

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // An empty value removes the variable instead of setting it to an empty string. The old text is
  // copied before the change, because the pointer from getenv may not survive a setenv.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value.empty())
      unsetenv(name);
    else
      setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

struct XdgCase {
  const char* text;
  const char* expected;
};

class XdgUserDirTest : public ::testing::TestWithParam<XdgCase> {};

TEST_P(XdgUserDirTest, ReadsTheDocumentsEntry) {
  EXPECT_EQ(XdgUserDir(GetParam().text, "XDG_DOCUMENTS_DIR", "/home/ann"), GetParam().expected);
}

// A commented line is skipped and the entry after it still counts, even without a closing newline.
// The key must match in full, so a trailing X makes it another key. A path that is relative gives
// an empty result.
INSTANTIATE_TEST_SUITE_P(
    Lines, XdgUserDirTest,
    ::testing::Values(XdgCase{"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/home/ann/Docs"},
                      XdgCase{"# XDG_DOCUMENTS_DIR=\"$HOME/No\"\nXDG_DOCUMENTS_DIR=\"/srv/d\"",
                              "/srv/d"},
                      XdgCase{"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", ""},
                      XdgCase{"XDG_DOCUMENTS_DIRX=\"$HOME/x\"\n", ""},
                      XdgCase{"XDG_DOCUMENTS_DIR=\"relative/path\"\n", ""}));

// The folder does not exist beforehand, and the closing slash given in the variable must not come
// back in the result.
TEST(Volumes, DocumentsFolderFollowsQuendralHomeAndIsCreated) {
  qtest::TempDir tmp;
  std::string docs = tmp / "my docs";
  ScopedEnv env("QUENDRAL_HOME", docs + "/");
  EXPECT_EQ(GetUserDocumentsDir(), docs);
  EXPECT_TRUE(std::filesystem::is_directory(docs));
}

TEST(Volumes, DocumentsFolderFromUserDirsFileElseDocumentsUnderHome) {
  qtest::TempDir tmp;
  ScopedEnv noCustom("QUENDRAL_HOME", "");
  ScopedEnv home("HOME", tmp.Path());
  ScopedEnv cfg("XDG_CONFIG_HOME", tmp / "cfg");
  EXPECT_EQ(GetUserDocumentsDir(), tmp / "Documents");
  std::filesystem::create_directories(tmp / "cfg");
  qtest::WriteTextFile(tmp / "cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  // The second call must see the file written since the first one, so the answer may not be
  // remembered between calls.
  EXPECT_EQ(GetUserDocumentsDir(), tmp / "Papers");
}

// A user-dirs.dirs that is not a file of its kind (a pipe, a link to an endless device,
// a gigabyte of zeros) is passed over at once, with a word on why, as a missing one is:
// the documents folder is the one under home.
enum class TUserDirs { Pipe, LinkToZero, SparseGiB };

class HostileUserDirs : public ::testing::TestWithParam<TUserDirs> {};

TEST_P(HostileUserDirs, IsPassedOverWithoutWaitingOrReadingOn) {
  namespace fs = std::filesystem;
  qtest::TempDir tmp;
  ScopedEnv noCustom("QUENDRAL_HOME", "");
  ScopedEnv home("HOME", tmp.Path());
  ScopedEnv cfg("XDG_CONFIG_HOME", tmp / "cfg");
  fs::create_directories(tmp / "cfg");
  const std::string file = tmp / "cfg/user-dirs.dirs";
  switch (GetParam()) {
    case TUserDirs::Pipe:
      // Opening a pipe for reading waits for a writer, and none ever comes here, which is why the
      // call below runs under a bound.
      ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
      break;
    case TUserDirs::LinkToZero:
      fs::create_symlink("/dev/zero", file);
      break;
    case TUserDirs::SparseGiB:
      // The file begins with a valid entry, so reading just its first line would give Papers. The
      // test wants Documents, which shows that the whole file is refused.
      qtest::WriteTextFile(file, "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
      fs::resize_file(file, std::uintmax_t(1) << 30);
      break;
  }
  testing::internal::CaptureStderr();
  const qtest::TBoundedRun run =
      qtest::Run_Bounded([&] { return GetUserDocumentsDir() == tmp / "Documents" ? 0 : 1; }, 20);
  // The capture is ended before the first ASSERT, which would otherwise leave the test with stderr
  // still redirected.
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(run.How, qtest::TBounded::Done) << run.What();
  EXPECT_EQ(run.Code, 0);
  EXPECT_NE(err.find("Ignoring " + file), std::string::npos) << err;
}

// The names are picked by enum value, so they must stay in the order of TUserDirs.
std::string UserDirsName(const ::testing::TestParamInfo<TUserDirs>& info) {
  static const char* const names[] = {"Pipe", "LinkToZero", "SparseGiB"};
  return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Files, HostileUserDirs,
                         ::testing::Values(TUserDirs::Pipe, TUserDirs::LinkToZero,
                                           TUserDirs::SparseGiB),
                         UserDirsName);

TEST(Volumes, CustomFolderKindsOutsideOneToFourAreEmpty) {
  for (int kind : {0, 5, -1}) EXPECT_EQ(GetCustomDir(kind), "") << kind;
}

TEST(Volumes, MissingPathHasNoSizeAndAnUnavailableRecord) {
  std::string missing = "/no/such/path/anywhere";
  EXPECT_EQ(GetVolumeSize(missing), 0);
  EXPECT_EQ(GetVolumeFreeSpace(missing), 0);
  auto v = GetVolumeInfo(missing);
  EXPECT_EQ(v->available, 0);
  EXPECT_EQ(v->volumeName, "");
  EXPECT_EQ(v->volumeSize, 0);
}

// Escapes are three octal digits: 040 is a space, 134 a backslash and 011 a tab. Five lines give
// four entries because the one with a single field is dropped.
TEST(Volumes, MountTableEscapesAreDecoded) {
  auto entries = ParseMountTable(
      "/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sdb1 /media/ann/My\\040Disk vfat rw 0 0\n"
      "tank\\134x /mnt/a\\011b zfs rw 0 0\n"
      "broken\n"
      "/dev/sdc1 /mnt/odd\\04 ext4 rw 0 0\n");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Dir, "/");
  EXPECT_EQ(entries[0].Type, "ext4");
  EXPECT_EQ(entries[1].Dir, "/media/ann/My Disk");
  EXPECT_EQ(entries[1].Device, "/dev/sdb1");
  EXPECT_EQ(entries[2].Device, "tank\\x");
  EXPECT_EQ(entries[2].Dir, "/mnt/a\tb");
  // A cut-off escape is kept as it stands.
  EXPECT_EQ(entries[3].Dir, "/mnt/odd\\04");
}

TEST(Volumes, RootVolumeIsListedWithSizes) {
  auto v = GetVolumeInfo("/");
  EXPECT_EQ(v->available, 1);
  EXPECT_EQ(v->volumeName, "/");
  EXPECT_GT(v->volumeSize, 0);
  auto list = ListVolumes();
  EXPECT_FALSE(list.empty());
  EXPECT_LE(int(list.size()), MAX_LISTED_VOLUMES);
}

}  // namespace

}  // namespace volumes_test
