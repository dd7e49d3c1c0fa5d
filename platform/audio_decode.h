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
  // ...or its file (Ogg Vorbis or WAV), checked when it was loaded and read and
  // decoded a piece at a time by each channel as it plays.
  enum class TStreamKind { None, Ogg, Wav };
  TStreamKind Stream = TStreamKind::None;
  std::string Url;
  bool Streamed() const { return Stream != TStreamKind::None; }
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

// A decoder that reads its file a piece at a time.
class TSoundStream {
 public:
  virtual ~TSoundStream() = default;
  // Opens the file from its start. False when it is not a usable sound.
  virtual bool Open(StreamPtr file) = 0;
  // Back to the start of the file it was opened on.
  bool Restart() { return file_ && Open(file_); }
  int Channels() const { return channels_; }
  int Rate() const { return rate_; }
  int64_t TotalFrames() const { return total_; }
  // Appends up to maxFrames decoded frames to out; returns how many (0 at the end
  // or on a decoding or reading error).
  virtual int Read(std::vector<int16_t>& out, int maxFrames) = 0;
  bool Failed = false;  // the last Read ended on damaged or missing data

 protected:
  StreamPtr file_;
  int channels_ = 0, rate_ = 0;
  int64_t total_ = 0;
};

// Ogg Vorbis, read front to back.
class TOggStream : public TSoundStream {
 public:
  TOggStream();
  ~TOggStream() override;
  TOggStream(const TOggStream&) = delete;
  TOggStream& operator=(const TOggStream&) = delete;

  bool Open(StreamPtr file) override;
  // Over bytes in memory.
  bool Open(std::shared_ptr<const std::vector<uint8_t>> bytes);
  int Read(std::vector<int16_t>& out, int maxFrames) override;
  struct TState;

 private:
  void Close();
  std::unique_ptr<TState> s_;
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

// A WAV file's samples, in the formats DecodeWav takes, with the same checks.
class TWavStream : public TSoundStream {
 public:
  bool Open(StreamPtr file) override;
  int Read(std::vector<int16_t>& out, int maxFrames) override;

 private:
  int bits_ = 0, blockAlign_ = 0;
  bool float_ = false;
  int64_t done_ = 0;
  bool ended_ = false;
  std::vector<uint8_t> buf_;
};

}  // namespace audio_detail
}  // namespace plat
