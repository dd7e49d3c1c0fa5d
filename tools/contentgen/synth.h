// A small synthesiser: oscillators, noise, envelopes, filters and a reverb on
// float sample buffers, and a 16-bit WAV writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rng.h"

namespace cg {

using Wave = std::vector<float>;

struct Sound {
  int Rate = 22050;
  int Channels = 1;
  Wave Samples;  // interleaved when stereo
};

Wave Silence(int rate, double seconds);
// Oscillators with a frequency that slides from f0 to f1 (exponentially).
enum class Osc { Sine, Saw, Square, Triangle };
Wave Tone(int rate, double seconds, double f0, double f1, Osc osc = Osc::Sine, double phase = 0);
Wave Noise(int rate, double seconds, Rng& rng);
Wave Brown(int rate, double seconds, Rng& rng);
// Envelopes multiply in place.
void Adsr(Wave& w, int rate, double a, double d, double s, double r);
void Decay(Wave& w, int rate, double attack, double halfLife);
void FadeInOut(Wave& w, int rate, double in, double out);
// Filters (run in place). Cut-off may slide from c0 to c1 across the buffer.
void LowPass(Wave& w, int rate, double c0, double c1 = -1);
void HighPass(Wave& w, int rate, double c0, double c1 = -1);
void BandPass(Wave& w, int rate, double f0, double q, double f1 = -1);
void Reverb(Wave& w, int rate, double room, double wet);
// Adds src into dst at a time offset (growing dst when needed).
void MixAt(Wave& dst, const Wave& src, int rate, double at, double gain = 1);
void Gain(Wave& w, double g);
void Normalize(Wave& w, double peak = 0.85);
// Makes a buffer loop without a click: its last `xfade` seconds fold into its start.
Wave MakeLoop(const Wave& w, int rate, double xfade);
// A voice: a glottal buzz through three formants, pitch sliding f0 -> f1.
Wave Vowel(int rate, double seconds, double f0, double f1, const double formants[3], Rng& rng,
           double breath = 0.2);
bool WriteWav(const Sound& s, const std::string& path);

}  // namespace cg
