#include "core/sound.h"
#include "core/system.h"

void TSystem::Play_TitleMusic() {}
void TSystem::TriggerLocalSound(int) {}
void TSystem::MUSIC_INIT(std::string, std::string) {}
void TSystem::SoundEngine_Update() {}
void TSystem::Load_Atmosphere() {}
void TSystem::Adjust_Atmosphere_Volume() {}
void TSystem::Adjust_Music_Volume() {}
void TSystem::Stop_Sound() {}
void TSystem::Pause_Sound() {}
void TSystem::Resume_Sound() {}

void Trigger_Combat_Music() {}
void Combat_Music_Frame(bool) {}
void Music_Ramp_Frame() {}
int Local_Sound_Index(int) { return 0; }
void Clear_Local_Sounds() {}
void Load_Local_Sound(int) {}
void Local_Sound_Cell(int, int) {}
