#include "world/animation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "script/script.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/automap.h"
#include "view/effects.h"
#include "view/projectiles.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/objects.h"
#include "world/tile.h"
#include "world/turn.h"

float Bump = 0.69f;

namespace {

// The step events of one call: those whose tick lies in (From, T]. Normally that is
// the one tick T; after frames drawn by a modal screen it is every tick passed since.
struct TEvents {
  int From = 0;
  int T = 0;
  bool At(int n) const { return n > From && n <= T; }
};

// Guard: a step event tested as "t equals n" is lost for good when a modal screen
// draws frame n without this controller (a launch skipped at t = 35 leaves the bow
// waiting for ever). Each character keeps the last tick whose events ran; every event
// runs once when the clock reaches or passes it. A new action or a moved Event_Point
// restarts the count.
TEvents Sync_Clock(TEntity& e, int t) {
  if (e.Event_Start != e.Event_Point || e.Event_Action != e.Action) {
    e.Event_Start = e.Event_Point;
    e.Event_Action = e.Action;
    e.Event_Done = 0;
  }
  TEvents ev{e.Event_Done, t};
  if (t > e.Event_Done) e.Event_Done = t;
  return ev;
}

int Mouse_Left() {
  return Pointer ? Pointer->M1 : MOUSE_UP;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Guard: the ambience is named by its file ("sfx_desert.wav"), so a test against
// "sfx_desert" never matched and no desert map lost its fireflies. The extension is
// left out, and the ambience rule's desert loop counts as desert too.
bool Desert_Ambience() {
  std::string name = Lower(Sys.AtmosSound);
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".wav") == 0)
    name.resize(name.size() - 4);
  const std::size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return name == "sfx_desert" || name == "atmos_desert";
}

void Fireflies() {
  if (Sys.Cycle < 750 || Sys.Cycle > 1389 || Sys.Map_Outdoors == 0 || !Player) return;
  if (Desert_Ambience()) return;
  if (plat::Rand(1, 10) != 1) return;
  const int c = (Player->Tile % 100) - 6 + plat::Rand(1, 12);
  const int r = (Player->Tile / 100) - 14 + plat::Rand(1, 28);
  const int cell = c + 100 * r;
  if (cell <= 0 || cell >= 19999) return;
  const int base = Map_Tile[cell].Base;
  if ((base >= 1 && base <= 12) || (base >= 79 && base <= 82)) Add_Effect("FireFly", cell, 0);
}

// ---------------------------------------------------------------- the player

void Strike() {
  TEntity& p = *Player;
  if (p.Bash_Mode == 0)
    AI_Attack(Player, p.Attk_Entity);
  else
    Player_Bash();
}

void End_Player_Action() {
  TEntity& p = *Player;
  p.Action = ACTION_READY;
  p.Proj_Impact_Time = 0;
  p.Proj_Impact = 0;
  Advance_Stage();
}

void Player_Melee(const TEvents& ev) {
  TEntity& p = *Player;
  if (ev.At(1)) p.Frame = 13;
  if (ev.At(8)) p.Frame = 14;
  if (ev.At(15)) {
    p.Frame = 15;
    SFX("combat_miss");
  }
  if (ev.At(21)) {
    p.Frame = 16;
    Strike();
  }
  if (ev.At(25)) p.Frame = 17;
  if (ev.T > 40) {
    p.Frame = 12;
    p.Action = ACTION_READY;
    Advance_Stage();
  }
}

void Player_Bow(const TEvents& ev) {
  TEntity& p = *Player;
  if (ev.At(1)) {
    p.Frame = 24;
    SFX("SFX_Pullbow");
  }
  if (ev.At(10)) p.Frame = 25;
  if (ev.At(35)) {
    int target = p.Attk_Tile;
    if (p.Bash_Mode != 0) {
      if (Selected_Ext_Tile) target = Selected_Ext_Tile->Tile;
    } else if (p.Attk_Entity) {
      target = p.Attk_Entity->Tile;
    }
    TLinePlot::Create(Player, target, "Arrow");
    p.Frame = 26;
  }
  if (p.Proj_Impact == 1) {
    Strike();
    p.Proj_Impact = 2;
    p.Proj_Impact_Time = Sys.TGTicks;
    p.Frame = 12;
  }
  if (p.Proj_Impact == 2 && Sys.TGTicks > p.Proj_Impact_Time + 12) End_Player_Action();
}

