// Constants of the resource archive format (".pak"): the header's magic and
// versions, the record widths of both versions, the item kinds, and the bounds the
// reader holds a file to.
#pragma once
#include <cstdint>

// "!PAK" read as a little-endian int32.
inline constexpr int32_t PAK_MAGIC = 0x4B415021;
// Low 16 bits the major number, high 16 bits the minor number.
inline constexpr int32_t PAK_VERSION_1_0 = 0x00000001;
inline constexpr int32_t PAK_VERSION_1_1 = 0x00010001;

// Version 1.0 item record: 52 bytes of name, then kind, stored size, real size.
inline constexpr int PAK_V10_NAME_SIZE = 52;
inline constexpr int PAK_V10_HEAD_SIZE = 64;

// Item kinds (VarType). The reader copies them; nothing branches on them.
enum : int32_t {
  PAK_KIND_RAW = 0,
  PAK_KIND_TEXT = 1,
  PAK_KIND_IMAGE = 2,
  PAK_KIND_FONT = 3,
  PAK_KIND_SOUND = 4,
};

// No item (and no version-1.1 table) may inflate to more than this.
inline constexpr int64_t PAK_MAX_REAL_SIZE = int64_t(256) * 1024 * 1024;
// Deflate cannot expand input by more than about 1032 to 1; a block claiming more
// than this many bytes per stored byte can never inflate to its real size.
inline constexpr int64_t PAK_MAX_INFLATE_RATIO = 1040;
