// The script language's number conversion, on its own so that the story tool can
// read entry numbers without the rest of the game.
#include <cctype>
#include <cstdint>
#include <limits>

#include "script/script.h"

int Script_Number(const std::string& token) {
  std::size_t i = 0;
  while (i < token.size() && token[i] == ' ') ++i;
  bool negative = false;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
  int base = 10;
  if (i < token.size() && token[i] == '$') {
    base = 16;
    ++i;
  } else if (i < token.size() && token[i] == '%') {
    base = 2;
    ++i;
  }
  // Guard: map files and the console can carry any number of digits; the value stops
  // at the integer's ends instead of overflowing.
  constexpr std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + 1;
  std::int64_t value = 0;
  for (; i < token.size(); ++i) {
    const int c = std::tolower(static_cast<unsigned char>(token[i]));
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
    if (value > limit) value = limit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
  return static_cast<int>(value);
}
