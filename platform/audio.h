// Audio: our own mixer on an SDL audio device (or a silent device whose mixer
// still runs). Channels have volume, pan and rate; a paused channel is not playing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace plat {

enum { SOUND_LOOP = 1 };

class TSound;
using SoundPtr = std::shared_ptr<TSound>;
class TChannel;
using ChannelPtr = std::shared_ptr<TChannel>;

// WAV or Ogg Vorbis; nullptr when the file cannot be loaded.
SoundPtr LoadSound(const std::string& url, int flags = 0);
SoundPtr LoadSound(const std::vector<uint8_t>& bytes, int flags = 0);
// Music and long loops: the file (Ogg Vorbis or WAV) is checked as LoadSound checks
// it, and each channel reads and decodes it a piece at a time as it plays. A file cut
// short after it was loaded ends the sound where its samples end.
SoundPtr LoadStreamedSound(const std::string& url, int flags = 0);
std::string SoundName(const SoundPtr& s);
double SoundLengthSeconds(const SoundPtr& s);

// Every channel operation accepts an empty channel and does nothing with it. With
// no sound (one that failed to load) PlaySound and CueSound play nothing: a given
// channel is stopped and returned, otherwise nullptr.
ChannelPtr AllocChannel();
// A new channel plays at volume 1, pan 0, rate 1; a reused one keeps its settings.
ChannelPtr PlaySound(const SoundPtr& s, ChannelPtr ch = nullptr);
ChannelPtr CueSound(const SoundPtr& s, ChannelPtr ch = nullptr);  // ready, paused
void SetChannelVolume(const ChannelPtr& ch, float volume);        // 0..1
void SetChannelPan(const ChannelPtr& ch, float pan);              // -1 left .. 1 right
void SetChannelRate(const ChannelPtr& ch, float rate);            // 1 = as recorded
float ChannelVolume(const ChannelPtr& ch);  // as last set; 0 without a channel
float ChannelPan(const ChannelPtr& ch);     // as last set; 0 without a channel
void PauseChannel(const ChannelPtr& ch);
void ResumeChannel(const ChannelPtr& ch);
void StopChannel(const ChannelPtr& ch);
bool ChannelPlaying(const ChannelPtr& ch);  // false when paused or finished
bool ChannelPaused(const ChannelPtr& ch);
// The samples of a streamed sound's file that a channel holds decoded now (0 for a
// sound loaded whole): what its stream delivered and the mixer may still play.
std::size_t ChannelStreamSamples(const ChannelPtr& ch);

// Device: "" picks SDL's default, "null" the silent device, any other name an SDL
// driver. When no device opens, false, and the silent device takes its place.
bool AudioInit(const std::string& driver = "");
// Closes the device and stops every playing channel; channel numbers restart at 1.
void AudioShutdown();
// Mixes frames of interleaved stereo 16-bit output (the device calls it; tests too).
void MixAudio(int16_t* out, int frames);
int AudioRate();  // output frames per second
// With the silent device (or none), mixes and discards the frames of ms milliseconds
// so that sounds end on time; call once per frame. Does nothing with a real device.
void AudioPump(int ms);

// One entry per sound started on a channel (PlaySound, or the first ResumeChannel
// after CueSound), with the volume, pan and rate it starts with. The log file gets
// one line each: "NAME channel=N volume=V pan=P rate=R".
struct TAudioLogEntry {
  std::string Name;
  int Channel;
  float Volume, Pan, Rate;
};
void SetAudioLogFile(const std::string& path);  // appends; "" stops writing
const std::vector<TAudioLogEntry>& AudioLog();
void ClearAudioLog();

}  // namespace plat
