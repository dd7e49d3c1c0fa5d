// Inside the audio layer: the loaded-sound record and the decoders that fill it.
// Only platform/audio*.cpp include this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace plat {

// Decoded sample data: interleaved signed 16-bit, one or two channels.
struct TPcm {
  int Channels = 0;
  int Rate = 0;
  int64_t Frames = 0;
  std::vector<int16_t> Samples;
};

class TSound {
 public:
  std::string Name;
  bool Loop = false;
  int Channels = 0;
  int Rate = 0;
  int64_t Frames = 0;
  // Either the whole decoded sound...
  std::vector<int16_t> Pcm;
  // ...or the compressed Ogg bytes, decoded by each channel as it plays.
  std::shared_ptr<const std::vector<uint8_t>> Ogg;
  bool Streamed() const { return Ogg != nullptr; }
};

namespace audio_detail {

// Sounds longer than this (in samples, all channels) are refused when decoded whole.
constexpr int64_t kMaxDecodedSamples = int64_t(1) << 26;
constexpr int kMaxSampleRate = 384000;

bool IsWav(const uint8_t* data, std::size_t size);
bool IsOgg(const uint8_t* data, std::size_t size);
// Both give false, leaving pcm empty, for anything they cannot decode completely.
bool DecodeWav(const uint8_t* data, std::size_t size, TPcm& pcm);
bool DecodeOgg(const uint8_t* data, std::size_t size, TPcm& pcm);

// An Ogg Vorbis decoder over bytes in memory, read a piece at a time.
class TOggStream {
 public:
  TOggStream();
  ~TOggStream();
  TOggStream(const TOggStream&) = delete;
  TOggStream& operator=(const TOggStream&) = delete;

  // Opens (or reopens from the start). False when the bytes are not a usable stream.
  bool Open(std::shared_ptr<const std::vector<uint8_t>> bytes);
  int Channels() const { return channels_; }
  int Rate() const { return rate_; }
  int64_t TotalFrames() const { return total_; }
  // Appends up to maxFrames decoded frames to out; returns how many (0 at the end
  // or on a decoding error).
  int Read(std::vector<int16_t>& out, int maxFrames);
  bool Failed = false;  // the last Read ended on damaged data
  struct TState;

 private:
  void Close();
  std::unique_ptr<TState> s_;
  int channels_ = 0, rate_ = 0;
  int64_t total_ = 0;
};

}  // namespace audio_detail
}  // namespace plat
