// The mixer's output for volume, pan, rate, looping, pausing and stopping, the
// start log, and the silent device's pump.
#include <chrono>
#include <memory>
#include <thread>

#include "audio_fixture.h"
#include "support/test_support.h"

namespace audio_mixer_test {

using namespace audiotest;

namespace {

// ---- Volume and pan ----

struct GainCase {
  const char* Name;
  int Channels;  // the sound: mono 10000, or stereo 10000 / -8000
  float Volume, Pan;
  int Left, Right;
};

class MixerGain : public AudioTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(MixerGain, ScalesEachSide) {
  const GainCase& c = GetParam();
  auto s = c.Channels == 1 ? WavSound({10000, 10000, 10000})
                           : WavSound({10000, -8000, 10000, -8000}, 0, 2);
  ASSERT_TRUE(s);
  auto ch = plat::CueSound(s);
  plat::SetChannelVolume(ch, c.Volume);
  plat::SetChannelPan(ch, c.Pan);
  plat::ResumeChannel(ch);
  auto out = Mix(2);
  EXPECT_EQ(out[0], c.Left);
  EXPECT_EQ(out[1], c.Right);
  EXPECT_EQ(out[2], c.Left);
  EXPECT_EQ(out[3], c.Right);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerGain,
                         ::testing::Values(GainCase{"Full", 1, 1.0f, 0.0f, 10000, 10000},
                                           GainCase{"Half", 1, 0.5f, 0.0f, 5000, 5000},
                                           GainCase{"Silent", 1, 0.0f, 0.0f, 0, 0},
                                           GainCase{"FullLeft", 1, 1.0f, -1.0f, 10000, 0},
                                           GainCase{"FullRight", 1, 1.0f, 1.0f, 0, 10000},
                                           GainCase{"HalfRight", 1, 1.0f, 0.5f, 5000, 10000},
                                           GainCase{"QuietLeft", 1, 0.5f, -0.5f, 5000, 2500},
                                           GainCase{"LoudClamped", 1, 3.0f, 0.0f, 10000, 10000},
                                           GainCase{"PanClamped", 1, 1.0f, -4.0f, 10000, 0},
                                           GainCase{"StereoCentre", 2, 1.0f, 0.0f, 10000, -8000},
                                           GainCase{"StereoPanned", 2, 0.5f, 0.5f, 2500, -4000}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AudioTest, ChannelsAddAndClip) {
  auto loud = WavSound({30000, -30000});
  plat::PlaySound(loud);
  plat::PlaySound(loud);
  auto quiet = WavSound({100, 100});
  plat::PlaySound(quiet);
  auto out = Mix(2);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[2], -32768);
}

// ---- Rate ----

struct RateCase {
  const char* Name;
  float Rate;
  int SourceRate;
  std::vector<int16_t> Left;  // output before the sound ends; silence after
};

class MixerRate : public AudioTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(MixerRate, ResamplesAndEnds) {
  const RateCase& c = GetParam();
  auto s = WavSound({0, 100, 200, 300, 400, 500, 600, 700}, 0, 1, c.SourceRate);
  auto ch = plat::CueSound(s);
  plat::SetChannelRate(ch, c.Rate);
  plat::ResumeChannel(ch);
  auto left = Left(Mix(24));
  std::vector<int16_t> want = c.Left;
  want.resize(24, 0);
  EXPECT_EQ(left, want);
  EXPECT_FALSE(plat::ChannelPlaying(ch));
  EXPECT_FALSE(plat::ChannelPaused(ch));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerRate,
    ::testing::Values(
        RateCase{"AsRecorded", 1.0f, 44100, {0, 100, 200, 300, 400, 500, 600, 700}},
        RateCase{"Double", 2.0f, 44100, {0, 200, 400, 600}},
        RateCase{"Half",
                 0.5f,
                 44100,
                 {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 700}},
        RateCase{"LowSourceRate",
                 1.0f,
                 22050,
                 {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 700}},
        RateCase{"LowSourceRateDoubled", 2.0f, 22050, {0, 100, 200, 300, 400, 500, 600, 700}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A rate of zero or below must not hold the channel on one frame for ever.
TEST_F(AudioTest, NonPositiveRateEndsInTime) {
  auto s = WavSound({1, 2, 3, 4});
  for (float rate : {0.0f, -2.0f, std::nanf("")}) {
    auto ch = plat::CueSound(s);
    plat::SetChannelRate(ch, rate);
    plat::ResumeChannel(ch);
    plat::AudioPump(1000);
    EXPECT_FALSE(plat::ChannelPlaying(ch)) << rate;
  }
}

// ---- Looping ----

TEST_F(AudioTest, LoopedSoundRepeatsAndInterpolatesAcrossTheSeam) {
  auto s = WavSound({1000, 2000, 3000, 4000}, plat::SOUND_LOOP);
  auto ch = plat::PlaySound(s);
  EXPECT_EQ(Left(Mix(10)),
            (std::vector<int16_t>{1000, 2000, 3000, 4000, 1000, 2000, 3000, 4000, 1000, 2000}));
  EXPECT_TRUE(plat::ChannelPlaying(ch));
  auto slow = plat::CueSound(s);
  plat::StopChannel(ch);
  plat::SetChannelRate(slow, 0.5f);
  plat::ResumeChannel(slow);
  EXPECT_EQ(Left(Mix(10)),
            (std::vector<int16_t>{1000, 1500, 2000, 2500, 3000, 3500, 4000, 2500, 1000, 1500}));
  // Far faster than the loop is long: it wraps, never runs off the end.
  plat::SetChannelRate(slow, 9.0f);
  Mix(100);
  EXPECT_TRUE(plat::ChannelPlaying(slow));
}

// ---- Pause, resume, stop ----

TEST_F(AudioTest, PauseResumeAndStop) {
  auto s = WavSound({10, 20, 30, 40, 50, 60});
  auto ch = plat::CueSound(s);
  EXPECT_FALSE(plat::ChannelPlaying(ch));  // cued: ready but paused
  EXPECT_TRUE(plat::ChannelPaused(ch));
  EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{0, 0}));

  plat::ResumeChannel(ch);
  EXPECT_TRUE(plat::ChannelPlaying(ch));
  EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{10, 20}));

