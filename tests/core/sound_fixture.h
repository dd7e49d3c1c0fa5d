// A silent audio device, a fresh state record and a scratch folder
// with "sound/" and "music/" for the sound and music tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "support/test_support.h"
#include "world/level.h"

namespace soundtest {

// A mono 16-bit PCM WAV file of the given length, filled with a quiet square wave.
inline void WriteWav(const std::string& path, int frames, int rate = 8000) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  const uint32_t data_bytes = uint32_t(frames) * 2;
  tag("RIFF");
  u32(36 + data_bytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(data_bytes);
  for (int i = 0; i < frames; ++i) u16(uint16_t((i / 20) % 2 ? 800 : -800));
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  qtest::WriteTextFile(path, std::string(b.begin(), b.end()));
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::AudioInit("null"));
    Wire_Core_Hooks();  // positional sounds hear from the player
    plat::SeedRnd(1234);
    Sys = TSystem{};
    Sys.GameOption[5] = 30;
    Sys.GameOption[6] = 70;
    Sys.GameOption[8] = 1;
    Reset_Sound_Effects();
    Sound_Folder = dir.Path();
    Player = nullptr;
    plat::ClearAudioLog();
  }
  void TearDown() override {
    Sys = TSystem{};
    Player = nullptr;
    Reset_Sound_Effects();
    plat::AudioShutdown();
  }

  // A short one-shot effect, "sound/<name>.wav".
  void Effect(const std::string& name) { WriteWav(dir / ("sound/" + name + ".wav"), 400); }
  // A file under the scratch folder, several seconds long (music, ambience).
  void Long(const std::string& relative) { WriteWav(dir / relative, 8000 * 4); }

  // Runs the mixer long enough for every sound written here to end.
  void PlayOut() {
    std::vector<int16_t> out(2 * 4096);
    const int frames = plat::AudioRate() * 6;
    for (int done = 0; done < frames; done += 4096) plat::MixAudio(out.data(), 4096);
  }

  // Sounds started since the last call, by file name without folder.
  std::vector<plat::TAudioLogEntry> Started() {
    std::vector<plat::TAudioLogEntry> out = plat::AudioLog();
    for (auto& e : out) e.Name = std::filesystem::path(e.Name).filename().string();
    plat::ClearAudioLog();
    return out;
  }
  std::vector<std::string> StartedNames() {
    std::vector<std::string> names;
    for (const auto& e : Started()) names.push_back(e.Name);
    return names;
  }

  void PlaceListener(int x, int y, int action = 1) {
    Player = std::make_shared<TEntity>();
    Player->X = x;
    Player->Y = y;
    Player->Action = action;
  }

  qtest::TempDir dir;
};

}  // namespace soundtest
