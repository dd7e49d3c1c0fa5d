// PNG output for the generator: RGBA, no time stamp or text chunks, so the same
// pixels always give the same bytes.
#pragma once
#include <string>

#include "canvas.h"

namespace cg {
bool SavePng(const Canvas& c, const std::string& path);
// Reads back a PNG written by SavePng (the contact sheet and checks use it).
bool LoadPng(const std::string& path, Canvas& out);
}  // namespace cg
