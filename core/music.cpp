// Music, ambience, combat music and the local sounds of a map. The state lives in
// Sys; channels are the platform's, and a paused channel counts as not playing.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/sound.h"
#include "core/system.h"
#include "platform/filesys.h"

namespace {

// Tracks are read and decoded as they play: read whole, the combat loop alone was
// megabytes of start-up's time.
plat::SoundPtr Load_Music(const std::string& name, int flags) {
  return plat::LoadStreamedSound(Sound_File("music/" + name), flags);
}

void Stop_And_Clear(plat::ChannelPtr& ch) {
  if (!ch) return;
  plat::StopChannel(ch);
  ch = nullptr;
}

double Music_Level() {
  return Sys.GameOption[5] * 0.01;
}
double Atmosphere_Level() {
  return Sys.GameOption[6] * 0.01;
}

const char* const Local_Sound_Files[LOCAL_SOUND_COUNT + 1] = {
    nullptr,
    "sound/local_tavern.wav",
    "sound/local_temple.wav",
    "sound/local_gap_rumble.wav",
    "sound/local_river.wav",
    "sound/local_magick.wav",
    "sound/local_blacksmith.wav",
    "sound/local_swamp.wav",
    "sound/local_town.wav",
    "sound/local_waterfall.wav",
};

}  // namespace

void Load_Combat_Music() {
  Sys.Combat_Music = Load_Music("battle_loop.wav", plat::SOUND_LOOP);
}

void TSystem::Play_TitleMusic() {
  Music_Track[0] = Load_Music("title.ogg", 0);
  Music_Track_Name[0] = "Title Track";
  // A track still on the old channel would play on with no way left to stop it.
  if (Music_Channel) plat::StopChannel(Music_Channel);
  Music_Channel = plat::AllocChannel();
  if (!Music_Track[0]) return;
  plat::CueSound(Music_Track[0], Music_Channel);
  plat::ResumeChannel(Music_Channel);
}

void TSystem::MUSIC_INIT(std::string a, std::string b) {
  // A slot that already holds one of the new names keeps its loaded track; each
  // test sees the names cleared by the ones before.
  bool keep0 = false, keep1 = false;
  if (Music_Track_Name[0] == a) {
    keep0 = true;
    a.clear();
  }
  if (Music_Track_Name[0] == b) {
    keep0 = true;
    b.clear();
  }
  if (Music_Track_Name[1] == a) {
    keep1 = true;
    a.clear();
  }
  if (Music_Track_Name[1] == b) {
    keep1 = true;
    b.clear();
  }
  if (!keep0) {
    Music_Track[0] = nullptr;
    Music_Track_Name[0].clear();
  }
  if (!keep1) {
    Music_Track[1] = nullptr;
    Music_Track_Name[1].clear();
  }

  for (const std::string* name : {&a, &b}) {
    if (name->empty()) continue;
    for (int slot = 0; slot < 2; ++slot) {
      if (Music_Track[slot]) continue;
      Music_Track_Name[slot] = *name;
      Music_Track[slot] = Load_Music(*name, 0);
      break;
    }
  }

  // The track that plays belongs to the new map too: it plays on without a break.
  if (!CurrentTrack.empty() &&
      (CurrentTrack == Music_Track_Name[0] || CurrentTrack == Music_Track_Name[1]))
    return;

  Stop_And_Clear(Music_Channel);
  for (int slot = 0; slot < 2; ++slot) {
    if (!Music_Track[slot]) continue;
    Music_Channel = plat::CueSound(Music_Track[slot], plat::AllocChannel());
    plat::SetChannelVolume(Music_Channel, static_cast<float>(Music_Level()));
    plat::ResumeChannel(Music_Channel);
    CurrentTrack = Music_Track_Name[slot];
    Track_Now_Playing = slot;
    return;
  }
  CurrentTrack.clear();
}

