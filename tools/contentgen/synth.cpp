/*
 * Makes float sample buffers, shapes them and writes them out as 16-bit PCM WAV. Generators return
 * a new Wave, while the envelopes, filters, Reverb, Gain and Normalize change the one passed in,
 * and MixAt layers one buffer on another. Values may run past 1 between steps, since clipping
 * happens only in WriteWav, so levelling belongs after mixing. Buffers are treated as a single
 * channel. Nothing is remembered between calls: filters start from zero, and noise comes from the
 * caller's Rng, so the order of draws affects the result.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cg {

static const double kPi = 3.14159265358979323846;

Wave Silence(int rate, double seconds) {
  return Wave(std::size_t(std::max(0.0, seconds * rate)), 0.0f);
}

// The pitch slides by ratio, not by difference: from 100 to 400 Hz the midpoint is 200. Both
// frequencies must therefore be above zero. The phase is counted in cycles, not radians.
Wave Tone(int rate, double seconds, double f0, double f1, Osc osc, double phase) {
  Wave w(std::size_t(seconds * rate));
  double ph = phase;
  for (std::size_t i = 0; i < w.size(); ++i) {
    double t = w.size() > 1 ? double(i) / double(w.size() - 1) : 0;
    double f = f0 * std::pow(f1 / f0, t);
    // Summing the phase step by step keeps the wave continuous while f changes. The wrap to 0..1
    // is what the saw, square and triangle formulas rely on.
    ph += f / rate;
    ph -= std::floor(ph);
    double v = 0;
    switch (osc) {
      case Osc::Sine:
        v = std::sin(2 * kPi * ph);
        break;
      case Osc::Saw:
        v = 2 * ph - 1;
        break;
      case Osc::Square:
        v = ph < 0.5 ? 1 : -1;
        break;
      case Osc::Triangle:
        v = ph < 0.5 ? 4 * ph - 1 : 3 - 4 * ph;
        break;
    }
    w[i] = float(v);
  }
  return w;
}

Wave Noise(int rate, double seconds, Rng& rng) {
  Wave w(std::size_t(seconds * rate));
  for (auto& v : w) v = float(rng.Uniform() * 2 - 1);
  return w;
}

// A leaky sum of white noise. The 0.985 factor pulls the sum back towards zero so it can't wander
// off, and Normalize then sets the level from the buffer's own peak.
Wave Brown(int rate, double seconds, Rng& rng) {
  Wave w(std::size_t(seconds * rate));
  double acc = 0;
  for (auto& v : w) {
    acc = acc * 0.985 + (rng.Uniform() * 2 - 1) * 0.15;
    v = float(acc);
  }
  Normalize(w, 0.9);
  return w;
}

// Times are in seconds and s is a level. The release is measured back from the buffer's end, but
// attack and decay are tested first and win in a short buffer. A zero a, d or r never reaches its
// own division.
void Adsr(Wave& w, int rate, double a, double d, double s, double r) {
  std::size_t n = w.size();
  double total = double(n) / rate;
  for (std::size_t i = 0; i < n; ++i) {
    double t = double(i) / rate, e;
    if (t < a)
      e = t / a;
    else if (t < a + d)
      e = 1 - (1 - s) * (t - a) / d;
    else if (t < total - r)
      e = s;
    else
      e = s * std::max(0.0, (total - t) / r);
    w[i] *= float(e);
  }
}

// After the attack the gain halves every halfLife seconds: with attack 0.01 and halfLife 0.1 it is
// 0.25 at 0.21 s.
void Decay(Wave& w, int rate, double attack, double halfLife) {
  for (std::size_t i = 0; i < w.size(); ++i) {
    double t = double(i) / rate;
    double e = t < attack ? t / attack : std::pow(0.5, (t - attack) / halfLife);
    w[i] *= float(e);
  }
}

// The first and last samples become exactly 0 when their fades are at least one sample long.
// Overlapping fades multiply.
void FadeInOut(Wave& w, int rate, double in, double out) {
  std::size_t ni = std::size_t(in * rate), no = std::size_t(out * rate);
  for (std::size_t i = 0; i < ni && i < w.size(); ++i) w[i] *= float(double(i) / ni);
  for (std::size_t i = 0; i < no && i < w.size(); ++i) w[w.size() - 1 - i] *= float(double(i) / no);
}

void LowPass(Wave& w, int rate, double c0, double c1) {
  if (c1 < 0) c1 = c0;
  double y = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    double t = w.size() > 1 ? double(i) / (w.size() - 1) : 0;
    double c = c0 * std::pow(c1 / c0, t);
    // The share of the gap to the input closed by each sample, recomputed because the cut-off may
    // slide. 1000 Hz at a rate of 22050 gives about 0.25.
    double a = 1 - std::exp(-2 * kPi * c / rate);
    y += a * (w[i] - y);
    w[i] = float(y);
  }
}

// Keeps what LowPass removes, so the two results add up to the input.
void HighPass(Wave& w, int rate, double c0, double c1) {
  Wave low = w;
  LowPass(low, rate, c0, c1);
  for (std::size_t i = 0; i < w.size(); ++i) w[i] -= low[i];
}

void BandPass(Wave& w, int rate, double f0, double q, double f1) {
  if (f1 < 0) f1 = f0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    double t = w.size() > 1 ? double(i) / (w.size() - 1) : 0;
    // The cap keeps the centre below half the sample rate, where the filter formulas stop making
    // sense; at 22050 it is 9922.5 Hz.
    double f = std::min(f0 * std::pow(f1 / f0, t), rate * 0.45);
    double w0 = 2 * kPi * f / rate, alpha = std::sin(w0) / (2 * q);
    double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w0), a2 = 1 - alpha;
    double x = w[i];
    double y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    w[i] = float(y);
  }
}

// Four parallel feedback delays build the echoes and two short delays in series thicken them. The
// buffer grows by room * 1.5 seconds so that the echoes can ring out.
void Reverb(Wave& w, int rate, double room, double wet) {
  const double combMs[4] = {29.7, 37.1, 41.1, 43.7};
  const double apMs[2] = {5.0, 1.7};
  std::size_t tail = std::size_t(room * 1.5 * rate);
  Wave in = w;
  in.resize(w.size() + tail, 0.0f);
  Wave out(in.size(), 0.0f);
  for (double ms : combMs) {
    std::size_t d = std::size_t(ms * (0.6 + room) * rate / 1000.0);
    Wave buf(d, 0.0f);
    // For a room of zero or more the feedback lies between 0.6 and 0.9; staying below 1 makes the
    // echoes die away.
    double fb = 0.6 + 0.3 * std::min(1.0, room), lp = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
      // Slot i % d still holds the value from d samples ago, so it must be read before it is
      // overwritten. The smoothing in lp dulls the echo a little more on each pass.
      float y = buf[i % d];
      lp = lp + 0.4 * (y - lp);
      buf[i % d] = float(in[i] + lp * fb);
      out[i] += y * 0.25f;
    }
  }
  for (double ms : apMs) {
    std::size_t d = std::size_t(ms * rate / 1000.0) + 1;
    Wave buf(d, 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
      float b = buf[i % d];
      float y = -out[i] * 0.5f + b;
      buf[i % d] = out[i] + b * 0.5f;
      out[i] = y;
    }
  }
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = float(in[i] * (1 - wet) + out[i] * wet);
  w.swap(in);
}

void MixAt(Wave& dst, const Wave& src, int rate, double at, double gain) {
  std::size_t off = std::size_t(std::max(0.0, at) * rate);
  if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[off + i] += float(src[i] * gain);
}

void Gain(Wave& w, double g) {
  for (auto& v : w) v = float(v * g);
}

void Normalize(Wave& w, double peak) {
  float m = 0;
  for (float v : w) m = std::max(m, std::fabs(v));
  // Near-silence is left alone, which also avoids dividing by zero.
  if (m > 1e-9f) Gain(w, peak / m);
}

// The result is shorter than the input by the fade: 4 s with a 0.5 s fade gives 3.5 s. The fade is
// capped at half the buffer so head and tail don't overlap.
Wave MakeLoop(const Wave& w, int rate, double xfade) {
  std::size_t x = std::min(w.size() / 2, std::size_t(xfade * rate));
  std::size_t n = w.size() - x;
  Wave out(w.begin(), w.begin() + long(n));
  // Equal-power fold of the tail over the head: the sample after the last one is
  // then the first one, as it was in the original buffer.
  for (std::size_t i = 0; i < x; ++i) {
    double t = double(i) / x;
    out[i] = float(w[n + i] * std::cos(t * kPi / 2) + w[i] * std::sin(t * kPi / 2));
  }
  return out;
}

Wave Vowel(int rate, double seconds, double f0, double f1, const double formants[3], Rng& rng,
           double breath) {
  Wave src = Tone(rate, seconds, f0, f1, Osc::Saw);
  // A little vibrato-free jitter makes it less mechanical.
  for (auto& v : src) v = float(v * 0.8 + (rng.Uniform() * 2 - 1) * breath);
  Wave out(src.size(), 0.0f);
  const double gains[3] = {1.0, 0.6, 0.25};
  for (int k = 0; k < 3; ++k) {
    // BandPass works in place, so each formant needs a fresh copy of the buzz.
    Wave b = src;
    BandPass(b, rate, formants[k], 6 + 2 * k);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += float(b[i] * gains[k]);
  }
  return out;
}

// Writes the low byte first whatever the host's byte order, as WAV requires.
static void Put16(std::FILE* f, uint16_t v) {
  uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
static void Put32(std::FILE* f, uint32_t v) {
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

bool WriteWav(const Sound& s, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  uint32_t dataBytes = uint32_t(s.Samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36.
  Put32(f, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);
  Put16(f, uint16_t(s.Channels));
  Put32(f, uint32_t(s.Rate));
  Put32(f, uint32_t(s.Rate * s.Channels * 2));
  Put16(f, uint16_t(s.Channels * 2));
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, dataBytes);
  std::vector<uint8_t> bytes(s.Samples.size() * 2);
  for (std::size_t i = 0; i < s.Samples.size(); ++i) {
    // Clamping first keeps loud samples from wrapping round. 0.5 becomes 16384, stored as bytes 0
    // and 64.
    int v = int(std::lround(std::clamp(s.Samples[i], -1.0f, 1.0f) * 32767.0f));
    bytes[i * 2] = uint8_t(v & 255);
    bytes[i * 2 + 1] = uint8_t((v >> 8) & 255);
  }
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  return std::fclose(f) == 0;
}

}  // namespace cg
