// The archive reader: both file versions, names, kinds and index keys.
#include "resources/pakfile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

[[noreturn]] void Invalid() {
  throw TPakFileException(PAK_INVALID_TEXT);
}

// Bytes between the stream's position and its end; -1 when the stream can't tell.
int64_t BytesLeft(plat::TStream& s) {
  const int64_t size = s.Size(), pos = s.Pos();
  if (size < 0 || pos < 0 || pos > size) return -1;
  return size - pos;
}

// Guard: counts and sizes come straight from the file; a negative or absurd value
// would otherwise become a huge allocation or a read far past the end.
void CheckSizes(int64_t stored, int64_t real) {
  if (stored < 0 || real < 0 || real > PAK_MAX_REAL_SIZE) Invalid();
  // Tiny blocks get some slack for zlib's header and trailer.
  if (real > stored * PAK_MAX_INFLATE_RATIO + 1024) Invalid();
}

// Reads exactly `stored` bytes of one compressed block into `buf`.
void ReadStored(plat::TStream& s, int32_t stored, std::vector<uint8_t>& buf) {
  const int64_t left = BytesLeft(s);
  // Guard: a stored size beyond the end of the file is a damaged archive, not a
  // reason to allocate that much.
  if (left >= 0 && stored > left) Invalid();
  if (left >= 0) {
    buf.resize(std::size_t(stored));
    plat::ReadBytes(s, buf.data(), buf.size());
    return;
  }
  // A stream of unknown length: grow as the bytes actually arrive.
  constexpr std::size_t kChunk = std::size_t(1) << 20;
  buf.clear();
  std::size_t done = 0;
  while (done < std::size_t(stored)) {
    const std::size_t n = std::min(kChunk, std::size_t(stored) - done);
    buf.resize(done + n);
    plat::ReadBytes(s, buf.data() + done, n);
    done += n;
  }
}

// Guard: zlib's result decides. A block that is damaged, or that inflates to
// fewer or more bytes than its entry says, would otherwise turn into silently
// zero-filled or cut data.
bool InflateExact(const std::vector<uint8_t>& src, uint8_t* dst, std::size_t n) {
  // An empty block for an empty item holds nothing that could be lost.
  if (src.empty() && n == 0) return true;
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  uint8_t dummy = 0;
  zs.next_in = const_cast<Bytef*>(src.data());
  zs.avail_in = uInt(src.size());
  zs.next_out = n ? dst : &dummy;
  zs.avail_out = uInt(n);
  const int rc = inflate(&zs, Z_FINISH);
  const bool exact = rc == Z_STREAM_END && zs.avail_out == 0;
  inflateEnd(&zs);
  return exact;
}

TPakItemPtr MakeItem(std::string name, int32_t kind, std::vector<uint8_t> stored,
                     int32_t realSize) {
  auto item = std::make_shared<TPakItem>();
  item->Name = std::move(name);
  item->VarType = kind;
  item->SetPacked(std::move(stored), realSize);
  return item;
}

// An item whose block stays in the archive: its place is noted and the stream moved
// past it, with the same check of its stored size against the file's end as reading.
TPakItemPtr SkipStored(plat::TStream& s, const plat::StreamPtr& archive, std::string name,
                       int32_t kind, int32_t stored, int32_t realSize) {
  const int64_t left = BytesLeft(s);
  // Guard: a stored size beyond the end of the file is a damaged archive, found when
  // it is opened, as when every block was read there.
  if (left < 0 || stored > left) Invalid();
  const int64_t offset = s.Pos();
  if (s.Seek(offset + stored) != offset + stored) throw plat::TStreamReadException();
  auto item = std::make_shared<TPakItem>();
  item->Name = std::move(name);
  item->VarType = kind;
  item->SetStored(archive, offset, stored, realSize);
  return item;
}

uint32_t LowerCodePoint(uint32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp < 0xC0) return cp;
  if (cp <= 0xDE) return cp == 0xD7 ? cp : cp + 0x20;
  if (cp >= 0x100 && cp <= 0x17F) {
    if (cp == 0x130 || cp == 0x138 || cp == 0x149 || cp == 0x17F) return cp;
    if (cp == 0x178) return 0xFF;
    const bool oddUpper = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    return (cp % 2 == (oddUpper ? 1u : 0u)) ? cp + 1 : cp;
  }
  if (cp == 0x386) return 0x3AC;
  if (cp >= 0x388 && cp <= 0x38A) return cp + 37;
  if (cp == 0x38C) return 0x3CC;
  if (cp == 0x38E || cp == 0x38F) return cp + 63;
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 0x20;
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
  return cp;
}

