/*
 * Plays one-shot sounds by name, optionally placed on a map cell, and picks the sounds an item
 * makes when handled. Named effects share one cache, SoundCache; a miss goes through Sound_File to
 * find the wav under Sound_Folder. PREPSFX fills the cache ahead of time, while SFX and
 * ADVANCED_SFX load on demand. The common sounds sit outside the cache in their own globals,
 * filled by Load_Common_Sounds. Sound_Folder has to be set before loading, since a cached name is
 * not looked up on disk again.
 */
#include "core/sound.h"

#include <cmath>
#include <cstdlib>

#include "platform/filesys.h"
#include "platform/system.h"

std::vector<TSoundElement> SoundCache;

plat::SoundPtr Heart;
plat::ChannelPtr HeartBeat;
std::array<plat::SoundPtr, 9> SFX_Step;
plat::ChannelPtr Step_Channel;
plat::SoundPtr MouseClick;
plat::SoundPtr SFX_Notice;
plat::SoundPtr SFX_Mouse_Hover;

std::string Sound_Folder;

std::string Sound_File(const std::string& relative) {
  std::string path = relative;
  if (!Sound_Folder.empty()) {
    path = Sound_Folder;
    // back() needs a non-empty string, which the test above ensures. The folders "data" and
    // "data/" both give "data/sound/x.wav".
    if (path.back() != '/') path += '/';
    path += relative;
  }
  return plat::ResolveCase(path);
}

TSoundListener (*Sound_Listener_Hook)() = nullptr;

TSoundListener Sound_Listener() {
  return Sound_Listener_Hook ? Sound_Listener_Hook() : TSoundListener{};
}

namespace {

// Compares names with their case, so "SFX_Beaker" and "sfx_beaker" take two elements even when
// both resolve to the same file.
TSoundElement* Find_Cached(const std::string& name) {
  for (TSoundElement& e : SoundCache)
    if (e.file == name) return &e;
  return nullptr;
}

TSoundElement Load_Element(const std::string& name) {
  TSoundElement e;
  e.file = name;
  e.wav = plat::LoadSound(Sound_File("sound/" + name + ".wav"), 0);
  return e;
}

// The cached element of a name, loaded and appended on first use. A file that does
// not load still gets its element, so it is not tried again this run.
TSoundElement& Cached(const std::string& name) {
  if (TSoundElement* hit = Find_Cached(name)) return *hit;
  // The push may move the whole vector, so a reference returned earlier can dangle after a later
  // miss. Callers finish with theirs before asking for another name.
  SoundCache.push_back(Load_Element(name));
  return SoundCache.back();
}

}  // namespace

void PREPSFX(const std::string& name) {
  Cached(name);
}

void SFX(const std::string& name) {
  const TSoundElement& e = Cached(name);
  if (e.wav) plat::PlaySound(e.wav);
}

void ADVANCED_SFX(const std::string& name, int tile) {
  if (name.empty()) return;
  const TSoundListener who = Sound_Listener();
  const int x = tile % 100;
  const int y = tile / 100;
  // With the listener at column 10, row 20, tile 3013 gives dx 3 and dy 4 (10 rows times 0.4), so
  // distance 5, volume 0.375 and pan 0.42. The fraction of dy is dropped, so a cell two rows away
  // counts as level with the listener.
  const int dx = std::abs(who.X - x);
  const int dy = static_cast<int>(std::abs(who.Y - y) * 0.4);
  // Squared in double: a script may name a cell far past the map.
  const float volume = static_cast<float>(1.0 - std::sqrt(double(dx) * dx + double(dy) * dy) / 8.0);
  // Volume reaches zero at distance 8, and returning here also spares loading the file. An audible
  // sound has a dx of at most 7, which keeps pan within 0.98 to either side.
  if (!(volume > 0)) return;
  // Only an audible sound draws from the game's generator.
  const float rate = static_cast<float>(0.85 + plat::Rnd(0.0, 0.3));
  const float pan = static_cast<float>((x - who.X) * 0.14);

  const TSoundElement& e = Cached(name);
  if (!e.wav) return;
  // Cued paused and started only once its rate, volume and pan are set, so it is
  // never heard with the channel's defaults.
  plat::ChannelPtr ch = plat::CueSound(e.wav, plat::AllocChannel());
  plat::SetChannelRate(ch, rate);
  plat::SetChannelVolume(ch, volume);
  plat::SetChannelPan(ch, pan);
  plat::ResumeChannel(ch);
}