std::string Thrown_Name(const std::string& weapon) {
  std::string name = "Spear";
  auto has = [&](const char* word) { return weapon.find(word) != std::string::npos; };
  if (has("Demon")) name = "Demon";
  if (has("Fuel")) name = "Demon";
  if (has("Dart")) name = "Dart";
  if (has("Stone")) name = "Dart";
  if (has("Penatrator")) name = "Dart";
  return name;
}

int Flask_Kind(const std::string& weapon) {
  if (weapon == "Demon Oil I") return 1;
  if (weapon == "Demon Oil II") return 2;
  if (weapon == "Demon Oil III") return 3;
  if (weapon == "Flask of Incinerator Fuel") return 4;
  return 0;
}

// Guard: the four cells around the flask's landing cell were used unchecked: off the
// map at the top and bottom rows, and wrapped onto the far side at the first and last
// columns. Such a cell is left out; the calls and frames in between stay.
bool Flask_Cell(int centre, int dx, int dy, int& cell) {
  const int x = centre % 100 + dx;
  const int y = centre / 100 + dy;
  if (!Tile_In_Map(centre) || x < 0 || x >= MAP_COLUMNS || y < 0 || y >= MAP_ROWS) return false;
  cell = x + 100 * y;
  return true;
}

void Incinerator_Fuel(int centre) {
  ADVANCED_SFX("SFX_Glass", centre);
  // The four cells: T - 301, T - 298, T + 302, T + 299.
  static constexpr int kAround[4][2] = {{-1, -3}, {2, -3}, {2, 3}, {-1, 3}};
  struct TStep {
    int Cell;
    bool Valid;
    bool Fire;
  };
  std::vector<TStep> steps;
  steps.push_back({centre, Tile_In_Map(centre), true});
  for (const auto& d : kAround) {
    int cell = 0;
    const bool ok = Flask_Cell(centre, d[0], d[1], cell);
    steps.push_back({cell, ok, true});
  }
  steps.push_back({centre, Tile_In_Map(centre), false});
  for (int i = 1; i <= 4; ++i) steps.push_back({steps[i].Cell, steps[i].Valid, false});
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) {
      Draw_Game_Screen();
      Sys.Xflip();
    }
    const TStep& s = steps[i];
    if (!s.Valid) continue;
    if (s.Fire)
      ScatterFire(s.Cell, 3);
    else
      Blast(s.Cell, i == 5 ? 50 : 20);
  }
}

void Player_Thrown(const TEvents& ev) {
  TEntity& p = *Player;
  const ItemPtr& weapon = Player_Inventory[SLOT_WEAPON];
  const std::string desc = weapon ? weapon->Description : std::string();
  if (ev.At(1)) p.Frame = 13;
  if (ev.At(10)) p.Frame = 14;
  if (ev.At(17)) {
    p.Frame = 15;
    SFX("combat_miss");
  }
  if (ev.At(25)) {
    TLinePlot::Create(Player, p.Attk_Tile, Thrown_Name(desc));
    p.Frame = 16;
  }
  if (ev.At(30)) p.Frame = 17;
  if (p.Proj_Impact == 1) {
    const int k = Flask_Kind(desc);
    if (k >= 1 && k <= 3) {
      ScatterFire(p.Attk_Tile, k);
      ADVANCED_SFX("SFX_Glass", p.Attk_Tile);
    } else if (k == 4) {
      Incinerator_Fuel(p.Attk_Tile);
    }
    Strike();
    p.Proj_Impact = 2;
    p.Proj_Impact_Time = Sys.TGTicks;
    p.Frame = 12;
  }
  if (p.Proj_Impact == 2 && Sys.TGTicks > p.Proj_Impact_Time + 10) End_Player_Action();
}

