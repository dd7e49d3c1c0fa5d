// Sound file decoders: RIFF WAV (PCM 8/16/24/32-bit, 32-bit float) and Ogg Vorbis.
#include "platform/audio_decode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace plat::audio_detail {

namespace {

uint16_t Le16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

enum : uint16_t { kWavPcm = 1, kWavFloat = 3, kWavExtensible = 0xFFFE };

int16_t ToSample(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    uint32_t u = Le32(p);
    std::memcpy(&f, &u, 4);
    if (!(f == f)) return 0;  // NaN
    f = std::clamp(f, -1.0f, 1.0f);
    return int16_t(std::lrint(f * 32767.0f));
  }
  switch (bits) {
    case 8:
      return int16_t((int(p[0]) - 128) * 256);
    case 16:
      return int16_t(Le16(p));
    case 24:
      return int16_t(Le16(p + 1));
    default:
      return int16_t(Le16(p + 2));  // 32
  }
}

}  // namespace

bool IsWav(const uint8_t* data, std::size_t size) {
  return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

bool IsOgg(const uint8_t* data, std::size_t size) {
  return size >= 4 && std::memcmp(data, "OggS", 4) == 0;
}

namespace {

// What a WAV file's chunks say, checked as a decoder needs it.
struct TWavLayout {
  uint16_t Channels = 0, BlockAlign = 0, Bits = 0;
  uint32_t Rate = 0;
  bool Float = false;
  uint64_t DataPos = 0;
  int64_t Frames = 0;
};

// Reads n bytes at pos of the file; false when they are not all there.
using TReadAt = std::function<bool(uint64_t pos, uint8_t* buf, std::size_t n)>;

// Walks the chunks of a WAV file of `size` bytes for its format and its samples.
bool ParseWav(const TReadAt& readAt, uint64_t size, TWavLayout& out) {
  uint8_t head[12];
  if (size < 12 || !readAt(0, head, 12) || !IsWav(head, 12)) return false;
  bool haveFmt = false, haveData = false;
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  uint64_t dataPos = 0, dataLen = 0;
  uint64_t pos = 12;
  // Guard: chunk sizes come from the file; every one is checked against the bytes
  // that are really there before it is read or skipped.
  while (size - pos >= 8) {
    uint8_t chunk[8];
    if (!readAt(pos, chunk, 8)) return false;
    uint64_t len = Le32(chunk + 4);
    uint64_t body = pos + 8;
    uint64_t avail = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFmt) {
      if (len < 16 || len > avail) return false;
      uint8_t f[26];
      if (!readAt(body, f, std::size_t(std::min<uint64_t>(len, 26)))) return false;
      tag = Le16(f);
      channels = Le16(f + 2);
      rate = Le32(f + 4);
      blockAlign = Le16(f + 12);
      bits = Le16(f + 14);
      if (tag == kWavExtensible) {
        if (len < 26) return false;
        tag = Le16(f + 24);  // first two bytes of the sub-format GUID
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      // Writers that stream often leave the size too large (or 0xFFFFFFFF): keep
      // what is there.
      dataPos = body;
      dataLen = std::min<uint64_t>(len, avail);
      haveData = true;
    }
    if (len > avail) break;
    pos = body + len + (len & 1);
    if (pos > size) break;
  }
  if (!haveFmt || !haveData) return false;
  bool isFloat = tag == kWavFloat;
  if (!(tag == kWavPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) &&
      !(isFloat && bits == 32))
    return false;
  if (channels < 1 || channels > 2) return false;
  if (rate < 1 || rate > uint32_t(kMaxSampleRate)) return false;
  // Guard: a block size that disagrees with channels and sample size would read
  // samples out of step (or past the data).
  if (blockAlign != channels * (bits / 8)) return false;
  int64_t frames = int64_t(dataLen / blockAlign);
  if (frames < 1 || frames * channels > kMaxDecodedSamples) return false;
  out.Channels = channels;
  out.BlockAlign = blockAlign;
  out.Bits = bits;
  out.Rate = rate;
  out.Float = isFloat;
  out.DataPos = dataPos;
  out.Frames = frames;
  return true;
}

void ToSamples(const uint8_t* p, std::size_t count, int bits, bool isFloat, int16_t* out) {
  const int bytes = bits / 8;
  for (std::size_t i = 0; i < count; ++i, p += bytes) out[i] = ToSample(p, bits, isFloat);
}

}  // namespace

bool DecodeWav(const uint8_t* data, std::size_t size, TPcm& pcm) {
  pcm = TPcm{};
  TWavLayout w;
  const TReadAt inMemory = [&](uint64_t pos, uint8_t* buf, std::size_t n) {
    if (pos > size || n > size - pos) return false;
    std::memcpy(buf, data + pos, n);
    return true;
  };
  if (!ParseWav(inMemory, size, w)) return false;
  pcm.Channels = w.Channels;
  pcm.Rate = int(w.Rate);
  pcm.Frames = w.Frames;
  pcm.Samples.resize(std::size_t(w.Frames * w.Channels));
  ToSamples(data + w.DataPos, pcm.Samples.size(), w.Bits, w.Float, pcm.Samples.data());
  return true;
}

// ---- WAV from a file ----

bool TWavStream::Open(StreamPtr file) {
  file_ = std::move(file);
  channels_ = rate_ = 0;
  total_ = done_ = 0;
  ended_ = false;
  Failed = false;
  if (!file_) return false;
  const int64_t size = file_->Size();
  if (size < 0) return false;
  TStream& f = *file_;
  const TReadAt fromFile = [&](uint64_t pos, uint8_t* buf, std::size_t n) {
    return f.Seek(int64_t(pos)) == int64_t(pos) && f.Read(buf, n) == n;
  };
  TWavLayout w;
  if (!ParseWav(fromFile, uint64_t(size), w)) return false;
  if (f.Seek(int64_t(w.DataPos)) != int64_t(w.DataPos)) return false;
  channels_ = w.Channels;
  rate_ = int(w.Rate);
  total_ = w.Frames;
  bits_ = w.Bits;
  blockAlign_ = w.BlockAlign;
  float_ = w.Float;
  return true;
}

int TWavStream::Read(std::vector<int16_t>& out, int maxFrames) {
  if (!file_ || ended_ || maxFrames <= 0 || channels_ == 0) return 0;
  const int64_t want = std::min<int64_t>(maxFrames, total_ - done_);
  if (want <= 0) {
    ended_ = true;
    return 0;
  }
  buf_.resize(std::size_t(want) * std::size_t(blockAlign_));
  std::size_t got = 0;
  while (got < buf_.size()) {
    const std::size_t n = file_->Read(buf_.data() + got, buf_.size() - got);
    if (n == 0) break;
    got += n;
  }
  const int frames = int(got / std::size_t(blockAlign_));
  // Guard: the file was checked when it was loaded but may have been cut short since;
  // the sound ends where its samples end.
  if (got < buf_.size()) {
    ended_ = true;
    Failed = true;
  }
  if (frames == 0) return 0;
  const std::size_t at = out.size();
  out.resize(at + std::size_t(frames) * std::size_t(channels_));
  ToSamples(buf_.data(), std::size_t(frames) * std::size_t(channels_), bits_, float_,
            out.data() + at);
  done_ += frames;
  return frames;
}

// ---- Ogg Vorbis ----

struct TOggStream::TState {
  StreamPtr File;
  OggVorbis_File Vf{};
  bool Open = false;
  int Link = 0;
  bool Ended = false;
  std::vector<char> Buf;
};

namespace {

std::size_t FileRead(void* ptr, std::size_t size, std::size_t nmemb, void* source) {
  auto* s = static_cast<TOggStream::TState*>(source);
  if (size == 0 || nmemb == 0) return 0;
  std::size_t got = 0;
  auto* out = static_cast<uint8_t*>(ptr);
  while (got < size * nmemb) {
    const std::size_t n = s->File->Read(out + got, size * nmemb - got);
    if (n == 0) break;
    got += n;
  }
  return got / size;
}

constexpr int64_t kMaxFramesPerByte = 4096;

// The sound's length: the granule position of the last page of the first logical
// stream (0 when none is found). Read from the end, a window at a time, so that
// opening needs no scan of the whole file.
int64_t LastGranule(TStream& f) {
  const int64_t size = f.Size();
  uint8_t first[27];
  if (size < 27 || f.Seek(0) != 0 || f.Read(first, 27) != 27) return 0;
  const uint32_t serial = Le32(first + 14);
  constexpr int64_t kWindow = 65536;
  std::vector<uint8_t> buf;
  for (int64_t end = size - 27 + 1; end > 0;) {
    const int64_t start = std::max<int64_t>(0, end - kWindow);
    // The window reaches far enough past `end` for a page header starting before it.
    const int64_t stop = std::min(size, end + 26);
    buf.resize(std::size_t(stop - start));
    if (f.Seek(start) != start || f.Read(buf.data(), buf.size()) != buf.size()) return 0;
    for (int64_t at = end; at-- > start;) {
      const uint8_t* p = buf.data() + (at - start);
      if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || Le32(p + 14) != serial) continue;
      int64_t g = int64_t(uint64_t(Le32(p + 6)) | (uint64_t(Le32(p + 10)) << 32));
      // Guard: the granule comes from the file and can claim years of sound. A Vorbis
      // packet of at least one byte gives at most 4096 frames, so a length beyond that
      // per byte present is impossible and counts as unknown.
      if (g > size * kMaxFramesPerByte) return 0;
      if (g >= 0) return g;
    }
    end = start;
  }
  return 0;
}

}  // namespace