void AppendCodePoint(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string PakTrimName(const uint8_t* field, std::size_t width) {
  std::size_t begin = 0, end = width;
  while (begin < end && field[begin] <= 32) ++begin;
  while (end > begin && field[end - 1] <= 32) --end;
  return Latin1ToUtf8(field + begin, end - begin);
}

std::string PakKey(const std::string& name) {
  std::string key;
  key.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const uint8_t c = uint8_t(name[i]);
    if (c < 0x80) {
      key += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
      ++i;
      continue;
    }
    // Two- and three-byte UTF-8 sequences hold every letter that has a lower case
    // here; anything else (and any malformed byte) is copied as it stands.
    const auto cont = [&](std::size_t k) {
      return i + k < name.size() && (uint8_t(name[i + k]) & 0xC0) == 0x80;
    };
    if ((c & 0xE0) == 0xC0 && cont(1)) {
      const uint32_t cp = (uint32_t(c & 0x1F) << 6) | (uint8_t(name[i + 1]) & 0x3F);
      if (cp >= 0x80) {
        AppendCodePoint(key, LowerCodePoint(cp));
        i += 2;
        continue;
      }
    } else if ((c & 0xF0) == 0xE0 && cont(1) && cont(2)) {
      const uint32_t cp = (uint32_t(c & 0x0F) << 12) |
                          (uint32_t(uint8_t(name[i + 1]) & 0x3F) << 6) |
                          (uint8_t(name[i + 2]) & 0x3F);
      if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
        AppendCodePoint(key, LowerCodePoint(cp));
        i += 3;
        continue;
      }
    }
    key += char(c);
    ++i;
  }
  return key;
}

std::string PakVersionText(int32_t version) {
  const uint32_t v = uint32_t(version);
  return std::to_string(v & 0xFFFFu) + "." + std::to_string(v >> 16);
}

int ExtensionVarType(const std::string& name) {
  // Rows by kind; built on first use and kept for the run.
  static const std::array<std::vector<std::string>, 5> kinds = {{
      {"dat", "bin"},
      {"txt"},
      {"png", "jpg", "tga", "bmp"},
      {"ttf"},
      {"wav", "ogg"},
  }};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return 0;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  if (ext.empty()) return 0;
  for (std::size_t kind = 0; kind < kinds.size(); ++kind)
    if (std::find(kinds[kind].begin(), kinds[kind].end(), ext) != kinds[kind].end())
      return int(kind);
  return 0;
}

void TTableItem::ReadFromStream(plat::TStream& s) {
  Size = plat::ReadInt(s);
  Offset = plat::ReadInt(s);
  RealSize = plat::ReadInt(s);
  VarType = plat::ReadInt(s);
  uint8_t field[NAME_SIZE];
  plat::ReadBytes(s, field, NAME_SIZE);
  Name = PakTrimName(field, NAME_SIZE);
}

std::vector<TTableItem> ReadPakTable(const std::vector<uint8_t>& compressed, int32_t count,
                                     int32_t tableRealSize) {
  if (count < 0) Invalid();
  CheckSizes(int64_t(compressed.size()), tableRealSize);
  auto bank = std::make_shared<plat::TBank>();
  bank->Data.resize(std::size_t(tableRealSize));
  if (!InflateExact(compressed, bank->Buf(), bank->Size())) Invalid();
  // A table shorter than count entries runs out and raises the read error.
  TPakMemoryStream table(bank);
  std::vector<TTableItem> entries;
  entries.reserve(std::min<std::size_t>(std::size_t(count), bank->Size() / TTableItem::ITEM_SIZE));
  for (int32_t i = 0; i < count; ++i) {
    entries.emplace_back();
    entries.back().ReadFromStream(table);
  }
  return entries;
}

std::unique_ptr<TPakFile> TPakFile::Create(const std::string& path) {
  plat::StreamPtr s = plat::ReadFile(path);
  if (!s) return nullptr;
  auto pak = std::make_unique<TPakFile>();
  pak->OpenFromStream(s);
  return pak;
}

void TPakFile::ReadFromStream(plat::TStream& s) {
  Read(s, nullptr);
}

void TPakFile::OpenFromStream(const plat::StreamPtr& s) {
  const bool sized = s && BytesLeft(*s) >= 0;
  Read(*s, sized ? s : nullptr);
}

void TPakFile::Read(plat::TStream& s, const plat::StreamPtr& keep) {
  if (plat::ReadInt(s) != PAK_MAGIC) Invalid();
  const int32_t version = plat::ReadInt(s);
  if (version != PAK_VERSION_1_0 && version != PAK_VERSION_1_1)
    throw TPakFileException(PAK_UNSUPPORTED_TEXT + PakVersionText(version));

  std::vector<TPakItemPtr> items;
  // Each item keeps its own compressed block until it is first read.
  std::vector<uint8_t> stored;
  const int32_t count = plat::ReadInt(s);
  // Guard: a negative count is a damaged file.
  if (count < 0) Invalid();

  if (version == PAK_VERSION_1_0) {
    for (int32_t i = 0; i < count; ++i) {
      uint8_t field[PAK_V10_NAME_SIZE];
      plat::ReadBytes(s, field, sizeof field);
      std::string name = PakTrimName(field, sizeof field);
      const int32_t kind = plat::ReadInt(s);
      const int32_t storedSize = plat::ReadInt(s);
      const int32_t realSize = plat::ReadInt(s);
      CheckSizes(storedSize, realSize);
      if (keep) {
        items.push_back(SkipStored(s, keep, std::move(name), kind, storedSize, realSize));
        continue;
      }
      ReadStored(s, storedSize, stored);
      items.push_back(MakeItem(std::move(name), kind, std::move(stored), realSize));
    }
  } else {
    const int32_t tableStored = plat::ReadInt(s);
    const int32_t tableReal = plat::ReadInt(s);
    CheckSizes(tableStored, tableReal);
    ReadStored(s, tableStored, stored);
    std::vector<TTableItem> table = ReadPakTable(stored, count, tableReal);
    stored = {};
    items.reserve(table.size());
    // Entries are taken in order and their data read sequentially; Offset is
    // never consulted.
    for (TTableItem& entry : table) {
      CheckSizes(entry.Size, entry.RealSize);
      if (keep) {
        items.push_back(SkipStored(s, keep, std::move(entry.Name), entry.VarType, entry.Size,
                                   entry.RealSize));
        continue;
      }
      ReadStored(s, entry.Size, stored);
      items.push_back(
          MakeItem(std::move(entry.Name), entry.VarType, std::move(stored), entry.RealSize));
    }
  }
  Items = std::move(items);
}

