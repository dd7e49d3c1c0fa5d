/*
 * Puts files, memory banks, compiled-in bytes and pluggable protocols behind one TStream
 * interface, and builds little-endian number and text helpers on it. OpenStream is the common way
 * in: a name without "::" goes to OpenPlainFile, any other is offered to the factory chain in
 * order. The registry of factories and incbin entries is one shared object guarded by its own
 * mutex; the streams themselves take no lock. The low-level Read and Write report trouble as short
 * counts, while ReadBytes, WriteBytes and the helpers over them turn a shortfall into an
 * exception. File streams also remember a failure, which WriteFileStaged asks for after closing
 * and before it replaces the old file.
 */
#include "platform/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/filesys.h"

namespace plat {

namespace {

// ---- Files ----

class TFileStream : public TStream {
 public:
  // Takes over f: Close, or the destructor through it, ends it with fclose. The flags must agree
  // with the mode f was opened in, since Read and Write go by them.
  TFileStream(std::FILE* f, bool readable, bool writeable)
      : f_(f), readable_(readable), writeable_(writeable) {}
  ~TFileStream() override { Close(); }

  std::size_t Read(void* buf, std::size_t n) override {
    if (!f_ || !readable_ || n == 0) return 0;
    if (lastWasWrite_) {
      // Switching from writing to reading needs a positioning call in between.
      std::fseek(f_, 0, SEEK_CUR);
      lastWasWrite_ = false;
    }
    return std::fread(buf, 1, n, f_);
  }
  std::size_t Write(const void* buf, std::size_t n) override {
    if (!f_ || !writeable_ || n == 0) return 0;
    // The same rule holds from reading to writing. The flag starts false, so the first write makes
    // this zero-length seek too, which moves nothing.
    if (!lastWasWrite_) {
      std::fseek(f_, 0, SEEK_CUR);
      lastWasWrite_ = true;
    }
    // Nothing reaches the file in this case; the 0 returned makes WriteBytes throw.
    if (Write_Op_Fails()) {
      failed_ = true;
      return 0;
    }
    const std::size_t done = std::fwrite(buf, 1, n, f_);
    if (done < n) failed_ = true;
    if (File_Steps_Armed()) std::fflush(f_);
    return done;
  }
  // Compares position with size instead of asking feof, so it turns true right after the last byte
  // is read, without a read having to fail first.
  bool Eof() override {
    if (!f_) return true;
    return Pos() >= Size();
  }
  int64_t Pos() override { return f_ ? int64_t(ftello(f_)) : -1; }
  int64_t Size() override {
    if (!f_) return -1;
    // Bytes still in the stdio buffer are unknown to fstat: after 10 buffered bytes into a new
    // file it would say 0 without this flush.
    if (writeable_) std::fflush(f_);
    struct stat st;
    if (fstat(fileno(f_), &st) != 0) return -1;
    return int64_t(st.st_size);
  }
  // A negative position becomes 0, but one past the end is not cut back, unlike in the memory
  // streams.
  int64_t Seek(int64_t pos) override {
    if (!f_) return -1;
    if (pos < 0) pos = 0;
    if (fseeko(f_, off_t(pos), SEEK_SET) != 0) return -1;
    return Pos();
  }
  void Flush() override {
    if (!f_) return;
    if (!writeable_) {
      std::fflush(f_);
      return;
    }
    // The failure is both remembered and thrown, so a caller that swallows the exception can still
    // find it through Failed.
    if (Write_Op_Fails() || std::fflush(f_) != 0) {
      failed_ = true;
      throw TStreamWriteException();
    }
  }
  void Close() override {
    if (f_) {
      if (writeable_) {
        if (Write_Op_Fails()) failed_ = true;
      }
      // fclose writes out what is still buffered, so a full disk may show up only here. The file
      // is closed even when the check above failed, and clearing f_ makes a second Close do
      // nothing.
      if (std::fclose(f_) != 0 && writeable_) failed_ = true;
      f_ = nullptr;
    }
  }
  bool Failed() const override { return failed_; }