void Player_Cast(const TEvents& ev) {
  TEntity& p = *Player;
  if (ev.At(1)) {
    p.Frame = 20;
    SFX(Casting_Spell && Casting_Spell->Realm == 1 ? "CAST_DIV" : "SFX_CAST_ELEM");
  }
  if (ev.At(20)) p.Frame = 21;
  if (ev.At(35)) {
    p.Frame = 22;
    // Guard: a cast with no spell behind it (nothing to release) would wait for ever;
    // it ends like an interrupted one, without its message.
    if (!Casting_Spell || Casting_Spell->Failure != 0) {
      if (Casting_Spell) {
        Add_Message(
            "[Point-blank casting FAILED!] You have been interrupted while casting this spell. ",
            MSG_WHITE);
        SFX("SFX_spellfail");
      }
      p.Action = ACTION_READY;
      p.Frame = 12;
      Casting_Spell.reset();
      Advance_Stage();
      return;
    }
    TSpell& spell = *Casting_Spell;
    if (spell.XEntity && spell.XEntity->Travel_Dir != 0)
      spell.XTile = spell.XEntity->ToX + 100 * spell.XEntity->ToY;
    std::string shot;
    if (spell.Name == "Fire Dart") shot = "FireDart";
    if (spell.Name == "Fireball") shot = "Fireball";
    if (spell.Name == "Deep Freeze") shot = "Frost";
    if (spell.Name == "Poison Spray") shot = "Poison";
    if (!shot.empty()) {
      TLinePlot::Create(Player, spell.XTile, shot);
    } else {
      p.Proj_Impact = 2;
      p.Proj_Impact_Time = Sys.TGTicks;
      Cast_Spell(0);
    }
  }
  if (ev.At(40)) p.Frame = 23;
  if (p.Proj_Impact == 1) {
    p.Proj_Impact = 2;
    p.Proj_Impact_Time = Sys.TGTicks;
    Cast_Spell(0);
  }
  if (p.Proj_Impact == 2 && Sys.TGTicks > p.Proj_Impact_Time + 12) {
    p.Action = ACTION_READY;
    p.Proj_Impact_Time = 0;
    Advance_Stage();
    p.Frame = 12;
    Casting_Spell.reset();
    p.Proj_Impact = 0;
  }
}

void Player_Flinch(const TEvents& ev) {
  TEntity& p = *Player;
  if (ev.At(1)) p.Frame = 18;
  if (ev.At(8)) p.Frame = 19;
  if (ev.T > 20) p.Action = p.Travel_Dir != 0 ? ACTION_WALK : ACTION_READY;
}

void Footstep() {
  TEntity& p = *Player;
  if (p.Travel_Dir < 1 || p.Travel_Dir > 8) return;
  const int dest = p.AreaTile[p.Travel_Dir];
  const int g = Tile_In_Map(dest) ? Map_Tile[dest].Base : 0;
  p.StepSFX = p.StepSFX == 1 ? 0 : 1;
  int k = 0;
  if (Sys.Map_Outdoors == 0) k = 4;
  if (g < 13) k = 2;
  if (g >= 79 && g <= 82) k = 2;
  const plat::SoundPtr& step = SFX_Step[p.StepSFX + k];
  if (!step) return;
  Step_Channel = plat::CueSound(step);
  plat::SetChannelRate(Step_Channel, float(plat::Rnd(0.8, 1.2)));
  plat::SetChannelVolume(Step_Channel, float(Sys.GameOption[7]) * 0.01f);
  plat::ResumeChannel(Step_Channel);
}

void Walking_Pictures() {
  TEntity& p = *Player;
  if (Sys.TGTicks % 4 != 1) return;
  p.Frame = (p.Frame >= 9 || p.Frame < 0) ? 0 : p.Frame + 1;
  p.Facing = p.Travel_Dir;
  if (p.Frame == 2 || p.Frame == 7) Footstep();
}

// Per-frame slide of each direction, in units of Bump.
struct TSlide {
  float MapX, MapY, FogX, FogY, PalX, PalY;
};
constexpr TSlide kSlide[9] = {
    {0, 0, 0, 0, 0, 0},       {0, 1, 0, 1, 0, 0.5f},       {-2, 1, -2, 1, -1, 0.5f},
    {-2, 0, -2, 0, -1, 0},    {-2, -1, -2, -1, -1, -0.5f}, {0, -1, 0, -1, 0, -0.5f},
    {2, -1, 2, -1, 1, -0.5f}, {2, 0, 2, 0, 1, 0},          {2, 1, 2, 1, 1, 0.5f},
};

