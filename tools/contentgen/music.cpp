// Short procedurally composed pieces: a mode, a chord progression, a melody from a
// seeded walk over the chords, bass, pads and (for fights) drums.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sounds.h"

namespace cg {

namespace {
const double kPi = 3.14159265358979323846;
const int MR = 32000;

bool Has(const std::string& s, const char* k) {
  return s.find(k) != std::string::npos;
}
// Equal temperament around A at 440 Hz: 69 gives 440, and 57, twelve half steps lower, gives 220.
double Midi(double n) {
  return 440.0 * std::pow(2.0, (n - 69) / 12.0);
}

struct Style {
  double bpm = 90;
  int root = 57;  // A3
  const int* mode = nullptr;
  int bars = 10;
  int lead = 0;  // 0 flute, 1 pluck, 2 bell, 3 reed
  bool drums = false, pad = true, dark = false, sparse = false;
};

// Half steps above the root for the seven degrees of a scale; note() adds octaves for degrees
// outside 0 to 6.
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
const int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kPhryg[7] = {0, 1, 3, 5, 7, 8, 10};

struct Stereo {
  std::vector<float> l, r;
  // Grows both sides together and never shrinks them; only the left length is tested, so the two
  // must stay equal.
  void Ensure(std::size_t n) {
    if (l.size() < n) l.resize(n, 0.0f), r.resize(n, 0.0f);
  }
  // `at` is in seconds and must not be negative. Cosine and sine gains keep the power steady
  // across pan: -1 is left only, 0 gives each side about 0.707 of the gain, 1 is right only.
  void Add(const Wave& w, double at, double gain, double pan) {
    std::size_t off = std::size_t(at * MR);
    Ensure(off + w.size());
    double gl = gain * std::cos((pan + 1) * kPi / 4), gr = gain * std::sin((pan + 1) * kPi / 4);
    for (std::size_t i = 0; i < w.size(); ++i) {
      l[off + i] += float(w[i] * gl);
      r[off + i] += float(w[i] * gr);
    }
  }
};

// Plucked string by feedback: a ring of noise one period long is read round and round, and
// averaging neighbours wears the harsh partials away. The period is a whole number of samples, so
// 440 Hz uses 72 where 72.7 would be exact.
Wave Pluck(double f, double len, Rng& rng) {
  std::size_t period = std::size_t(MR / f);
  if (period < 2) period = 2;
  std::vector<float> buf(period);
  for (auto& v : buf) v = float(rng.Uniform() * 2 - 1);
  Wave w(std::size_t(len * MR));
  for (std::size_t i = 0; i < w.size(); ++i) {
    std::size_t k = i % period;
    float next = buf[(k + 1) % period];
    w[i] = buf[k];
    buf[k] = 0.497f * (buf[k] + next);
  }
  return w;
}

Wave Flute(double f, double len, Rng& rng, bool reed) {
  Wave w(std::size_t(len * MR));
  double ph = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    double t = double(i) / MR;
    double vib = 1 + 0.004 * std::sin(2 * kPi * 5.2 * t) * std::min(1.0, t * 3);
    // Phase is accumulated in cycles, so the wobbling pitch bends the wave without breaks. The
    // vibrato reaches its full 0.4 percent after a third of a second.
    ph += f * vib / MR;
    double s = reed ? (std::sin(2 * kPi * ph) + 0.45 * std::sin(4 * kPi * ph) +
                       0.3 * std::sin(6 * kPi * ph))
                    : (std::sin(2 * kPi * ph) + 0.12 * std::sin(4 * kPi * ph));
    w[i] = float(s * 0.6 + (rng.Uniform() * 2 - 1) * 0.02);
  }
  Adsr(w, MR, 0.06, 0.1, 0.8, std::min(0.25, len * 0.4));
  return w;
}

// Four partials, each fading faster than the one below, at rates 1.5, 2.7, 3.9 and 5.1 per second.
// No release is applied, so a short length would cut the ring off.
Wave Bell(double f, double len) {
  Wave w(std::size_t(len * MR));
  const double ratios[4] = {1, 2.0, 3.01, 4.2}, amps[4] = {1, 0.5, 0.25, 0.12};
  for (std::size_t i = 0; i < w.size(); ++i) {
    double t = double(i) / MR, s = 0;
    for (int k = 0; k < 4; ++k)
      s += amps[k] * std::sin(2 * kPi * f * ratios[k] * t) * std::exp(-t * (1.5 + k * 1.2));
    w[i] = float(s * 0.5);
  }
  return w;
}

// Three saws per chord note, 0.4 percent apart, beat slowly against each other; two low-pass
// filters in a row then take off the buzz.
Wave Pad(const std::vector<double>& fs, double len, bool dark) {
  Wave w(std::size_t(len * MR), 0.0f);
  for (double f : fs)
    for (int d = -1; d <= 1; ++d) {
      Wave t = Tone(MR, len, f * (1 + d * 0.004), f * (1 + d * 0.004), Osc::Saw, 0.13 * (d + 1));
      for (std::size_t i = 0; i < w.size(); ++i) w[i] += t[i] * 0.1f;
    }
  LowPass(w, MR, dark ? 500 : 900);
  LowPass(w, MR, dark ? 700 : 1400);
  Adsr(w, MR, len * 0.3, 0.1, 0.9, len * 0.3);
  return w;
}

Wave Kick(Rng& rng) {
  Wave w = Tone(MR, 0.35, 120, 45, Osc::Sine);
  Decay(w, MR, 0.002, 0.07);
  Wave n = Noise(MR, 0.05, rng);
  LowPass(n, MR, 2000);
  Decay(n, MR, 0.001, 0.01);
  MixAt(w, n, MR, 0, 0.3);
  return w;
}

Wave Snare(Rng& rng) {
  Wave n = Noise(MR, 0.25, rng);
  BandPass(n, MR, 1800, 0.8);
  Decay(n, MR, 0.001, 0.04);
  Wave t = Tone(MR, 0.1, 220, 180, Osc::Triangle);
  Decay(t, MR, 0.001, 0.03);
  MixAt(n, t, MR, 0, 0.5);
  return n;
}

// Root, tempo and lead are drawn before the name is looked at, so each name uses up the same
// random values here; a branch overwrites some fields and the rest stay as drawn. The first match
// wins: a name with both battle and theme gets the battle style. n must be lower case.
Style PickStyle(const std::string& n, Rng& rng) {
  Style s;
  s.mode = kDorian;
  s.root = 50 + rng.Int(0, 9);
  s.bpm = rng.Range(70, 100);
  s.lead = rng.Int(0, 3);
  if (Has(n, "battle")) {
    s.bpm = 132;
    s.mode = kPhryg;
    s.drums = true;
    s.lead = 3;
    s.bars = 16;
    s.root = 52;
  } else if (Has(n, "death")) {
    s.bpm = 56;
    s.mode = kMinor;
    s.lead = 0;
    s.bars = 8;
    s.dark = true;
  } else if (Has(n, "insanity")) {
    // Reached only for a looping piece, since Compose hands the others to ComposeEnding.
    s.bpm = 60;
    s.mode = kPhryg;
    s.lead = 2;
    s.bars = 10;
    s.dark = true;
    s.sparse = true;
  } else if (Has(n, "theme") || Has(n, "title")) {
    s.bpm = 84;
    s.mode = kMajor;
    s.lead = 0;
    s.bars = 14;
    s.root = 55;
  } else if (Has(n, "forge")) {
    s.bpm = 100;
    s.mode = kDorian;
    s.lead = 1;
    s.bars = 12;
    s.drums = true;
  } else if (Has(n, "goblin") || Has(n, "citadel") || Has(n, "brood")) {
    s.mode = kPhryg;
    s.drums = true;
    s.bpm = 108;
    s.dark = true;
    s.lead = 3;
  } else if (Has(n, "spire") || Has(n, "crux") || Has(n, "vault")) {
    s.mode = kMajor;
    s.lead = 2;
    s.bpm = 66;
  } else if (Has(n, "bell") || Has(n, "ossuary") || Has(n, "tomb") || Has(n, "bone") ||
             Has(n, "shadowmirk") || Has(n, "litany") || Has(n, "drowned")) {
    s.mode = kMinor;
    s.lead = 2;
    s.dark = true;
    s.sparse = true;
    s.bpm = 62;
  } else if (Has(n, "vale") || Has(n, "heather") || Has(n, "parish") || Has(n, "market") ||
             Has(n, "pipes")) {
    s.mode = kMajor;
    s.lead = Has(n, "pipes") ? 3 : 0;
  } else if (Has(n, "cellar") || Has(n, "mists") || Has(n, "wind") || Has(n, "hush")) {
    s.mode = kMinor;
    s.sparse = true;
    s.dark = true;
  }
  return s;
}

// The two endings' pieces are played once over a whole ending, so they are laid out in
// sections around two recurring phrases instead of one four-bar loop: an opening on the
// pads alone, the phrases, a quiet passage under the credits, the first phrase again and
// a close on the home chord. The good ending runs 150 seconds, the dark one scrolls for
// about 130 before it waits on a key.
struct TPhraseNote {
  // Step counts from the start of the phrase, not of the bar: with 8 steps a bar, 11 is slot 3 of
  // bar 1. Beats multiplies the length of one step.
  int Step, Degree;
  double Beats;
};

std::vector<TPhraseNote> Phrase(Rng& rng, int bars, int steps, const int* prog, bool sparse) {
  std::vector<TPhraseNote> out;
  int melody = rng.Int(2, 5);
  for (int b = 0; b < bars; ++b)
    for (int k = 0; k < steps; ++k) {
      // The first step of a bar is never a rest, so each bar has at least one note.
      if (rng.Chance(sparse ? 0.4 : 0.2) && k != 0) continue;
      melody += rng.Int(-2, 2);
      if (k % 2 == 0) {
        // Distance above the chord's root within an octave; 0, 2 and 4 are its notes. Degree 4
        // over chord 5 gives 6, which steps up to 5, the root.
        int rel = ((melody - prog[b % 4]) % 7 + 7) % 7;
        if (rel != 0 && rel != 2 && rel != 4) melody += (rel == 1 || rel == 3 || rel == 5) ? -1 : 1;
      }
      melody = std::max(0, std::min(8, melody));
      out.push_back({b * steps + k, melody, rng.Chance(0.35) ? 2.0 : 1.0});
    }
  return out;
}

Stereo ComposeEnding(bool good, Rng& rng) {
  const double bpm = good ? 72 : 60, beat = 60.0 / bpm, bar = beat * 4;
  const int root = good ? 55 : 50;
  const int* mode = good ? kMajor : kPhryg;
  static const int goodProg[4] = {0, 5, 3, 4}, darkProg[4] = {0, 1, 5, 0};
  const int* prog = good ? goodProg : darkProg;
  const int steps = good ? 8 : 4;
  auto note = [&](int degree, int octave) {
    // Brings d into 0 to 6 for negative degrees too, so degree - d divides evenly: -1 becomes
    // degree 6 an octave down, 8 becomes degree 1 an octave up.
    int d = ((degree % 7) + 7) % 7, o = (degree - d) / 7;
    return root + 12 * (octave + o) + mode[d];
  };
  // Sections as (bars, kind): 0 pads only, 1 phrase A, 2 phrase B, 3 phrase A thinned,
  // 4 the close.
  struct TSection {
    int Bars, Kind;
  };
  // 44 bars of 3.33 s make 146.7 s, and the two-second tail brings it to 148.7.
  static const TSection goodForm[] = {{4, 0}, {8, 1}, {8, 2}, {8, 1}, {8, 3}, {6, 1}, {2, 4}};
  // 32 bars of 4 s make 128 s, 130 with the tail.
  static const TSection darkForm[] = {{4, 0}, {8, 1}, {4, 3}, {8, 2}, {4, 0}, {2, 1}, {2, 4}};
  const std::vector<TSection> form(good ? std::begin(goodForm) : std::begin(darkForm),
                                   good ? std::end(goodForm) : std::end(darkForm));
  const std::vector<TPhraseNote> a = Phrase(rng, 4, steps, prog, !good);
  const std::vector<TPhraseNote> b = Phrase(rng, 4, steps, prog, !good);
  Stereo out;
  int at = 0;
  for (const TSection& sec : form) {
    // `at` runs through the whole piece and sets the time; i starts again in each section, so
    // chords and phrases begin at their first bar there.
    for (int i = 0; i < sec.Bars; ++i, ++at) {
      const int chord = sec.Kind == 4 ? 0 : prog[i % 4];
      const double t0 = at * bar;
      out.Add(Pad({Midi(note(chord, 0)), Midi(note(chord + 2, 0)), Midi(note(chord + 4, 0))},
                  bar * 1.05, !good),
              t0, 0.35, 0);
      // A low drone under the dark piece, a walking bass under the good one.
      if (!good) {
        Wave drone = Tone(MR, bar * 1.05, Midi(root - 12), Midi(root - 12), Osc::Saw);
        LowPass(drone, MR, 180);
        Adsr(drone, MR, bar * 0.3, 0.1, 0.9, bar * 0.3);
        out.Add(drone, t0, 0.25, 0);
      }
      for (int k = 0; k < 4; k += 2) {
        Wave bass =
            Tone(MR, beat * 1.6, Midi(note(chord, -1)), Midi(note(chord, -1)), Osc::Triangle);
        Decay(bass, MR, 0.005, beat * 0.6);
        out.Add(bass, t0 + k * beat, good ? 0.35 : 0.25, -0.1);
      }
      if (sec.Kind == 0) continue;
      if (sec.Kind == 4) {
        const double len = bar * 2;
        // The fifth, then the home note an octave up. Each lasts two bars, so the last rings on
        // into the tail.
        const double f = Midi(note(i == 0 ? 4 : 7, 1));
        out.Add(good ? Flute(f, len, rng, false) : Bell(f, len), t0, 0.25, 0.25);
        continue;
      }
      const std::vector<TPhraseNote>& ph = sec.Kind == 2 ? b : a;
      for (const TPhraseNote& n : ph) {
        // Picks the notes of this bar: an eight-bar section plays the four-bar phrase twice, a
        // six-bar one plays it once and then its first two bars.
        if (n.Step / steps != i % 4) continue;
        if (sec.Kind == 3 && rng.Chance(0.5)) continue;
        // The second time round a phrase rises an octave on its last bar.
        const int lift = (sec.Kind == 1 && i >= 4 && i % 4 == 3) ? 1 : 0;
        const double len = bar / steps * n.Beats;
        const double f = Midi(note(n.Degree, 1 + lift));
        const double when = t0 + (n.Step % steps) * bar / steps;
        if (good) {
          out.Add(Flute(f, len, rng, false), when, 0.22, 0.25);
          if (sec.Kind == 2) out.Add(Bell(f * 2, len * 3), when, 0.08, -0.3);
        } else {
          out.Add(Bell(f, len * 3), when, 0.3, 0.25);
          // The mirror's answer: the same bell a half step off, quieter, a beat behind.
          if (rng.Chance(0.3)) out.Add(Bell(f * 1.0595, len * 2), when + beat, 0.12, -0.4);
        }
      }
    }
  }
  const double total = at * bar;
  Reverb(out.l, MR, good ? 0.6 : 0.8, good ? 0.25 : 0.35);
  Reverb(out.r, MR, good ? 0.7 : 0.85, good ? 0.25 : 0.35);
  const std::size_t n = std::size_t((total + 2.0) * MR);
  out.Ensure(n);
  out.l.resize(n);
  out.r.resize(n);
  FadeInOut(out.l, MR, 0.02, 3.0);
  FadeInOut(out.r, MR, 0.02, 3.0);
  return out;
}

// Each bar stacks pad, bass, melody and drums on one timeline. The reverb comes next, and only
// then is the end folded over or faded, so that the reverb's tail is treated too.
Stereo Compose(const std::string& n, bool loops, Rng& rng) {
  if (!loops && (Has(n, "quendral_theme") || Has(n, "insanity")))
    return ComposeEnding(Has(n, "quendral_theme"), rng);
  Style st = PickStyle(n, rng);
  double beat = 60.0 / st.bpm, bar = beat * 4;
  // Chords as scale degrees; a seeded choice among cadences that return home.
  static const int progs[4][4] = {{0, 5, 3, 4}, {0, 3, 4, 0}, {0, 6, 5, 4}, {0, 2, 3, 4}};
  const int* prog = progs[rng.Int(0, 3)];
  auto note = [&](int degree, int octave) {
    int d = ((degree % 7) + 7) % 7, o = (degree - d) / 7;
    return st.root + 12 * (octave + o) + st.mode[d];
  };
  Stereo out;
  int melody = rng.Int(2, 6);
  for (int b = 0; b < st.bars; ++b) {
    int chord = prog[b % 4];
    // A piece played once ends on the home chord; a loop keeps its progression, as the first bar
    // follows.
    if (b == st.bars - 1 && !loops) chord = 0;
    double t0 = b * bar;
    // Pad and bass.
    if (st.pad)
      out.Add(Pad({Midi(note(chord, 0)), Midi(note(chord + 2, 0)), Midi(note(chord + 4, 0))},
                  bar * 1.05, st.dark),
              t0, 0.35, 0);
    for (int k = 0; k < 4; k += (st.drums ? 1 : 2)) {
      Wave bass = Tone(MR, beat * 1.6, Midi(note(chord, -1)), Midi(note(chord, -1)), Osc::Triangle);
      Decay(bass, MR, 0.005, beat * 0.6);
      out.Add(bass, t0 + k * beat, 0.35, -0.1);
    }
    // Melody: a walk over the scale that leans on chord tones.
    int steps = st.sparse ? 4 : 8;
    for (int k = 0; k < steps; ++k) {
      if (rng.Chance(st.sparse ? 0.35 : 0.18)) continue;
      int move = rng.Int(-2, 2);
      melody += move;
      if (k % 2 == 0) {  // strong beats snap to the chord
        // Degree 1 over chord 5 gives 3, so it steps down to degree 0, the chord's third.
        int rel = ((melody - chord) % 7 + 7) % 7;
        if (rel != 0 && rel != 2 && rel != 4) melody += (rel == 1 || rel == 3 || rel == 5) ? -1 : 1;
      }
      melody = std::max(-2, std::min(9, melody));
      double len = bar / steps * (rng.Chance(0.3) ? 2 : 1);
      double f = Midi(note(melody, 1));
      Wave w = st.lead == 1   ? Pluck(f, len * 2, rng)
               : st.lead == 2 ? Bell(f, len * 3)
                              : Flute(f, len, rng, st.lead == 3);
      out.Add(w, t0 + k * bar / steps, st.lead == 2 ? 0.3 : 0.22, 0.25);
    }
    if (st.drums) {
      Wave kick = Kick(rng), snare = Snare(rng);
      for (int k = 0; k < 4; ++k) {
        out.Add(kick, t0 + k * beat, 0.5, 0);
        if (k % 2 == 1) out.Add(snare, t0 + k * beat, 0.3, 0.1);
        Wave hat = Noise(MR, 0.05, rng);
        HighPass(hat, MR, 6000);
        Decay(hat, MR, 0.001, 0.01);
        out.Add(hat, t0 + k * beat + beat / 2, 0.15, -0.3);
      }
    }
  }
  double total = st.bars * bar;
  // Room: a reverb on each side.
  Reverb(out.l, MR, 0.6, 0.25);
  Reverb(out.r, MR, 0.7, 0.25);
  // Bars only, without the tail: 10 bars at 90 bpm are 26.67 s, or 853333 samples.
  std::size_t n0 = std::size_t(total * MR);
  out.Ensure(n0);
  if (loops) {
    // Everything that rings past the end is laid over the start, so the loop is seamless.
    for (std::size_t i = n0; i < out.l.size(); ++i) {
      // The modulo wraps a tail longer than the loop round again. Both sides must be the same
      // length, as only the left is counted.
      out.l[(i - n0) % n0] += out.l[i];
      out.r[(i - n0) % n0] += out.r[i];
    }
    out.l.resize(n0);
    out.r.resize(n0);
  } else {
    std::size_t n = std::min(out.l.size(), n0 + std::size_t(2.0 * MR));
    out.l.resize(n);
    out.r.resize(n);
    FadeInOut(out.l, MR, 0.02, 2.0);
    FadeInOut(out.r, MR, 0.02, 2.0);
  }
  return out;
}
}  // namespace

