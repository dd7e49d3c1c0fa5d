// The mixer: channels over loaded sounds, mixed into interleaved stereo 16-bit frames.
// With a real device SDL's callback thread pulls frames; with the silent device the
// game pulls them through AudioPump, so sounds still end and music still switches.
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

#include "platform/audio_decode.h"

namespace plat {

using audio_detail::TOggStream;
using audio_detail::TSoundStream;
using audio_detail::TWavStream;

class TChannel {
 public:
  int Number = 0;
  SoundPtr Sound;
  float Volume = 1.0f, Pan = 0.0f, Rate = 1.0f;
  bool Paused = false;    // cued, or paused while playing
  bool Finished = false;  // played to its end
  bool Logged = false;    // this sound has started on this channel
  uint64_t Pos = 0;       // in frames of the sound, 32.32 fixed point
  int64_t End = -1;       // frames that can be played; -1 while a stream has not reached it
  // A streamed sound's decoder and the decoded frames [WinStart, WinStart + Win frames).
  std::unique_ptr<TSoundStream> Stream;
  std::vector<int16_t> Win;
  int64_t WinStart = 0;
  int16_t First[2] = {0, 0};  // frame 0, for interpolating across a loop's seam
};

namespace {

constexpr int kOutputRate = 44100;
constexpr uint64_t kFracMask = 0xFFFFFFFFull;
constexpr double kOne = 4294967296.0;  // 1.0 in 32.32
constexpr int kStreamChunk = 4096;     // frames decoded at a time
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 29;

enum class TDevice { None, Null, Sdl };

struct TAudioState {
  std::mutex Mutex;  // guards every channel and the playing list
  TDevice Device = TDevice::None;
  SDL_AudioDeviceID SdlDevice = 0;
  int NextChannel = 1;
  std::vector<ChannelPtr> Playing;  // holds a started sound until it ends or is paused
  std::vector<float> Acc;
  int64_t PumpRemainder = 0;
  std::vector<TAudioLogEntry> Log;
  std::FILE* LogFile = nullptr;
};

// Never destroyed: the device thread may still call in while the program exits.
TAudioState& A() {
  static TAudioState* s = new TAudioState;
  return *s;
}

void Unlist(TAudioState& a, const ChannelPtr& ch) {
  std::erase(a.Playing, ch);
}

void ClearSound(TChannel& c) {
  c.Sound.reset();
  c.Stream.reset();
  c.Win.clear();
  c.Win.shrink_to_fit();
  c.WinStart = 0;
  c.Pos = 0;
  c.End = -1;
  c.Paused = c.Finished = false;
}

// Guard: a streamed sound's file is opened again by every channel and at every loop,
// and it may have been replaced since the sound was loaded. Its frames are read with
// the channel count and rate taken at loading, so a file that now decodes to another
// layout would be read past its end (mono read as stereo) or play garbled; such a
// sound ends instead.
bool SameLayout(const TSoundStream& st, const TSound& s) {
  return st.Channels() == s.Channels && st.Rate() == s.Rate;
}

// Makes sure frames keepFrom..idx of a streamed sound are decoded, dropping earlier
// ones. False when the stream ends before idx (End then says where).
bool StreamTo(TChannel& c, int64_t idx, int64_t keepFrom) {
  const int ch = c.Sound->Channels;
  if (keepFrom < c.WinStart) {  // looped back: decode afresh from the start
    c.Win.clear();
    c.WinStart = 0;
    if (!c.Stream->Restart() || !SameLayout(*c.Stream, *c.Sound)) {
      c.End = 0;
      return false;
    }
  }
  while (idx >= c.WinStart + int64_t(c.Win.size()) / ch) {
    int64_t have = int64_t(c.Win.size()) / ch;
    int64_t drop = std::clamp<int64_t>(keepFrom - c.WinStart, 0, have);
    if (drop > 0) {
      c.Win.erase(c.Win.begin(), c.Win.begin() + drop * ch);
      c.WinStart += drop;
    }
    if (c.Stream->Read(c.Win, kStreamChunk) == 0) {
      c.End = c.WinStart + int64_t(c.Win.size()) / ch;
      return false;
    }
  }
  return true;
}

// Reads frame idx of a channel's sound into out; false past its end. `Dry` (the silent
// device) only moves the channel on as a heard mix would: the same frames are decoded
// and dropped and the sound ends on the same frame, but no sample is read or summed.
template <bool Dry>
bool Fetch(TChannel& c, int64_t idx, int64_t keepFrom, float out[2]) {
  const TSound& s = *c.Sound;
  if (c.End >= 0 && idx >= c.End) return false;
  const int16_t* p;
  if (s.Streamed()) {
    if (!StreamTo(c, idx, keepFrom)) return false;
    if constexpr (Dry) return true;
    p = &c.Win[std::size_t((idx - c.WinStart) * s.Channels)];
  } else {
    if constexpr (Dry) return true;
    p = &s.Pcm[std::size_t(idx * s.Channels)];
  }
  out[0] = p[0];
  out[1] = s.Channels == 2 ? p[1] : p[0];
  return true;
}

// A sound loaded whole that the silent device plays: where the frames' loop below would
// leave it, worked out in one step per pass over the sound.
void SkipWhole(TChannel& c, int frames, uint64_t step) {
  const TSound& s = *c.Sound;
  const uint64_t end = uint64_t(c.End) << 32;
  while (frames > 0) {
    if (c.Pos >= end) {
      if (!s.Loop || c.End == 0) {
        c.Finished = true;
        return;
      }
      c.Pos = ((uint64_t(int64_t(c.Pos >> 32) % c.End)) << 32) | (c.Pos & kFracMask);
    }
    // Frames that still start inside the sound: ceil((end - Pos) / step).
    const uint64_t inside = (end - c.Pos + step - 1) / step;
    const uint64_t n = std::min<uint64_t>(inside, uint64_t(frames));
    c.Pos += n * step;
    frames -= int(n);
  }
  if (!s.Loop && c.Pos >= end) c.Finished = true;
}

template <bool Dry>
void MixChannel(TChannel& c, float* acc, int frames) {
  const TSound& s = *c.Sound;
  // Pan is a balance: the far side fades out, the near side stays at full volume.
  const float gl = c.Volume * std::min(1.0f, 1.0f - c.Pan);
  const float gr = c.Volume * std::min(1.0f, 1.0f + c.Pan);
  const double ratio = double(c.Rate) * s.Rate / kOutputRate;
  const uint64_t step = std::max<uint64_t>(1, uint64_t(std::llround(ratio * kOne)));
  if constexpr (Dry) {
    if (!s.Streamed()) return SkipWhole(c, frames, step);
  }
  int i = 0;
  while (i < frames) {
    int64_t idx = int64_t(c.Pos >> 32);
    if constexpr (Dry) {
      // Frames whose samples, and the next frame's unless it lies past the end, are
      // decoded already move only the position: taken all at once. (After a loop the
      // end is known while the window holds only the start again.)
      const int64_t held = c.WinStart + int64_t(c.Win.size()) / s.Channels;
      const int64_t ready = c.End >= 0 && held >= c.End ? c.End : held - 1;
      if (idx >= c.WinStart && idx < ready) {
        const uint64_t inside = ((uint64_t(ready) << 32) - c.Pos + step - 1) / step;
        const uint64_t n = std::min<uint64_t>(inside, uint64_t(frames - i));
        c.Pos += n * step;
        i += int(n);
        continue;
      }
    }
    if (c.End >= 0 && idx >= c.End) {
      if (!s.Loop || c.End == 0) {
        c.Finished = true;
        return;
      }
      idx %= c.End;
      c.Pos = (uint64_t(idx) << 32) | (c.Pos & kFracMask);
    }
    float a[2] = {}, b[2] = {};
    if (!Fetch<Dry>(c, idx, idx, a)) continue;  // a stream just found its end: wrap or finish
    if (!Fetch<Dry>(c, idx + 1, idx, b)) {
      if (s.Loop) {
        b[0] = c.First[0];
        b[1] = c.First[1];
      } else {
        b[0] = a[0];
        b[1] = a[1];
      }
    }
    if constexpr (!Dry) {
      const float frac = float(double(c.Pos & kFracMask) / kOne);
      acc[2 * i] += (a[0] + (b[0] - a[0]) * frac) * gl;
      acc[2 * i + 1] += (a[1] + (b[1] - a[1]) * frac) * gr;
    }
    c.Pos += step;
    ++i;
  }
  // A sound that has just played its last frame ends now, not at the next mix, so
  // that the playing test turns false as soon as it has been heard.
  float next[2];
  const int64_t idx = int64_t(c.Pos >> 32);
  if (!s.Loop && !Fetch<Dry>(c, idx, idx, next)) c.Finished = true;
}

// Puts a sound on a channel, paused at its start. Called with the lock held.
void CueLocked(TAudioState& a, const SoundPtr& s, const ChannelPtr& ch) {
  Unlist(a, ch);
  ClearSound(*ch);
  ch->Sound = s;
  ch->Paused = true;
  ch->Logged = false;
  if (!s->Streamed()) {
    ch->End = s->Frames;
    ch->First[0] = s->Pcm[0];
    ch->First[1] = s->Pcm[s->Channels == 2 ? 1 : 0];
    return;
  }
  if (s->Stream == TSound::TStreamKind::Ogg)
    ch->Stream = std::make_unique<TOggStream>();
  else
    ch->Stream = std::make_unique<TWavStream>();
  ch->End = -1;
  // Each channel reads the file on its own, from its start.
  StreamPtr file;
  try {
    file = ReadStream(s->Url);
  } catch (const std::exception&) {
    file = nullptr;
  }
  if (!ch->Stream->Open(file) || !SameLayout(*ch->Stream, *s) ||
      ch->Stream->Read(ch->Win, kStreamChunk) == 0) {
    ch->End = 0;  // nothing can be decoded: it ends as soon as it starts
    return;
  }
  ch->First[0] = ch->Win[0];
  ch->First[1] = ch->Win[s->Channels == 2 ? 1 : 0];
}

std::string LogLine(const TAudioLogEntry& e) {
  char buf[160];
  std::snprintf(buf, sizeof buf, " channel=%d volume=%.3f pan=%.3f rate=%.3f\n", e.Channel,
                double(e.Volume), double(e.Pan), double(e.Rate));
  return e.Name + buf;
}

void WriteLog(const TAudioLogEntry& e) {
  TAudioState& a = A();
  a.Log.push_back(e);
  if (a.LogFile) {
    std::string line = LogLine(e);
    std::fwrite(line.data(), 1, line.size(), a.LogFile);
    std::fflush(a.LogFile);
  }
}

float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}

void SdlCallback(void*, Uint8* stream, int len) {
  MixAudio(reinterpret_cast<int16_t*>(stream), len / 4);
}

void CloseDevice(TAudioState& a) {
  if (a.Device == TDevice::Sdl) {
    SDL_CloseAudioDevice(a.SdlDevice);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    a.SdlDevice = 0;
  }
  a.Device = TDevice::None;
}

SoundPtr FromBytes(const std::vector<uint8_t>& bytes, int flags, const std::string& name) {
  TPcm pcm;
  bool ok = audio_detail::IsOgg(bytes.data(), bytes.size())
                ? audio_detail::DecodeOgg(bytes.data(), bytes.size(), pcm)
                : audio_detail::DecodeWav(bytes.data(), bytes.size(), pcm);
  if (!ok) return nullptr;
  auto s = std::make_shared<TSound>();
  s->Name = name;
  s->Loop = (flags & SOUND_LOOP) != 0;
  s->Channels = pcm.Channels;
  s->Rate = pcm.Rate;
  s->Frames = pcm.Frames;
  s->Pcm = std::move(pcm.Samples);
  return s;
}

bool ReadWhole(const std::string& url, std::vector<uint8_t>& bytes) {
  try {
    StreamPtr st = ReadStream(url);
    if (!st) return false;
    // Guard: a sound file is read whole into memory; refuse one no sound could need,
    // by what is read rather than by what the file says of its size.
    return ReadAll(*st, kMaxFileBytes, bytes);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// ---- Sounds ----

SoundPtr LoadSound(const std::string& url, int flags) {
  std::vector<uint8_t> bytes;
  if (!ReadWhole(url, bytes)) return nullptr;
  return FromBytes(bytes, flags, url);
}

SoundPtr LoadSound(const std::vector<uint8_t>& bytes, int flags) {
  return FromBytes(bytes, flags, "");
}

SoundPtr LoadStreamedSound(const std::string& url, int flags) {
  StreamPtr file;
  try {
    file = ReadStream(url);
  } catch (const std::exception&) {
    return nullptr;
  }
  if (!file) return nullptr;
  // Guard: the same bound as a sound read whole, so a file refused there is refused here.
  if (file->Size() > int64_t(kMaxFileBytes)) return nullptr;
  uint8_t magic[12] = {};
  const std::size_t got = file->Read(magic, sizeof magic);
  if (file->Seek(0) != 0) return nullptr;
  const bool ogg = audio_detail::IsOgg(magic, got);
  std::unique_ptr<TSoundStream> probe;
  if (ogg)
    probe = std::make_unique<TOggStream>();
  else
    probe = std::make_unique<TWavStream>();
  // Checked now as a whole load would check it (the header, the format, the sizes, and
  // for Ogg a first frame that decodes); the samples are read as the sound plays.
  std::vector<int16_t> first;
  if (!probe->Open(file) || probe->Read(first, 1) == 0) return nullptr;
  auto s = std::make_shared<TSound>();
  s->Name = url;
  s->Url = url;
  s->Loop = (flags & SOUND_LOOP) != 0;
  s->Channels = probe->Channels();
  s->Rate = probe->Rate();
  s->Frames = probe->TotalFrames();
  s->Stream = ogg ? TSound::TStreamKind::Ogg : TSound::TStreamKind::Wav;
  return s;
}

std::string SoundName(const SoundPtr& s) {
  return s ? s->Name : std::string();
}

double SoundLengthSeconds(const SoundPtr& s) {
  return s && s->Rate > 0 ? double(s->Frames) / s->Rate : 0.0;
}

// ---- Channels ----

ChannelPtr AllocChannel() {
  TAudioState& a = A();
  auto ch = std::make_shared<TChannel>();
  std::lock_guard lock(a.Mutex);
  ch->Number = a.NextChannel++;
  return ch;
}

ChannelPtr CueSound(const SoundPtr& s, ChannelPtr ch) {
  if (!s) {
    // No sound (it failed to load): the channel falls silent and nothing plays.
    if (ch) StopChannel(ch);
    return ch;
  }
  if (!ch) ch = AllocChannel();
  TAudioState& a = A();
  std::lock_guard lock(a.Mutex);
  CueLocked(a, s, ch);
  return ch;
}

ChannelPtr PlaySound(const SoundPtr& s, ChannelPtr ch) {
  ch = CueSound(s, std::move(ch));
  if (s) ResumeChannel(ch);
  return ch;
}

void SetChannelVolume(const ChannelPtr& ch, float volume) {
  if (!ch) return;
  std::lock_guard lock(A().Mutex);
  ch->Volume = std::clamp(Finite(volume, 0.0f), 0.0f, 1.0f);
}

void SetChannelPan(const ChannelPtr& ch, float pan) {
  if (!ch) return;
  std::lock_guard lock(A().Mutex);
  ch->Pan = std::clamp(Finite(pan, 0.0f), -1.0f, 1.0f);
}

float ChannelVolume(const ChannelPtr& ch) {
  if (!ch) return 0.0f;
  std::lock_guard lock(A().Mutex);
  return ch->Volume;
}

float ChannelPan(const ChannelPtr& ch) {
  if (!ch) return 0.0f;
  std::lock_guard lock(A().Mutex);
  return ch->Pan;
}

void SetChannelRate(const ChannelPtr& ch, float rate) {
  if (!ch) return;
  std::lock_guard lock(A().Mutex);
  // Guard: a rate of zero or below (or NaN) would hold the sound on one frame for
  // ever, so it would never end and the music would never move on.
  ch->Rate = std::clamp(Finite(rate, 1.0f), 1.0f / 256, 256.0f);
}

void PauseChannel(const ChannelPtr& ch) {
  if (!ch) return;
  TAudioState& a = A();
  std::lock_guard lock(a.Mutex);
  if (!ch->Sound || ch->Finished || ch->Paused) return;
  ch->Paused = true;
  Unlist(a, ch);
}

void ResumeChannel(const ChannelPtr& ch) {
  if (!ch) return;
  TAudioState& a = A();
  TAudioLogEntry entry;
  {
    std::lock_guard lock(a.Mutex);
    if (!ch->Sound || ch->Finished || !ch->Paused) return;
    ch->Paused = false;
    a.Playing.push_back(ch);
    if (ch->Logged) return;
    ch->Logged = true;
    entry = {ch->Sound->Name, ch->Number, ch->Volume, ch->Pan, ch->Rate};
  }
  WriteLog(entry);
}

void StopChannel(const ChannelPtr& ch) {
  if (!ch) return;
  TAudioState& a = A();
  SoundPtr old;  // released outside the lock
  std::lock_guard lock(a.Mutex);
  Unlist(a, ch);
  old = ch->Sound;
  ClearSound(*ch);
}

bool ChannelPlaying(const ChannelPtr& ch) {
  if (!ch) return false;
  std::lock_guard lock(A().Mutex);
  return ch->Sound && !ch->Paused && !ch->Finished;
}

std::size_t ChannelStreamSamples(const ChannelPtr& ch) {
  if (!ch) return 0;
  std::lock_guard lock(A().Mutex);
  return ch->Win.size();
}

bool ChannelPaused(const ChannelPtr& ch) {
  if (!ch) return false;
  std::lock_guard lock(A().Mutex);
  return ch->Sound && ch->Paused && !ch->Finished;
}

// ---- Device and mixing ----

bool AudioInit(const std::string& driver) {
  TAudioState& a = A();
  CloseDevice(a);
  a.PumpRemainder = 0;
  if (driver == "null") {
    a.Device = TDevice::Null;
    return true;
  }
  if (driver.empty())
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  else
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    a.Device = TDevice::Null;  // no sound hardware: the game still runs, silently
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = SdlCallback;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    a.Device = TDevice::Null;
    return false;
  }
  a.SdlDevice = dev;
  a.Device = TDevice::Sdl;
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

void AudioShutdown() {
  TAudioState& a = A();
  CloseDevice(a);
  std::vector<ChannelPtr> playing;
  {
    std::lock_guard lock(a.Mutex);
    for (auto& ch : a.Playing) ClearSound(*ch);
    playing.swap(a.Playing);
    a.NextChannel = 1;
    a.PumpRemainder = 0;
  }
}

int AudioRate() {
  return kOutputRate;
}

namespace {

// Mixes `frames` output frames of every playing channel (into acc unless Dry) and lets
// go of the channels that ended. Called with the lock held.
template <bool Dry>
void MixPlaying(TAudioState& a, float* acc, int frames, std::vector<ChannelPtr>& ended) {
  for (auto& ch : a.Playing) {
    MixChannel<Dry>(*ch, acc, frames);
    if (ch->Finished) {
      ch->Stream.reset();
      ch->Win.clear();
      ended.push_back(ch);
    }
  }
  std::erase_if(a.Playing, [](const ChannelPtr& ch) { return ch->Finished; });
}

}  // namespace

void MixAudio(int16_t* out, int frames) {
  if (!out || frames <= 0) return;
  TAudioState& a = A();
  std::vector<ChannelPtr> ended;  // released outside the lock
  {
    std::lock_guard lock(a.Mutex);
    a.Acc.assign(std::size_t(frames) * 2, 0.0f);
    MixPlaying<false>(a, a.Acc.data(), frames, ended);
    for (std::size_t i = 0; i < a.Acc.size(); ++i)
      out[i] = int16_t(std::lrint(std::clamp(a.Acc[i], -32768.0f, 32767.0f)));
  }
}

void AudioPump(int ms) {
  TAudioState& a = A();
  if (a.Device == TDevice::Sdl || ms <= 0) return;
  int64_t total = int64_t(AudioRate()) * ms + a.PumpRemainder;
  int64_t frames = total / 1000;
  a.PumpRemainder = total % 1000;
  // Nobody hears the silent device: its channels move on as a mix in pieces of
  // kChunk frames would move them, without the samples.
  constexpr int kChunk = 4096;
  std::vector<ChannelPtr> ended;  // released outside the lock
  while (frames > 0) {
    int n = int(std::min<int64_t>(frames, kChunk));
    {
      std::lock_guard lock(a.Mutex);
      MixPlaying<true>(a, nullptr, n, ended);
    }
    frames -= n;
  }
}

// ---- Log ----

void SetAudioLogFile(const std::string& path) {
  TAudioState& a = A();
  if (a.LogFile) std::fclose(a.LogFile);
  a.LogFile = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
}

const std::vector<TAudioLogEntry>& AudioLog() {
  return A().Log;
}

void ClearAudioLog() {
  A().Log.clear();
}

}  // namespace plat
