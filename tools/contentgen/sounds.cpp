/*
 * Synthesises a sound from nothing but its asset's name and loop flag. MakeSound strips the name
 * to its base and sends it to Ambience, the heartbeat, CreatureSound or Effect, which build a wave
 * by mixing tones, noise and vowels shaped by filters and envelopes; MakeSound then ends and
 * levels it. One Rng, seeded from the name, is passed by reference through the helpers. The order
 * of draws is therefore part of the result: adding, dropping or moving one changes what follows it
 * in that sound.
 */
#include "sounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

namespace cg {

namespace {
// Samples per second for the waves made here. MakeSound stores the same number in the result, so a
// wave built at another rate would play at the wrong speed and pitch.
const int R = 22050;
const double kPi = 3.14159265358979323846;

// Matches anywhere in the name and minds case, so the words are written in lower case to fit the
// lowered name. Short words match widely: "pot" is also found in "potion".
bool Has(const std::string& s, const char* k) {
  return s.find(k) != std::string::npos;
}

// Three formant frequencies for each vowel. They are passed on as bare pointers, without a length,
// so a new vowel needs its three values too.
const double kA[3] = {800, 1150, 2900}, kO[3] = {450, 800, 2830}, kU[3] = {325, 700, 2700},
             kE[3] = {400, 1700, 2600};

// A sine drops from 1.6 times the pitch to the pitch itself, with dulled noise on top for the
// impact. Thump(55, 0.9) falls from 88 to 55 Hz with a decay time of 0.15 s.
Wave Thump(double f, double len, Rng& rng) {
  Wave w = Tone(R, len, f * 1.6, f, Osc::Sine);
  Wave n = Noise(R, len, rng);
  LowPass(n, R, 900);
  MixAt(w, n, R, 0, 0.6);
  Decay(w, R, 0.002, len / 6);
  return w;
}

Wave Click(double f, Rng& rng, double len = 0.04) {
  Wave n = Noise(R, len, rng);
  BandPass(n, R, f, 3);
  Decay(n, R, 0.0005, len / 8);
  return n;
}

// The upper partials at 2.76 and 5.4 times the pitch are not whole multiples, which makes this
// ring like struck metal instead of a sung note. Here len is the length of the wave and decay how
// fast it dies, so a short decay leaves a quiet end. It draws nothing from an Rng.
Wave Ping(double f, double len, double decay) {
  Wave w = Tone(R, len, f, f, Osc::Sine);
  Wave h = Tone(R, len, f * 2.76, f * 2.76, Osc::Sine);
  Wave h2 = Tone(R, len, f * 5.4, f * 5.4, Osc::Sine);
  MixAt(w, h, R, 0, 0.4);
  MixAt(w, h2, R, 0, 0.15);
  Decay(w, R, 0.001, decay);
  return w;
}

Wave Swish(double len, double f0, double f1, Rng& rng) {
  Wave n = Noise(R, len, rng);
  BandPass(n, R, f0, 2.5, f1);
  // Half a sine wave as envelope: silent at the start, loudest in the middle and near silent at
  // the end, so the noise has no hard edge.
  for (std::size_t i = 0; i < n.size(); ++i) n[i] *= float(std::sin(kPi * double(i) / n.size()));
  return n;
}

Wave Creak(double len, double f, Rng& rng) {
  Wave w(std::size_t(len * R));
  double ph = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    double t = double(i) / R;
    // This draws once per sample, so changing the length of a creak also shifts the draws of
    // whatever is made after it.
    double fr =
        f * (1 + 0.35 * std::sin(t * 7.3) + 0.15 * std::sin(t * 23.0 + rng.Uniform() * 0.2));
    // The phase is summed step by step because the frequency keeps moving; working it out as
    // frequency times time would make it jump. Each time its fraction wraps to 0 a new pulse
    // starts at 0.9 and sinks towards -0.1.
    ph += fr / R;
    double p = ph - std::floor(ph);
    w[i] = float(std::exp(-p * 12) - 0.1);  // stick-slip pulses
  }
  BandPass(w, R, f * 6, 2);
  FadeInOut(w, R, 0.03, 0.08);
  return w;
}

Wave Bubbles(double len, int count, Rng& rng, double fLo = 300, double fHi = 900) {
  Wave w = Silence(R, len);
  for (int i = 0; i < count; ++i) {
    double f = rng.Range(fLo, fHi), l = rng.Range(0.04, 0.1);
    Wave b = Tone(R, l, f, f * 1.8, Osc::Sine);
    Decay(b, R, 0.003, l / 3);
    // The lower bound of 0.01 keeps the range valid when a bubble is longer than the whole wave,
    // as with len 0.08 and l 0.1.
    MixAt(w, b, R, rng.Range(0, std::max(0.01, len - l)), 0.5);
  }
  return w;
}

Wave Chord(double len, std::initializer_list<double> fs, Osc osc = Osc::Sine) {
  Wave w = Silence(R, len);
  for (double f : fs) {
    Wave t = Tone(R, len, f, f, osc);
    // Each note is weighted by the number of notes, so a chord of four enters at 0.25 each and a
    // larger chord does not become louder. An empty list leaves silence.
    MixAt(w, t, R, 0, 1.0 / fs.size());
  }
  return w;
}

Wave Shimmer(double len, double base, bool up, Rng& rng) {
  Wave w = Silence(R, len);
  for (int i = 0; i < 10; ++i) {
    // Ten notes a fifth of an octave apart, so a base of 880 runs up to about 3064 Hz; with up
    // false the same notes come from the top down. Starts are spaced by len / 14, which puts the
    // last at 9/14 of the length and leaves it time to ring.
    double f = base * std::pow(2.0, (up ? i : 9 - i) / 5.0);
    Wave p = Ping(f, 0.6, 0.15);
    MixAt(w, p, R, i * len / 14 + rng.Range(0, 0.02), 0.35);
  }
  return w;
}

Wave Voice(double len, double f0, double f1, const double* formants, Rng& rng, double rough = 0.2) {
  Wave v = Vowel(R, len, f0, f1, formants, rng, rough);
  Adsr(v, R, 0.03, 0.1, 0.8, len * 0.4);
  return v;
}

// The pitch sinks to 80% over the length, with far more roughness than Voice uses by default. The
// loop then swings the loudness between 0.4 and 1.0, 28 times a second.
Wave Growl(double len, double f, Rng& rng, const double* formants) {
  Wave v = Vowel(R, len, f, f * 0.8, formants, rng, 0.6);
  // Amplitude flutter of a throat.
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] *= float(0.7 + 0.3 * std::sin(double(i) / R * 2 * kPi * 28));
  Adsr(v, R, 0.05, 0.1, 0.8, len * 0.4);
  return v;
}