  plat::PauseChannel(ch);
  EXPECT_FALSE(plat::ChannelPlaying(ch));  // a paused channel is not playing
  EXPECT_TRUE(plat::ChannelPaused(ch));
  EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{0, 0}));

  plat::ResumeChannel(ch);  // goes on where it stopped
  EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{30, 40}));

  plat::StopChannel(ch);
  EXPECT_FALSE(plat::ChannelPlaying(ch));
  EXPECT_FALSE(plat::ChannelPaused(ch));
  plat::ResumeChannel(ch);  // nothing left to resume
  EXPECT_FALSE(plat::ChannelPlaying(ch));
  EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{0, 0}));

  // A sound that ended is neither playing nor paused, and resuming does not restart it.
  auto done = plat::PlaySound(s);
  Mix(8);
  EXPECT_FALSE(plat::ChannelPlaying(done));
  EXPECT_FALSE(plat::ChannelPaused(done));
  plat::ResumeChannel(done);
  plat::PauseChannel(done);
  EXPECT_FALSE(plat::ChannelPlaying(done));
  EXPECT_FALSE(plat::ChannelPaused(done));
}

TEST_F(AudioTest, CueOnAPlayingChannelReplacesItsSoundAndKeepsItsSettings) {
  auto a = WavSound({100, 100, 100, 100});
  auto b = WavSound({1000, 1000, 1000, 1000});
  auto ch = plat::PlaySound(a);
  plat::SetChannelVolume(ch, 0.5f);
  Mix(2);
  EXPECT_EQ(plat::CueSound(b, ch), ch);
  EXPECT_TRUE(plat::ChannelPaused(ch));
  EXPECT_EQ(Left(Mix(1)), (std::vector<int16_t>{0}));
  plat::ResumeChannel(ch);
  EXPECT_EQ(Left(Mix(4)), (std::vector<int16_t>{500, 500, 500, 500}));
}

TEST_F(AudioTest, NoSoundPlaysNothing) {
  EXPECT_EQ(plat::PlaySound(nullptr), nullptr);
  EXPECT_EQ(plat::CueSound(nullptr), nullptr);
  auto ch = plat::PlaySound(WavSound({5, 5, 5, 5}));
  EXPECT_EQ(plat::CueSound(nullptr, ch), ch);  // the channel falls silent
  EXPECT_FALSE(plat::ChannelPlaying(ch));
  plat::ResumeChannel(ch);
  EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{0, 0}));
  // Every channel operation takes an empty channel.
  plat::ChannelPtr none;
  plat::SetChannelVolume(none, 1);
  plat::SetChannelPan(none, 1);
  plat::SetChannelRate(none, 1);
  plat::PauseChannel(none);
  plat::ResumeChannel(none);
  plat::StopChannel(none);
  EXPECT_FALSE(plat::ChannelPlaying(none));
  EXPECT_FALSE(plat::ChannelPaused(none));
  EXPECT_EQ(plat::AudioLog().size(), 1u);  // only the sound that did play
}