TOggStream::TOggStream() = default;
TOggStream::~TOggStream() {
  Close();
}

void TOggStream::Close() {
  if (s_ && s_->Open) ov_clear(&s_->Vf);
  s_.reset();
}

bool TOggStream::Open(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  if (!bytes) return false;
  bytes_ = std::move(bytes);
  return Open(CreateStaticStream(bytes_->data(), bytes_->size()));
}

bool TOggStream::Open(StreamPtr file) {
  Close();
  file_ = std::move(file);
  channels_ = rate_ = 0;
  total_ = 0;
  Failed = false;
  uint8_t magic[4];
  if (!file_ || file_->Seek(0) != 0 || file_->Read(magic, 4) != 4 || !IsOgg(magic, 4) ||
      file_->Seek(0) != 0)
    return false;
  s_ = std::make_unique<TState>();
  s_->File = file_;
  // Read front to back only: chained streams then decode link by link, in order.
  ov_callbacks cb{FileRead, nullptr, nullptr, nullptr};
  if (ov_open_callbacks(s_.get(), &s_->Vf, nullptr, 0, cb) != 0) {
    s_.reset();  // vorbisfile has already cleared it
    return false;
  }
  s_->Open = true;
  vorbis_info* vi = ov_info(&s_->Vf, -1);
  if (!vi || vi->channels < 1 || vi->channels > 2 || vi->rate < 1 || vi->rate > kMaxSampleRate) {
    Close();
    return false;
  }
  channels_ = vi->channels;
  rate_ = int(vi->rate);
  s_->Link = 0;
  // The decoder reads on from where it stopped; the length is read from the end.
  const int64_t at = file_->Pos();
  total_ = LastGranule(*file_);
  if (at < 0 || file_->Seek(at) != at) {
    Close();
    return false;
  }
  return true;
}

