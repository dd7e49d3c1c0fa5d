// The contact sheet: every picture on one page, strips cut into their frames,
// names under them, for a person to review the art at a glance.
#pragma once
#include <string>
#include <vector>

#include "art.h"
#include "manifest.h"

namespace cg {
bool DrawContactSheet(const std::vector<Asset>& pictures, const std::string& gfxDir,
                      const ImageRegistry& reg, const std::string& outPath);
// The gallery's sheet: every screenshot of a folder at half size, in name order, each
// named under it.
bool DrawScreensSheet(const std::string& dir, const std::string& outPath);
}
