// Item records: their memory streams, text decoding and name conversions.
#include "resources/pakitem.h"

#include <algorithm>
#include <cstring>

// Near the end this gives fewer bytes than asked, and 0 at the end, so callers must check the
// count.
std::size_t TPakMemoryStream::Read(void* buf, std::size_t n) {
  const std::size_t size = Bank->Size();
  // Both values are unsigned: without this test the subtraction below could wrap to a huge length.
  if (Position >= size) return 0;
  n = std::min(n, size - Position);
  std::memcpy(buf, Bank->Buf() + Position, n);
  Position += n;
  return n;
}

// A negative target returns -1 and leaves the position alone; one past the end stops at the end.
int64_t TPakMemoryStream::Seek(int64_t pos) {
  if (pos < 0) return -1;
  Position = std::min<std::size_t>(std::size_t(pos), Bank->Size());
  return int64_t(Position);
}

namespace {

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// An odd last byte is dropped, and a surrogate without its partner is encoded alone as three
// bytes.
std::string Utf16ToUtf8(const uint8_t* p, std::size_t n, bool bigEndian) {
  std::string out;
  out.reserve(n / 2);
  auto unit = [&](std::size_t i) -> uint32_t {
    return bigEndian ? (uint32_t(p[i]) << 8 | p[i + 1]) : (uint32_t(p[i + 1]) << 8 | p[i]);
  };
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    uint32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < n) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace

// Cannot fail, since each byte is its own code point: E9 becomes C3 A9.
std::string Latin1ToUtf8(const uint8_t* bytes, std::size_t n) {
  std::string out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) AppendUtf8(out, bytes[i]);
  return out;
}

// On false, `out` still holds the part converted so far.
bool Utf8ToLatin1(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = uint8_t(text[i]);
    if (c < 0x80) {
      out += char(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size() && (uint8_t(text[i + 1]) & 0xC0) == 0x80) {
      const uint32_t cp = (uint32_t(c & 0x1F) << 6) | (uint8_t(text[i + 1]) & 0x3F);
      // C3 BF gives 0xFF and fits one byte; C4 80 gives 0x100 and is refused.
      if (cp > 0xFF) return false;
      out += char(cp);
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// Ignores byte-order marks, unlike GetText. A damaged item gives an empty string, as its bank
// stays empty.
std::string TPakItem::GetString() const {
  const plat::BankPtr& data = Data();
  return Latin1ToUtf8(data->Buf(), data->Size());
}

// Damaged() forces the first read, so a bad item yields null instead of an empty stream.
plat::StreamPtr TPakItem::GetStream() const {
  if (Damaged()) return nullptr;
  return std::make_shared<TPakMemoryStream>(Data());
}

std::string TPakItem::GetText() const {
  const plat::BankPtr& data = Data();
  const uint8_t* p = data->Buf();
  const std::size_t n = data->Size();
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
    return std::string(reinterpret_cast<const char*>(p) + 3, n - 3);
  if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) return Utf16ToUtf8(p + 2, n - 2, true);
  if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) return Utf16ToUtf8(p + 2, n - 2, false);
  // Without a mark, UTF-8 input is still taken as Latin-1, so C3 A9 becomes two characters.
  return Latin1ToUtf8(p, n);
}