int TOggStream::Read(std::vector<int16_t>& out, int maxFrames) {
  if (!s_ || s_->Ended || maxFrames <= 0) return 0;
  const int frameBytes = 2 * channels_;
  s_->Buf.resize(std::size_t(maxFrames) * frameBytes);
  int got = 0;
  int holes = 0;
  const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
  while (got < maxFrames) {
    int link = 0;
    long n = ov_read(&s_->Vf, s_->Buf.data() + got * frameBytes, (maxFrames - got) * frameBytes,
                     bigEndian, 2, 1, &link);
    if (n == OV_HOLE && ++holes < 64) continue;  // a gap in the data: decoding goes on
    if (n <= 0) {
      s_->Ended = true;
      Failed = n < 0;
      break;
    }
    if (link != s_->Link) {
      // Guard: a chained stream may change its channel count or rate at a link;
      // mixing those samples with the first link's layout would garble them.
      vorbis_info* vi = ov_info(&s_->Vf, link);
      if (!vi || vi->channels != channels_ || vi->rate != rate_) {
        s_->Ended = true;
        break;
      }
      s_->Link = link;
    }
    got += int(n / frameBytes);
  }
  // Guard: with nothing decoded, `out` may still have no buffer at all; copying
  // zero bytes to a null pointer is undefined.
  if (got == 0) return 0;
  std::size_t at = out.size();
  out.resize(at + std::size_t(got) * channels_);
  std::memcpy(out.data() + at, s_->Buf.data(), std::size_t(got) * frameBytes);
  return got;
}

bool DecodeOgg(const uint8_t* data, std::size_t size, TPcm& pcm) {
  pcm = TPcm{};
  TOggStream st;
  if (!data || !st.Open(CreateStaticStream(data, size))) return false;
  pcm.Channels = st.Channels();
  pcm.Rate = st.Rate();
  // Guard: the length comes from the file; reserve no more than a sound may hold.
  int64_t want = std::min<int64_t>(st.TotalFrames() * pcm.Channels, int64_t(1) << 22);
  pcm.Samples.reserve(std::size_t(std::max<int64_t>(want, 0)));
  while (st.Read(pcm.Samples, 4096) > 0) {
    // Guard: a few kilobytes of Vorbis can describe hours of silence.
    if (int64_t(pcm.Samples.size()) > kMaxDecodedSamples) break;
  }
  if (st.Failed || pcm.Samples.empty() || int64_t(pcm.Samples.size()) > kMaxDecodedSamples) {
    pcm = TPcm{};
    return false;
  }
  pcm.Frames = int64_t(pcm.Samples.size()) / pcm.Channels;
  return true;
}

}  // namespace plat::audio_detail
