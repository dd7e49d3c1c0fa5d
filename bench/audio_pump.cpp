// The silent device's pump over one headless frame (40 ms of a virtual clock): music
// streamed from a file, three looped sounds and a short one started every frame, as a
// headless run pumps them; beside it the same frames mixed as a real device hears them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace {

void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A 16-bit PCM WAV of `frames` frames of a tone.
std::vector<uint8_t> Wav(int frames, int channels, int rate, double hz) {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  const uint32_t data = uint32_t(frames * channels * 2);
  Put(b, 36 + data, 4);
  for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
  Put(b, 16, 4);
  Put(b, 1, 2);
  Put(b, uint32_t(channels), 2);
  Put(b, uint32_t(rate), 4);
  Put(b, uint32_t(rate * channels * 2), 4);
  Put(b, uint32_t(channels * 2), 2);
  Put(b, 16, 2);
  for (char c : std::string("data")) b.push_back(uint8_t(c));
  Put(b, data, 4);
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      Put(b, uint32_t(uint16_t(int16_t(8000 * std::sin(2 * M_PI * hz * f / rate)))), 2);
  return b;
}

struct TSounds {
  std::string Dir, MusicFile;
  plat::SoundPtr Music, Loops[3], Step;
  ~TSounds() {
    if (!MusicFile.empty()) std::remove(MusicFile.c_str());
    if (!Dir.empty()) rmdir(Dir.c_str());
  }
};

void Make(TSounds& t) {
  char dir[] = "/tmp/quendral_bench_audioXXXXXX";
  if (!mkdtemp(dir)) return;
  t.Dir = dir;
  t.MusicFile = t.Dir + "/music.wav";
  const std::vector<uint8_t> music = Wav(44100 * 20, 2, 44100, 220);
  if (std::FILE* f = std::fopen(t.MusicFile.c_str(), "wb")) {
    std::fwrite(music.data(), 1, music.size(), f);
    std::fclose(f);
  }
  t.Music = plat::LoadStreamedSound(t.MusicFile, plat::SOUND_LOOP);
  for (int i = 0; i < 3; ++i)
    t.Loops[i] = plat::LoadSound(Wav(22050 + 5000 * i, 1, 22050, 300 + 50 * i), plat::SOUND_LOOP);
  t.Step = plat::LoadSound(Wav(4000, 1, 22050, 700));
}

const TSounds& Sounds() {
  static TSounds s;
  static const bool made = (Make(s), true);
  (void)made;
  return s;
}

// One frame's sound: a step started, then 40 ms pumped (silent) or mixed (heard).
void BM_HeadlessFrameSound(benchmark::State& state, bool heard) {
  const TSounds& s = Sounds();
  if (!s.Music) {
    state.SkipWithError("the music file could not be written");
    return;
  }
  plat::AudioShutdown();
  plat::AudioInit("null");
  plat::PlaySound(s.Music);
  for (const auto& l : s.Loops) plat::SetChannelRate(plat::PlaySound(l), 1.1f);
  std::vector<int16_t> out(std::size_t(plat::AudioRate()) * 40 / 1000 * 2);
  for (auto _ : state) {
    plat::PlaySound(s.Step);
    if (heard)
      plat::MixAudio(out.data(), int(out.size() / 2));
    else
      plat::AudioPump(40);
  }
  plat::AudioShutdown();
}

BENCHMARK_CAPTURE(BM_HeadlessFrameSound, silent, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HeadlessFrameSound, heard, true)->Unit(benchmark::kMicrosecond);

}  // namespace
