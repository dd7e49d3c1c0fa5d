// The archive reader: both file versions, names, sizes, damaged files.
#include "resources/pakfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "resources/pak_fixture.h"
#include "support/test_support.h"

namespace pakfile_test {

using namespace paktest;

namespace {

// A stream that can neither seek nor tell its size, as a pipe would be.
class ForwardOnly : public plat::TStream {
 public:
  explicit ForwardOnly(Bytes b) : bytes_(std::move(b)) {}
  std::size_t Read(void* buf, std::size_t n) override {
    n = std::min(n, bytes_.size() - pos_);
    std::memcpy(buf, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }
  std::size_t Write(const void*, std::size_t) override { return 0; }
  bool Eof() override { return pos_ >= bytes_.size(); }

 private:
  Bytes bytes_;
  std::size_t pos_ = 0;
};

plat::StreamPtr Over(const Bytes& b) {
  return plat::CreateBankStream(std::make_shared<plat::TBank>(b));
}

TPakFile Read(const Bytes& b) {
  TPakFile pak;
  plat::StreamPtr s = Over(b);
  pak.ReadFromStream(*s);
  return pak;
}

std::string Text(const TPakItemPtr& item) {
  return std::string(item->Data()->Data.begin(), item->Data()->Data.end());
}

// The exception text reading `b` gives, or "" when it reads.
std::string ErrorOf(const Bytes& b) {
  try {
    Read(b);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

Bytes Build(int version, const std::vector<Item>& items) {
  return version == 10 ? Version10(items) : Version11(items);
}

}  // namespace

class PakBothVersions : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Versions, PakBothVersions, ::testing::Values(10, 11));

TEST_P(PakBothVersions, ReadsItemsInFileOrderWithNamesKindsAndContents) {
  const std::size_t width = GetParam() == 10 ? 52 : 256;
  const std::string full(width, 'n');  // fills its field: no padding at all
  std::vector<Item> items(5);
  items[0] = {.Name = "Dup.png", .Content = Of("first"), .Kind = 2};
  items[1] = {.Name = "spaced.txt", .Content = Of("padded with spaces"), .Kind = 1, .Pad = ' '};
  items[2] = {.Name = full, .Content = Of("full width")};
  items[3] = {.Name = "empty.dat", .Content = {}, .Kind = 0};
  items[4] = {.Name = "dup.png", .Content = Of("second"), .Kind = 4};
  Bytes file = Build(GetParam(), items);
  file.insert(file.end(), {1, 2, 3});  // bytes after the last item are ignored

  const TPakFile pak = Read(file);
  ASSERT_EQ(pak.Items.size(), 5u);
  EXPECT_EQ(pak.Items[0]->Name, "Dup.png");
  EXPECT_EQ(pak.Items[0]->VarType, 2);
  EXPECT_EQ(Text(pak.Items[0]), "first");
  EXPECT_EQ(pak.Items[1]->Name, "spaced.txt");
  EXPECT_EQ(pak.Items[2]->Name, full);
  EXPECT_EQ(Text(pak.Items[2]), "full width");
  EXPECT_TRUE(pak.Items[3]->Data()->Data.empty());
  EXPECT_EQ(pak.Items[4]->Name, "dup.png");
  EXPECT_EQ(pak.Items[4]->VarType, 4);
  EXPECT_EQ(Text(pak.Items[4]), "second");
}

TEST_P(PakBothVersions, EmptyArchiveHasNoItems) {
  TPakFile pak;
  pak.Items.push_back(std::make_shared<TPakItem>());
  plat::StreamPtr s = Over(Build(GetParam(), {}));
  pak.ReadFromStream(*s);
  EXPECT_TRUE(pak.Items.empty());
  EXPECT_TRUE(plat::Eof(s));
}

TEST_P(PakBothVersions, StreamOfUnknownLengthReadsTheSame) {
  ForwardOnly s(Build(GetParam(), {{.Name = "a", .Content = Bytes(5000, 7)}}));
  TPakFile pak;
  pak.ReadFromStream(s);
  ASSERT_EQ(pak.Items.size(), 1u);
  EXPECT_EQ(pak.Items[0]->Data()->Data, Bytes(5000, 7));
}

TEST_P(PakBothVersions, ItemsStayUnchangedWhenTheArchiveFails) {
  TPakFile pak;
  auto keep = std::make_shared<TPakItem>();
  pak.Items.push_back(keep);
  Bytes file = Build(GetParam(), {{.Name = "a", .Content = Of("x")}, {.Name = "b"}});
  file.resize(file.size() - 3);
  plat::StreamPtr s = Over(file);
  EXPECT_THROW(pak.ReadFromStream(*s), std::exception);
  ASSERT_EQ(pak.Items.size(), 1u);
  EXPECT_EQ(pak.Items[0], keep);
}

TEST(PakVersion11, OffsetIsNeverConsulted) {
  std::vector<Item> items = {{.Name = "a", .Content = Of("alpha"), .Offset = -5},
                             {.Name = "b", .Content = Of("beta"), .Offset = 0x7fffffff}};
  const TPakFile pak = Read(Version11(items));
  ASSERT_EQ(pak.Items.size(), 2u);
  EXPECT_EQ(Text(pak.Items[0]), "alpha");
  EXPECT_EQ(Text(pak.Items[1]), "beta");
}

TEST(PakVersion11, TableLongerThanCountEntriesIsFine) {
  const std::vector<Item> items = {{.Name = "a", .Content = Of("1")}};
  Bytes plain = TableOf(items);
  plain.resize(plain.size() + 100, 0xEE);
  const Bytes packed = Zlib(plain);
  const TPakFile pak = Read(Version11(items, -1, &packed, int64_t(plain.size())));
  ASSERT_EQ(pak.Items.size(), 1u);
  EXPECT_EQ(Text(pak.Items[0]), "1");
}

// Every way a file can be damaged, and the text it is refused with.
struct Damaged {
  const char* Case;
  Bytes File;
  std::string Error;
};

std::vector<Damaged> DamagedFiles() {
  const std::string invalid = "TPakFile::Invalid pak file";
  const std::string readError = "Error reading from stream";
  const Item ok = {.Name = "a", .Content = Of("hello hello hello")};
  Item tooBig = ok, negative = ok, beyond = ok;
  tooBig.Real = int64_t(256) * 1024 * 1024 + 1;
  tooBig.Block = Bytes(1 << 20, 0);
  tooBig.Raw = true;
  negative.Stored = -1LL & 0xFFFFFFFF;
  beyond.Stored = 1 << 30;

  Bytes table10 = Version10({ok});
  Bytes truncated10 = table10;
  truncated10.resize(truncated10.size() - 2);

  Bytes plainTable = TableOf({ok});
  Bytes damagedTable = Zlib(plainTable);
  damagedTable[damagedTable.size() - 1] ^= 0xFF;  // Adler-32 no longer matches
  const Bytes halfTable = Zlib(Bytes(plainTable.begin(), plainTable.begin() + 100));

  return {
      {"bad magic", Of("PAK!"), invalid},
      {"version 0.1", Header(0x00010000), "TPakFile::Unsupported pakfile version 0.1"},
      {"version 2.0", Header(2), "TPakFile::Unsupported pakfile version 2.0"},
      {"four bytes", Of("!PAK"), readError},
      {"no count", Header(1), readError},
      {"negative count 1.0", Version10({}, 0xFFFFFFFF), invalid},
      {"negative count 1.1", Version11({}, 0xFFFFFFFF), invalid},
      {"count beyond the records", Version10({ok}, 2), readError},
      {"count beyond the table", Version11({ok}, 2), readError},
      {"item cut short", truncated10, invalid},
      {"real size over 256 MiB", Version10({tooBig}), invalid},
      {"negative stored size 1.0", Version10({negative}), invalid},
      {"negative stored size 1.1", Version11({negative}), invalid},
      {"stored size beyond the file 1.0", Version10({beyond}), invalid},
      {"stored size beyond the file 1.1", Version11({beyond}), invalid},
      {"damaged table", Version11({ok}, -1, &damagedTable), invalid},
      {"table shorter than its real size", Version11({ok}, -1, &halfTable), invalid},
      {"table longer than its real size", Version11({ok}, -1, nullptr, 100), invalid},
      {"negative table size", Version11({ok}, -1, nullptr, 0xFFFFFFFF), invalid},
  };
}

class PakDamaged : public ::testing::TestWithParam<Damaged> {};
INSTANTIATE_TEST_SUITE_P(Files, PakDamaged, ::testing::ValuesIn(DamagedFiles()),
                         [](const auto& info) {
                           std::string n = info.param.Case;
                           for (char& c : n)
                             if (!isalnum(uint8_t(c))) c = '_';
                           return n;
                         });

TEST_P(PakDamaged, IsRefusedWithItsText) {
  EXPECT_EQ(ErrorOf(GetParam().File), GetParam().Error);
}

// Opened to read its items later, an archive is held to every check of reading it
// whole: the same files are refused with the same texts, before any item is read.
TEST_P(PakDamaged, IsRefusedWithTheSameTextWhenOpenedForLaterReads) {
  std::string error;
  try {
    TPakFile pak;
    pak.OpenFromStream(Over(GetParam().File));
  } catch (const std::exception& e) {
    error = e.what();
  }
  EXPECT_EQ(error, GetParam().Error);
}

// A case's test name: its words and the archive version, joined by underscores.
template <class P>
std::string Case_And_Version(const ::testing::TestParamInfo<P>& info) {
  std::string n = info.param.Case + std::string("_") + std::to_string(info.param.Version);
  for (char& c : n)
    if (!isalnum(uint8_t(c))) c = '_';
  return n;
}

// An archive opened from disk keeps each item's block there until the item is first
// read. When the file has changed since it was opened, the block's bounds are checked
// against the file as it is then: an item that no longer lies within it, or whose
// bytes were overwritten, is refused cleanly and named once with the reason, and the
// items still whole read as before.
enum class TChange { CutInside, CutAtItsStart, Overwritten };
struct ChangedArchive {
  const char* Case;
  int Version;
  TChange Change;
  std::string Error;
};

std::vector<ChangedArchive> ChangedArchives() {
  const std::string beyond =
      "TPakFile::Invalid pak file: the item \"b.png\" lies beyond the end of its archive and "
      "cannot be read\n";
  const std::string damaged =
      "TPakFile::Invalid pak file: the item \"b.png\" is damaged and cannot be read\n";
  std::vector<ChangedArchive> cases;
  for (int v : {10, 11}) {
    cases.push_back({"cut inside the item", v, TChange::CutInside, beyond});
    cases.push_back({"cut where the item starts", v, TChange::CutAtItsStart, beyond});
    cases.push_back({"overwritten", v, TChange::Overwritten, damaged});
  }
  return cases;
}

class PakChangedAfterOpening : public ::testing::TestWithParam<ChangedArchive> {};
INSTANTIATE_TEST_SUITE_P(Cases, PakChangedAfterOpening, ::testing::ValuesIn(ChangedArchives()),
                         Case_And_Version<ChangedArchive>);

TEST_P(PakChangedAfterOpening, AnItemFoundOutOfBoundsWhenFirstReadIsRefusedCleanly) {
  const ChangedArchive& c = GetParam();
  // "a" lies first and whole; "b" (last) is the one the change reaches, larger than
  // what a file's read buffer holds, so its new bytes are read from the disk.
  const Bytes first(2000, 'a');
  Bytes noise(40000);
  uint32_t seed = 12345;
  for (uint8_t& b : noise) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
  const std::vector<Item> items = {{.Name = "a.txt", .Content = first},
                                   {.Name = "b.png", .Content = noise}};
  Bytes file = Build(c.Version, items);
  qtest::TempDir dir;
  const std::string path = dir / "x.pak";
  qtest::WriteTextFile(path, std::string(file.begin(), file.end()));
  auto pak = TPakFile::Create(path);
  ASSERT_TRUE(pak);
  ASSERT_EQ(pak->Items.size(), 2u);
  EXPECT_EQ(pak->Items[1]->StoredSize, int32_t(items[1].StoredSize()));

  const std::size_t stored = std::size_t(items[1].StoredSize());
  if (c.Change == TChange::Overwritten) {
    // The last item's block, byte for byte, replaced by others.
    std::fill(file.end() - long(stored), file.end(), uint8_t(0xA5));
    qtest::WriteTextFile(path, std::string(file.begin(), file.end()));
  } else {
    std::filesystem::resize_file(path, file.size() - (c.Change == TChange::CutInside ? 2 : stored));
  }

  testing::internal::CaptureStderr();
  const TPakItemPtr& bad = pak->Items[1];
  EXPECT_TRUE(bad->Damaged());
  EXPECT_TRUE(bad->GetBinary().empty());
  EXPECT_EQ(bad->GetStream(), nullptr);
  EXPECT_EQ(bad->GetPixmap(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Error);
  EXPECT_FALSE(pak->Items[0]->Damaged());
  EXPECT_EQ(pak->Items[0]->Data()->Data, first);
}

// An item whose block does not inflate to exactly its real size. The archive still
// opens (items are inflated when first read); the item is refused when read, named
// once on the standard error stream, and its neighbours are whole.
struct DamagedItem {
  const char* Case;
  int Version;
  Item Bad;
};

std::vector<DamagedItem> DamagedItems() {
  const Item ok = {.Name = "b.png", .Content = Of("hello hello hello")};
  Item shortItem = ok, longItem = ok, broken = ok, noStream = ok, badCheck = ok;
  shortItem.Real = ok.RealSize() + 1;  // inflates to fewer bytes than it claims
  longItem.Real = ok.RealSize() - 1;   // inflates to more
  broken.Block = ok.Data();
  broken.Block[4] ^= 0xFF;
  noStream.Raw = true;  // stored size 0 for a non-empty item
  badCheck.Block = ok.Data();
  badCheck.Block.back() ^= 0x01;  // the Adler-32 trailer no longer matches
  std::vector<DamagedItem> cases;
  for (int v : {10, 11}) {
    cases.push_back({"short inflation", v, shortItem});
    cases.push_back({"long inflation", v, longItem});
    cases.push_back({"damaged block", v, broken});
    cases.push_back({"no stream for content", v, noStream});
    cases.push_back({"wrong checksum", v, badCheck});
  }
  return cases;
}

class PakItemDamaged : public ::testing::TestWithParam<DamagedItem> {};
INSTANTIATE_TEST_SUITE_P(Items, PakItemDamaged, ::testing::ValuesIn(DamagedItems()),
                         Case_And_Version<DamagedItem>);

TEST_P(PakItemDamaged, IsRefusedWhenFirstReadAndNamedOnce) {
  const std::vector<Item> items = {{.Name = "a.txt", .Content = Of("before")},
                                   GetParam().Bad,
                                   {.Name = "c.txt", .Content = Of("after")}};
  const TPakFile pak = Read(Build(GetParam().Version, items));
  ASSERT_EQ(pak.Items.size(), 3u);
  const TPakItemPtr& bad = pak.Items[1];

  testing::internal::CaptureStderr();
  EXPECT_TRUE(bad->Damaged());
  EXPECT_TRUE(bad->GetBinary().empty());
  EXPECT_EQ(bad->GetStream(), nullptr);
  EXPECT_EQ(bad->GetPixmap(), nullptr);
  EXPECT_EQ(bad->GetText(), "");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "TPakFile::Invalid pak file: the item \"b.png\" is damaged and cannot be read\n");

  EXPECT_EQ(bad->Name, "b.png");
  EXPECT_FALSE(pak.Items[0]->Damaged());
  EXPECT_EQ(Text(pak.Items[0]), "before");
  EXPECT_EQ(Text(pak.Items[2]), "after");
}

TEST(PakItemDamaged, ABankTakenBeforeTheDamageIsFoundIsEmptyNotPartial) {
  // Every byte inflates; only the checksum at the very end shows the damage.
  Item broken = {.Name = "b", .Content = Bytes(100000, 'x')};
  broken.Block = Zlib(broken.Content);
  broken.Block.back() ^= 0x55;
  const TPakFile pak = Read(Version11({broken}));
  testing::internal::CaptureStderr();
  const plat::BankPtr bank = pak.Items[0]->GetBank();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(bank->Size(), 0u);
  EXPECT_TRUE(pak.Items[0]->Damaged());
}

TEST(PakDamaged, HugeStoredSizeOnUnknownLengthStreamFailsWithoutAllocatingIt) {
  Item lie = {.Name = "a", .Content = Of("x")};
  lie.Stored = 0x7FFFFFFF;
  ForwardOnly s(Version10({lie}));
  TPakFile pak;
  EXPECT_THROW(pak.ReadFromStream(s), plat::TStreamReadException);
}

TEST(PakFileCreate, OpensFilesAndGivesNullWhenMissing) {
  qtest::TempDir dir;
  const Bytes file = Version11({{.Name = "x.txt", .Content = Of("on disk")}});
  qtest::WriteTextFile(dir / "a.pak", std::string(file.begin(), file.end()));
  auto pak = TPakFile::Create(dir / "a.pak");
  ASSERT_TRUE(pak);
  ASSERT_EQ(pak->Items.size(), 1u);
  EXPECT_EQ(Text(pak->Items[0]), "on disk");
  EXPECT_EQ(TPakFile::Create(dir / "missing.pak"), nullptr);
  qtest::WriteTextFile(dir / "short.pak", std::string("!PAK\1\0\0\0\1\0\0\0", 12));
  EXPECT_THROW(TPakFile::Create(dir / "short.pak"), plat::TStreamReadException);
}

TEST(PakNames, HighBytesAreOneCharacterEach) {
  const TPakFile pak = Read(Version10({{.Name = "caf\xE9.txt", .Content = Of("x")}}));
  ASSERT_EQ(pak.Items.size(), 1u);
  EXPECT_EQ(pak.Items[0]->Name, "caf\xC3\xA9.txt");
}

TEST(PakNames, ControlCharactersAtEitherEndAreTrimmed) {
  const uint8_t field[] = {'\t', ' ', 'a', ' ', 'b', '\r', 0, 0};
  EXPECT_EQ(PakTrimName(field, sizeof field), "a b");
}

TEST(PakVersionText, MajorThenMinor) {
  EXPECT_EQ(PakVersionText(0x00010001), "1.1");
  EXPECT_EQ(PakVersionText(1), "1.0");
  EXPECT_EQ(PakVersionText(2), "2.0");
  EXPECT_EQ(PakVersionText(0x00020001), "1.2");
  EXPECT_EQ(PakVersionText(0x00010000), "0.1");
  EXPECT_EQ(PakVersionText(-1), "65535.65535");
}

TEST(ExtensionVarType, KindsByEnding) {
  const std::pair<const char*, int> cases[] = {
      {"tiles.png", 2},    {"tiles.PNG", 2}, {"a.b.ogg", 4}, {"noext", 0},
      {"dir.v2/file", 0},  {"file.", 0},     {"x.txt", 1},   {"font.TTF", 3},
      {"shot.jpg", 2},     {"boom.wav", 4},  {"a.bin", 0},   {"a.xyz", 0},
      {"data/map.tga", 2}, {"pic.bmp", 2},   {".png", 2},    {"", 0},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(ExtensionVarType(name), kind) << name;
}

TEST(PakKey, LowerCasesLettersOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"Data/Map01.MAP", "data/map01.map"},
      {"./X\\Y", "./x\\y"},
      {" Pad ", " pad "},
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // Été -> été
      {"\xC3\x97", "\xC3\x97"},                    // the multiplication sign stays
      {"\xD0\x90\xCE\xA3", "\xD0\xB0\xCF\x83"},    // Cyrillic A, Greek Sigma
      {"\xFF\xC3", "\xFF\xC3"},                    // malformed bytes pass through
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(PakKey(name), key) << name;
}

}  // namespace pakfile_test
