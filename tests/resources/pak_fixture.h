// Archives built byte by byte from the file format, independently of any writer
// in the program, so a mistake shared by writer and reader cannot hide.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace paktest {

using Bytes = std::vector<uint8_t>;

inline Bytes Zlib(const Bytes& in) {
  uLongf n = compressBound(uLong(in.size()));
  Bytes out(n);
  const uint8_t dummy = 0;
  compress2(out.data(), &n, in.empty() ? &dummy : in.data(), uLong(in.size()), 9);
  out.resize(n);
  return out;
}

inline Bytes Of(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

inline void Put32(Bytes& b, int64_t v) {
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(u >> (8 * i)));
}

// A name field: the text, then `pad` up to the field width.
inline Bytes Field(const std::string& name, std::size_t width, uint8_t pad = 0) {
  Bytes f(name.begin(), name.end());
  f.resize(width, pad);
  return f;
}

// One item as it goes into the file. Stored and real sizes default to those of
// `block` and `content`; set them to write lies.
struct Item {
  std::string Name{};
  Bytes Content{};
  int32_t Kind = 0;
  uint8_t Pad = 0;
  int32_t Offset = 0;
  Bytes Block{};  // compressed data; Zlib(Content) when empty and Raw is false
  bool Raw = false;
  int64_t Stored = -1;  // -1: Block's size
  int64_t Real = -1;    // -1: Content's size

  Bytes Data() const { return (Raw || !Block.empty()) ? Block : Zlib(Content); }
  int64_t StoredSize() const { return Stored >= 0 ? Stored : int64_t(Data().size()); }
  int64_t RealSize() const { return Real >= 0 ? Real : int64_t(Content.size()); }
};

inline Bytes Header(int32_t version) {
  Bytes b;
  Put32(b, 0x4B415021);
  Put32(b, version);
  return b;
}

inline Bytes Version10(const std::vector<Item>& items, int64_t count = -1) {
  Bytes b = Header(1);
  Put32(b, count >= 0 ? count : int64_t(items.size()));
  for (const Item& it : items) {
    const Bytes name = Field(it.Name, 52, it.Pad);
    b.insert(b.end(), name.begin(), name.end());
    Put32(b, it.Kind);
    Put32(b, it.StoredSize());
    Put32(b, it.RealSize());
    const Bytes d = it.Data();
    b.insert(b.end(), d.begin(), d.end());
  }
  return b;
}

inline Bytes TableOf(const std::vector<Item>& items) {
  Bytes t;
  for (const Item& it : items) {
    Put32(t, it.StoredSize());
    Put32(t, it.Offset);
    Put32(t, it.RealSize());
    Put32(t, it.Kind);
    const Bytes name = Field(it.Name, 256, it.Pad);
    t.insert(t.end(), name.begin(), name.end());
  }
  return t;
}

// Version 1.1; `table` replaces the compressed table and `tableReal` its real size.
inline Bytes Version11(const std::vector<Item>& items, int64_t count = -1,
                       const Bytes* table = nullptr, int64_t tableReal = -1) {
  const Bytes plain = TableOf(items);
  const Bytes packed = table ? *table : Zlib(plain);
  Bytes b = Header(0x00010001);
  Put32(b, count >= 0 ? count : int64_t(items.size()));
  Put32(b, int64_t(packed.size()));
  Put32(b, tableReal >= 0 ? tableReal : int64_t(plain.size()));
  b.insert(b.end(), packed.begin(), packed.end());
  for (const Item& it : items) {
    const Bytes d = it.Data();
    b.insert(b.end(), d.begin(), d.end());
  }
  return b;
}

}  // namespace paktest