bool Step_Complete(int dir) {
  switch (dir) {
    case 1:
      return MapSlideY >= 26;
    case 2:
      return MapSlideY >= 13;
    case 3:
      return MapSlideX <= -52;
    case 4:
      return MapSlideX <= -26;
    case 5:
      return MapSlideY <= -26;
    case 6:
      return MapSlideY <= -13;
    case 7:
      return MapSlideX >= 52;
    case 8:
      return MapSlideY >= 13;
    default:
      return false;
  }
}

void Move_Handles(int dir) {
  const bool odd = (std::abs(Global_Map_HandleY) % 2) == 1;
  switch (dir) {
    case 1:
      Global_Map_HandleY -= 2;
      break;
    case 2:
      Global_Map_HandleY -= 1;
      if (odd) Global_Map_HandleX += 1;
      break;
    case 3:
      Global_Map_HandleX += 1;
      break;
    case 4:
      Global_Map_HandleY += 1;
      if (odd) Global_Map_HandleX += 1;
      break;
    case 5:
      Global_Map_HandleY += 2;
      break;
    case 6:
      Global_Map_HandleY += 1;
      if (!odd) Global_Map_HandleX -= 1;
      break;
    case 7:
      Global_Map_HandleX -= 1;
      break;
    case 8:
      Global_Map_HandleY -= 1;
      if (!odd) Global_Map_HandleX -= 1;
      break;
    default:
      break;
  }
}

int Lum_Of(int packed) {
  return (((packed >> 16) & 0xFF) + ((packed >> 8) & 0xFF) + (packed & 0xFF)) / 3;
}

void Arrive() {
  TEntity& p = *Player;
  if (Tile_In_Map(p.X + 100 * p.Y)) Map_Tile[p.X + 100 * p.Y].Barrier = BARRIER_NONE;
  p.X = Global_Map_HandleX + VIEW_PLAYER_COLUMN;
  p.Y = Global_Map_HandleY + VIEW_PLAYER_ROW;
  p.Tile = p.X + 100 * p.Y;
  p.UpdateZones();
  const bool on_map = Tile_In_Map(p.Tile);
  if (on_map) Map_Tile[p.Tile].Barrier = BARRIER_PLAYER;
  MapSlideX = MapSlideY = 0;
  p.Travel_Dir = 0;
  p.AreaCheck();
  if (p.SKILL[SKILL_HIDE_SHADOWS] > 0) p.Check_HideInShadow();
  if (on_map) {
    const TTile& cell = Map_Tile[p.Tile];
    p.Lum = Lum_Of(p.Light == (1 << LIGHT_CATS_EYES) ? cell.BaseShader : cell.Shader);
    if (cell.Base_Decal == 53) SFX("SFX_Disarm_Fail");
    if (cell.Base > 124 && Mouse_Left() == MOUSE_UP) Add_Effect("Footsplash", p.Tile, -1);
    if (cell.Obj == 95 || cell.Obj == 96) {
      Add_Message("You walked into some Needle Brush!", MSG_RED);
      p.Trauma(cell.Obj == 95 ? plat::Rand(1, 2) : plat::Rand(2, 3), 0, 0);
    }
  }
  p.Action = ACTION_READY;
  Advance_Stage();
  if (Mouse_Left() == MOUSE_UP && Sys.ConstWalk == 0) p.Frame = 11;
  // Map edges, each tested with the position of that moment.
  if (Player->Y < 4 && !Border_Map_North.empty()) {
    Player_Port_To = -1;
    Load_Dungeon_Level(Border_Map_North, 1);
  }
  if (Player->Y > 196) {
    if (Map_Filename == "52") Parse_Script("narrative 52", 0, 0, 1);
    if (Map_Filename == "51") Parse_Script("narrative 51", 0, 0, 1);
    if (!Border_Map_South.empty()) {
      Player_Port_To = -3;
      Load_Dungeon_Level(Border_Map_South, 1);
    }
  }
  if (Player->X < 2 && !Border_Map_West.empty()) {
    Player_Port_To = -4;
    Load_Dungeon_Level(Border_Map_West, 1);
  }
  if (Player->X > 98 && !Border_Map_East.empty()) {
    Player_Port_To = -2;
    Load_Dungeon_Level(Border_Map_East, 1);
  }
  if (Player->NET_SKILL[SKILL_CARTOGRAPHY] > 0) AutoMapUpdate();
}