void TSystem::SoundEngine_Update() {
  if (GameOption[5] < 5) return;
  if (!Music_Track[0] && !Music_Track[1]) return;
  if (Combat_Channel && plat::ChannelPlaying(Combat_Channel)) return;
  if (!Music_Channel || plat::ChannelPlaying(Music_Channel)) return;
  // Guard: a paused channel also counts as not playing; taking it for a finished
  // track would throw away the paused music (combat, a conversation's cue) and start
  // the other track. Only a track that has really ended is followed by the next.
  if (plat::ChannelPaused(Music_Channel)) return;

  int next = Track_Now_Playing;
  if (Track_Now_Playing == 0 && Music_Track[1])
    next = 1;
  else if (Track_Now_Playing == 1 && Music_Track[0])
    next = 0;
  Track_Now_Playing = next;
  plat::StopChannel(Music_Channel);
  Music_Channel = plat::CueSound(Music_Track[next], plat::AllocChannel());
  Adjust_Music_Volume();
  plat::ResumeChannel(Music_Channel);
}

void TSystem::Adjust_Music_Volume() {
  if (!Music_Channel) return;
  if (GameOption[5] < 5) {
    if (plat::ChannelPlaying(Music_Channel)) plat::PauseChannel(Music_Channel);
    return;
  }
  plat::SetChannelVolume(Music_Channel, static_cast<float>(Music_Level()));
  if (!plat::ChannelPlaying(Music_Channel)) plat::ResumeChannel(Music_Channel);
}

void TSystem::Load_Atmosphere() {
  Stop_And_Clear(Atmosphere_Channel);
  std::string name = AtmosSound;
  if (Map_Outdoors != 0 && AtmosSound != "atmos_desert.wav") {
    Cycle = TGTurns % 1440;
    if (Cycle >= 750 && Cycle < 1390) name = "ATMOS_Night.wav";
  }
  // An empty name names no file: no ambience on this map. The loop is read as it plays,
  // like the music: decoded whole, every map entry and every dusk and dawn put half a
  // megabyte of fresh memory in the way of the load, and how long touching it took
  // depended on what the maps before had left free.
  Game_Atmosphere = name.empty()
                        ? nullptr
                        : plat::LoadStreamedSound(Sound_File("sound/" + name), plat::SOUND_LOOP);
  Adjust_Atmosphere_Volume();
}

void TSystem::Adjust_Atmosphere_Volume() {
  if (!Game_Atmosphere) return;
  const double v = Atmosphere_Level();
  if (!Atmosphere_Channel)
    Atmosphere_Channel = plat::CueSound(Game_Atmosphere, plat::AllocChannel());
  if (v < 0.05) {
    if (plat::ChannelPlaying(Atmosphere_Channel)) plat::PauseChannel(Atmosphere_Channel);
    return;
  }
  plat::SetChannelVolume(Atmosphere_Channel, static_cast<float>(v));
  plat::ResumeChannel(Atmosphere_Channel);
}

void TSystem::Stop_Sound() {
  if (HeartBeat) plat::PauseChannel(HeartBeat);
  Stop_And_Clear(Combat_Channel);
  Stop_And_Clear(Music_Channel);
  Stop_And_Clear(Atmosphere_Channel);
  CurrentTrack.clear();
  AtmosSound.clear();
  Track_Now_Playing = 0;
  Clear_Local_Sounds();
}

void TSystem::Pause_Sound() {
  if (Music_Channel) plat::PauseChannel(Music_Channel);
  if (Atmosphere_Channel) plat::PauseChannel(Atmosphere_Channel);
}

void TSystem::Resume_Sound() {
  Resume_Sound_Vol = 0;
  if (Music_Channel) plat::ResumeChannel(Music_Channel);
  if (Atmosphere_Channel) plat::ResumeChannel(Atmosphere_Channel);
}

void TSystem::TriggerLocalSound(int i) {
  for (int k = 1; k <= 10; ++k)
    if (LocalSound_Channel[k] && !plat::ChannelPlaying(LocalSound_Channel[k]))
      Stop_And_Clear(LocalSound_Channel[k]);
  // Guard: only indices 1..9 name a local sound; a larger one (from a cell code
  // above 38) would reach past the sound tables.
  if (i < 1 || i > LOCAL_SOUND_COUNT) return;
  if (!LocalSound[i]) return;  // its file did not load: nothing to play
  LocalSound_Channel[i] = plat::CueSound(LocalSound[i], plat::AllocChannel());
  plat::ResumeChannel(LocalSound_Channel[i]);
}