// The lower-cased name is the seed, so the notes do not depend on which thread makes the piece or
// when. Both sides are scaled by one common peak, which keeps the stereo balance.
Sound MakeMusic(const Asset& a) {
  std::string n = Lower(a.Name);
  Rng rng(n);
  Stereo st = Compose(n, a.Loops(), rng);
  // Not zero, so a silent piece does not divide by zero.
  float m = 1e-6f;
  for (std::size_t i = 0; i < st.l.size(); ++i)
    m = std::max({m, float(std::fabs(st.l[i])), float(std::fabs(st.r[i]))});
  Sound s;
  s.Rate = MR;
  s.Channels = 2;
  s.Samples.resize(st.l.size() * 2);
  for (std::size_t i = 0; i < st.l.size(); ++i) {
    s.Samples[2 * i] = st.l[i] * 0.8f / m;
    s.Samples[2 * i + 1] = st.r[i] * 0.8f / m;
  }
  return s;
}

// Encodes in the order libvorbis needs: set up, three header packets, blocks of samples, then an
// end mark that drains the encoder. False means the file could not be opened, the encoder refused
// the settings or the closing failed. main derives the serial from the piece's name.
bool WriteOgg(const Sound& s, const std::string& path, uint32_t serial) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Nonzero means failure, and vi is cleared even then. 0.25 is the variable-bitrate quality, on a
  // scale that goes up to 1.
  if (vorbis_encode_init_vbr(&vi, s.Channels, s.Rate, 0.25f)) {
    vorbis_info_clear(&vi);
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, int(serial & 0x7fffffff));
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page og;
  // Flush, not pageout, forces the headers out at once, because Ogg Vorbis wants audio to start on
  // a new page.
  while (ogg_stream_flush(&os, &og)) {
    std::fwrite(og.header, 1, std::size_t(og.header_len), f);
    std::fwrite(og.body, 1, std::size_t(og.body_len), f);
  }
  std::size_t frames = s.Samples.size() / std::size_t(s.Channels), pos = 0;
  bool eos = false;
  while (!eos) {
    std::size_t n = std::min<std::size_t>(4096, frames - pos);
    if (n == 0) {
      // Zero tells the encoder that the input is over; its last packet then carries the end mark
      // that sets eos below and ends the loop.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < s.Channels; ++c)
          buf[c][i] = s.Samples[(pos + i) * std::size_t(s.Channels) + std::size_t(c)];
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    // One chunk may complete no block or several, so blocks are taken until none is ready.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og)) {
          std::fwrite(og.header, 1, std::size_t(og.header_len), f);
          std::fwrite(og.body, 1, std::size_t(og.body_len), f);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // vi goes last because the encoder state was set up from it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0;
}

}  // namespace cg