void View_Slide() {
  TEntity& p = *Player;
  const int dir = p.Travel_Dir;
  // Guard: a direction outside 1..8 (a damaged saved game) would index past the slide
  // table; the player stops instead.
  if (dir < 1 || dir > 8) {
    p.Travel_Dir = 0;
    return;
  }
  const TSlide& s = kSlide[dir];
  const float b = Bump;
  MapSlideX += s.MapX * b;
  MapSlideY += s.MapY * b;
  GFX_Offset_X += s.FogX * b;
  GFX_Offset_Y += s.FogY * b;
  PALX_X += s.PalX * b;
  PALX_Y += s.PalY * b;
  if (!Step_Complete(dir)) return;
  Move_Handles(dir);
  Arrive();
}

}  // namespace

void Animate_Player() {
  TEntity& p = *Player;
  const int t = Sys.TGTicks - p.Event_Point;
  const TEvents ev = Sync_Clock(p, t);
  const int a = p.Action;
  if (a == ACTION_WALK || a == ACTION_MELEE || a == ACTION_RANGED || a == ACTION_BOW ||
      a == ACTION_CAST)
    p.ActionLastTurn = a;
  switch (a) {
    case ACTION_READY:
      if (Mouse_Left() == MOUSE_UP && Sys.TGTicks % 30 == 15) p.Frame = p.Frame == 11 ? 12 : 11;
      break;
    case ACTION_MELEE:
      Player_Melee(ev);
      break;
    case ACTION_BOW:
      Player_Bow(ev);
      break;
    case ACTION_RANGED:
      Player_Thrown(ev);
      break;
    case ACTION_CAST:
      Player_Cast(ev);
      break;
    case ACTION_HURT:
      Player_Flinch(ev);
      break;
    case ACTION_WALK:
      Walking_Pictures();
      break;
    default:
      break;
  }
  if (Player && Player->Travel_Dir != 0) View_Slide();
}

// ---------------------------------------------------------------- the creatures

