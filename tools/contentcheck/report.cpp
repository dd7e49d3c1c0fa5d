/*
 * Turns a file, row and rule into one line, as "a.txt:3: rule", or "a.txt: rule" for row 0, and
 * strips white space off text.
 */
#include "tools/contentcheck/report.h"

#include <cctype>

namespace cc {

void TReport::Fail(const std::string& file, int row, const std::string& rule) {
  lines_.push_back(file + (row > 0 ? ":" + std::to_string(row) : std::string()) + ": " + rule);
}

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

}  // namespace cc
