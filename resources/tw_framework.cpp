#include "resources/tw_framework.h"

#include <cstdint>

#include "platform/graphics.h"
#include "platform/system.h"

namespace {

// Guard: a bit number outside 0..31 (from a damaged file or a bad table) would be an
// undefined shift; it names no bit, so it tests as clear and changes nothing.
bool ValidBit(int bit) {
  return bit >= 0 && bit < 32;
}

uint32_t Mask(int bit) {
  return uint32_t(1) << bit;
}

}  // namespace

int CheckBit(int value, int bit) {
  if (!ValidBit(bit)) return 0;
  return int((uint32_t(value) & Mask(bit)) >> bit);
}

void SetBit(int& var, int bit) {
  if (ValidBit(bit)) var = int(uint32_t(var) | Mask(bit));
}

void ClearBit(int& var, int bit) {
  if (ValidBit(bit)) var = int(uint32_t(var) & ~Mask(bit));
}

void ToggleBit(int& var, int bit) {
  if (ValidBit(bit)) var = int(uint32_t(var) ^ Mask(bit));
}

std::string Round(double value) {
  // The threshold is the single-precision 0.05, so 0.05 itself still gives "0.0".
  // Written as "not at least" so that a NaN gives "0.0" as well.
  if (!(value >= double(0.05f))) return "0.0";
  double hundredfold = value * 100.0;
  // Guard: beyond what the hundredfold's whole number can hold the conversion would be
  // undefined; such values (never a weight or an hour count) are held at the limit.
  int64_t n = hundredfold >= 9.0e18 ? int64_t(9000000000000000000LL) : int64_t(hundredfold);
  if (n % 10 >= 5) n += 10;
  std::string digits = std::to_string(n);
  std::string whole = digits.substr(0, digits.size() - 2);
  return (whole.empty() ? "0" : whole) + "." + digits[digits.size() - 2];
}

int RollDice(int count, int low, int high) {
  int64_t total = 0;
  for (int i = 0; i < count; ++i) total += plat::Rand(low, high);
  return int(total);  // not clamped, as the callers expect; wraps rather than overflow
}

void GUI_SHADE(int x, int y, int w, int h) {
  plat::SetColor(0, 0, 0);
  float a = 0.7f;
  for (int i = 1; i <= 5; ++i) {
    plat::SetAlpha(a);
    // The four sides of a ring meet without overlap, so no corner is darker.
    plat::DrawLine(float(x - i), float(y - i), float(x + w + i), float(y - i));
    plat::DrawLine(float(x + w + i), float(y - i + 1), float(x + w + i), float(y + h + i));
    plat::DrawLine(float(x + w + i - 1), float(y + h + i), float(x - i), float(y + h + i));
    plat::DrawLine(float(x - i), float(y + h + i - 1), float(x - i), float(y - i + 1));
    a -= 0.16f;
  }
  plat::SetAlpha(1.0f);
  plat::SetColor(255, 255, 255);
}

void CenterWindow() {}

int SetCornerIcon() {
  return 0;
}

int ccDetectVista() {
  return 0;
}
