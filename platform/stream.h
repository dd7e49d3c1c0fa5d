// Streams: files, memory banks, URL protocols ("proto::path") and the incbin:: protocol
// for data compiled into the program. All game binary files are little-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

// Thrown by every Read* helper when fewer bytes than asked for were available.
class TStreamReadException : public std::runtime_error {
 public:
  TStreamReadException() : std::runtime_error("Error reading from stream") {}
};
class TStreamWriteException : public std::runtime_error {
 public:
  TStreamWriteException() : std::runtime_error("Error writing to stream") {}
};

class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to n bytes; returns how many were read (0 at the end).
  virtual std::size_t Read(void* buf, std::size_t n) = 0;
  // Writes up to n bytes; returns how many were written.
  virtual std::size_t Write(const void* buf, std::size_t n) = 0;
  virtual bool Eof() = 0;
  virtual int64_t Pos() { return -1; }
  virtual int64_t Size() { return -1; }
  // Returns the new position, or -1 when the stream cannot seek.
  virtual int64_t Seek(int64_t /*pos*/) { return -1; }
  // Flush throws TStreamWriteException when the written bytes could not be handed on.
  virtual void Flush() {}
  virtual void Close() {}
  // True once a write, flush or close of the stream failed (a full disk): a file whose
  // close failed may not hold what was written.
  virtual bool Failed() const { return false; }
};
using StreamPtr = std::shared_ptr<TStream>;

// A memory bank: a resizable block of bytes that streams can read and write.
class TBank {
 public:
  TBank() = default;
  explicit TBank(std::vector<uint8_t> bytes) : Data(std::move(bytes)) {}
  std::vector<uint8_t> Data;
  std::size_t Size() const { return Data.size(); }
  uint8_t* Buf() { return Data.data(); }
  const uint8_t* Buf() const { return Data.data(); }
};
using BankPtr = std::shared_ptr<TBank>;

// A stream over a bank (read and write, seekable; writes grow the bank).
StreamPtr CreateBankStream(BankPtr bank);
// A read-only stream over bytes owned elsewhere that outlive the stream.
StreamPtr CreateStaticStream(const uint8_t* data, std::size_t size);
// Reads everything left in a stream (for bytes already in memory).
std::vector<uint8_t> ReadAll(TStream& s);
// Reads everything left in a stream of a file when it holds no more than `limit` bytes:
// false, with `out` empty, when it holds more, after reading at most limit + 1 bytes
// whatever its size says.
bool ReadAll(TStream& s, std::size_t limit, std::vector<uint8_t>& out);
BankPtr LoadBank(const std::string& url);  // nullptr when it cannot be opened

// A factory for one or more URL protocols. Asked newest first; answers nullptr
// when the protocol is not its own or the path cannot be opened.
class TStreamFactory {
 public:
  virtual ~TStreamFactory() = default;
  virtual StreamPtr CreateStream(const std::string& proto, const std::string& path, bool readable,
                                 bool writeable) = 0;
};
void RegisterStreamFactory(std::shared_ptr<TStreamFactory> factory);
void UnregisterStreamFactory(const std::shared_ptr<TStreamFactory>& factory);

// Opens "proto::path" through the factories (protocol lower-cased, split at the
// first "::"), or a plain file path. Returns nullptr on failure. A plain path is opened
// only when it is a regular file, and never waits: a pipe, device or socket gives nullptr.
StreamPtr OpenStream(const std::string& url, bool readable, bool writeable);
StreamPtr ReadStream(const std::string& url);
StreamPtr WriteStream(const std::string& url);  // creates or truncates
StreamPtr ReadFile(const std::string& url);
// Opens a plain path (no protocol, no letter-case search) for reading only when it is a
// regular file, and never waits on the way: a pipe, device or socket gives nullptr.
StreamPtr ReadRegularFile(const std::string& path);
StreamPtr WriteFile(const std::string& url);
void CloseFile(const StreamPtr& s);
void CloseStream(const StreamPtr& s);
// Writes a file so that a stop at any moment leaves the old file or the whole new one:
// `write` fills a staging file beside `path` (a TStreamWriteException from it fails the
// write), which is flushed, closed, checked and renamed into place. On failure the
// staging file goes and the old file stays.
bool WriteFileStaged(const std::string& path, const std::function<void(TStream&)>& write);

// Data compiled into the program: exact-case names, first registration wins,
// read-only. Opened as "incbin::NAME".
void RegisterIncbin(const std::string& name, const uint8_t* data, std::size_t size);
bool IncbinExists(const std::string& name);

// Little-endian readers: throw TStreamReadException on a short read.
void ReadBytes(TStream& s, void* buf, std::size_t n);
int32_t ReadInt(TStream& s);
uint8_t ReadByte(TStream& s);
int32_t ReadShort(TStream& s);  // 16-bit unsigned, widened
int64_t ReadLong(TStream& s);
float ReadFloat(TStream& s);
double ReadDouble(TStream& s);
std::string ReadString(TStream& s, std::size_t length);
// Reads up to LF; CR is dropped. At the end of the stream gives what was read.
std::string ReadLine(TStream& s);
// The same for a line of at most `limit` bytes before its LF: a longer one throws
// TStreamReadException once limit + 1 bytes were read.
std::string ReadLine(TStream& s, std::size_t limit);
// Little-endian writers: throw TStreamWriteException on a short write.
void WriteBytes(TStream& s, const void* buf, std::size_t n);
void WriteInt(TStream& s, int32_t v);
void WriteByte(TStream& s, int32_t v);  // keeps the low 8 bits
void WriteShort(TStream& s, int32_t v);
void WriteLong(TStream& s, int64_t v);
void WriteFloat(TStream& s, float v);
void WriteDouble(TStream& s, double v);
void WriteString(TStream& s, const std::string& text);
void WriteLine(TStream& s, const std::string& text);  // text + CR LF
bool Eof(TStream& s);

// Shared-pointer conveniences, as the game code passes streams around.
inline int32_t ReadInt(const StreamPtr& s) {
  return ReadInt(*s);
}
inline uint8_t ReadByte(const StreamPtr& s) {
  return ReadByte(*s);
}
inline int32_t ReadShort(const StreamPtr& s) {
  return ReadShort(*s);
}
inline float ReadFloat(const StreamPtr& s) {
  return ReadFloat(*s);
}
inline double ReadDouble(const StreamPtr& s) {
  return ReadDouble(*s);
}
inline std::string ReadString(const StreamPtr& s, std::size_t n) {
  return ReadString(*s, n);
}
inline std::string ReadLine(const StreamPtr& s) {
  return ReadLine(*s);
}
inline void WriteInt(const StreamPtr& s, int32_t v) {
  WriteInt(*s, v);
}
inline void WriteByte(const StreamPtr& s, int32_t v) {
  WriteByte(*s, v);
}
inline void WriteShort(const StreamPtr& s, int32_t v) {
  WriteShort(*s, v);
}
inline void WriteFloat(const StreamPtr& s, float v) {
  WriteFloat(*s, v);
}
inline void WriteDouble(const StreamPtr& s, double v) {
  WriteDouble(*s, v);
}
inline void WriteString(const StreamPtr& s, const std::string& t) {
  WriteString(*s, t);
}
inline void WriteLine(const StreamPtr& s, const std::string& t) {
  WriteLine(*s, t);
}
inline bool Eof(const StreamPtr& s) {
  return Eof(*s);
}

// Resets the factory chain and the incbin registry (tests).
void ResetStreams();

}  // namespace plat
