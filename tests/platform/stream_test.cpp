#include "platform/stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/filesys.h"
#include "support/bounded_run.h"
#include "support/test_support.h"

namespace stream_test {

namespace {

using plat::BankPtr;
using plat::StreamPtr;

BankPtr BankOf(std::vector<uint8_t> bytes) {
  return std::make_shared<plat::TBank>(std::move(bytes));
}

// Answers one protocol and records what it was asked.
class TEchoFactory : public plat::TStreamFactory {
 public:
  TEchoFactory(std::string proto, uint8_t mark) : proto_(std::move(proto)), mark_(mark) {}
  StreamPtr CreateStream(const std::string& proto, const std::string& path, bool,
                         bool writeable) override {
    LastProto = proto;
    LastPath = path;
    if (proto != proto_ || writeable) return nullptr;
    return plat::CreateBankStream(BankOf({mark_}));
  }
  std::string LastProto, LastPath;

 private:
  std::string proto_;
  uint8_t mark_;
};

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ResetStreams(); }
  void TearDown() override { plat::ResetStreams(); }
};

TEST_F(StreamTest, LittleEndianRoundTrip) {
  auto bank = std::make_shared<plat::TBank>();
  StreamPtr w = plat::CreateBankStream(bank);
  plat::WriteInt(w, -2);
  plat::WriteByte(w, 0x1FF);  // only the low 8 bits are kept
  plat::WriteShort(w, 0xBEEF);
  plat::WriteFloat(w, 1.5f);
  plat::WriteDouble(w, -0.1);
  plat::WriteLong(*w, 0x0102030405060708LL);
  const uint8_t head[] = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0x00, 0x00, 0xC0, 0x3F};
  ASSERT_GE(bank->Size(), sizeof head);
  EXPECT_EQ(0, std::memcmp(bank->Buf(), head, sizeof head));

  StreamPtr r = plat::CreateBankStream(bank);
  EXPECT_EQ(plat::ReadInt(r), -2);
  EXPECT_EQ(plat::ReadByte(r), 0xFF);
  EXPECT_EQ(plat::ReadShort(r), 0xBEEF);  // unsigned, widened
  EXPECT_EQ(plat::ReadFloat(r), 1.5f);
  EXPECT_EQ(plat::ReadDouble(r), -0.1);
  EXPECT_EQ(plat::ReadLong(*r), 0x0102030405060708LL);
  EXPECT_TRUE(plat::Eof(r));
}

struct ShortReadCase {
  const char* Name;
  std::size_t Bytes;
  void (*Read)(plat::TStream&);
};

class ShortRead : public StreamTest, public ::testing::WithParamInterface<ShortReadCase> {};