namespace {

void Sound_At(const std::string& name, int tile) {
  if (!name.empty()) ADVANCED_SFX(name, tile);
}

void Launch(const EntityPtr& e) {
  e->Proj_Target = e->Attk_Entity;
  e->Proj_Spell = e->Action == ACTION_CAST ? 1 : 0;
  TLinePlot::Create(e, e->Attk_Tile, "");
}

// Guard: a projectile that landed after its shot or cast had ended used to wait, and
// struck at the first call of the creature's next shot, at whatever it aimed at then.
// The hit is applied when the projectile lands, against the creature it was launched
// at.
void Land_Projectile(const EntityPtr& e) {
  const EntityPtr target = e->Proj_Target.lock();
  if (e->Proj_Spell)
    NPCSpell(e, target);
  else
    AI_Attack(e, target);
  e->Proj_Impact = 0;
  e->Proj_Target.reset();
  e->Proj_Spell = 0;
}

void Creature_Walk(const EntityPtr& ep) {
  TEntity& e = *ep;
  if (e.MoveSpeed < 1.0f) {
    // Guard: an AnimRate of 0 divided by zero; below 1 counts as 1.
    const int rate = std::max(1, e.AnimRate);
    if (Sys.TGTicks % rate == 1) {
      e.Frame += 1;
      if (e.Frame >= 9) e.Frame = 2;
    }
  } else if (Sys.TGTicks % 4 == 1) {
    e.Frame += 1;
    if (e.Frame >= 6) e.Frame = 2;
  }
  const float s = e.MoveSpeed;
  bool done = false;
  switch (e.Travel_Dir) {
    case 1:
      e.Ent_Slide_Y -= s;
      if (e.Ent_Slide_Y <= -26) e.Ent_Slide_Y = 0, done = true;
      break;
    case 2:
      e.Ent_Slide_X += 2 * s;
      e.Ent_Slide_Y -= s;
      if (e.Ent_Slide_Y < -13) e.Ent_Slide_X = e.Ent_Slide_Y = 0, done = true;
      break;
    case 3:
      e.Ent_Slide_X += 2 * s;
      if (e.Ent_Slide_X >= 52) e.Ent_Slide_X = 0, done = true;
      break;
    case 4:
      e.Ent_Slide_X += 2 * s;
      e.Ent_Slide_Y += s;
      if (e.Ent_Slide_Y > 13) e.Ent_Slide_X = e.Ent_Slide_Y = 0, done = true;
      break;
    case 5:
      e.Ent_Slide_Y += s;
      if (e.Ent_Slide_Y >= 26) e.Ent_Slide_Y = 0, done = true;
      break;
    case 6:
      e.Ent_Slide_X -= 2 * s;
      e.Ent_Slide_Y += s;
      if (e.Ent_Slide_Y > 13) e.Ent_Slide_X = e.Ent_Slide_Y = 0, done = true;
      break;
    case 7:
      e.Ent_Slide_X -= 2 * s;
      if (e.Ent_Slide_X <= -52) e.Ent_Slide_X = 0, done = true;
      break;
    case 8:
      e.Ent_Slide_X -= 2 * s;
      e.Ent_Slide_Y -= s;
      if (e.Ent_Slide_Y < -13) e.Ent_Slide_X = e.Ent_Slide_Y = 0, done = true;
      break;
    default:
      // Guard: a direction outside 0..8 never completes; the step is dropped.
      if (e.Travel_Dir != 0) e.Ent_Slide_X = e.Ent_Slide_Y = 0, done = true;
      break;
  }
  if (done) e.Travel_Dir = 0;
  if (e.Travel_Dir != 0) return;
  // Guard: a walk with no destination (ToX, ToY still 0, 0: no step was begun) moved
  // the creature to cell 0 and the flags with it. It ends in place instead.
  const bool has_dest = (e.ToX != 0 || e.ToY != 0) && e.ToX >= 0 && e.ToX < MAP_COLUMNS &&
                        e.ToY >= 0 && e.ToY < MAP_ROWS;
  if (!has_dest) {
    e.Action = ACTION_READY;
    return;
  }
  if (Tile_In_Map(e.Tile)) Map_Tile[e.Tile].Flag &= ~(1 << TFLAG_ENTITY);
  e.X = e.ToX;
  e.Y = e.ToY;
  e.ToX = e.ToY = 0;
  e.Tile = e.X + 100 * e.Y;
  TTile& cell = Map_Tile[e.Tile];
  cell.Flag |= 1 << TFLAG_ENTITY;
  e.Action = ACTION_READY;
  cell.Flag &= ~(1 << TFLAG_RESERVED);
  e.UpdateZones();
  if (e.IsFlying == 0) {
    if (cell.Base > 124) Add_Effect("Footsplash", e.Tile, -1);
    if (cell.Base_Decal == 53) ADVANCED_SFX("SFX_Disarm_Fail", e.Tile);
  }
  if (cell.Tile_Code == TC_STEP_TRIGGER) {
    TTInfoPtr r = TTInfo::Get(e.Tile);
    if (r && r->Trap != 0 && e.IsFlying == 0) Deploy_Trap(r, ep);
  }
}

}  // namespace

