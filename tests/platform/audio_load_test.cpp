// Loading sounds: WAV sample formats, damaged and missing files, Ogg Vorbis decoded
// whole and streamed as it plays.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "audio_fixture.h"
#include "support/bounded_run.h"
#include "support/test_support.h"

namespace audio_load_test {

using namespace audiotest;

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Plays a sound alone from its start and gives the left side of its first frames.
std::vector<int16_t> Render(const plat::SoundPtr& s, int frames, float rate = 1.0f) {
  plat::AudioShutdown();
  plat::AudioInit("null");
  auto ch = plat::CueSound(s);
  plat::SetChannelRate(ch, rate);
  plat::ResumeChannel(ch);
  return Left(Mix(frames));
}

// ---- WAV sample formats ----

const std::vector<int16_t> kValues = {0, 2560, -5120, 32512, -32512, 256};

std::vector<uint8_t> ExtensibleFmt(int subTag, int channels, int rate, int bits) {
  auto f = FmtBody(0xFFFE, channels, rate, bits);
  Put16(f, 22);
  Put16(f, uint16_t(bits));
  Put32(f, channels == 1 ? 4 : 3);
  Put16(f, uint16_t(subTag));
  static const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  f.insert(f.end(), rest, rest + 14);
  return f;
}

struct FormatCase {
  const char* Name;
  std::vector<uint8_t> File;
};

class WavFormat : public AudioTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(WavFormat, DecodesTheSameSamples) {
  auto s = plat::LoadSound(GetParam().File);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(plat::SoundLengthSeconds(s), 6.0 / 22050);
  EXPECT_EQ(Render(s, 6, 2.0f), kValues);  // rate 2 at 22050 Hz: one frame each
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WavFormat,
    ::testing::Values(FormatCase{"Pcm8", Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 8)),
                                               Chunk("data", DataBody(kValues, 8))})},
                      FormatCase{"Pcm16", Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 16)),
                                                Chunk("data", DataBody(kValues, 16))})},
                      FormatCase{"Pcm24", Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 24)),
                                                Chunk("data", DataBody(kValues, 24))})},
                      FormatCase{"Pcm32", Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 32)),
                                                Chunk("data", DataBody(kValues, 32))})},
                      FormatCase{"Float32", Riff({Chunk("fmt ", FmtBody(3, 1, 22050, 32)),
                                                  Chunk("data", DataBody(kValues, 0))})},
                      FormatCase{"Extensible", Riff({Chunk("fmt ", ExtensibleFmt(1, 1, 22050, 16)),
                                                     Chunk("data", DataBody(kValues, 16))})},
                      // Other chunks (odd-sized ones are padded), data ahead of the format chunk.
                      FormatCase{
                          "OddChunkAndDataFirst",
                          Riff({Chunk("LIST", {1, 2, 3}), Chunk("data", DataBody(kValues, 16)),
                                Chunk("fmt ", FmtBody(1, 1, 22050, 16))})},
                      // A data size larger than the file, as streaming writers leave it.
                      FormatCase{"DataSizeTooLarge",
                                 Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 16)),
                                       Chunk("data", DataBody(kValues, 16), 0xFFFFFFFF)})}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AudioTest, StereoWavKeepsItsSides) {
  auto s = WavSound({1000, -2000, 3000, -4000}, 0, 2);
  ASSERT_TRUE(s);
  plat::PlaySound(s);
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{1000, -2000, 3000, -4000}));
}

// ---- Files that give no sound ----

std::vector<uint8_t> Cut(std::vector<uint8_t> b, std::size_t n) {
  b.resize(n);
  return b;
}

const auto kData = Chunk("data", DataBody(kValues, 16));