void TPakItem::SetPacked(std::vector<uint8_t> packed, int32_t realSize) {
  StoredSize = int32_t(packed.size());
  Packed = std::move(packed);
  PackedRealSize = realSize;
  Source.reset();
  LoosePath.clear();
  Pending = true;
  Bad = false;
  Bank = std::make_shared<plat::TBank>();
}

void TPakItem::SetStored(std::shared_ptr<plat::TStream> source, int64_t offset, int32_t stored,
                         int32_t realSize) {
  StoredSize = stored;
  Packed = {};
  PackedRealSize = realSize;
  Source = std::move(source);
  SourceOffset = offset;
  LoosePath.clear();
  Pending = true;
  Bad = false;
  Bank = std::make_shared<plat::TBank>();
}

void TPakItem::SetLooseFile(std::string path) {
  StoredSize = 0;
  Packed = {};
  PackedRealSize = 0;
  Source.reset();
  LoosePath = std::move(path);
  Pending = true;
  Bad = false;
  Bank = std::make_shared<plat::TBank>();
}

bool TPakItem::TakeBlock(std::vector<uint8_t>& block, std::string& why) const {
  if (!Source) {
    block = std::move(Packed);
    return true;
  }
  const plat::StreamPtr source = std::move(Source);
  // Guard: the archive was checked when it was opened, but it may have been cut short
  // or replaced since; the block's bounds are checked against the file as it is now.
  const int64_t size = source->Size();
  if (size < 0 || SourceOffset > size || StoredSize > size - SourceOffset) {
    why = "lies beyond the end of its archive and cannot be read";
    return false;
  }
  try {
    if (source->Seek(SourceOffset) != SourceOffset) throw plat::TStreamReadException();
    block.resize(std::size_t(StoredSize));
    plat::ReadBytes(*source, block.data(), block.size());
  } catch (const std::exception&) {
    block = {};
    why = "cannot be read from its archive";
    return false;
  }
  return true;
}

bool TPakItem::ReadLoose(std::string& why) const {
  const std::string path = std::move(LoosePath);
  LoosePath.clear();
  plat::StreamPtr s = plat::ReadRegularFile(path);
  if (!s) {
    why = "cannot be opened";
    return false;
  }
  // Guard: read to its end, a loose file of gigabytes (a sparse file, one that grows
  // while it is read) filled the memory; none may hold more than an archive's item.
  std::vector<uint8_t> bytes;
  bool whole = false;
  try {
    whole = plat::ReadAll(*s, std::size_t(PAK_MAX_REAL_SIZE), bytes);
  } catch (const std::exception& e) {
    why = e.what();
    return false;
  }
  plat::CloseFile(s);
  if (!whole) {
    why = "holds more than " + std::to_string(PAK_MAX_REAL_SIZE >> 20) + " MiB";
    return false;
  }
  Bank = std::make_shared<plat::TBank>(std::move(bytes));
  return true;
}

const plat::BankPtr& TPakItem::Data() const {
  if (!Pending) return Bank;
  Pending = false;
  std::string why;
  if (!LoosePath.empty()) {
    const std::string path = LoosePath;
    if (!ReadLoose(why)) {
      Bad = true;
      std::fprintf(stderr, "Unreadable file %s: %s\n", path.c_str(), why.c_str());
    }
    return Bank;
  }
  // The item's bank is replaced only by one that inflated whole: a damaged item never
  // shows part of its contents, and every loader refuses it as it would a missing one.
  std::vector<uint8_t> block;
  bool ok = TakeBlock(block, why);
  if (ok) {
    auto bank = std::make_shared<plat::TBank>();
    bank->Data.resize(std::size_t(PackedRealSize));
    ok = InflateExact(block, bank->Buf(), bank->Size());
    if (ok) Bank = std::move(bank);
    why = "is damaged and cannot be read";
  }
  if (!ok) {
    Bad = true;
    std::fprintf(stderr, "%s: the item \"%s\" %s\n", PAK_INVALID_TEXT,
                 Name.c_str(), why.c_str());
  }
  return Bank;
}

bool TPakItem::Damaged() const {
  Data();
  return Bad;
}
