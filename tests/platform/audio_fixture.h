// Sound fixtures made in the test (WAV bytes, Ogg Vorbis encoded on the spot) and a
// mixer fixture on the silent device.
#pragma once
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace audiotest {

// Low byte first, as WAV files store numbers; bits above the sixteenth are dropped.
inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
// Low half first, so 0x11223344 becomes 44 33 22 11.
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters without a terminator, so the tag must have at least four.
inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

// A "fmt " chunk body.
inline std::vector<uint8_t> FmtBody(int tag, int channels, int rate, int bits,
                                    int blockAlign = -1) {
  std::vector<uint8_t> f;
  // Left at -1, the block size follows from the format: stereo at 16 bits gives 2 * 16 / 8 = 4
  // bytes a frame. A caller can pass another value to make a header that contradicts itself.
  if (blockAlign < 0) blockAlign = channels * bits / 8;
  Put16(f, uint16_t(tag == 0xFFFE ? 0xFFFE : tag));
  Put16(f, uint16_t(channels));
  Put32(f, uint32_t(rate));
  Put32(f, uint32_t(rate * blockAlign));
  Put16(f, uint16_t(blockAlign));
  Put16(f, uint16_t(bits));
  return f;
}

// A claimed size replaces the real one in the header only; the body is written whole either way.
// This is how chunks that promise more than they hold are made.
inline std::vector<uint8_t> Chunk(const char* tag, const std::vector<uint8_t>& body,
                                  int64_t claimed = -1) {
  std::vector<uint8_t> c;
  PutTag(c, tag);
  Put32(c, uint32_t(claimed < 0 ? int64_t(body.size()) : claimed));
  c.insert(c.end(), body.begin(), body.end());
  // Chunks start on even offsets. The padding byte is not counted in the size: a body of 3 bytes
  // says 3 and takes up 4.
  if (body.size() & 1) c.push_back(0);
  return c;
}

inline std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  // Holds the place of the size, which is known only after the chunks are in. It counts what
  // follows the first 8 bytes.
  Put32(b, 0);
  PutTag(b, "WAVE");
  for (auto& c : chunks) b.insert(b.end(), c.begin(), c.end());
  uint32_t size = uint32_t(b.size() - 8);
  std::memcpy(&b[4], &size, 4);
  return b;
}

// Samples (16-bit values) stored as 8, 16, 24 or 32-bit PCM, or 32-bit float (bits 0).
inline std::vector<uint8_t> DataBody(const std::vector<int16_t>& samples, int bits) {
  std::vector<uint8_t> d;
  for (int16_t s : samples) {
    switch (bits) {
      case 8:
        // 8-bit WAV samples are unsigned around 128: 2560 becomes 10 + 128 = 138. The low byte is
        // lost, so only multiples of 256 survive the trip unchanged.
        d.push_back(uint8_t((s >> 8) + 128));
        break;
      case 16:
        Put16(d, uint16_t(s));
        break;
      case 24:
        // The 16-bit value fills the upper two of the three bytes, keeping its loudness.
        d.push_back(0);
        Put16(d, uint16_t(s));
        break;
      case 32:
        Put32(d, uint32_t(int32_t(s) * 65536));
        break;
      default: {
        float f = float(s) / 32767.0f;
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Put32(d, u);
      }
    }
  }
  return d;
}

// A plain 16-bit PCM WAV.
inline std::vector<uint8_t> Wav(const std::vector<int16_t>& samples, int channels = 1,
                                int rate = 44100) {
  return Riff(
      {Chunk("fmt ", FmtBody(1, channels, rate, 16)), Chunk("data", DataBody(samples, 16))});
}

inline plat::SoundPtr WavSound(const std::vector<int16_t>& samples, int flags = 0, int channels = 1,
                               int rate = 44100) {
  return plat::LoadSound(Wav(samples, channels, rate), flags);
}

// Encodes frames of f(channel, frame) (-1..1) as an Ogg Vorbis stream.
inline std::vector<uint8_t> EncodeOgg(int channels, int rate, int frames,
                                      const std::function<float(int, int)>& f, int serial = 1) {
  // The result stays empty if the encoder refuses the channel count or rate.
  std::vector<uint8_t> out;
  auto append = [&](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The serial number tells streams apart when several are joined into one file, so joined streams
  // need different ones.
  ogg_stream_init(&os, serial);
  ogg_packet h1, h2, h3;
  vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
  // A decoder needs these three headers first, in this order. The flush below puts them out even
  // if their page is not full, so the sound starts on a page of its own.
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_stream_packetin(&os, &h3);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) append(og);
  int done = 0;
  bool eos = false, closed = false;
  while (!eos) {
    if (done < frames) {
      // Feeds at most 1024 frames at a time: 2000 frames go in as 1024 and 976.
      int n = std::min(1024, frames - done);
      float** buf = vorbis_analysis_buffer(&vd, n);
      for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i) buf[c][i] = f(c, done + i);
      vorbis_analysis_wrote(&vd, n);
      done += n;
    } else if (!closed) {
      // Writing zero frames tells the encoder that the input has ended, and must happen once. With
      // no frames asked for, this is the first step.
      vorbis_analysis_wrote(&vd, 0);
      closed = true;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          append(og);
          // The outer loop ends on the page that carries the end mark, not when the input runs
          // out, since the encoder still holds frames back.
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // Clears in reverse order of setup; the encoder state refers to vi, so vi goes last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

inline float Sine(int frame, double hz, int rate, float amp = 0.5f) {
  return amp * float(std::sin(2.0 * M_PI * hz * frame / rate));
}

inline std::vector<int16_t> Mix(int frames) {
  // Filled with a nonzero value so that frames the mixer leaves untouched cannot pass for silence.
  std::vector<int16_t> out(std::size_t(frames) * 2, 12345);
  plat::MixAudio(out.data(), frames);
  return out;
}

inline std::vector<int16_t> Left(const std::vector<int16_t>& mixed) {
  std::vector<int16_t> l;
  // Mixed frames are interleaved left, right, so the left side has the even positions.
  for (std::size_t i = 0; i < mixed.size(); i += 2) l.push_back(mixed[i]);
  return l;
}

// Every test starts on a fresh silent device with an empty log.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shuts down first so that channels from an earlier device cannot play into this test.
    plat::AudioShutdown();
    ASSERT_TRUE(plat::AudioInit("null"));
    plat::ClearAudioLog();
  }
  void TearDown() override {
    plat::AudioShutdown();
    plat::SetAudioLogFile("");
    plat::ClearAudioLog();
  }
};

}  // namespace audiotest
