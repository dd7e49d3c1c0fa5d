// Sound file decoders: RIFF WAV (PCM 8/16/24/32-bit, 32-bit float) and Ogg Vorbis.
#include "platform/audio_decode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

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

bool DecodeWav(const uint8_t* data, std::size_t size, TPcm& pcm) {
  pcm = TPcm{};
  if (!IsWav(data, size)) return false;
  bool haveFmt = false, haveData = false;
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  std::size_t dataPos = 0, dataLen = 0;
  std::size_t pos = 12;
  // Guard: chunk sizes come from the file; every one is checked against the bytes
  // that are really there before it is read or skipped.
  while (size - pos >= 8) {
    const uint8_t* chunk = data + pos;
    uint64_t len = Le32(chunk + 4);
    std::size_t body = pos + 8;
    std::size_t avail = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFmt) {
      if (len < 16 || len > avail) return false;
      const uint8_t* f = data + body;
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
      dataLen = std::size_t(std::min<uint64_t>(len, avail));
      haveData = true;
    }
    if (len > avail) break;
    pos = body + std::size_t(len) + (len & 1);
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
  pcm.Channels = channels;
  pcm.Rate = int(rate);
  pcm.Frames = frames;
  pcm.Samples.resize(std::size_t(frames * channels));
  const uint8_t* p = data + dataPos;
  int bytes = bits / 8;
  for (auto& s : pcm.Samples) {
    s = ToSample(p, bits, isFloat);
    p += bytes;
  }
  return true;
}

// ---- Ogg Vorbis over memory ----

struct TOggStream::TState {
  std::shared_ptr<const std::vector<uint8_t>> Bytes;
  std::size_t Pos = 0;
  OggVorbis_File Vf{};
  bool Open = false;
  int Link = 0;
  bool Ended = false;
  std::vector<char> Buf;
};

namespace {

std::size_t MemRead(void* ptr, std::size_t size, std::size_t nmemb, void* source) {
  auto* s = static_cast<TOggStream::TState*>(source);
  if (size == 0) return 0;
  std::size_t left = s->Bytes->size() - s->Pos;
  std::size_t n = std::min(nmemb, left / size);
  std::memcpy(ptr, s->Bytes->data() + s->Pos, n * size);
  s->Pos += n * size;
  return n;
}

constexpr int64_t kMaxFramesPerByte = 4096;

// The sound's length: the granule position of the last page of the first logical
// stream (0 when none is found). Read from the end so that opening needs no scan.
int64_t LastGranule(const std::vector<uint8_t>& b) {
  if (b.size() < 27) return 0;
  const uint32_t serial = Le32(b.data() + 14);
  for (std::size_t i = b.size() - 27 + 1; i-- > 0;) {
    const uint8_t* p = b.data() + i;
    if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || Le32(p + 14) != serial) continue;
    int64_t g = int64_t(uint64_t(Le32(p + 6)) | (uint64_t(Le32(p + 10)) << 32));
    // Guard: the granule comes from the file and can claim years of sound. A Vorbis
    // packet of at least one byte gives at most 4096 frames, so a length beyond that
    // per byte present is impossible and counts as unknown.
    if (g > int64_t(b.size()) * kMaxFramesPerByte) return 0;
    if (g >= 0) return g;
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
  Close();
  channels_ = rate_ = 0;
  total_ = 0;
  Failed = false;
  if (!bytes || !IsOgg(bytes->data(), bytes->size())) return false;
  s_ = std::make_unique<TState>();
  s_->Bytes = std::move(bytes);
  // Read front to back only: chained streams then decode link by link, in order.
  ov_callbacks cb{MemRead, nullptr, nullptr, nullptr};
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
  total_ = LastGranule(*s_->Bytes);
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
  if (!st.Open(std::make_shared<const std::vector<uint8_t>>(data, data + size))) return false;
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