TEST_P(ShortRead, ThrowsTheStreamError) {
  const auto& c = GetParam();
  StreamPtr s = plat::CreateBankStream(BankOf(std::vector<uint8_t>(c.Bytes, 7)));
  try {
    c.Read(*s);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Error reading from stream");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ShortRead,
    ::testing::Values(ShortReadCase{"Int", 3, [](plat::TStream& s) { plat::ReadInt(s); }},
                      ShortReadCase{"Byte", 0, [](plat::TStream& s) { plat::ReadByte(s); }},
                      ShortReadCase{"Short", 1, [](plat::TStream& s) { plat::ReadShort(s); }},
                      ShortReadCase{"Float", 2, [](plat::TStream& s) { plat::ReadFloat(s); }},
                      ShortReadCase{"Double", 7, [](plat::TStream& s) { plat::ReadDouble(s); }},
                      ShortReadCase{"String", 4, [](plat::TStream& s) { plat::ReadString(s, 5); }},
                      // A damaged length field must fail, not try to allocate it.
                      ShortReadCase{
                          "HugeString", 4,
                          [](plat::TStream& s) { plat::ReadString(s, std::size_t(1) << 40); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StreamTest, LinesEndAtLineFeedAndDropCarriageReturns) {
  const std::string text = "first\r\nse\rcond\n\nlast";
  StreamPtr s =
      plat::CreateStaticStream(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  EXPECT_EQ(plat::ReadLine(s), "first");
  EXPECT_EQ(plat::ReadLine(s), "second");
  EXPECT_EQ(plat::ReadLine(s), "");
  EXPECT_FALSE(plat::Eof(s));
  EXPECT_EQ(plat::ReadLine(s), "last");  // no line end before the end of the stream
  EXPECT_TRUE(plat::Eof(s));
  EXPECT_EQ(plat::ReadLine(s), "");  // at the end: nothing, no exception
}

TEST_F(StreamTest, WriteLineEndsWithCarriageReturnLineFeed) {
  auto bank = std::make_shared<plat::TBank>();
  StreamPtr w = plat::CreateBankStream(bank);
  plat::WriteLine(w, "ab");
  plat::WriteLine(w, "");
  EXPECT_EQ(std::string(bank->Data.begin(), bank->Data.end()), "ab\r\n\r\n");
}

TEST_F(StreamTest, FileStreamsWriteReadAndFallBackToAnyLetterCase) {
  qtest::TempDir dir;
  ASSERT_TRUE(plat::CreateDir(dir / "Sound"));
  StreamPtr w = plat::WriteFile(dir / "Sound/Hit.WAV");
  ASSERT_TRUE(w);
  plat::WriteInt(w, 1234);
  plat::WriteLine(w, "x");
  plat::CloseFile(w);

  for (const char* name : {"Sound/Hit.WAV", "sound/hit.wav", "SOUND/HIT.wav"}) {
    SCOPED_TRACE(name);
    StreamPtr r = plat::ReadFile(dir / name);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Size(), 7);
    EXPECT_EQ(plat::ReadInt(r), 1234);
    EXPECT_FALSE(plat::Eof(r));
    EXPECT_EQ(plat::ReadLine(r), "x");
    EXPECT_TRUE(plat::Eof(r));
  }
  EXPECT_FALSE(plat::ReadFile(dir / "sound/miss.wav"));
  EXPECT_FALSE(plat::ReadFile(dir / "sound"));  // a folder is not a file
  EXPECT_FALSE(plat::WriteFile(dir / "nofolder/x"));
  // Writing never goes to another spelling of an existing file.
  plat::CloseFile(plat::WriteFile(dir / "sound/hit.wav"));
  EXPECT_EQ(plat::FileSize(dir / "Sound/Hit.WAV"), 7);
}

TEST_F(StreamTest, BankStreamGrowsOnWriteAndSeeksWithinBounds) {
  auto bank = BankOf({1, 2, 3});
  StreamPtr s = plat::CreateBankStream(bank);
  EXPECT_EQ(s->Seek(2), 2);
  plat::WriteShort(s, 0x0605);
  EXPECT_EQ(bank->Data, (std::vector<uint8_t>{1, 2, 5, 6}));
  EXPECT_EQ(s->Seek(99), 4);
  EXPECT_EQ(s->Seek(-5), 0);
  EXPECT_EQ(plat::ReadAll(*s), bank->Data);
}

TEST_F(StreamTest, ProtocolsAreLowerCasedAndFactoriesAskedNewestFirst) {
  auto older = std::make_shared<TEchoFactory>("mem", 1);
  auto newer = std::make_shared<TEchoFactory>("mem", 2);
  auto other = std::make_shared<TEchoFactory>("zip", 3);
  plat::RegisterStreamFactory(older);
  plat::RegisterStreamFactory(newer);
  plat::RegisterStreamFactory(other);

  StreamPtr s = plat::ReadStream("MeM::Path::With::Colons");
  ASSERT_TRUE(s);
  EXPECT_EQ(plat::ReadByte(s), 2);
  EXPECT_EQ(other->LastProto, "mem");
  EXPECT_EQ(other->LastPath, "Path::With::Colons");  // split at the first "::" only

  plat::UnregisterStreamFactory(newer);
  EXPECT_EQ(plat::ReadByte(plat::ReadStream("mem::a")), 1);
  EXPECT_FALSE(plat::ReadStream("none::a"));
  EXPECT_FALSE(plat::WriteStream("mem::a"));
}

TEST_F(StreamTest, IncbinIsExactCaseFirstWinsAndReadOnly) {
  static const uint8_t first[] = {'o', 'n', 'e'}, second[] = {'t', 'w', 'o'};
  plat::RegisterIncbin("incbin/a.txt", first, 3);
  plat::RegisterIncbin("incbin/a.txt", second, 3);

  StreamPtr a = plat::ReadStream("INCBIN::incbin/a.txt");
  StreamPtr b = plat::ReadStream("incbin::incbin/a.txt");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(plat::ReadString(a, 3), "one");
  EXPECT_EQ(plat::ReadString(b, 2), "on");  // each open has its own position
  EXPECT_FALSE(plat::ReadStream("incbin::incbin/A.txt"));
  EXPECT_FALSE(plat::ReadStream("incbin::incbin/missing"));
  EXPECT_FALSE(plat::OpenStream("incbin::incbin/a.txt", true, true));
  EXPECT_EQ(plat::LoadBank("incbin::incbin/a.txt")->Data, (std::vector<uint8_t>{'o', 'n', 'e'}));
  EXPECT_FALSE(plat::LoadBank("incbin::nothing"));

  // A newer factory for the same protocol is asked first.
  plat::RegisterStreamFactory(std::make_shared<TEchoFactory>("incbin", 9));
  EXPECT_EQ(plat::ReadByte(plat::ReadStream("incbin::incbin/a.txt")), 9);
}

// Every way the game opens a file by its path refuses what is not a regular file, and
// never waits on the way: a named pipe without a writer (or a reader), a link to a
// device that reads without end, a folder. Each open runs bounded, so code that waits
// or reads on fails here instead of hanging.
enum class TNotAFile { Pipe, LinkToZero, LinkToRandom, Folder };
struct NotAFileCase {
  const char* Name;
  TNotAFile Kind;
};

class NotARegularFile : public StreamTest, public ::testing::WithParamInterface<NotAFileCase> {
 protected:
  std::string Make() {
    const std::string path = dir / "Game.Dat";
    switch (GetParam().Kind) {
      case TNotAFile::Pipe:
        EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
      case TNotAFile::LinkToZero:
        std::filesystem::create_symlink("/dev/zero", path);
        break;
      case TNotAFile::LinkToRandom:
        std::filesystem::create_symlink("/dev/urandom", path);
        break;
      case TNotAFile::Folder:
        std::filesystem::create_directory(path);
        break;
    }
    return path;
  }
  qtest::TempDir dir;
};

TEST_P(NotARegularFile, IsRefusedByEveryOpenWithoutWaiting) {
  const std::string path = Make();
  const std::string other_case = dir / "game.dat";  // found through the letter-case search
  const struct {
    const char* What;
    std::function<StreamPtr()> Open;
  } opens[] = {
      {"ReadFile", [&] { return plat::ReadFile(path); }},
      {"ReadStream in another letter case", [&] { return plat::ReadStream(other_case); }},
      {"ReadRegularFile", [&] { return plat::ReadRegularFile(path); }},
      {"LoadBank", [&]() -> StreamPtr {
         return plat::LoadBank(path) ? plat::CreateBankStream(nullptr) : nullptr;
       }},
      {"WriteFile", [&] { return plat::WriteFile(path); }},
      {"OpenStream to read and write", [&] { return plat::OpenStream(path, true, true); }},
  };
  for (const auto& o : opens) {
    const qtest::TBoundedRun run = qtest::Run_Bounded([&] { return o.Open() ? 1 : 0; }, 10);
    EXPECT_EQ(run.How, qtest::TBounded::Done) << o.What << ": " << run.What();
    EXPECT_EQ(run.Code, 0) << o.What << " opened it";
  }
  EXPECT_NE(plat::FileType(path), plat::FILETYPE_NONE) << "still there, untouched";
}

INSTANTIATE_TEST_SUITE_P(Cases, NotARegularFile,
                         ::testing::Values(NotAFileCase{"NamedPipe", TNotAFile::Pipe},
                                           NotAFileCase{"LinkToDevZero", TNotAFile::LinkToZero},
                                           NotAFileCase{"LinkToDevUrandom",
                                                        TNotAFile::LinkToRandom},
                                           NotAFileCase{"Folder", TNotAFile::Folder}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A stream that says it is empty and never ends, as a device does; counts what it gave.
class TEndless : public plat::TStream {
 public:
  explicit TEndless(uint8_t fill) : fill_(fill) {}
  std::size_t Read(void* buf, std::size_t n) override {
    std::memset(buf, fill_, n);
    Given += n;
    return n;
  }
  std::size_t Write(const void*, std::size_t) override { return 0; }
  bool Eof() override { return false; }
  int64_t Pos() override { return 0; }
  int64_t Size() override { return 0; }
  std::size_t Given = 0;

 private:
  uint8_t fill_;
};

// Reads of a stream without end: each must stop one byte past its limit. They run in a
// bounded child, so that a read that does not stop fails within seconds instead of
// taking the machine's memory or hanging the test program.
struct TEndlessCase {
  const char* Name;
  bool (*Refused)(TEndless& s);  // the read, true when it refused the stream
  std::size_t Given;             // the bytes it may take: the limit's and one more
};

const TEndlessCase kEndless[] = {
    {"ReadAll",
     [](TEndless& s) {
       std::vector<uint8_t> out{1, 2, 3};
       return !plat::ReadAll(s, 100000, out) && out.empty();
     },
     100001},
    {"ReadLine",
     [](TEndless& s) {
       try {
         plat::ReadLine(s, 4096);
       } catch (const plat::TStreamReadException&) {
         return true;
       }
       return false;
     },
     4097},
};

TEST_F(StreamTest, BoundedReadsStopPastTheirLimitWhateverTheSizeSays) {
  for (const TEndlessCase& c : kEndless) {
    const qtest::TBoundedRun run = qtest::Run_Bounded(
        [&] {
          TEndless endless('a');
          if (!c.Refused(endless)) return 1;
          return endless.Given == c.Given ? 0 : 2;
        },
        10, 64);
    EXPECT_EQ(run.How, qtest::TBounded::Done) << c.Name << ": " << run.What();
    if (run.How == qtest::TBounded::Done)
      EXPECT_EQ(run.Code, 0) << c.Name
                             << (run.Code == 1 ? ": a stream without end was taken"
                                               : ": not one byte past the limit read");
  }

  std::vector<uint8_t> out{1, 2, 3};
  // At the limit everything is read; a line of the limit's length is kept whole.
  const std::vector<uint8_t> bytes(70000, 'b');
  StreamPtr s = plat::CreateStaticStream(bytes.data(), bytes.size());
  EXPECT_TRUE(plat::ReadAll(*s, bytes.size(), out));
  EXPECT_EQ(out, bytes);
  s = plat::CreateStaticStream(bytes.data(), bytes.size());
  EXPECT_FALSE(plat::ReadAll(*s, bytes.size() - 1, out));
  std::string line(4095, 'c');
  line += "\r\nnext";  // the CR counts: 4096 bytes before the LF
  s = plat::CreateStaticStream(reinterpret_cast<const uint8_t*>(line.data()), line.size());
  EXPECT_EQ(plat::ReadLine(*s, 4096), std::string(4095, 'c'));
  EXPECT_EQ(plat::ReadLine(*s, 4096), "next");

  // A regular file far bigger than anything of its kind (a hole of a gigabyte) is
  // refused after the limit, and quickly.
  qtest::TempDir dir;
  const std::string path = dir / "sparse";
  std::filesystem::resize_file((qtest::WriteTextFile(path, "x"), path), int64_t(1) << 30);
  const qtest::TBoundedRun run = qtest::Run_Bounded(
      [&] {
        StreamPtr f = plat::ReadFile(path);
        std::vector<uint8_t> got;
        return f && !plat::ReadAll(*f, 1 << 20, got) && got.empty() ? 0 : 1;
      },
      10, 64);
  EXPECT_EQ(run.How, qtest::TBounded::Done) << run.What();
  EXPECT_EQ(run.Code, 0);
}

}  // namespace

}  // namespace stream_test