void Animate_Creature(const EntityPtr& ep, int& n) {
  TEntity& e = *ep;
  const int t = Sys.TGTicks - e.Event_Point;
  const TEvents ev = Sync_Clock(e, t);
  const bool full_sheet = e.FrameCount == 15;

  if (e.Action == ACTION_READY && Sys.TGTicks % 30 == 15) e.Frame = e.Frame == 1 ? 0 : 1;

  const bool attacking = e.Action == ACTION_MELEE || e.Action == ACTION_RANGED ||
                         e.Action == ACTION_BOW || e.Action == ACTION_CAST;
  if (attacking && Sys.TGTicks == e.Event_Point + 1) {
    e.Event_Point += 10 * n;
    n += 1;
  }

  const bool shooting = e.Action == ACTION_RANGED || e.Action == ACTION_BOW;
  if (e.Proj_Impact == 1 && !shooting && e.Action != ACTION_CAST) Land_Projectile(ep);

  if (e.Action == ACTION_DEAD) {
    if (full_sheet) {
      if (ev.At(1)) e.Frame = 12;
      if (ev.At(8)) e.Frame = 13;
      if (ev.At(16)) e.Frame = 14;
    }
    if (ev.T > 23) e.Death();
    return;
  }

  if (e.Action == ACTION_CAST) {
    if (ev.At(1)) {
      e.Frame = 9;
      Sound_At(e.SND_ATTACK, e.Tile);
      Sound_At(e.SND_WEAPON, e.Tile);
    }
    if (ev.At(30)) {
      e.Frame = 10;
      Launch(ep);
    }
    if (ev.At(40)) e.Frame = 11;
    if (e.Proj_Impact == 1) Land_Projectile(ep);
    if (ev.T > 55) e.Frame = 1;
    if (ev.T > 80 && e.Proj_Impact == 0) e.Action = ACTION_READY;
  }

  if (e.Action == ACTION_RANGED || e.Action == ACTION_BOW) {
    if (ev.At(1)) {
      e.Frame = 9;
      if (plat::Rand(1, 2) == 1) Sound_At(e.SND_ATTACK, e.Tile);
      Sound_At(e.SND_WEAPON, e.Tile);
    }
    if (ev.At(30)) {
      e.Frame = 10;
      Launch(ep);
    }
    if (ev.At(40)) e.Frame = 11;
    if (e.Proj_Impact == 1) Land_Projectile(ep);
    if (ev.T > 50 && e.Proj_Impact == 0) {
      e.Action = ACTION_READY;
      e.Frame = 1;
    }
  }

  if (e.Action == ACTION_MELEE) {
    if (e.ID == 19) e.Trauma(20, 0, 0);  // the bomb-carrier wounds itself as it swings
    if (ev.At(1)) {
      e.Frame = 9;
      if (plat::Rand(1, 2) == 1) Sound_At(e.SND_ATTACK, e.Tile);
    }
    if (ev.At(12)) {
      e.Frame = 10;
      AI_Attack(ep, e.Attk_Entity);
    }
    if (ev.At(18)) e.Frame = 11;
    // Guard: a swing that wounded the swinger to death must not stand it up again.
    if (ev.T > 21 && e.Action == ACTION_MELEE) {
      e.Action = ACTION_READY;
      e.Frame = 1;
    }
  }

  if (e.Action == ACTION_WALK) Creature_Walk(ep);

  if (e.Action == ACTION_HURT) {
    if (ev.At(1) && full_sheet) e.Frame = 12;
    if (ev.T > e.Hit_RecoveryTime) {
      if (full_sheet) e.Frame = 0;
      e.Action = ACTION_READY;
      e.Event_Point = Sys.TGTicks;
    }
  }

  if (e.Action == ACTION_HELD && Sys.TGTicks % 4 == 3) {
    e.Frame += 1;
    if (e.Frame >= 9) e.Frame = 2;
  }

  if (e.Action == ACTION_STUNNED && full_sheet) {
    if (ev.At(1)) e.Frame = 12;
    if (ev.At(6)) e.Frame = 13;
    if (ev.T > 12) e.Frame = 14;
  }
}

int Animation_Controller() {
  Fireflies();
  if (Player) Animate_Player();
  // Death removes a creature from the list while the pass walks it; the pass goes on
  // over the creatures as they stood when it began.
  std::vector<EntityPtr> pass(Entity_List.begin(), Entity_List.end());
  int n = 0;
  for (const EntityPtr& e : pass)
    if (e) Animate_Creature(e, n);
  if (Tile_Shake[0] > 0 && Sys.TGTicks > Tile_Shake[1] + 2) Tile_Shake[0] = 0;
  return 0;
}

void Reset_Animation() {
  Bump = 0.69f;
  MapSlideX = MapSlideY = 0;
}