// The list can be empty: a weapon with skill 24 whose description matches none of the tests gets
// no sound.
std::vector<std::string> EQP_SFX_Names(int item_category, int skill_req,
                                       const std::string& description, double weight) {
  auto is_demon_oil = [&] {
    return description == "Demon Oil I" || description == "Demon Oil II" ||
           description == "Demon Oil III";
  };
  auto armour = [&] {
    if (skill_req == 4) return "SFX_EQP_ARML";
    if (skill_req == 5) return "SFX_EQP_ARMM";
    return "SFX_Stash";
  };
  std::vector<std::string> out;
  switch (item_category) {
    case 1:  // weapon: by skill, then by description; both steps always run
      switch (skill_req) {
        case 21:
          out.push_back("SFX_EQP_ARMM");
          break;
        case 23:
          out.push_back("SFX_Weapon_EQP_SWD");
          break;
        case 20:
          out.push_back("SFX_Weapon_EQP_POL");
          break;
        case 24:
          if (description == "Stone" || description == "Diamond-tipped Throwing Dart" ||
              description == "Iron Throwing Dart" || description == "Steel Throwing Dart")
            out.push_back("SFX_Stash");
          else if (is_demon_oil())
            out.push_back("SFX_Beaker");
          else if (description == "Harpoon" || description == "Iron Spear" ||
                   description == "Steel Spear")
            out.push_back("SFX_Weapon_EQP_POL");
          break;
        default:
          out.push_back("SFX_Stash");
          break;
      }
      // Runs after the skill switch, so "Demon Oil I" gives SFX_Beaker twice with skill 24, but
      // SFX_Weapon_EQP_POL and then SFX_Beaker with skill 20.
      if (is_demon_oil()) out.push_back("SFX_Beaker");
      if (description == "Flask of Incinerator Fuel") out.push_back("sfx_beaker");
      break;
    case 2:
      out.push_back("SFX_Weapon_EQP_POL");
      break;
    case 5:
    case 8:
      out.push_back(armour());
      break;
    case 11:
      out.push_back("SFX_Amulet");
      break;
    case 12:
      out.push_back("SFX_EQP_Ring");
      break;
    case 13:
      out.push_back("SFX_STATS_CLOSE");
      break;
    case 15:
      out.push_back("SFX_Beaker");
      break;
    case 18:
      if (description == "Skull" || description == "Femur" || description == "Sealed Urn")
        out.push_back("SFX_Pot");
      else if (description == "Bottle of Ale" || description == "Vintage Wine" ||
               description == "Empty Flask")
        out.push_back("SFX_Beaker");
      else
        out.push_back("SFX_Stash");
      break;
    case 19:
      out.push_back("SFX_Lockpick");
      break;
    case 20:
      out.push_back("SFX_Gem");
      break;
    case 24:
      // A weight of exactly 1.0 counts as heavy and gets SFX_Stash.
      out.push_back(weight >= 1.0 ? "SFX_Stash" : "SFX_Stats_Close");
      break;
    case 26:
      out.push_back("SFX_Key");
      break;
    default:
      out.push_back("SFX_Stash");
      break;
  }
  return out;
}

void Load_Common_Sounds() {
  Heart = plat::LoadSound(Sound_File("sound/Heart.wav"), plat::SOUND_LOOP);
  // HeartBeat is left null when Heart did not load.
  HeartBeat = Heart ? plat::CueSound(Heart, plat::AllocChannel()) : nullptr;
  static const char* const steps[9] = {"Step_Hard1", "Step_Hard2",  "Step_Soft1",
                                       "Step_Soft2", "Step_Dun1",   "Step_Dun2",
                                       nullptr,      "Step_armor1", "Step_armor2"};
  // Entry 6 stays empty so that the armor steps keep their indices 7 and 8.
  for (int i = 0; i < 9; ++i)
    SFX_Step[i] = steps[i]
                      ? plat::LoadSound(Sound_File(std::string("sound/") + steps[i] + ".wav"), 0)
                      : nullptr;
  MouseClick = plat::LoadSound(Sound_File("sound/MouseClick.wav"), 0);
  SFX_Notice = plat::LoadSound(Sound_File("sound/SFX_Notice.wav"), 0);
  SFX_Mouse_Hover = plat::LoadSound(Sound_File("sound/SFX_Mouse_Hover.wav"), 0);
}

// Sound_Listener_Hook keeps its value here, so positional sounds still hear from the same source
// after a reset.
void Reset_Sound_Effects() {
  SoundCache.clear();
  Heart = nullptr;
  HeartBeat = nullptr;
  SFX_Step = {};
  Step_Channel = nullptr;
  MouseClick = nullptr;
  SFX_Notice = nullptr;
  SFX_Mouse_Hover = nullptr;
  Sound_Folder.clear();
}
