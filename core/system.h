// TSystem: the game's one state record (input of the frame, video settings, sound
// channels, turn stage and clocks, view bounds, tint and fog, window flags, game
// options, story progress). Every subsystem reads and writes `Sys` directly.
#pragma once
#include <array>
#include <string>

#include "platform/audio.h"

struct TVideoConfig;

class TSystem {
 public:
  int DEVHELP = 0;         // developer mode on (1) or off (0)
  int KeyPress = 0;        // character typed this frame (0 when none)
  int CntlKey = 0;         // control key held this frame (Tab, Left Ctrl, F1..F3), 0 when none
  int ForceAttack = 0;     // 1 while Left Shift is held
  int Renderer = 0;        // 1 DirectX, 2 OpenGL; Initialize always sets 2
  int BitDepth = 0;        // 16 or 32; 0 for a window
  int RefreshHz = 0;       // configured refresh rate; decides the frame pacing
  int Screen = 0;          // 1 full screen, 2 windowed
  int LastLoop = 0;        // millisecond clock at the last capped flip
  float ScreenFade = 0;    // whole-screen fade, 0 clear .. 1 black
  std::string AtmosSound;  // current map's ambience loop under "sound/"
  std::array<plat::SoundPtr, 2> Music_Track;            // the map's two music tracks
  std::array<std::string, 2> Music_Track_Name;          // their names under "music/"
  plat::ChannelPtr Music_Channel;                       // channel of the music track playing
  int Track_Now_Playing = 0;                            // 0 or 1
  std::string CurrentTrack;                             // name of the track last started
  plat::SoundPtr Game_Atmosphere;                       // the ambience loop
  plat::ChannelPtr Atmosphere_Channel;                  // its channel
  std::array<plat::SoundPtr, 20> LocalSound;            // the map's local object sounds
  std::array<plat::ChannelPtr, 20> LocalSound_Channel;  // their channels
  int Drama_Cue = 0;                                    // asks the conversation screen for the cue
  plat::SoundPtr Combat_Music;                          // "music/battle_loop.wav", looped
  plat::ChannelPtr Combat_Channel;           // channel of the combat music while it plays
  float Combat_Music_Vol = 0;                // combat music volume
  float Resume_Sound_Vol = 0;                // music volume ramp after combat music
  int LastEntTick = 0;                       // TGTicks of the last creature attack
  int SkipTurn = 0;                          // TGTicks when the turn was last passed by key
  int Level_Notify = 0;                      // 1 while a level-up is pending
  int AtMainMenu = 0;                        // 1 while the main menu runs
  int ConstWalk = 0;                         // continuous walking on
  int NearbyEnt = 0;                         // a creature near the player acted this turn
  int RendXmin = 0;                          // view render window: lowest column offset
  int RendXmax = 0;                          // highest column offset
  int RendYmin = 0;                          // lowest row offset
  int RendYmax = 0;                          // highest row offset
  int Offset_Tick = 0;                       // easing counter of the sideways view shift
  int Map_Outdoors = 0;                      // the current map is outdoors
  int Map_Color = 0;                         // the map's base tint, packed RGB
  int Map_Coloration = 0;                    // the tint applied this turn, packed RGB
  int Map_Fog = 0;                           // the map has a fog layer
  int TipCount = 0;                          // index of the last playing tip shown
  int RendXOffset = 0;                       // sideways shift of the world view in pixels
  std::array<int, 10> GameOption{};          // the nine game options, 1..9
  std::array<std::string, 10> OptionText{};  // their labels, 1..9
  int Game_Prepared = 0;                     // a new character is ready; ends the main menu
  int WINDOW_TRADE = 0;                      // the trade window is open
  int WINDOW_OPTIONS = 0;                    // the options window is open
  int WINDOW_CHARED = 0;                     // the character editor is open
  int SelectQuickSpell = 0;                  // quick-spell slot chosen by the digit keys
  float FogFade = 0;                         // alpha of the fog layer
  int QuickTravel = 0;                       // bit set of known quick-travel destinations 1..8
  int QTMenu = 0;                            // the quick-travel menu is open
  int TGTicks = 0;                           // frame counter, 1 more at every Xflip
  int TGTurns = 0;                           // game turns elapsed
  int Cycle = 0;                             // time of day in turns, 0..1439
  int TGDays = 0;                            // days elapsed
  int TotalSecs = 0;                         // seconds played with this character
  int MilliStart = 0;                        // clock at which TotalSecs counting last restarted
  int STAGE = 0;                             // 1 the player's round, 2 the creatures' turn
  int RoundCount = 0;                        // player actions taken this turn
  float DayPhase = 0;                        // Cycle div 4: the day dial's angle
  std::array<int, 256> Narrative_Exp{};      // 1 once narrative entry n was shown
  std::array<int, 101> Quest{};              // quest states 1..100
  std::array<int, 50> NPCHistory{};          // 1 once person 50 + n was talked to

  // Makes a fresh record in Sys, with its combat music loaded.
  static void New();
  // Creates Sys, reads the video settings, opens the 800 x 600 surface, sets the
  // option defaults and seeds the random generator.
  static int Initialize();
  // Ends every frame of every loop: screen particles, pacing, frame count.
  int Xflip();
  // Takes the configuration file's values (the renderer is always OpenGL).
  void Apply_Config(const struct TVideoConfig& cfg);
  // Option labels and defaults, entries 1..9.
  void Set_Option_Defaults();
  // Forgets the record entirely (tests).
  static void Reset_For_Tests();

  // Sound methods (core/music.cpp).
  void Play_TitleMusic();                                   // the title track on the music channel
  void TriggerLocalSound(int i);                            // starts local sound i (1..9)
  void MUSIC_INIT(std::string track1, std::string track2);  // the map's two tracks
  void SoundEngine_Update();                                // per frame: next track when one ends
  void Load_Atmosphere();                                   // the map's ambience, by day or night
  void Adjust_Atmosphere_Volume();                          // ambience volume from option 6
  void Adjust_Music_Volume();                               // music volume from option 5
  void Stop_Sound();    // music, ambience, combat and local sounds off
  void Pause_Sound();   // pauses music and ambience
  void Resume_Sound();  // resumes them; the music fades in

  // Day and night tint of the map (Map_Coloration), the dusk and dawn ambience and the
  // dusk sconces (through Light_Sconces_Hook); once a turn. Always 0 (core/map_tint.cpp).
  int Update_Map_Color();
};

// The state record. Reset by assigning TSystem{} (tests) and by Initialize.
extern TSystem Sys;

// What the game core asks of the layers above it, set by Wire_Core_Hooks (world/level.h)
// when a program starts; unset, each does nothing.
extern void (*Frame_Overlay_Hook)();  // draws over each finished frame (the screen particles)
extern void (*Light_Sconces_Hook)();  // lights the map's unlit sconces at dusk