class BadWav : public AudioTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(BadWav, GivesNoSound) {
  EXPECT_EQ(plat::LoadSound(GetParam().File), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadWav,
    ::testing::Values(
        FormatCase{"Empty", {}}, FormatCase{"RiffOnly", Cut(Wav(kValues), 4)},
        FormatCase{"NotWave",
                   [] {
                     auto b = Wav(kValues);
                     b[8] = 'X';
                     return b;
                   }()},
        FormatCase{"NoFormat", Riff({kData})},
        FormatCase{"NoData", Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 16))})},
        FormatCase{"EmptyData", Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 16)), Chunk("data", {})})},
        FormatCase{"ShortFormat", Riff({Chunk("fmt ", Cut(FmtBody(1, 1, 22050, 16), 8)), kData})},
        FormatCase{"FormatPastTheEnd", Cut(Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 16))}), 30)},
        FormatCase{"HugeChunkFirst", Riff({Chunk("junk", {}, 0x7FFFFFF0),
                                           Chunk("fmt ", FmtBody(1, 1, 22050, 16)), kData})},
        FormatCase{"Compressed", Riff({Chunk("fmt ", FmtBody(2, 1, 22050, 16)), kData})},
        FormatCase{"TwelveBit", Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 12, 2)), kData})},
        FormatCase{"NoChannels", Riff({Chunk("fmt ", FmtBody(1, 0, 22050, 16, 2)), kData})},
        FormatCase{"ThreeChannels", Riff({Chunk("fmt ", FmtBody(1, 3, 22050, 16)), kData})},
        FormatCase{"RateZero", Riff({Chunk("fmt ", FmtBody(1, 1, 0, 16)), kData})},
        FormatCase{"BlockSizeDisagrees", Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 16, 7)), kData})},
        FormatCase{"FloatNot32", Riff({Chunk("fmt ", FmtBody(3, 1, 22050, 16)), kData})},
        FormatCase{"OggMagicOnly", {'O', 'g', 'g', 'S', 0, 2, 0, 0}},
        FormatCase{
            "OggHeaderCut",
            Cut(EncodeOgg(1, 22050, 2000, [](int, int i) { return Sine(i, 440, 22050); }), 60)},
        FormatCase{"Text", {'h', 'e', 'l', 'l', 'o'}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AudioTest, MissingOrDamagedFilesGiveNoSound) {
  qtest::TempDir dir;
  WriteBytes(dir / "bad.ogg",
             Cut(EncodeOgg(1, 22050, 2000, [](int, int i) { return Sine(i, 440, 22050); }), 60));
  WriteBytes(dir / "bad.wav", Riff({kData}));
  for (const char* name : {"missing.wav", "bad.ogg", "bad.wav"}) {
    EXPECT_EQ(plat::LoadSound(dir / name), nullptr) << name;
    EXPECT_EQ(plat::LoadStreamedSound(dir / name, plat::SOUND_LOOP), nullptr) << name;
  }
  EXPECT_EQ(plat::LoadSound(dir.Path()), nullptr);  // a folder
}

// ---- Ogg Vorbis ----

TEST_F(AudioTest, OggDecodesToItsLengthAndSides) {
  // Left: a 441 Hz tone at half scale; right: silence.
  auto bytes =
      EncodeOgg(2, 44100, 4410, [](int c, int i) { return c == 0 ? Sine(i, 441, 44100) : 0.0f; });
  auto s = plat::LoadSound(bytes);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(plat::SoundLengthSeconds(s), 0.1);
  auto ch = plat::PlaySound(s);
  auto out = Mix(4410);
  int peakL = 0, peakR = 0;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    peakL = std::max(peakL, std::abs(int(out[i])));
    peakR = std::max(peakR, std::abs(int(out[i + 1])));
  }
  EXPECT_NEAR(peakL, 16384, 2000);
  EXPECT_LT(peakR, 600);
  EXPECT_FALSE(plat::ChannelPlaying(ch));  // ended with its last frame
}

struct StreamCase {
  const char* Name;
  int Channels, Rate, Frames;
  float PlayRate;
  bool Loop;
  int MixFrames;
};

class OggStreamed : public AudioTest, public ::testing::WithParamInterface<StreamCase> {};

