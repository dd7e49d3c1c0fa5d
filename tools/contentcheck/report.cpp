#include "tools/contentcheck/report.h"

namespace cc {

void TReport::Fail(const std::string& file, int row, const std::string& rule) {
  lines_.push_back(file + (row > 0 ? ":" + std::to_string(row) : std::string()) + ": " + rule);
}

}  // namespace cc
