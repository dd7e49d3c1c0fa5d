// Deterministic randomness for the generator: every picture and sound seeds its
// own stream from its name, so files come out byte-identical on every run and
// in any thread order.
//
// The same goes for every compiler only if the draws come in the order the code
// reads: a compiler evaluates a call's arguments, and the two sides of most
// operators, in whatever order it likes (gcc mostly takes the last argument first,
// clang the first). So never draw twice in one call's arguments or one expression:
// draw into named locals, one declarator or statement each. Where the locals come
// last argument first, that is the order the pictures were first drawn in.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace cg {

inline uint64_t HashName(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// PCG32: small, fast and identical on every platform.
class Rng {
 public:
  explicit Rng(uint64_t seed = 1) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }
  explicit Rng(const std::string& name) : Rng(HashName(name)) {}
  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    uint32_t xs = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (xs >> rot) | (xs << ((32 - rot) & 31));
  }
  double Uniform() { return Next() * (1.0 / 4294967296.0); }                    // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }     // [lo, hi)
  int Int(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }  // [lo, hi]
  bool Chance(double p) { return Uniform() < p; }

 private:
  uint64_t state_;
};

// Lattice value noise with a seed, smooth between integer points.
inline double Lattice(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / double(0xffffff);
}

inline double ValueNoise(double x, double y, uint32_t seed) {
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  double fx = x - xi, fy = y - yi;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  double a = Lattice(xi, yi, seed), b = Lattice(xi + 1, yi, seed);
  double c = Lattice(xi, yi + 1, seed), d = Lattice(xi + 1, yi + 1, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Tileable value noise: the lattice wraps every `period` cells.
inline double TileNoise(double x, double y, int period, uint32_t seed) {
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  double fx = x - xi, fy = y - yi;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto w = [period](int v) { return ((v % period) + period) % period; };
  double a = Lattice(w(xi), w(yi), seed), b = Lattice(w(xi + 1), w(yi), seed);
  double c = Lattice(w(xi), w(yi + 1), seed), d = Lattice(w(xi + 1), w(yi + 1), seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Fractal sum of octaves, 0..1.
inline double Fbm(double x, double y, uint32_t seed, int octaves = 4) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * ValueNoise(x, y, seed + uint32_t(i) * 101u);
    norm += amp;
    x *= 2.03;
    y *= 2.03;
    amp *= 0.5;
  }
  return sum / norm;
}

// Fractal noise that wraps at `period` lattice cells (for seamless tiles).
inline double TileFbm(double x, double y, int period, uint32_t seed, int octaves = 4) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * TileNoise(x, y, period, seed + uint32_t(i) * 101u);
    norm += amp;
    x *= 2;
    y *= 2;
    period *= 2;
    amp *= 0.5;
  }
  return sum / norm;
}

}  // namespace cg