 private:
  std::FILE* f_;
  bool readable_, writeable_;
  bool lastWasWrite_ = false;
  // Never set back to false, and still readable after Close.
  bool failed_ = false;
};

// ---- Memory ----

class TBankStream : public TStream {
 public:
  explicit TBankStream(BankPtr bank) : bank_(std::move(bank)) {}
  std::size_t Read(void* buf, std::size_t n) override {
    // This test also keeps the subtraction below from wrapping when the bank was shrunk by another
    // holder and pos_ lies past its end.
    if (!bank_ || pos_ >= bank_->Data.size()) return 0;
    n = std::min(n, bank_->Data.size() - pos_);
    std::memcpy(buf, bank_->Data.data() + pos_, n);
    pos_ += n;
    return n;
  }
  std::size_t Write(const void* buf, std::size_t n) override {
    if (!bank_ || n == 0) return 0;
    // Grows only by what does not fit: in an 8-byte bank at position 6, writing 4 bytes overwrites
    // two and makes the size 10.
    if (pos_ + n > bank_->Data.size()) bank_->Data.resize(pos_ + n);
    std::memcpy(bank_->Data.data() + pos_, buf, n);
    pos_ += n;
    return n;
  }
  bool Eof() override { return !bank_ || pos_ >= bank_->Data.size(); }
  int64_t Pos() override { return int64_t(pos_); }
  int64_t Size() override { return bank_ ? int64_t(bank_->Data.size()) : 0; }
  int64_t Seek(int64_t pos) override {
    // Held within 0 and the current size, so seeking alone cannot open a gap before the next
    // write.
    pos_ = std::size_t(std::clamp<int64_t>(pos, 0, Size()));
    return int64_t(pos_);
  }
  // Lets go of this stream's share only; other holders keep the bank and its bytes. Afterwards
  // reads and writes give 0.
  void Close() override { bank_.reset(); }

