/*
 * Builds an archive in two stages. First each name is checked and each item deflated in memory, so
 * a bad item is reported before a file is opened. Then the bytes go to a staging file beside the
 * target, which takes the target's name only once it is closed. Failures travel as text, and an
 * exception during the writing is caught and turned into text too.
 */
#include "tools/paktool/pakwriter.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "platform/filesys.h"
#include "platform/stream.h"
#include "resources/pakfile.h"

namespace {

// An empty result means failure. That is unambiguous, because even empty input deflates to a few
// bytes of zlib header and checksum.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
  uLongf size = compressBound(uLong(in.size()));
  std::vector<uint8_t> out(size);
  uint8_t dummy = 0;
  // data() of an empty vector may be null, so zlib gets a real address; with length 0 the byte is
  // not read.
  const Bytef* src = in.empty() ? &dummy : in.data();
  if (compress2(out.data(), &size, src, uLong(in.size()), Z_DEFAULT_COMPRESSION) != Z_OK) return {};
  out.resize(size);
  return out;
}

// The name as it is stored: one byte per character, checked against what the
// reader gives back after trimming.
std::string StoredName(const std::string& name, std::size_t width, std::string& error) {
  std::string latin1;
  if (!Utf8ToLatin1(name, latin1)) {
    error = "name has characters beyond U+00FF: " + name;
  } else if (latin1.empty()) {
    error = "empty item name";
  } else if (latin1.size() > width) {
    error = "name longer than " + std::to_string(width) + " characters: " + name;
  } else if (uint8_t(latin1.front()) <= 32 || uint8_t(latin1.back()) <= 32) {
    // This also catches a zero byte at either end, so the next test is left with zeros inside the
    // name.
    error = "name begins or ends with a space or control character: " + name;
  } else if (latin1.find('\0') != std::string::npos) {
    error = "name holds a zero byte: " + name;
  }
  // Pads with zeros to the fixed field; a name of exactly `width` characters has no terminator. It
  // runs after an error too, so callers must look at `error` first.
  latin1.resize(width, '\0');
  return latin1;
}

void WriteField(plat::TStream& s, const std::string& field) {
  plat::WriteBytes(s, field.data(), field.size());
}

}  // namespace

std::string WritePak(const std::string& path, const std::vector<TPakSource>& items,
                     int32_t version) {
  if (version != PAK_VERSION_1_0 && version != PAK_VERSION_1_1) return "unknown version";
  const std::size_t width = version == PAK_VERSION_1_0 ? std::size_t(PAK_V10_NAME_SIZE)
                                                       : std::size_t(TTableItem::NAME_SIZE);
  // Keeps the count, and the count times ITEM_SIZE, within the signed 32-bit fields written below.
  if (items.size() > std::size_t(INT32_MAX) / TTableItem::ITEM_SIZE) return "too many items";

  std::vector<std::string> names;
  std::vector<std::vector<uint8_t>> packed;
  for (const TPakSource& item : items) {
    std::string error;
    names.push_back(StoredName(item.Name, width, error));
    if (!error.empty()) return error;
    if (int64_t(item.Bytes.size()) > PAK_MAX_REAL_SIZE) return "item too large: " + item.Name;
    packed.push_back(Deflate(item.Bytes));
    if (packed.back().empty()) return "cannot compress " + item.Name;
  }

  const std::string staging = path + ".tmp";
  plat::StreamPtr out = plat::WriteFile(staging);
  if (!out) return "cannot write " + staging;
  try {
    plat::WriteInt(*out, PAK_MAGIC);
    plat::WriteInt(*out, version);
    plat::WriteInt(*out, int32_t(items.size()));
    if (version == PAK_VERSION_1_0) {
      for (std::size_t i = 0; i < items.size(); ++i) {
        // In this version there is no table: each item's header stands directly before its data.
        WriteField(*out, names[i]);
        plat::WriteInt(*out, ExtensionVarType(items[i].Name));
        plat::WriteInt(*out, int32_t(packed[i].size()));
        plat::WriteInt(*out, int32_t(items[i].Bytes.size()));
        plat::WriteBytes(*out, packed[i].data(), packed[i].size());
      }
    } else {
      // The table, then the data in table order. Readers never use Offset; it
      // holds where the item's data starts, counted from the end of the table.
      auto tableBank = std::make_shared<plat::TBank>();
      plat::StreamPtr table = plat::CreateBankStream(tableBank);
      int64_t offset = 0;
      for (std::size_t i = 0; i < items.size(); ++i) {
        plat::WriteInt(*table, int32_t(packed[i].size()));
        // Packed sizes 100 and 50 give offsets 0 and 100. Past INT32_MAX the value stays at that
        // limit instead of wrapping negative.
        plat::WriteInt(*table, int32_t(std::min<int64_t>(offset, INT32_MAX)));
        plat::WriteInt(*table, int32_t(items[i].Bytes.size()));
        plat::WriteInt(*table, ExtensionVarType(items[i].Name));
        WriteField(*table, names[i]);
        offset += int64_t(packed[i].size());
      }
      // The table is gathered in memory because both its packed and real sizes are written ahead
      // of it.
      const std::vector<uint8_t> packedTable = Deflate(tableBank->Data);
      if (packedTable.empty()) throw std::runtime_error("cannot compress the table");
      plat::WriteInt(*out, int32_t(packedTable.size()));
      plat::WriteInt(*out, int32_t(tableBank->Data.size()));
      plat::WriteBytes(*out, packedTable.data(), packedTable.size());
      for (const auto& p : packed) plat::WriteBytes(*out, p.data(), p.size());
    }
    out->Flush();
  } catch (const std::exception& e) {
    // The stream is closed before the delete, since some systems refuse to remove an open file.
    // Whatever stood at `path` is untouched.
    plat::CloseFile(out);
    plat::DeleteFile(staging);
    return e.what();
  }
  plat::CloseFile(out);
  if (!plat::RenameFile(staging, path)) {
    plat::DeleteFile(staging);
    return "cannot rename " + staging + " to " + path;
  }
  return "";
}