Wave Hiss(double len, Rng& rng, double f = 5000) {
  Wave n = Noise(R, len, rng);
  HighPass(n, R, f);
  Adsr(n, R, 0.05, 0.1, 0.7, len * 0.5);
  return n;
}

Wave Chitter(double len, Rng& rng, double f = 2500) {
  Wave w = Silence(R, len);
  // Starts stop 0.03 s before the end because that is how long a click lasts. The pitch is drawn
  // before Click runs and takes its noise, and the step to the next click after both, so the order
  // of draws is fixed.
  for (double t = 0; t < len - 0.03; t += rng.Range(0.025, 0.06))
    MixAt(w, Click(f * rng.Range(0.8, 1.3), rng, 0.03), R, t, 0.8);
  return w;
}

// ---- Ambience beds (long, then folded into a loop) ----
Wave Wind(double len, Rng& rng, double f = 500) {
  Wave n = Noise(R, len, rng);
  Wave out(n.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (std::size_t i = 0; i < n.size(); ++i) {
    double t = double(i) / R;
    // The centre of the band wanders between 0.2 and 1.8 times f, so 500 moves within 100 to 900
    // Hz. That is why the filter is written out here and its coefficients are worked out afresh
    // for each sample.
    double fc = f * (1 + 0.5 * std::sin(t * 0.7) + 0.3 * std::sin(t * 1.9 + 1));
    double w0 = 2 * kPi * fc / R, alpha = std::sin(w0) / 6;
    double a0 = 1 + alpha, a1 = -2 * std::cos(w0), a2 = 1 - alpha;
    // The usual second-order band-pass, with alpha as sin(w0) / 6 for a Q of 3. The older samples
    // must be moved along before the newer ones are overwritten below.
    double y = (alpha * n[i] - alpha * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1;
    x1 = n[i];
    y2 = y1;
    y1 = y;
    out[i] = float(y * (0.6 + 0.4 * std::sin(t * 0.45 + 2)));
  }
  return out;
}

Wave Crickets(double len, Rng& rng) {
  Wave w = Silence(R, len);
  for (int c = 0; c < 3; ++c) {
    double f = rng.Range(3800, 5200), period = rng.Range(0.5, 1.1);
    // A call is three chirps 0.04 s apart and lasts about 0.105 s, so stopping 0.2 s before the
    // end leaves room for it. The step varies by a tenth either way, which keeps the crickets from
    // falling into one rhythm.
    for (double t = rng.Range(0, 0.5); t < len - 0.2; t += period * rng.Range(0.9, 1.1)) {
      for (int k = 0; k < 3; ++k) {
        Wave chirp = Tone(R, 0.025, f, f, Osc::Sine);
        Adsr(chirp, R, 0.003, 0.005, 0.7, 0.01);
        MixAt(w, chirp, R, t + k * 0.04, 0.12);
      }
    }
  }
  return w;
}

Wave Birds(double len, Rng& rng, int count) {
  Wave w = Silence(R, len);
  for (int i = 0; i < count; ++i) {
    // A song lasts at most 4 * 0.13 + 0.14 = 0.66 s, so starting at least 1 s before the end lets
    // it finish. The length must therefore be more than a second.
    double t = rng.Range(0, len - 1), f = rng.Range(2200, 4200);
    int notes = rng.Int(2, 5);
    for (int k = 0; k < notes; ++k) {
      double l = rng.Range(0.05, 0.14);
      // Here rise scales the pitch a note starts on and fall the one it ends on, and fall can be
      // the larger, so notes slide both ways. Swapping the two declarators would swap the draws
      // and change the song.
      const double fall = rng.Range(0.7, 1.4), rise = rng.Range(0.9, 1.2);
      Wave n = Tone(R, l, f * rise, f * fall, Osc::Sine);
      Adsr(n, R, 0.01, 0.02, 0.6, l * 0.5);
      MixAt(w, n, R, t + k * 0.13, 0.12);
    }
  }
  return w;
}

Wave Murmur(double len, Rng& rng, int voices) {
  Wave w = Silence(R, len);
  const double* vowels[4] = {kA, kO, kE, kU};
  for (int v = 0; v < voices; ++v) {
    // A speaker keeps one base pitch while vowel, length and slide change with each syllable, so
    // the ear can tell the voices apart. The low gain below allows for many of them overlapping.
    double pitch = rng.Range(95, 210);
    for (double t = rng.Range(0, 1); t < len - 0.5; t += rng.Range(0.25, 0.7)) {
      double l = rng.Range(0.12, 0.3);
      const double* vowel = vowels[rng.Int(0, 3)];
      const double end = rng.Range(0.85, 1.05), start = rng.Range(0.9, 1.15);
      Wave syl = Vowel(R, l, pitch * start, pitch * end, vowel, rng, 0.3);
      Adsr(syl, R, 0.02, 0.05, 0.7, l * 0.4);
      MixAt(w, syl, R, t, 0.05);
    }
  }
  LowPass(w, R, 2500);
  return w;
}

Wave Drips(double len, Rng& rng, int count) {
  Wave w = Silence(R, len);
  for (int i = 0; i < count; ++i) {
    double f = rng.Range(900, 1800);
    Wave d = Tone(R, 0.12, f, f * 1.6, Osc::Sine);
    Decay(d, R, 0.001, 0.02);
    Reverb(d, R, 0.8, 0.5);
    MixAt(w, d, R, rng.Range(0, len - 0.6), 0.25);
  }
  return w;
}

Wave Water(double len, Rng& rng, double bright) {
  // One setting drives both the cutoff and the number of bubbles. For 13.5 s, a bright of 0.4
  // gives 1800 Hz and 135 bubbles, and 1.0 gives 3300 Hz and 337.
  Wave n = Noise(R, len, rng);
  LowPass(n, R, 800 + 2500 * bright);
  HighPass(n, R, 150);
  Wave b = Bubbles(len, int(len * 25 * bright), rng, 500, 1500);
  MixAt(n, b, R, 0, 0.5);
  return n;
}

Wave Drone(double len, double f, Rng& rng, Osc osc = Osc::Saw) {
  Wave w = Silence(R, len);
  // Root, fifth, octave and the major third above it. Each is detuned by up to 0.3% at both ends,
  // so that the layers drift slowly against each other instead of standing still.
  const double ratios[4] = {1, 1.5, 2, 2.5198};
  for (double r : ratios) {
    const double end = rng.Range(0.997, 1.003), start = rng.Range(0.997, 1.003);
    Wave t = Tone(R, len, f * r * start, f * r * end, osc);
    MixAt(w, t, R, 0, 0.2);
  }
  LowPass(w, R, f * 5);
  for (std::size_t i = 0; i < w.size(); ++i)
    w[i] *= float(0.7 + 0.3 * std::sin(double(i) / R * 0.6));
  return w;
}

// The first matching word decides, so a name with both "night" and "forest" gets crickets and no
// birds. Beds are made 1.5 s longer than the 12 s of L, and that surplus is handed to MakeLoop for
// the seam. A name without a known word gets plain wind.
Wave Ambience(const std::string& n, Rng& rng) {
  const double L = 12;
  Wave w = Silence(R, L + 1.5);
  auto add = [&](const Wave& x, double g) { MixAt(w, x, R, 0, g); };
  if (Has(n, "night")) {
    add(Wind(L + 1.5, rng, 300), 0.25);
    add(Crickets(L + 1.5, rng), 1);
  } else if (Has(n, "desert")) {
    add(Wind(L + 1.5, rng, 700), 0.6);
    add(Wind(L + 1.5, rng, 1800), 0.15);
  } else if (Has(n, "forest")) {
    add(Wind(L + 1.5, rng, 900), 0.2);
    add(Birds(L + 1.5, rng, 10), 1);
  } else if (Has(n, "meadow") || Has(n, "highland")) {
    add(Wind(L + 1.5, rng, Has(n, "high") ? 450 : 1100), 0.35);
    add(Birds(L + 1.5, rng, 6), 0.8);
  } else if (Has(n, "tavern")) {
    add(Murmur(L + 1.5, rng, 7), 1);
    add(Chitter(L + 1.5, rng, 3200), 0.03);
  } else if (Has(n, "temple") || Has(n, "spire")) {
    add(Drone(L + 1.5, Has(n, "spire") ? 73.4 : 110, rng, Osc::Triangle), 0.5);
    Reverb(w, R, 1.0, 0.4);
  } else if (Has(n, "rumble")) {
    add(Brown(R, L + 1.5, rng), 0.7);
    LowPass(w, R, 200);
  } else if (Has(n, "river"))
    add(Water(L + 1.5, rng, 0.4), 0.6);
  else if (Has(n, "waterfall")) {
    add(Water(L + 1.5, rng, 1.0), 0.8);
    add(Brown(R, L + 1.5, rng), 0.3);
  } else if (Has(n, "magick")) {
    add(Drone(L + 1.5, 220, rng, Osc::Sine), 0.4);
    add(Tone(R, L + 1.5, 1760, 1762, Osc::Sine), 0.03);
  } else if (Has(n, "blacksmith")) {
    add(Brown(R, L + 1.5, rng), 0.15);  // the forge's roar
    // Three hammer blows 0.32 s apart, every 1.6 s. The eighth and last group starts at 11.5 s and
    // its third blow at 12.14 s, still inside the 13.5 s wave.
    for (double t = 0.3; t < L; t += 1.6) {
      for (int k = 0; k < 3; ++k)
        MixAt(w, Ping(rng.Range(1400, 1600), 0.6, 0.08), R, t + k * 0.32, 0.45);
    }
  } else if (Has(n, "swamp")) {
    add(Bubbles(L + 1.5, 40, rng, 150, 500), 0.6);
    for (double t = 0.4; t < L; t += rng.Range(0.7, 1.8)) {
      Wave croak = Growl(0.25, rng.Range(90, 140), rng, kO);
      MixAt(w, croak, R, t, 0.25);
    }
  } else if (Has(n, "town") || Has(n, "city")) {
    add(Murmur(L + 1.5, rng, 10), 0.9);
    add(Wind(L + 1.5, rng, 600), 0.1);
  } else if (Has(n, "coast")) {
    add(Water(L + 1.5, rng, 0.3), 0.4);
    add(Wind(L + 1.5, rng, 400), 0.5);
  } else if (Has(n, "cave") || Has(n, "cellar") || Has(n, "drip") || Has(n, "crypt")) {
    add(Brown(R, L + 1.5, rng), 0.08);
    add(Drips(L + 1.5, rng, 12), 1);
  } else if (Has(n, "graveyard")) {
    add(Wind(L + 1.5, rng, 350), 0.5);
    add(Crickets(L + 1.5, rng), 0.4);
  } else {
    add(Wind(L + 1.5, rng, 500), 0.5);
  }
  Normalize(w, 0.6);
  return MakeLoop(w, R, 1.5);
}

// A chain of word tests in which the first match returns, so the order of the blocks is part of
// their meaning. Narrow words must stay ahead of broad ones: "potion" is caught before the later
// "pot", and "magic_activate" before "magic". Before adding a word, look for earlier tests that
// would already take the name and later ones that would lose it.
Wave Effect(const std::string& n, Rng& rng) {
  // Footsteps first: names of grounds pick the character of the step.
  if (Has(n, "step")) {
    Wave w;
    if (Has(n, "water")) {
      w = Noise(R, 0.35, rng);
      BandPass(w, R, 1200, 1.2, 600);
      Decay(w, R, 0.01, 0.06);
      MixAt(w, Bubbles(0.3, 6, rng), R, 0.03, 0.6);
    } else if (Has(n, "armor")) {
      w = Thump(90, 0.2, rng);
      for (int k = 0; k < 4; ++k)
        MixAt(w, Ping(rng.Range(2500, 4200), 0.2, 0.03), R, 0.01 + k * 0.02, 0.15);
    } else if (Has(n, "soft")) {
      w = Noise(R, 0.2, rng);
      LowPass(w, R, 700);
      Decay(w, R, 0.01, 0.04);
      MixAt(w, Thump(70, 0.15, rng), R, 0, 0.5);
    } else if (Has(n, "dun") || Has(n, "npc")) {
      w = Thump(110, 0.18, rng);
      MixAt(w, Click(2400, rng, 0.04), R, 0, 0.5);
      Reverb(w, R, 0.6, 0.35);
    } else {  // hard ground, and creatures' own steps
      w = Thump(120, 0.15, rng);
      Wave g = Noise(R, 0.12, rng);
      BandPass(g, R, 3000, 1.5);
      Decay(g, R, 0.002, 0.02);
      MixAt(w, g, R, 0, 0.5);
    }
    return w;
  }
  if (Has(n, "click") || Has(n, "mouse") || Has(n, "key_punch")) {
    Wave w = Click(3500, rng, 0.05);
    MixAt(w, Ping(1800, 0.05, 0.01), R, 0, 0.3);
    return w;
  }
  if (Has(n, "hover") || Has(n, "ched_stat") || Has(n, "ched_skill")) {
    // Two notes 0.06 s apart, going up: 1320 to 1760 for a skill, otherwise 880 to 1320. The
    // notice below goes down instead, from 988 to 740, so the two cannot be confused.
    Wave w = Ping(Has(n, "skill") ? 1320 : 880, 0.3, 0.06);
    MixAt(w, Ping(Has(n, "skill") ? 1760 : 1320, 0.3, 0.06), R, 0.06, 0.7);
    return w;
  }
  if (Has(n, "notice")) {
    Wave w = Ping(988, 0.35, 0.07);
    MixAt(w, Ping(740, 0.35, 0.07), R, 0.09, 0.8);
    return w;
  }
  if (Has(n, "negative")) {
    Wave w = Tone(R, 0.3, 320, 220, Osc::Square);
    LowPass(w, R, 1500);
    Adsr(w, R, 0.01, 0.05, 0.6, 0.1);
    return w;
  }
  if (Has(n, "positive") || Has(n, "quest") || Has(n, "level")) {
    // A "fin" or "level2" name gets the fourth note, the octave, as a fuller close. Level names
    // are also moved down by a quarter in pitch, so 523.25 becomes about 392 Hz.
    bool fin = Has(n, "fin") || Has(n, "level2");
    Wave w = Silence(R, 0.9);
    const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
    for (int k = 0; k < (fin ? 4 : 3); ++k)
      MixAt(w, Ping(notes[k] * (Has(n, "level") ? 0.75 : 1), 0.7, 0.18), R, k * 0.09, 0.45);
    Reverb(w, R, 0.5, 0.3);
    return w;
  }
  if (Has(n, "chimes") || Has(n, "bless") || Has(n, "cast_div") || Has(n, "lore") ||
      Has(n, "dehex") || Has(n, "portal") || Has(n, "sparkle") || Has(n, "ping") ||
      Has(n, "magic_activate") || Has(n, "qt")) {
    // Portals run down the scale and the other names here run up it.
    Wave w = Shimmer(Has(n, "portal") || Has(n, "qt") ? 1.2 : 0.9, Has(n, "dehex") ? 660 : 880,
                     !Has(n, "portal"), rng);
    if (Has(n, "portal") || Has(n, "qt") || Has(n, "activate")) {
      Wave s = Swish(1.2, 300, 3000, rng);
      MixAt(w, s, R, 0, 0.6);
    }
    Reverb(w, R, 0.7, 0.35);
    return w;
  }
  if (Has(n, "cast_elem") || Has(n, "fire") || Has(n, "firedart") || Has(n, "fireball") ||
      Has(n, "enk")) {
    double len = Has(n, "burst") || Has(n, "fireball") ? 0.9 : 0.6;
    Wave w = Noise(R, len, rng);
    LowPass(w, R, 400, 4000);
    Adsr(w, R, 0.02, 0.1, 0.6, len * 0.6);
    Wave rise = Tone(R, len, 150, 600, Osc::Saw);
    LowPass(rise, R, 1200);
    Adsr(rise, R, 0.02, 0.1, 0.5, len * 0.6);
    MixAt(w, rise, R, 0, 0.3);
    if (Has(n, "burst")) MixAt(w, Thump(60, 0.5, rng), R, 0, 0.8);
    return w;
  }
  if (Has(n, "spellfail") || Has(n, "cursed") || Has(n, "gob_curse") || Has(n, "disease")) {
    Wave w = Tone(R, 0.7, 300, 90, Osc::Saw);
    LowPass(w, R, 1200, 300);
    Adsr(w, R, 0.01, 0.1, 0.7, 0.3);
    // A second saw slightly off the first makes the sour beating. They are 17 Hz apart at the
    // start and 5 Hz at the end, so the beating slows as the pitch falls.
    Wave n2 = Tone(R, 0.7, 317, 95, Osc::Saw);
    LowPass(n2, R, 900);
    MixAt(w, n2, R, 0, 0.5);
    return w;
  }
  if (Has(n, "freeze") || Has(n, "frost")) {
    Wave w = Noise(R, 0.7, rng);
    HighPass(w, R, 3000);
    Adsr(w, R, 0.01, 0.1, 0.5, 0.4);
    for (int k = 0; k < 8; ++k) MixAt(w, Ping(rng.Range(2500, 5000), 0.3, 0.05), R, k * 0.06, 0.25);
    return w;
  }
  if (Has(n, "blast") || Has(n, "bash_break") || Has(n, "sonic") || Has(n, "compress") ||
      Has(n, "power")) {
    Wave w = Thump(Has(n, "sonic") ? 180 : 55, 0.9, rng);
    Wave c = Noise(R, 0.8, rng);
    LowPass(c, R, 3000, 300);
    Decay(c, R, 0.002, 0.12);
    MixAt(w, c, R, 0, 0.9);
    if (Has(n, "compress") || Has(n, "sonic") || Has(n, "power"))
      MixAt(w, Swish(0.5, 200, 4000, rng), R, 0, 0.6);
    return w;
  }
  if (Has(n, "energy") || Has(n, "haste") || Has(n, "magic")) {
    Wave w = Tone(R, 0.6, 400, 1600, Osc::Square);
    LowPass(w, R, 2500);
    // A tremble 30 times a second, between 0.2 and full loudness.
    for (std::size_t i = 0; i < w.size(); ++i)
      w[i] *= float(0.6 + 0.4 * std::sin(double(i) / R * 2 * kPi * 30));
    Adsr(w, R, 0.02, 0.1, 0.6, 0.3);
    return w;
  }
  if (Has(n, "fleshboil") || Has(n, "bubble") || Has(n, "poison") || Has(n, "wet_trap") ||
      Has(n, "potion") || Has(n, "quaff")) {
    Wave w = Bubbles(0.7, Has(n, "quaff") ? 8 : 18, rng, Has(n, "fleshboil") ? 120 : 300,
                     Has(n, "fleshboil") ? 500 : 1100);
    if (Has(n, "poison") || Has(n, "wet")) {
      Wave h = Hiss(0.6, rng, 2500);
      MixAt(w, h, R, 0, 0.4);
    }
    return w;
  }
  if (Has(n, "entangle") || Has(n, "slip")) {
    Wave w = Swish(0.5, 400, 900, rng);
    MixAt(w, Creak(0.4, 30, rng), R, 0.05, 0.4);
    return w;
  }
  if (Has(n, "deflect") || Has(n, "polthit")) {
    Wave w = Ping(1900, 0.5, 0.06);
    MixAt(w, Swish(0.3, 2000, 800, rng), R, 0, 0.5);
    return w;
  }
  if (Has(n, "torchon")) {
    Wave w = Swish(0.5, 300, 2000, rng);
    MixAt(w, Noise(R, 0.4, rng), R, 0.1, 0.1);
    LowPass(w, R, 3000);
    return w;
  }
  if (Has(n, "torchoff")) {
    Wave w = Hiss(0.5, rng, 1500);
    return w;
  }
  // Weapons and blows.
  if (Has(n, "pullbow") || Has(n, "npc_bow") || Has(n, "proj_arrow")) {
    Wave w = Creak(0.25, 60, rng);
    Wave tw = Tone(R, 0.2, 180, 150, Osc::Triangle);
    Decay(tw, R, 0.001, 0.04);
    // When a bow is drawn the string sounds 0.2 s in, after most of the creak; for the other names
    // it sounds at once.
    MixAt(w, tw, R, Has(n, "pull") ? 0.2 : 0.0, 0.7);
    MixAt(w, Swish(0.2, 2000, 900, rng), R, 0.02, 0.6);
    return w;
  }
  if (Has(n, "miss") || Has(n, "woosh") || Has(n, "swing")) {
    // Compared as a whole name and not with Has, because "range_miss" contains "e_miss" too and
    // would otherwise growl.
    if (n == "e_miss") {
      Wave w = Growl(0.8, 60, rng, kU);
      MixAt(w, Bubbles(0.8, 12, rng, 80, 300), R, 0, 0.5);
      return w;
    }
    return Swish(Has(n, "woosh") ? 0.8 : 0.28, Has(n, "range") ? 2500 : 500,
                 Has(n, "range") ? 1200 : 2600, rng);
  }
  if (Has(n, "hit") || Has(n, "bash") || Has(n, "bite") || Has(n, "break")) {
    Wave w = Thump(Has(n, "arrow") ? 200 : 80, 0.25, rng);
    if (Has(n, "hit1") || Has(n, "hit2") || Has(n, "hit3"))
      MixAt(w, Ping(rng.Range(900, 1400), 0.3, 0.04), R, 0, 0.35);
    if (Has(n, "bite")) MixAt(w, Chitter(0.12, rng, 1500), R, 0, 0.6);
    if (Has(n, "break")) {
      Wave s = Noise(R, 0.5, rng);
      BandPass(s, R, 1800, 1);
      Decay(s, R, 0.001, 0.06);
      MixAt(w, s, R, 0.02, 0.8);
    }
    return w;
  }
  // Furniture, locks, treasure.
  if (Has(n, "door_open") || Has(n, "chest_open") || Has(n, "window") || Has(n, "container_open")) {
    Wave w = Creak(Has(n, "chest") ? 0.5 : 0.7, Has(n, "chest") ? 40 : 28, rng);
    MixAt(w, Click(1500, rng), R, 0, 0.5);
    return w;
  }
  if (Has(n, "door_close") || Has(n, "chest_close") || Has(n, "lever")) {
    Wave w = Thump(Has(n, "chest") ? 140 : 90, 0.35, rng);
    MixAt(w, Click(1200, rng), R, 0, 0.4);
    if (Has(n, "lever")) MixAt(w, Creak(0.3, 50, rng), R, 0, 0.5);
    Reverb(w, R, 0.4, 0.2);
    return w;
  }
  if (Has(n, "port_")) {
    Wave w = Silence(R, 1.2);
    for (double t = 0; t < 1.0; t += 0.07)
      MixAt(w, Click(rng.Range(1800, 2600), rng, 0.04), R, t, 0.5);
    // Going down, the thump comes at 0.9 s, as the rattle of clicks runs out; otherwise it opens
    // the sound.
    MixAt(w, Thump(70, 0.5, rng), R, Has(n, "down") ? 0.9 : 0.0, 0.9);
    return w;
  }
  if (Has(n, "lock") || Has(n, "latch") || Has(n, "tumbler") || Has(n, "trap_click") ||
      Has(n, "disarm")) {
    bool jiggle = Has(n, "jiggle");
    double len = jiggle ? 1.5 : 0.3;
    Wave w = Silence(R, len);
    int count = jiggle ? 18 : Has(n, "latch") ? 4 : 2;
    // Jiggling spreads 18 clicks evenly over 1.5 s, one every 0.083 s, so that the spacing carries
    // on when the sound repeats. Other names use a fixed step of 0.07 s.
    for (int k = 0; k < count; ++k)
      MixAt(w, Click(rng.Range(2500, 4500), rng, 0.03), R, jiggle ? k * (len / count) : k * 0.07,
            0.8);
    if (Has(n, "fall") || Has(n, "lock_open") || Has(n, "success"))
      MixAt(w, Ping(2200, 0.25, 0.04), R, 0.1, 0.3);
    if (Has(n, "fail")) MixAt(w, Thump(100, 0.3, rng), R, 0.05, 0.8);
    // Folded here because MakeSound does not fold loops itself; it only leaves off the tail and
    // the fade.
    if (jiggle) return MakeLoop(w, R, 0.05);
    return w;
  }
  if (Has(n, "coins")) {
    Wave w = Silence(R, 0.7);
    for (int k = 0; k < 9; ++k) {
      const double at = rng.Range(0, 0.35), f = rng.Range(3000, 5200);
      MixAt(w, Ping(f, 0.3, 0.05), R, at, 0.3);
    }
    return w;
  }
  if (Has(n, "beaker") || Has(n, "glass") || Has(n, "gem") || Has(n, "ring") || Has(n, "amulet")) {
    Wave w = Ping(Has(n, "glass")    ? 2600
                  : Has(n, "amulet") ? 1700
                                     : 3100,
                  0.5, Has(n, "glass") ? 0.05 : 0.1);
    if (Has(n, "glass")) {
      Wave s = Noise(R, 0.4, rng);
      HighPass(s, R, 3500);
      Decay(s, R, 0.001, 0.05);
      MixAt(w, s, R, 0, 0.8);
    }
    if (Has(n, "amulet"))
      for (int k = 0; k < 4; ++k)
        MixAt(w, Ping(rng.Range(2500, 3500), 0.2, 0.03), R, 0.03 * k, 0.2);
    return w;
  }
  if (Has(n, "eqp_arm") || Has(n, "weapon_eqp") || Has(n, "key") || Has(n, "lockpick")) {
    Wave w = Silence(R, 0.4);
    int c = Has(n, "arml") ? 3 : 6;
    for (int k = 0; k < c; ++k)
      MixAt(w, Ping(rng.Range(1500, 3800), 0.2, Has(n, "swd") ? 0.08 : 0.03), R, k * 0.03, 0.3);
    if (!Has(n, "key")) MixAt(w, Swish(0.2, 600, 1500, rng), R, 0, 0.4);
    return w;
  }
  if (Has(n, "stash") || Has(n, "pickup") || Has(n, "loot") || Has(n, "openwin") ||
      Has(n, "closewin") || Has(n, "stats") || Has(n, "scribble") || Has(n, "narration")) {
    bool paper = Has(n, "stats") || Has(n, "scribble") || Has(n, "narration");
    Wave w = Swish(paper ? 0.25 : 0.18, paper ? 3000 : 900, paper ? 5000 : 1600, rng);
    if (!paper) MixAt(w, Thump(160, 0.1, rng), R, 0.05, 0.3);
    return w;
  }
  if (Has(n, "pot")) {
    Wave w = Thump(200, 0.2, rng);
    MixAt(w, Ping(700, 0.2, 0.04), R, 0, 0.3);
    return w;
  }
  if (Has(n, "hurt") || Has(n, "die") || Has(n, "attack") || Has(n, "cough") || Has(n, "laugh") ||
      Has(n, "transmog")) {
    bool fem = Has(n, "fem");
    double p = fem ? 240 : 130;
    if (Has(n, "cough")) {
      Wave w = Silence(R, 0.6);
      for (int k = 0; k < 2; ++k) {
        Wave c = Noise(R, 0.12, rng);
        BandPass(c, R, 700, 1.2);
        Adsr(c, R, 0.005, 0.02, 0.5, 0.06);
        MixAt(w, c, R, k * 0.2, 0.9);
      }
      return w;
    }
    if (Has(n, "laugh")) {
      Wave w = Silence(R, 1.4);
      // Each syllable starts 8 Hz below the last. At a base of 130 the six starts run from 195
      // down to 155 Hz.
      for (int k = 0; k < 6; ++k)
        MixAt(w, Voice(0.14, p * 1.5 - k * 8, p * 1.4 - k * 8, kA, rng), R, k * 0.17, 0.7);
      Reverb(w, R, 0.9, 0.5);
      return w;
    }
    if (Has(n, "transmog")) {
      Wave w = Growl(1.4, 90, rng, kO);
      MixAt(w, Shimmer(1.2, 400, false, rng), R, 0, 0.4);
      return w;
    }
    if (Has(n, "attack")) return Voice(0.3, p * 1.3, p * 1.1, kA, rng, 0.3);
    if (Has(n, "hurt")) return Voice(0.25, p * 1.2, p * 0.9, kU, rng, 0.4);
    // Only names with "die" are left at this point. The voice sinks from 1.2 to 0.55 of the base,
    // or 156 to about 72 Hz at 130.
    Wave w = Voice(0.9, p * 1.2, p * 0.55, kA, rng, 0.35);
    return w;
  }
  if (Has(n, "thunder")) {
    Wave w = Brown(R, 3.0, rng);
    LowPass(w, R, 900, 150);
    Decay(w, R, 0.05, 0.6);
    Reverb(w, R, 1.0, 0.4);
    return w;
  }
  if (Has(n, "dramatic")) {
    Wave w = Chord(2.2, {110, 130.8, 164.8, 220}, Osc::Saw);
    LowPass(w, R, 1500, 400);
    Adsr(w, R, 0.01, 0.3, 0.6, 1.2);
    MixAt(w, Thump(50, 1.0, rng), R, 0, 0.8);
    return w;
  }
  if (Has(n, "die_roll")) {
    Wave w = Silence(R, 0.8);
    for (int k = 0; k < 10; ++k) {
      const Wave click = Click(rng.Range(1200, 2200), rng, 0.05);
      MixAt(w, click, R, k * 0.07 + rng.Range(0, 0.03), 0.7);
    }
    return w;
  }
  if (Has(n, "launch")) {
    // A major chord, where the dramatic one above is minor on the same root.
    Wave w = Chord(1.5, {220, 277.2, 329.6}, Osc::Triangle);
    Adsr(w, R, 0.05, 0.3, 0.6, 0.8);
    Reverb(w, R, 0.8, 0.4);
    return w;
  }
  // Anything else: a soft neutral tick, so that no sound the data asks for is missing.
  Wave w = Click(1800, rng, 0.08);
  MixAt(w, Ping(660, 0.2, 0.04), R, 0, 0.4);
  return w;
}

// Creature voices: "MO<n>_<what>" picks a voice by the sheet's creature.
Wave CreatureSound(int sheet, const std::string& what, Rng& rng) {
  // Size of the beast (pitch) and its kind of voice.
  struct V {
    // Used by kinds 0, 1, 3, 6 and 7. Kinds 2, 4 and 5 never read it, so a 0 there does not mean a
    // silent creature.
    double pitch;
    int kind;
  };  // kind: 0 growl, 1 hiss, 2 chitter, 3 moan, 4 squelch, 5 hum, 6 goblin, 7 man
  static const std::map<int, V> voices = {
      {1, {180, 1}},  {2, {900, 2}}, {3, {120, 0}},  {4, {150, 1}},  {5, {0, 4}},
      {6, {90, 3}},   {7, {0, 4}},   {8, {60, 0}},   {9, {260, 6}},  {10, {280, 6}},
      {11, {200, 6}}, {12, {0, 5}},  {13, {0, 5}},   {14, {120, 7}}, {15, {0, 5}},
      {16, {0, 2}},   {17, {0, 2}},  {18, {120, 3}}, {19, {240, 6}}, {20, {300, 3}},
      {21, {110, 7}}, {22, {80, 0}}};
  auto it = voices.find(sheet);
  // A sheet that is not in the table speaks as a man at 140 Hz.
  V v = it == voices.end() ? V{140, 7} : it->second;
  if (what == "move") {
    if (v.kind == 4) return Bubbles(0.25, 4, rng, 150, 400);
    if (v.kind == 5) {
      Wave w = Tone(R, 0.3, 180, 180, Osc::Saw);
      LowPass(w, R, 800);
      for (std::size_t i = 0; i < w.size(); ++i)
        w[i] *= float(0.5 + 0.5 * std::sin(double(i) / R * 2 * kPi * 40));
      FadeInOut(w, R, 0.05, 0.1);
      return w;
    }
    // The remaining kinds walk with a thump, lower for growlers; chitterers add the rattle of
    // their legs.
    Wave w = Thump(v.kind == 0 ? 60 : 110, 0.18, rng);
    if (v.kind == 2) MixAt(w, Chitter(0.15, rng, 3000), R, 0, 0.4);
    return w;
  }
  // An attack, and any word not named here, lasts 0.45 s.
  double len = what == "die" ? 1.0 : what == "idle" ? 0.7 : what == "hurt" ? 0.3 : 0.45;
  double p = v.pitch;
  switch (v.kind) {
    case 0:
      return Growl(len, what == "hurt" ? p * 1.5 : p, rng, what == "die" ? kU : kA);
    case 1: {
      Wave w = Hiss(len, rng, what == "attack" ? 3000 : 4500);
      MixAt(w, Growl(len, p, rng, kE), R, 0, 0.3);
      return w;
    }
    case 2: {
      // The sheet number shifts the click pitch so that these creatures differ: sheet 2 gets 2600
      // Hz and sheet 16 gets 2300.
      Wave w = Chitter(len, rng, 2000 + 300 * (sheet % 5));
      if (what == "die") {
        Wave s = Tone(R, len, 2400, 600, Osc::Saw);
        LowPass(s, R, 3000);
        Adsr(s, R, 0.01, 0.1, 0.5, 0.5);
        MixAt(w, s, R, 0, 0.3);
      }
      return w;
    }
    case 3: {
      Wave w = Voice(len * 1.3, p, p * (what == "die" ? 0.5 : 0.85), kO, rng, 0.5);
      Reverb(w, R, 0.8, 0.4);
      return w;
    }
    case 4: {
      Wave w = Bubbles(len, 10, rng, 100, 350);
      Wave s = Noise(R, len, rng);
      LowPass(s, R, 500);
      Adsr(s, R, 0.05, 0.1, 0.5, len * 0.5);
      MixAt(w, s, R, 0, 0.5);
      return w;
    }
    case 5: {
      Wave w = Tone(R, len, what == "die" ? 260 : 200, what == "die" ? 80 : 220, Osc::Saw);
      LowPass(w, R, 1200);
      for (std::size_t i = 0; i < w.size(); ++i)
        w[i] *= float(0.5 + 0.5 * std::sin(double(i) / R * 2 * kPi * 45));
      Adsr(w, R, 0.03, 0.1, 0.7, len * 0.4);
      return w;
    }
    case 6:
      // The pitch normally rises to 1.2 times the base. A hurt cry starts at 1.4 and so falls a
      // little, and a dying one sinks to 0.6.
      return Voice(len, p * (what == "hurt" ? 1.4 : 1.0), p * (what == "die" ? 0.6 : 1.2),
                   what == "attack" ? kA : kE, rng, 0.45);
    default:
      return Voice(len, p * 1.2, p * (what == "die" ? 0.55 : 1.0), what == "hurt" ? kU : kA, rng,
                   0.3);
  }
}

}  // namespace

Sound MakeSound(const Asset& a) {
  std::string name = Lower(a.Name);
  auto slash = name.rfind('/');
  std::string base = name.substr(slash == std::string::npos ? 0 : slash + 1);
  if (base.size() > 4 && base.substr(base.size() - 4) == ".wav") base.resize(base.size() - 4);
  // Seeded with the full lowered name, folder and ending included, so sounds with the same base
  // name in two folders draw different noise. Renaming or moving an asset changes its sound for
  // the same reason.
  Rng rng(name);
  Sound s;
  s.Rate = R;
  Wave w;
  // Both the loop flag and the prefix are needed. A looping sound with another name goes through
  // the branches below.
  if (a.Loops() && (base.rfind("atmos", 0) == 0 || base.rfind("local_", 0) == 0)) {
    w = Ambience(base, rng);
  } else if (base == "heart") {
    // One beat: lub-dub, then rest; the game speeds it up with the rate.
    w = Silence(R, 0.9);
    MixAt(w, Thump(55, 0.2, rng), R, 0.0, 1.0);
    MixAt(w, Thump(48, 0.2, rng), R, 0.22, 0.7);
    LowPass(w, R, 300);
  } else if (base.rfind("mo", 0) == 0 && base.size() > 2 &&
             std::isdigit(static_cast<unsigned char>(base[2]))) {
    // The number ends at the first character that is not a digit, so "mo14_hurt" gives sheet 14
    // and "hurt", and plain "mo14" gives "idle". The digit test above keeps names such as "mouse"
    // out of this branch.
    int sheet = std::atoi(base.c_str() + 2);
    auto us = base.find('_');
    std::string what = us == std::string::npos ? "idle" : base.substr(us + 1);
    w = CreatureSound(sheet, what, rng);
  } else {
    w = Effect(base, rng);
  }
  // Loops get neither tail nor fade, since both would be heard as a gap on each pass.
  if (!a.Loops()) {
    // A short tail so the decay is not cut, and no click at the very end.
    w.resize(w.size() + std::size_t(0.02 * R), 0.0f);
    FadeInOut(w, R, 0.0, 0.01);
  }
  if (w.empty()) w = Silence(R, 0.05);
  // The final level is set here, loops below single sounds. Gains inside the branches therefore
  // settle only the balance between the parts of a sound, not how loud it ends up.
  Normalize(w, a.Loops() ? 0.6 : 0.85);
  s.Samples = std::move(w);
  return s;
}

}  // namespace cg