// A started sound plays to its end though nobody keeps its channel; a paused
// channel nobody keeps is let go.
TEST_F(AudioTest, DroppedChannels) {
  auto s = WavSound({7, 7, 7, 7});
  std::weak_ptr<plat::TChannel> played = plat::PlaySound(s);
  std::weak_ptr<plat::TChannel> cued = plat::CueSound(s);
  EXPECT_TRUE(cued.expired());
  EXPECT_FALSE(played.expired());
  EXPECT_EQ(Left(Mix(5)), (std::vector<int16_t>{7, 7, 7, 7, 0}));
  EXPECT_TRUE(played.expired());
}

// ---- Start log ----

TEST_F(AudioTest, LogsEachSoundWhenItFirstStarts) {
  qtest::TempDir dir;
  std::string wav = dir / "beep.wav";
  auto bytes = Wav({1, 2, 3, 4, 5, 6, 7, 8});
  qtest::WriteTextFile(wav, std::string(bytes.begin(), bytes.end()));
  std::string logPath = dir / "audio.log";
  qtest::WriteTextFile(logPath, "earlier run\n");
  plat::SetAudioLogFile(logPath);

  auto s = plat::LoadSound(wav);
  ASSERT_TRUE(s);
  EXPECT_EQ(plat::SoundName(s), wav);
  auto first = plat::PlaySound(s);  // defaults
  auto ch = plat::CueSound(s, plat::AllocChannel());
  plat::SetChannelRate(ch, 1.25f);
  plat::SetChannelVolume(ch, 0.5f);
  plat::SetChannelPan(ch, -0.14f);
  ASSERT_EQ(plat::AudioLog().size(), 1u);  // cued: not started yet
  plat::ResumeChannel(ch);
  plat::PauseChannel(ch);
  plat::SetChannelVolume(ch, 0.25f);
  plat::ResumeChannel(ch);  // resumed, not started again
  plat::CueSound(s, ch);
  plat::ResumeChannel(ch);  // a new start on the same channel

  const auto& log = plat::AudioLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].Name, wav);
  EXPECT_EQ(log[0].Channel, 1);
  EXPECT_FLOAT_EQ(log[0].Volume, 1.0f);
  EXPECT_FLOAT_EQ(log[0].Pan, 0.0f);
  EXPECT_FLOAT_EQ(log[0].Rate, 1.0f);
  EXPECT_EQ(log[1].Channel, 2);
  EXPECT_FLOAT_EQ(log[1].Volume, 0.5f);
  EXPECT_FLOAT_EQ(log[1].Pan, -0.14f);
  EXPECT_FLOAT_EQ(log[1].Rate, 1.25f);
  EXPECT_EQ(log[2].Channel, 2);
  EXPECT_FLOAT_EQ(log[2].Volume, 0.25f);

  plat::SetAudioLogFile("");
  EXPECT_EQ(qtest::ReadTextFile(logPath),
            "earlier run\n" + wav + " channel=1 volume=1.000 pan=0.000 rate=1.000\n" + wav +
                " channel=2 volume=0.500 pan=-0.140 rate=1.250\n" + wav +
                " channel=2 volume=0.250 pan=-0.140 rate=1.250\n");
}

// ---- Devices ----

struct PumpCase {
  int SoundFrames;
  int Pumps;  // of 1 ms each: 44.1 frames
  bool Playing;
};

class SilentPump : public AudioTest, public ::testing::WithParamInterface<PumpCase> {};

TEST_P(SilentPump, PullsTheFramesOfTheTimeGone) {
  const PumpCase& c = GetParam();
  auto ch = plat::PlaySound(WavSound(std::vector<int16_t>(std::size_t(c.SoundFrames), 1)));
  for (int i = 0; i < c.Pumps; ++i) plat::AudioPump(1);
  EXPECT_EQ(plat::ChannelPlaying(ch), c.Playing);
}

// 10 ms are exactly 441 frames, though no single millisecond is a whole number of them.
INSTANTIATE_TEST_SUITE_P(Cases, SilentPump,
                         ::testing::Values(PumpCase{441, 9, true}, PumpCase{441, 10, false},
                                           PumpCase{442, 10, true}, PumpCase{44, 1, false},
                                           PumpCase{45, 1, true}));