 private:
  BankPtr bank_;
  std::size_t pos_ = 0;
};

// Keeps a bare pointer and neither copies nor frees the bytes, so they must outlive the stream.
class TStaticStream : public TStream {
 public:
  TStaticStream(const uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}
  std::size_t Read(void* buf, std::size_t n) override {
    if (pos_ >= size_) return 0;
    n = std::min(n, size_ - pos_);
    std::memcpy(buf, data_ + pos_, n);
    pos_ += n;
    return n;
  }
  std::size_t Write(const void*, std::size_t) override { return 0; }
  bool Eof() override { return pos_ >= size_; }
  int64_t Pos() override { return int64_t(pos_); }
  int64_t Size() override { return int64_t(size_); }
  int64_t Seek(int64_t pos) override {
    pos_ = std::size_t(std::clamp<int64_t>(pos, 0, int64_t(size_)));
    return int64_t(pos_);
  }
  // A size of 0 makes later reads return 0 without touching data_.
  void Close() override { size_ = pos_ = 0; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// ---- Registries ----

struct IncbinEntry {
  const uint8_t* Data;
  std::size_t Size;
};

class TIncbinFactory : public TStreamFactory {
 public:
  StreamPtr CreateStream(const std::string& proto, const std::string& path, bool,
                         bool writeable) override;
};

struct TStreamRegistry {
  // Guards both Incbins and Chain; it is not recursive, so no code holding it may call a function
  // that takes it again.
  std::mutex Lock;
  std::map<std::string, IncbinEntry> Incbins;
  // Front is asked first; the built-in incbin factory stays at the back.
  std::vector<std::shared_ptr<TStreamFactory>> Chain{std::make_shared<TIncbinFactory>()};
};

TStreamRegistry& Registry() {
  // Built on first use, so registering from another file's static initialiser finds it ready.
  static TStreamRegistry r;
  return r;
}

StreamPtr TIncbinFactory::CreateStream(const std::string& proto, const std::string& path, bool,
                                       bool writeable) {
  if (proto != "incbin" || writeable) return nullptr;
  auto& r = Registry();
  std::lock_guard<std::mutex> lock(r.Lock);
  // The path is matched in exact case; only the protocol was lower-cased by OpenStream.
  auto it = r.Incbins.find(path);
  if (it == r.Incbins.end()) return nullptr;
  return std::make_shared<TStaticStream>(it->second.Data, it->second.Size);
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Opens a path without waiting and keeps it only when it is a regular file: -1 otherwise.
// Guard: opening a named pipe waits until its other end opens, and a device (a link to
// /dev/zero or /dev/urandom) reads without end while its size says 0; a game file, a
// saved game or a sound swapped for one would freeze the game or fill the memory.
int OpenRegularFd(const std::string& path, int flags) {
  // O_NONBLOCK keeps the open itself from waiting on a pipe; the type is checked on the opened
  // descriptor, so the path cannot change to something else between check and use.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st;
  const int now = fcntl(fd, F_GETFL);
  // O_NONBLOCK served only the opening and is taken off again, leaving the other status flags as
  // they were.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || now < 0 ||
      fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

StreamPtr OpenRegular(const std::string& path, int flags, const char* mode, bool readable,
                      bool writeable) {
  const int fd = OpenRegularFd(path, flags);
  if (fd < 0) return nullptr;
  // From here the FILE owns the descriptor, and closing it closes both. Only when fdopen fails
  // must fd be closed by hand.
  std::FILE* f = fdopen(fd, mode);
  if (!f) {
    ::close(fd);
    return nullptr;
  }
  return std::make_shared<TFileStream>(f, readable, writeable);
}

StreamPtr OpenPlainFile(const std::string& path, bool readable, bool writeable) {
  if (path.empty() || (!readable && !writeable)) return nullptr;
  if (readable && !writeable) {
    if (StreamPtr s = OpenRegular(path, O_RDONLY, "rb", true, false)) return s;
    // Game data is named in several letter cases across the program.
    const std::string found = ResolveCase(path);
    // The same name back means there is no other spelling to try, and this one has just failed.
    if (found == path) return nullptr;
    return OpenRegular(found, O_RDONLY, "rb", true, false);
  }
  // Asked before any open, so a refused write cannot already have emptied the old file through
  // O_TRUNC.
  if (Write_Op_Fails()) return nullptr;
  if (!readable) return OpenRegular(path, O_WRONLY | O_CREAT | O_TRUNC, "wb", false, true);
  // Reading and writing together keeps an existing file's contents; only when that open fails is
  // the file created, or emptied, by the next line.
  if (StreamPtr s = OpenRegular(path, O_RDWR, "r+b", true, true)) return s;
  return OpenRegular(path, O_RDWR | O_CREAT | O_TRUNC, "w+b", true, true);
}

uint32_t Le32(const uint8_t* b) {
  // Built from shifts, so the result does not depend on the machine's byte order: 78 56 34 12
  // gives 0x12345678.
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
uint64_t Le64(const uint8_t* b) {
  return uint64_t(Le32(b)) | uint64_t(Le32(b + 4)) << 32;
}
void PutLe32(uint8_t* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
}
void PutLe64(uint8_t* b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(v >> (8 * i));
}

}  // namespace

// ---- Construction ----

StreamPtr CreateBankStream(BankPtr bank) {
  // A null bank is replaced by a new empty one that the stream alone holds.
  if (!bank) bank = std::make_shared<TBank>();
  return std::make_shared<TBankStream>(std::move(bank));
}

StreamPtr CreateStaticStream(const uint8_t* data, std::size_t size) {
  return std::make_shared<TStaticStream>(data, size);
}

std::vector<uint8_t> ReadAll(TStream& s) {
  std::vector<uint8_t> out;
  int64_t size = s.Size(), pos = s.Pos();
  // The size serves only to reserve room; the loop runs until Read gives 0, so a wrong or unknown
  // size (-1) changes no result.
  if (size > 0 && pos >= 0 && size > pos) out.reserve(std::size_t(size - pos));
  uint8_t buf[65536];
  for (;;) {
    std::size_t n = s.Read(buf, sizeof buf);
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

bool ReadAll(TStream& s, std::size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  // Guard: what a file says of its size is not what it holds by the time it is read, and
  // a file may be far bigger than anything of its kind (a picture followed by gigabytes
  // of zeros in a sparse file). The reading stops one byte past the limit.
  const int64_t size = s.Size(), pos = s.Pos();
  if (size > 0 && pos >= 0 && size > pos) {
    if (uint64_t(size - pos) > limit) return false;
    out.reserve(std::size_t(size - pos));
  }
  uint8_t buf[65536];
  for (;;) {
    // Asks for at most one byte more than still fits, enough to prove an excess. With limit 100
    // and 60 bytes held it asks for 41; getting all 41 makes 101 and fails. The inner min keeps
    // the subtraction from going below zero.
    const std::size_t want = std::min(sizeof buf, limit - std::min(limit, out.size()) + 1);
    const std::size_t n = s.Read(buf, want);
    if (n == 0) break;
    if (out.size() + n > limit) {
      out.clear();
      out.shrink_to_fit();
      return false;
    }
    out.insert(out.end(), buf, buf + n);
  }
  return true;
}

BankPtr LoadBank(const std::string& url) {
  StreamPtr s = ReadStream(url);
  if (!s) return nullptr;
  // An empty file gives an empty bank; nullptr means only that the opening failed.
  auto bank = std::make_shared<TBank>(ReadAll(*s));
  s->Close();
  return bank;
}

void RegisterStreamFactory(std::shared_ptr<TStreamFactory> factory) {
  if (!factory) return;
  auto& r = Registry();
  std::lock_guard<std::mutex> lock(r.Lock);
  // Put in front, so a newer factory can take over a protocol an older one serves, incbin
  // included.
  r.Chain.insert(r.Chain.begin(), std::move(factory));
}

void UnregisterStreamFactory(const std::shared_ptr<TStreamFactory>& factory) {
  auto& r = Registry();
  std::lock_guard<std::mutex> lock(r.Lock);
  std::erase(r.Chain, factory);
}

StreamPtr OpenStream(const std::string& url, bool readable, bool writeable) {
  // Splits at the first "::" only: "incbin::a::b" gives protocol "incbin" and path "a::b".
  std::size_t sep = url.find("::");
  if (sep == std::string::npos) return OpenPlainFile(url, readable, writeable);
  std::string proto = LowerAscii(url.substr(0, sep));
  std::string path = url.substr(sep + 2);
  std::vector<std::shared_ptr<TStreamFactory>> chain;
  {
    auto& r = Registry();
    std::lock_guard<std::mutex> lock(r.Lock);
    // The copy also lets the lock go before the factories are asked: TIncbinFactory takes the same
    // lock and would otherwise hang. Its shared pointers keep a factory alive if it is
    // unregistered meanwhile.
    chain = r.Chain;  // a factory may register another while we ask
  }
  for (auto& f : chain)
    if (StreamPtr s = f->CreateStream(proto, path, readable, writeable)) return s;
  return nullptr;
}

StreamPtr ReadStream(const std::string& url) {
  return OpenStream(url, true, false);
}
StreamPtr WriteStream(const std::string& url) {
  return OpenStream(url, false, true);
}
StreamPtr ReadFile(const std::string& url) {
  return OpenStream(url, true, false);
}
StreamPtr ReadRegularFile(const std::string& path) {
  // Goes round OpenStream, so a "::" in the path is just part of the file name.
  if (path.empty()) return nullptr;
  return OpenRegular(path, O_RDONLY, "rb", true, false);
}
StreamPtr WriteFile(const std::string& url) {
  return OpenStream(url, false, true);
}
void CloseFile(const StreamPtr& s) {
  if (s) s->Close();
}
bool WriteFileStaged(const std::string& path, const std::function<void(TStream&)>& write) {
  const std::string staging = path + ".new";
  bool ok = false;
  if (StreamPtr s = WriteFile(staging)) {
    try {
      write(*s);
      // Pushes buffered bytes out while a failure can still be caught; ok is set only once this
      // has passed.
      s->Flush();
      ok = true;
    } catch (const TStreamWriteException&) {
    }
    CloseFile(s);
    // Must come after the close, whose own failure is recorded only then; a file that did not
    // close well is not renamed over the old one.
    if (s->Failed()) ok = false;
  }
  if (ok) ok = RenameFile(staging, path);
  // Runs after a failed open or rename as well, so no half-written staging file is left to be
  // taken for a good one.
  if (!ok) DeleteFile(staging);
  return ok;
}

void CloseStream(const StreamPtr& s) {
  if (s) s->Close();
}

void RegisterIncbin(const std::string& name, const uint8_t* data, std::size_t size) {
  auto& r = Registry();
  std::lock_guard<std::mutex> lock(r.Lock);
  r.Incbins.emplace(name, IncbinEntry{data, size});  // first registration wins
}

bool IncbinExists(const std::string& name) {
  auto& r = Registry();
  std::lock_guard<std::mutex> lock(r.Lock);
  return r.Incbins.count(name) != 0;
}

void ResetStreams() {
  auto& r = Registry();
  std::lock_guard<std::mutex> lock(r.Lock);
  r.Incbins.clear();
  // Drops every registered factory and puts a new incbin factory in the chain, the state the
  // registry starts in.
  r.Chain.assign(1, std::make_shared<TIncbinFactory>());
}

// ---- Little-endian reading ----

void ReadBytes(TStream& s, void* buf, std::size_t n) {
  auto* p = static_cast<uint8_t*>(buf);
  // A stream may hand over fewer bytes than asked without being at its end, so only a read of 0
  // counts as the end. The bytes taken before the exception stay consumed.
  while (n > 0) {
    std::size_t got = s.Read(p, n);
    if (got == 0) throw TStreamReadException();
    p += got;
    n -= got;
  }
}

int32_t ReadInt(TStream& s) {
  uint8_t b[4];
  ReadBytes(s, b, 4);
  return int32_t(Le32(b));
}

uint8_t ReadByte(TStream& s) {
  uint8_t b;
  ReadBytes(s, &b, 1);
  return b;
}

int32_t ReadShort(TStream& s) {
  uint8_t b[2];
  ReadBytes(s, b, 2);
  // No sign is carried over: FF FF gives 65535, not -1.
  return int32_t(b[0]) | int32_t(b[1]) << 8;
}

int64_t ReadLong(TStream& s) {
  uint8_t b[8];
  ReadBytes(s, b, 8);
  return int64_t(Le64(b));
}

float ReadFloat(TStream& s) {
  uint8_t b[4];
  ReadBytes(s, b, 4);
  uint32_t bits = Le32(b);
  float v;
  // Copies the bit pattern; a cast would convert the integer's value instead.
  std::memcpy(&v, &bits, 4);
  return v;
}

double ReadDouble(TStream& s) {
  uint8_t b[8];
  ReadBytes(s, b, 8);
  uint64_t bits = Le64(b);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

std::string ReadString(TStream& s, std::size_t length) {
  // Guard: a length field from a damaged file could ask for gigabytes; grow the
  // text as bytes arrive so a short stream fails before a huge allocation.
  int64_t size = s.Size(), pos = s.Pos();
  // Refuses before reading when the size is known: at position 8 of 10 a length of 4 throws, since
  // 2 bytes are left. The min makes a position past the end count as nothing left. An unknown size
  // goes on to the chunked loop.
  if (size >= 0 && pos >= 0 && uint64_t(size - std::min(size, pos)) < length)
    throw TStreamReadException();
  std::string out;
  constexpr std::size_t kChunk = 65536;
  while (out.size() < length) {
    std::size_t n = std::min(kChunk, length - out.size());
    std::size_t at = out.size();
    out.resize(at + n);
    ReadBytes(s, out.data() + at, n);
  }
  return out;
}

// At the end of the stream this returns an empty text, just as for an empty line, so callers must
// ask Eof to tell them apart. A CR is dropped wherever it stands, not only before the LF.
std::string ReadLine(TStream& s) {
  std::string out;
  uint8_t c;
  while (s.Read(&c, 1) == 1) {
    if (c == '\n') break;
    if (c != '\r') out.push_back(char(c));
  }
  return out;
}

std::string ReadLine(TStream& s, std::size_t limit) {
  std::string out;
  std::size_t taken = 0;
  uint8_t c;
  while (s.Read(&c, 1) == 1) {
    if (c == '\n') return out;
    // Guard: a line runs to its LF, and a file of zeros or a damaged record has none;
    // read unbounded it took in the whole file, however big.
    if (++taken > limit) throw TStreamReadException();
    if (c != '\r') out.push_back(char(c));
  }
  return out;
}

// ---- Little-endian writing ----

void WriteBytes(TStream& s, const void* buf, std::size_t n) {
  auto* p = static_cast<const uint8_t*>(buf);
  while (n > 0) {
    // Carries on after a partial write; only a write of 0 bytes is taken as failure, so a stream
    // that refuses writes throws here at once.
    std::size_t put = s.Write(p, n);
    if (put == 0) throw TStreamWriteException();
    p += put;
    n -= put;
  }
}

void WriteInt(TStream& s, int32_t v) {
  uint8_t b[4];
  PutLe32(b, uint32_t(v));
  WriteBytes(s, b, 4);
}

void WriteByte(TStream& s, int32_t v) {
  // Keeps the value modulo 256: 300 is written as 44.
  uint8_t b = uint8_t(v);
  WriteBytes(s, &b, 1);
}

void WriteShort(TStream& s, int32_t v) {
  // Negative values keep their low 16 bits: -2 is written as FE FF, which ReadShort gives back as
  // 65534.
  uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  WriteBytes(s, b, 2);
}

void WriteLong(TStream& s, int64_t v) {
  uint8_t b[8];
  PutLe64(b, uint64_t(v));
  WriteBytes(s, b, 8);
}

void WriteFloat(TStream& s, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  uint8_t b[4];
  PutLe32(b, bits);
  WriteBytes(s, b, 4);
}

void WriteDouble(TStream& s, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  uint8_t b[8];
  PutLe64(b, bits);
  WriteBytes(s, b, 8);
}

void WriteString(TStream& s, const std::string& text) {
  // Writes neither a length nor an end mark, so the reader must learn the length some other way
  // before calling ReadString.
  WriteBytes(s, text.data(), text.size());
}

void WriteLine(TStream& s, const std::string& text) {
  WriteString(s, text);
  // ReadLine drops the CR and stops at the LF, so text without CR or LF of its own comes back
  // unchanged.
  WriteBytes(s, "\r\n", 2);
}

bool Eof(TStream& s) {
  return s.Eof();
}

}  // namespace plat