// A streamed sound must sound exactly like the same file decoded whole, across
// decoding chunks, resampling and the loop's seam.
TEST_P(OggStreamed, MatchesTheWholeDecode) {
  const StreamCase& c = GetParam();
  qtest::TempDir dir;
  std::string path = dir / "track.ogg";
  WriteBytes(path, EncodeOgg(c.Channels, c.Rate, c.Frames,
                             [&](int ch, int i) { return Sine(i, ch ? 330 : 523, c.Rate, 0.4f); }));
  int flags = c.Loop ? plat::SOUND_LOOP : 0;
  auto whole = plat::LoadSound(path, flags);
  auto streamed = plat::LoadStreamedSound(path, flags);
  ASSERT_TRUE(whole);
  ASSERT_TRUE(streamed);
  EXPECT_DOUBLE_EQ(plat::SoundLengthSeconds(streamed), plat::SoundLengthSeconds(whole));
  EXPECT_EQ(plat::SoundName(streamed), path);

  auto render = [&](const plat::SoundPtr& s, bool& playing) {
    plat::AudioShutdown();
    plat::AudioInit("null");
    auto ch = plat::CueSound(s);
    plat::SetChannelRate(ch, c.PlayRate);
    plat::ResumeChannel(ch);
    auto out = Mix(c.MixFrames);
    playing = plat::ChannelPlaying(ch);
    return out;
  };
  bool wholePlaying = false, streamedPlaying = true;
  auto a = render(whole, wholePlaying);
  auto b = render(streamed, streamedPlaying);
  EXPECT_EQ(wholePlaying, c.Loop);
  EXPECT_EQ(streamedPlaying, c.Loop);
  ASSERT_EQ(a.size(), b.size());
  int differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
  EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OggStreamed,
    ::testing::Values(StreamCase{"AsRecorded", 2, 44100, 20000, 1.0f, false, 22000},
                      StreamCase{"Resampled", 1, 22050, 9000, 0.73f, false, 30000},
                      StreamCase{"Looped", 2, 44100, 3000, 1.0f, true, 10000},
                      StreamCase{"LoopedFast", 1, 32000, 5000, 1.9f, true, 20000}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AudioTest, StreamedWavPlaysLikeAnyWav) {
  qtest::TempDir dir;
  WriteBytes(dir / "battle.wav", Wav({10, 20, 30}));
  auto s = plat::LoadStreamedSound(dir / "battle.wav", plat::SOUND_LOOP);
  ASSERT_TRUE(s);
  plat::PlaySound(s);
  EXPECT_EQ(Left(Mix(5)), (std::vector<int16_t>{10, 20, 30, 10, 20}));
}

// A streamed sound is checked when it is loaded and read as it plays. When its file
// is cut short after loading, the sound plays what is left and then ends (or, looped,
// starts again from the beginning), with nothing read past the file's end.
struct CutCase {
  const char* Name;
  bool Ogg;
  bool Loop;
  bool CutToHeader;  // only the header is left, no samples at all
};

class StreamedFileCut : public AudioTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(StreamedFileCut, PlaysWhatIsLeftAndStopsCleanly) {
  const CutCase& c = GetParam();
  qtest::TempDir dir;
  const std::string path = dir / (c.Ogg ? "track.ogg" : "track.wav");
  // Long enough that the cut leaves the Ogg file's headers whole.
  constexpr int kFrames = 100000;
  std::vector<int16_t> ramp(kFrames);
  for (int i = 0; i < kFrames; ++i) ramp[std::size_t(i)] = int16_t(i % 2000 + 1);
  const std::vector<uint8_t> bytes =
      c.Ogg ? EncodeOgg(1, 44100, kFrames,
                        [](int, int i) {  // noise: many pages of samples
                          return float(int((uint32_t(i) * 2654435761u) >> 16) % 2001 - 1000) /
                                 2000.0f;
                        })
            : Wav(ramp);
  WriteBytes(path, bytes);
  const int flags = c.Loop ? plat::SOUND_LOOP : 0;
  auto s = plat::LoadStreamedSound(path, flags);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(plat::SoundLengthSeconds(s), double(kFrames) / 44100);
  const auto whole = Render(s, 4000);

  // Cut in the middle of the samples; the Ogg file at the start of its last page.
  std::size_t keep = c.CutToHeader ? (c.Ogg ? 60 : 44) : bytes.size() / 2;
  if (c.Ogg && !c.CutToHeader)
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i)
      if (std::memcmp(bytes.data() + i, "OggS", 4) == 0) keep = i;
  WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(keep)));
  plat::AudioShutdown();
  plat::AudioInit("null");
  auto ch = plat::PlaySound(s);
  const auto out = Left(Mix(kFrames * 3));
  EXPECT_EQ(plat::ChannelPlaying(ch), c.Loop && !c.CutToHeader);
  if (!c.CutToHeader) {
    // What is left plays as it did before the cut.
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 4000), whole);
  }
  if (!c.Loop || c.CutToHeader)
    EXPECT_EQ(out.back(), 0) << "the sound has ended";
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamedFileCut,
                         ::testing::Values(CutCase{"WavCut", false, false, false},
                                           CutCase{"WavCutLooped", false, true, false},
                                           CutCase{"WavHeaderOnly", false, true, true},
                                           CutCase{"OggCut", true, false, false},
                                           CutCase{"OggCutLooped", true, true, false},
                                           CutCase{"OggHeaderOnly", true, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A streamed sound's file replaced after loading by one of another layout (channels or
// rate), found when a channel opens it or when a looped sound starts it again: the
// sound ends there, silent, rather than reading the new frames with the old layout.
struct LayoutCase {
  const char* Name;
  bool Ogg;
  int Channels, Rate;        // the file loaded
  int NewChannels, NewRate;  // the file found later
  int NewFrames;
  bool AtTheLoop;  // replaced while playing, found when the loop starts it again
};

class StreamedLayoutChange : public AudioTest,
                             public ::testing::WithParamInterface<LayoutCase> {};

std::vector<uint8_t> Tone(bool ogg, int channels, int rate, int frames) {
  if (ogg) return EncodeOgg(channels, rate, frames, [&](int, int i) { return Sine(i, 441, rate); });
  std::vector<int16_t> samples(std::size_t(frames) * std::size_t(channels));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i % 1000 + 1);
  return Wav(samples, channels, rate);
}

TEST_P(StreamedLayoutChange, EndsTheSoundSilently) {
  const LayoutCase& c = GetParam();
  qtest::TempDir dir;
  const std::string path = dir / (c.Ogg ? "track.ogg" : "track.wav");
  constexpr int kFrames = 20000;  // several decoding windows, so the loop reopens the file
  WriteBytes(path, Tone(c.Ogg, c.Channels, c.Rate, kFrames));
  auto s = plat::LoadStreamedSound(path, plat::SOUND_LOOP);
  ASSERT_TRUE(s);
  const std::vector<uint8_t> replacement = Tone(c.Ogg, c.NewChannels, c.NewRate, c.NewFrames);
  ASSERT_FALSE(replacement.empty());
  plat::ChannelPtr ch;
  if (c.AtTheLoop) {
    ch = plat::PlaySound(s);
    Mix(kFrames / 2);
    ASSERT_TRUE(plat::ChannelPlaying(ch));
    WriteBytes(path, replacement);  // the same file, rewritten in place
    Mix(kFrames * 3);               // past the end: the loop starts the file again
  } else {
    WriteBytes(path, replacement);
    ch = plat::PlaySound(s);
    // What the stream delivers, not what the mix makes of it: a file of another layout
    // gives the channel nothing (one mono sample taken for a stereo frame was read
    // past its end, and the mix still came out silent).
    EXPECT_EQ(plat::ChannelStreamSamples(ch), 0u) << "the new file was decoded";
    const auto out = Mix(kFrames);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), std::ptrdiff_t(out.size()))
        << "nothing of the new file is heard";
  }
  EXPECT_FALSE(plat::ChannelPlaying(ch));
  EXPECT_EQ(plat::ChannelStreamSamples(ch), 0u) << "the new file was decoded";
  const auto after = Mix(100);
  EXPECT_EQ(std::count(after.begin(), after.end(), 0), std::ptrdiff_t(after.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamedLayoutChange,
    ::testing::Values(LayoutCase{"StereoWavNowOneMonoFrame", false, 2, 44100, 1, 44100, 1, false},
                      LayoutCase{"MonoWavNowHalfTheRate", false, 1, 44100, 1, 22050, 20000, false},
                      LayoutCase{"StereoOggNowMono", true, 2, 44100, 1, 44100, 20000, false},
                      LayoutCase{"StereoWavNowMonoAtTheLoop", false, 2, 44100, 1, 44100, 20000, true},
                      LayoutCase{"MonoOggNowStereoAtTheLoop", true, 1, 44100, 2, 44100, 20000, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A sound or tune whose file is a named pipe or a link to an endless device is refused
// at once by every loader, and a streamed sound whose file became one since it loaded
// ends as it starts: nothing waits (a cue waited with the audio lock held) and nothing
// reads on. Each case runs bounded, so a wait or an endless read fails here.
enum class TSoundFile { Pipe, LinkToZero, LinkToRandom };
enum class TSoundLoad { Whole, Streamed, CueAfterSwap };
struct HostileSoundCase {
  const char* Name;
  TSoundFile File;
  TSoundLoad Load;
};

class HostileSoundFile : public AudioTest,
                         public ::testing::WithParamInterface<HostileSoundCase> {};

TEST_P(HostileSoundFile, IsRefusedWithoutWaitingOrReadingOn) {
  const HostileSoundCase& c = GetParam();
  qtest::TempDir dir;
  const std::string path = dir / "tune.wav";
  plat::SoundPtr loaded;
  if (c.Load == TSoundLoad::CueAfterSwap) {
    WriteBytes(path, Tone(false, 2, 44100, 20000));
    loaded = plat::LoadStreamedSound(path, plat::SOUND_LOOP);
    ASSERT_TRUE(loaded);
    std::filesystem::remove(path);
  }
  switch (c.File) {
    case TSoundFile::Pipe:
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      break;
    case TSoundFile::LinkToZero:
      std::filesystem::create_symlink("/dev/zero", path);
      break;
    case TSoundFile::LinkToRandom:
      std::filesystem::create_symlink("/dev/urandom", path);
      break;
  }
  const qtest::TBoundedRun run = qtest::Run_Bounded(
      [&] {
        switch (c.Load) {
          case TSoundLoad::Whole:
            return plat::LoadSound(path) ? 1 : 0;
          case TSoundLoad::Streamed:
            return plat::LoadStreamedSound(path) ? 1 : 0;
          case TSoundLoad::CueAfterSwap:
            break;
        }
        const plat::ChannelPtr ch = plat::PlaySound(loaded);
        const auto out = Mix(4096);
        const bool silent = std::count(out.begin(), out.end(), 0) == std::ptrdiff_t(out.size());
        return silent && !plat::ChannelPlaying(ch) ? 0 : 2;
      },
      10);
  EXPECT_EQ(run.How, qtest::TBounded::Done) << run.What();
  EXPECT_EQ(run.Code, 0) << (run.Code == 1 ? "loaded" : "the channel played");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileSoundFile,
    ::testing::Values(
        HostileSoundCase{"PipeLoadedWhole", TSoundFile::Pipe, TSoundLoad::Whole},
        HostileSoundCase{"PipeStreamed", TSoundFile::Pipe, TSoundLoad::Streamed},
        HostileSoundCase{"PipeCuedAfterTheTuneLoaded", TSoundFile::Pipe, TSoundLoad::CueAfterSwap},
        HostileSoundCase{"DevZeroLoadedWhole", TSoundFile::LinkToZero, TSoundLoad::Whole},
        HostileSoundCase{"DevZeroStreamed", TSoundFile::LinkToZero, TSoundLoad::Streamed},
        HostileSoundCase{"DevUrandomLoadedWhole", TSoundFile::LinkToRandom, TSoundLoad::Whole},
        HostileSoundCase{"DevUrandomCuedAfterTheTuneLoaded", TSoundFile::LinkToRandom,
                         TSoundLoad::CueAfterSwap}),
    [](const auto& info) { return std::string(info.param.Name); });

// Chained Ogg streams may change their layout at a link: only the first link's
// samples are used rather than mixing mono and stereo data together.
TEST_F(AudioTest, ChainedOggStopsWhereTheLayoutChanges) {
  auto mono = EncodeOgg(
      1, 44100, 3000, [](int, int i) { return Sine(i, 441, 44100); }, 1);
  auto stereo = EncodeOgg(
      2, 44100, 5000, [](int, int i) { return Sine(i, 441, 44100); }, 2);
  auto chained = mono;
  chained.insert(chained.end(), stereo.begin(), stereo.end());
  auto s = plat::LoadSound(chained);
  ASSERT_TRUE(s);
  auto ch = plat::PlaySound(s);
  Mix(3000);
  EXPECT_FALSE(plat::ChannelPlaying(ch));

  qtest::TempDir dir;
  WriteBytes(dir / "chain.ogg", chained);
  auto streamed = plat::LoadStreamedSound(dir / "chain.ogg");
  ASSERT_TRUE(streamed);
  auto sch = plat::PlaySound(streamed);
  Mix(3000);
  EXPECT_FALSE(plat::ChannelPlaying(sch));
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, unreflected, from 0.
uint32_t OggCrc(const uint8_t* p, std::size_t n) {
  uint32_t crc = 0;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= uint32_t(p[i]) << 24;
    for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

TEST_F(AudioTest, OggWithoutSoundOrWithAnImpossibleLength) {
  qtest::TempDir dir;
  // Headers only: the first read decodes nothing at all.
  auto tone = EncodeOgg(1, 22050, 44100, [](int, int i) { return Sine(i, 440, 22050); });
  auto silent = EncodeOgg(1, 22050, 0, [](int, int) { return 0.0f; });
  WriteBytes(dir / "silent.ogg", silent);
  EXPECT_EQ(plat::LoadSound(silent), nullptr);
  EXPECT_EQ(plat::LoadStreamedSound(dir / "silent.ogg"), nullptr);

  // The last page claims 2^62 frames; the page stays well-formed.
  std::size_t last = 0;
  for (std::size_t i = 0; i + 27 <= tone.size(); ++i)
    if (std::memcmp(tone.data() + i, "OggS", 4) == 0) last = i;
  ASSERT_GT(last, 0u);
  const std::size_t segments = tone[last + 26];
  std::size_t pageLen = 27 + segments;
  for (std::size_t k = 0; k < segments; ++k) pageLen += tone[last + 27 + k];
  for (int k = 0; k < 8; ++k) tone[last + 6 + k] = k == 7 ? 0x40 : 0;
  for (int k = 0; k < 4; ++k) tone[last + 22 + k] = 0;
  const uint32_t crc = OggCrc(tone.data() + last, pageLen);
  for (int k = 0; k < 4; ++k) tone[last + 22 + k] = uint8_t(crc >> (8 * k));
  WriteBytes(dir / "endless.ogg", tone);
  auto s = plat::LoadStreamedSound(dir / "endless.ogg");
  ASSERT_TRUE(s);
  EXPECT_EQ(plat::SoundLengthSeconds(s), 0.0) << "an impossible length counts as unknown";
}

}  // namespace

}  // namespace audio_load_test
