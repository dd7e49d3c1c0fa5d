// Writes resource archives in either file version.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TPakSource {
  std::string Name;            // the item's name (UTF-8; stored one byte per character)
  std::vector<uint8_t> Bytes;  // its contents
};

// Writes `items` in the given order to `path` (through a staging file renamed
// into place). Version is PAK_VERSION_1_0 or PAK_VERSION_1_1. Gives "" on success,
// otherwise why nothing was written.
std::string WritePak(const std::string& path, const std::vector<TPakSource>& items,
                     int32_t version);