// Nobody hears the silent device, so its pump may skip the samples; every channel must
// still stand where a heard mix of the same frames leaves it: playing or ended, the
// streamed frames held, and the next frames it sounds.
TEST_F(AudioTest, SilentPumpLeavesChannelsWhereAHeardMixDoes) {
  qtest::TempDir dir;
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    qtest::WriteTextFile(dir / name, std::string(bytes.begin(), bytes.end()));
    return std::string(dir / name);
  };
  std::vector<int16_t> ramp(1000);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(i * 13 - 6000);
  const std::string shortOgg = write("loop.ogg", EncodeOgg(1, 22050, 5000, [](int, int i) {
    return Sine(i, 440, 22050);
  }));
  const std::string longOgg = write("once.ogg", EncodeOgg(2, 44100, 9000, [](int ch, int i) {
    return Sine(i, ch ? 330 : 523, 44100);
  }));
  const std::string tinyWav = write("tiny.wav", Wav({10, 20, 30}));
  struct TPlay {
    plat::SoundPtr Sound;
    float Rate;
  };
  const std::vector<TPlay> plays = {
      {WavSound(std::vector<int16_t>(3000, 500)), 1.3f},
      {WavSound(ramp, plat::SOUND_LOOP), 0.77f},
      {WavSound(ramp, plat::SOUND_LOOP), 1.0f},  // whole steps: lands right on the seam
      {WavSound(std::vector<int16_t>(2205, 70)), 2.0f},
      {WavSound(std::vector<int16_t>(308, 90)), 1.0f},  // ends with the first pump's last frame
      {WavSound(ramp, plat::SOUND_LOOP, 1, 11025), 256.0f},  // wraps on every frame
      {plat::LoadStreamedSound(shortOgg, plat::SOUND_LOOP), 1.1f},
      {plat::LoadStreamedSound(longOgg), 1.0f},
      {plat::LoadStreamedSound(tinyWav, plat::SOUND_LOOP), 9.0f},
  };
  for (const TPlay& p : plays) ASSERT_TRUE(p.Sound);
  // Odd lengths first, then a headless run's frames of 40 ms over several loops.
  std::vector<int> steps = {7, 40, 40, 93, 16, 250, 40, 40, 1, 333};
  steps.resize(steps.size() + 80, 40);

  auto run = [&](bool pump) {
    plat::AudioShutdown();
    plat::AudioInit("null");
    std::vector<plat::ChannelPtr> chs;
    for (const TPlay& p : plays) {
      chs.push_back(plat::CueSound(p.Sound));
      plat::SetChannelRate(chs.back(), p.Rate);
      plat::ResumeChannel(chs.back());
    }
    std::vector<std::string> seen;
    int64_t remainder = 0;
    for (int ms : steps) {
      if (pump) {
        plat::AudioPump(ms);
      } else {
        const int64_t total = int64_t(plat::AudioRate()) * ms + remainder;
        remainder = total % 1000;
        for (int64_t left = total / 1000; left > 0; left -= 4096) Mix(int(std::min<int64_t>(left, 4096)));
      }
      std::string line;
      for (const auto& ch : chs)
        line += std::to_string(plat::ChannelPlaying(ch)) + ":" +
                std::to_string(plat::ChannelStreamSamples(ch)) + " ";
      seen.push_back(line);
    }
    std::string after;
    for (int16_t v : Mix(3000)) after += std::to_string(v) + " ";
    seen.push_back(after);
    return seen;
  };
  const auto heard = run(false), pumped = run(true);
  ASSERT_EQ(heard.size(), pumped.size());
  for (std::size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i], pumped[i]) << "step " << i;
  EXPECT_NE(heard.front(), heard[heard.size() - 2]);  // some sounds ended on the way
}

TEST_F(AudioTest, RealDeviceThreadPullsFrames) {
  // The test environment asks SDL for its dummy driver: no hardware needed.
  ASSERT_TRUE(plat::AudioInit("dummy"));
  auto ch = plat::PlaySound(WavSound(std::vector<int16_t>(441, 1)));
  plat::AudioPump(1000);  // the device does the pulling, not the pump
  for (int i = 0; i < 200 && plat::ChannelPlaying(ch); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(plat::ChannelPlaying(ch));
}

TEST_F(AudioTest, UnknownDriverFallsBackToTheSilentDevice) {
  EXPECT_FALSE(plat::AudioInit("no-such-driver"));
  auto ch = plat::PlaySound(WavSound(std::vector<int16_t>(441, 1)));
  plat::AudioPump(10);
  EXPECT_FALSE(plat::ChannelPlaying(ch));
}

}  // namespace

}  // namespace audio_mixer_test
