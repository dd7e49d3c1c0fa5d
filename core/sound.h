// Sound effects: one-shot effects played by name through one cache, positional
// effects on map cells, the handling sounds of items, and the common sounds loaded
// at start-up. Music, ambience, combat music and the local sounds of a map are the
// sound methods of TSystem (core/music.cpp) with the helpers declared at the end.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/audio.h"

// One cache entry: a sound name exactly as it was asked for and its loaded sound.
class TSoundElement {
 public:
  std::string file;    // the sound name, case included
  plat::SoundPtr wav;  // empty when the file could not be loaded
};

// Every sound name asked for so far, one element per exact name, kept for the run.
extern std::vector<TSoundElement> SoundCache;

// Common sounds loaded at start-up by Load_Common_Sounds.
extern plat::SoundPtr Heart;                    // the looped low-health heartbeat
extern plat::ChannelPtr HeartBeat;              // Heart cued paused; silent until resumed
extern std::array<plat::SoundPtr, 9> SFX_Step;  // footsteps 0..5, 7, 8; entry 6 empty
extern plat::ChannelPtr Step_Channel;           // channel of the last footstep
extern plat::SoundPtr MouseClick;               // button click
extern plat::SoundPtr SFX_Notice;               // notice beep of every refusal
extern plat::SoundPtr SFX_Mouse_Hover;          // a step accepted in the character editor

// Folder that holds "sound/" and "music/"; "" is the working folder. Tests point it
// at a scratch folder.
extern std::string Sound_Folder;

// The path of a sound or music file ("sound/x.wav") under Sound_Folder, matched
// without regard to letter case when no file has exactly that name.
std::string Sound_File(const std::string& relative);

// Loads "sound/" + name + ".wav" into the cache when the name is not there yet.
void PREPSFX(const std::string& name);
// Plays a named sound once at full volume, loading it on first use.
void SFX(const std::string& name);
// Plays a named sound once as coming from a map cell (row * 100 + column): volume by
// distance from the player, pan by column, a random rate. Nothing when out of range.
void ADVANCED_SFX(const std::string& name, int tile);

// The handling sounds of an item, in playing order (may hold a name twice).
std::vector<std::string> EQP_SFX_Names(int item_category, int skill_req,
                                       const std::string& description, double weight);
// Plays the handling sound(s) of an item (TItem or a pointer to one).
template <class Item>
void EQP_SFX(const Item& item) {
  if constexpr (requires { item->Item_Category; }) {
    if (item) EQP_SFX(*item);
  } else {
    for (const std::string& name :
         EQP_SFX_Names(item.Item_Category, item.Skill_Req, item.Description, item.Weight))
      SFX(name);
  }
}

// Start-up: loads Heart and cues it on HeartBeat, the footsteps, MouseClick,
// SFX_Notice and SFX_Mouse_Hover.
void Load_Common_Sounds();
// Forgets the cache, the common sounds and Sound_Folder (tests).
void Reset_Sound_Effects();

// Where positional sounds hear from: the player's column, row and action (all 0
// while there is no player).
struct TSoundListener {
  int X = 0;
  int Y = 0;
  int Action = 0;
};
TSoundListener Sound_Listener();
// Where the player stands, for Sound_Listener; set by Wire_Core_Hooks (world/level.h)
// when a program starts (unset: no player).
extern TSoundListener (*Sound_Listener_Hook)();

// ---- Music, ambience, combat music and local sounds (core/music.cpp) ----

// The state record's combat track, "music/battle_loop.wav", looped (made with Sys).
void Load_Combat_Music();
// Starts the combat music (pausing music and ambience) unless it is off or playing.
void Trigger_Combat_Music();
// One frame of the main loop's combat-music fade: while the combat music plays and
// no creature is near, it fades by 0.002 a frame, then stops and gives the music back.
void Combat_Music_Frame(bool creature_near);
// One frame of the music's fade-in after Resume_Sound: +0.025 a frame up to the option.
void Music_Ramp_Frame();

// Local sounds: cell codes 30..38 map to LocalSound indices 1..9.
enum { LOCAL_SOUND_FIRST_CODE = 30, LOCAL_SOUND_LAST_CODE = 38, LOCAL_SOUND_COUNT = 9 };
// 1..9 for a local-sound cell code, 0 for any other code.
int Local_Sound_Index(int tile_code);
// Map loading: stops every local sound channel 1..19 that is set and empties that
// index of both tables.
void Clear_Local_Sounds();
// Map loading: loads the local sound of a cell code when its index is still empty.
void Load_Local_Sound(int tile_code);
// Volume and pan of a local sound at a cell, from its distance to the player and
// the atmosphere volume.
struct TSoundLevel {
  float Volume = 0;
  float Pan = 0;
};
TSoundLevel Local_Sound_Level(int tile);
// Renderer, for each drawn cell: starts the cell's local sound when due and sets its
// volume and pan from the cell's distance to the player.
void Local_Sound_Cell(int tile_code, int tile);