void Trigger_Combat_Music() {
  if (Sys.GameOption[8] == 0) return;
  if (Sys.Combat_Channel && plat::ChannelPlaying(Sys.Combat_Channel)) return;
  // Without the combat track there is nothing to give the music back later: leave
  // the music playing.
  if (!Sys.Combat_Music) return;
  Sys.Pause_Sound();
  Sys.Combat_Channel = plat::CueSound(Sys.Combat_Music, plat::AllocChannel());
  Sys.Combat_Music_Vol = static_cast<float>(Music_Level());
  plat::SetChannelVolume(Sys.Combat_Channel, Sys.Combat_Music_Vol);
  plat::ResumeChannel(Sys.Combat_Channel);
}

void Combat_Music_Frame(bool creature_near) {
  if (!Sys.Combat_Channel || !plat::ChannelPlaying(Sys.Combat_Channel)) return;
  if (creature_near) return;
  if (Sys.Combat_Music_Vol > 0) {
    plat::SetChannelVolume(Sys.Combat_Channel, Sys.Combat_Music_Vol);
    Sys.Combat_Music_Vol -= 0.002f;
    return;
  }
  Stop_And_Clear(Sys.Combat_Channel);
  Sys.Resume_Sound();
}

void Music_Ramp_Frame() {
  if (!Sys.Music_Channel || !(Sys.Resume_Sound_Vol < Music_Level())) return;
  plat::SetChannelVolume(Sys.Music_Channel, Sys.Resume_Sound_Vol);
  Sys.Resume_Sound_Vol += 0.025f;
}

int Local_Sound_Index(int tile_code) {
  // Guard: cell codes above 38 have no local sound; code - 29 would index past the
  // nine sounds (and past the channel table for codes of 49 and more).
  if (tile_code < LOCAL_SOUND_FIRST_CODE || tile_code > LOCAL_SOUND_LAST_CODE) return 0;
  return tile_code - (LOCAL_SOUND_FIRST_CODE - 1);
}

void Clear_Local_Sounds() {
  for (int i = 1; i < static_cast<int>(Sys.LocalSound_Channel.size()); ++i) {
    if (!Sys.LocalSound_Channel[i]) continue;
    Stop_And_Clear(Sys.LocalSound_Channel[i]);
    Sys.LocalSound[i] = nullptr;
  }
}

void Load_Local_Sound(int tile_code) {
  const int i = Local_Sound_Index(tile_code);
  if (i == 0 || Sys.LocalSound[i]) return;
  Sys.LocalSound[i] = plat::LoadSound(Sound_File(Local_Sound_Files[i]), 0);
}

void Local_Sound_Cell(int tile_code, int tile) {
  const int i = Local_Sound_Index(tile_code);
  if (i == 0) return;
  const TSoundListener who = Sound_Listener();
  plat::ChannelPtr& ch = Sys.LocalSound_Channel[i];
  if (!ch) {
    if (who.Action > 1) Sys.TriggerLocalSound(i);
  } else if (!plat::ChannelPlaying(ch)) {
    Sys.TriggerLocalSound(i);
  }
  if (!ch || !plat::ChannelPlaying(ch)) return;
  const TSoundLevel level = Local_Sound_Level(tile);
  plat::SetChannelVolume(ch, level.Volume);
  plat::SetChannelPan(ch, level.Pan);
}

TSoundLevel Local_Sound_Level(int tile) {
  const TSoundListener who = Sound_Listener();
  const int x = tile % 100;
  const int y = tile / 100;
  const double a = Atmosphere_Level();
  const int dx = std::abs(who.X - x);
  const int dy = static_cast<int>(std::abs(who.Y - y) * 0.5);
  // Squared in double, so a cell far past the map cannot overflow.
  const double v = a - a * std::sqrt(double(dx) * dx + double(dy) * dy) / 9.0;
  TSoundLevel level;
  level.Volume = static_cast<float>(std::max(0.0, v));
  level.Pan = static_cast<float>(std::clamp((x - who.X) * 0.14, -1.0, 1.0));
  return level;
}
