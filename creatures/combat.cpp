// The creatures' turn and how they pick a target, the player's attack start, the
// resolution of a blow, creature spells, and the player's death screen.
#include "creatures/combat.h"

#include <algorithm>
#include <initializer_list>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/container_window.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "items/mixer.h"
#include "items/paperdoll.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/effects.h"
#include "view/render.h"
#include "view/screen_fx.h"
#include "world/game_end.h"
#include "world/geometry.h"
#include "world/tile.h"
#include "world/turn.h"

namespace {
// The vector is built on the first call, so logging works even while other static objects are
// still being set up.
std::vector<TStandInCall>& Log() {
  static std::vector<TStandInCall> log;
  return log;
}
}  // namespace

// The reference is to the live log. Trimming and resetting move or destroy entries, so copy an
// entry that must outlast further calls.
const std::vector<TStandInCall>& Stand_In_Log() {
  return Log();
}

void Log_Stand_In(TStandInCall call) {
  call.Tick = Sys.TGTicks;
  // Only the recent past matters to a test; a long run must not grow it for ever.
  if (Log().size() >= 4096) Log().erase(Log().begin(), Log().begin() + 2048);
  // With 4096 entries stored, the oldest 2048 have just been dropped and this push leaves 2049.
  // The size therefore stays within 4096, and the costly shift is rare.
  Log().push_back(std::move(call));
}

void Reset_Stand_In_Log() {
  Log().clear();
}

namespace {

// The match is exact and case-sensitive. Death_Sequence skips loading a picture when the name
// comes back empty.
std::string Death_Text_Picture(const std::string& axiom) {
  if (axiom == "Atheistic") return "DeathText1.png";
  if (axiom == "Druidic") return "DeathText2.png";
  if (axiom == "Virtuous") return "DeathText3.png";
  if (axiom == "Nefarious") return "DeathText4.png";
  if (axiom == "Agnostic") return "DeathText5.png";
  return "";  // an axiom of no kind we know shows no words, only the stars and prompt
}

// Death can come with some windows open and others not, so each pointer is tested before its
// window is told to close.
void Close_Windows_At_Death() {
  if (GUI_Container) TContainer::Close();
  if (GUI_Spell) TSpell_Selector::Close();
  if (GUI_Mixer) TMixer::Close();
  if (GUI_Stats) GUI_Stats->Close();
  if (GUI_Inventory) GUI_Inventory->Close();
  if (GUI_Paperdoll) GUI_Paperdoll->Close();
}

}  // namespace

// Runs its own draw loop until a key or button is pressed, then clears the game and enters the
// main menu. The caller gets control back only after Main_Menu returns, with Clear_Game already
// done, so it should not go on using the old game's state.
int Death_Sequence() {
  SFX("SFX_Hurt3");
  Close_Windows_At_Death();
  if (HeartBeat) plat::PauseChannel(HeartBeat);
  Sys.Stop_Sound();

  // Three separate alphas, each raised by a fixed step per frame and not per millisecond, so the
  // fades run faster at a higher frame rate.
  float blackout = 0.0f, words = 0.0f, prompt = 0.0f;
  bool done = false;
  const std::string picture_name = Player ? Death_Text_Picture(Player->Axiom) : std::string();
  const plat::ImagePtr picture =
      picture_name.empty() ? nullptr : plat::LoadImage(GFXpath + picture_name);
  TPointStar::Add(250);
  if (Pointer) Pointer->ClearMouse();
  plat::FlushKeys();

  Sys.Music_Track[0] = plat::LoadStreamedSound(Sound_File("music/death.ogg"), 0);
  Sys.Music_Track_Name[0] = "Death Track";
  if (Sys.Music_Channel) plat::StopChannel(Sys.Music_Channel);
  Sys.Music_Channel = plat::AllocChannel();
  // A track that fails to load leaves the death screen silent, because the old music has been
  // stopped by now either way.
  if (Sys.Music_Track[0]) {
    plat::CueSound(Sys.Music_Track[0], Sys.Music_Channel);
    plat::ResumeChannel(Sys.Music_Channel);
  }
  const int start = plat::MilliSecs();
  if (Player) Player->Frame = 19;

  const std::string press = "Press any key to continue.";
  while (!done) {
    const int elapsed = plat::MilliSecs() - start;
    plat::Cls();
    // The game stays visible under a darkening rectangle for three seconds, then is no longer
    // drawn. The black needs 143 frames to become opaque, about 2.4 seconds at 60 frames a second,
    // so the cut does not show at that rate.
    if (elapsed < 3000) {
      Draw_Game_Screen();
      plat::SetColor(0, 0, 0);
      plat::SetAlpha(blackout);
      plat::DrawRect(0, 0, 800, 600);
    }
    blackout = std::min(1.0f, blackout + 0.007f);
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(blackout);
    TPointStar::DrawStarField();
    // The words need 334 frames to reach full strength within this window of 7.5 seconds. Below
    // about 45 frames a second they stop short of it and stay there.
    if (elapsed > 2500 && elapsed < 10000) words = std::min(1.0f, words + 0.003f);
    // The prompt's alpha grows without a limit here and is capped at 1 where it is drawn.
    if (elapsed > 10000) prompt += 0.01f;
    plat::SetColor(255, 255, 255);
    if (picture) {
      plat::SetAlpha(words);
      plat::DrawImage(picture, float(400 - plat::ImageWidth(picture) / 2),
                      float(300 - plat::ImageHeight(picture) / 2));
    }
    plat::SetAlpha(std::min(1.0f, prompt));
    plat::SetImageFont(GameFont);
    plat::DrawText(press, float(400 - plat::TextWidth(press) / 2), 583.0f);
    plat::SetAlpha(1.0f);
    // Presses count from two seconds on, well before the prompt starts to appear at ten, so a
    // player may leave early.
    if (elapsed > 2000 && Pointer) {
      Pointer->UpdatePointer();
      if (plat::GetChar() != 0 || Pointer->M1 != MOUSE_UP || Pointer->M2 != MOUSE_UP) done = true;
    } else {
      // Keys typed while the screen is still deaf would wait in the queue and end it
      // the moment it starts to listen.
      while (plat::GetChar() != 0) {
      }
    }
    Sys.Xflip();
  }
  // The answering press must not reach the main menu.
  if (Pointer) Pointer->ClearMouse();
  plat::FlushKeys();
  TPointStar::Kill();
  Clear_Game();
  Main_Menu();
  return 0;
}

// ---------------------------------------------------------------- the creatures' turn

namespace {

// Tests only for death or lack of mobility. Hearing and sight play no part, in spite of the name.
bool Heard_Or_Seen_Target_Gone(const TEntity& t) {
  return t.Action == ACTION_DEAD || t.Mobility == MOBILITY_NONE;
}

// Timers that run for every live creature of the map, however far away.
void Count_Down(const EntityPtr& ep) {
  TEntity& e = *ep;
  // The decrement sits inside the condition, so the expiry code runs once, on the turn the count
  // goes from 1 to 0. A count already at 0 is left alone.
  if (e.Effect[EFFECT_CHARMED] > 0 && --e.Effect[EFFECT_CHARMED] == 0) {
    // The alignment held before the charm is not remembered; the ID decides it. Creature 52
    // becomes peaceful and creature 30 hostile.
    e.Alignment = e.ID > 49 ? ALIGN_PEACEFUL : ALIGN_HOSTILE;
    if (e.Attk_Entity) {
      // The foe's own target has to be cleared first, since the foe is reached through the pointer
      // reset on the next line.
      e.Attk_Entity->Attk_Entity.reset();
      e.Attk_Entity.reset();
    }
    Add_Message(e.Name + " is no longer charmed.", MSG_YELLOW);
  }
  // Guard: a hold or stun running out used to make ready whatever the creature was
  // doing; a step in progress was dropped with its destination still reserved, and no
  // walker could enter that cell again. Only a held or stunned creature is released.
  if (e.Effect[EFFECT_ENTANGLED] > 0 && --e.Effect[EFFECT_ENTANGLED] == 0 &&
      e.Action == ACTION_HELD)
    e.Action = ACTION_READY;
  // The counter falls only on the turns when the poison bites, so it counts bites and not turns. A
  // value of 12 means 12 bites of 1 point spread over about 36 turns.
  if (e.Effect[EFFECT_POISONED] > 0 && Sys.TGTurns % 3 == 0) {
    e.Trauma(1, DMG_POISON, 0);
    --e.Effect[EFFECT_POISONED];
  }
  // Guard: a creature its poison has just killed must stay dead; a stun running out
  // would stand it up again with no hit points, and its death would never come.
  if (e.Action == ACTION_DEAD) return;
  if (e.Effect[EFFECT_STUNNED] > 0 && --e.Effect[EFFECT_STUNNED] == 0 &&
      (e.Action == ACTION_STUNNED || e.Action == ACTION_HELD)) {
    e.Action = ACTION_READY;
    e.Frame = 0;
  }
  if (e.Effect[EFFECT_OFF_BALANCE] > 0) --e.Effect[EFFECT_OFF_BALANCE];
}

// Only sets the attack going and deals no damage. AttackMethod is copied straight into Action, so
// its values must be valid action numbers.
void Start_Attack(TEntity& e, const EntityPtr& target) {
  // Guard: a creature without an attack method would take action 0 and never act
  // again; it starts no attack.
  if (e.AttackMethod == 0) return;
  Sys.LastEntTick = Sys.TGTicks;
  e.Face(target->Tile);
  e.Action = e.AttackMethod;
  e.Attk_Tile = target->Tile;
  e.Event_Point = Sys.TGTicks;
}

// One creature's turn: hearing first, then fire, fear and crime, then the hold on its target, and
// last an attack or a move. Player must exist. Hearing comes before the readiness test, so a
// creature busy with another action still updates it.
void Decide(const EntityPtr& ep) {
  TEntity& e = *ep;
  TEntity& p = *Player;
  e.CanHearPlayer = 0;
  const int d = Distance(e.Tile, p.Tile);
  const bool blocked = LineOfSight(e.Tile, p.Tile, 0) != 0;
  // A blocked line cuts the noise to three quarters: a range of 200 is heard at distances below
  // 150.
  const int reach = blocked ? int(p.NoiseRange * 0.75) : p.NoiseRange;
  if (d < reach) {
    e.CanHearPlayer = 1;
    // Entity_Turn sets this flag to 1 before the loop. One creature that hears the player clears
    // it for those that decide later in the same turn, and they can then follow a player they have
    // lost.
    p.FLAG_SILENT = 0;
  }
  // This creature always hears the player, but without clearing FLAG_SILENT for the others.
  if (e.ID == 15) e.CanHearPlayer = 1;
  if (e.Action != ACTION_READY) return;

  // The cell is checked first because it indexes Map_Tile. The burn does 6 to 10 points.
  if (Tile_In_Map(e.Tile) && (Map_Tile[e.Tile].Flag & (1 << TFLAG_BURNING))) {
    e.Trauma(plat::Rand(1, 5) + 5, DMG_FIRE, 1);
    e.Move_From_Fire();
  }
  if (e.Effect[EFFECT_SCARED] > 0) {
    --e.Effect[EFFECT_SCARED];
    e.MoveAway(p.Tile);
  }
  if (e.Alignment == ALIGN_PEACEFUL && p.CommitedCrime == 1) {
    // Only a creature that can see the player turns on them. One that merely hears the crime
    // reports it and keeps its alignment. A stationary witness is set to wander so that it can
    // leave its place.
    if (p.Effect[EFFECT_INVISIBLE] == 0 && p.FLAG_HIDDEN == 0 && !blocked) {
      Add_Message(e.Name + " has witnessed you commit a crime!", MSG_RED);
      e.Alignment = ALIGN_ANGERED;
      if (e.Mobility == MOBILITY_STATIONARY) e.Mobility = MOBILITY_WANDER;
    } else if (e.CanHearPlayer) {
      Add_Message(e.Name + " has heard a crime being committed!", MSG_RED);
    }
  }
  // Asked again because the fire, its damage or the flight above may have changed Action and so
  // used up the turn.
  if (e.Action != ACTION_READY) return;

  bool lost = false;
  if (e.Attk_Entity) {
    const TEntity& t = *e.Attk_Entity;
    e.Attk_Range = Distance(e.Tile, t.Tile);
    // Hiding and invisibility do not shake off these two, but a blocked line of sight still does.
    const bool keen = e.ID == 15 || e.ID == 20;
    if (!keen && (t.FLAG_HIDDEN == 1 || t.Effect[EFFECT_INVISIBLE] != 0)) lost = true;
    if (LineOfSight(e.Tile, t.Tile, 0) != 0) lost = true;
    if (!lost) e.LoseInterest = 0;
  } else {
    // A target found here is acted on below in this same turn, as lost is still false.
    e.Find_Target();
  }
  if (e.Mobility != MOBILITY_NONE && !e.SND_IDLE.empty() && plat::Rand(1, 8) == 1)
    ADVANCED_SFX(e.SND_IDLE, e.Tile);

  // The local copy keeps the target at hand even after a branch below resets Attk_Entity.
  if (const EntityPtr target = e.Attk_Entity) {
    e.IsTrackingHome = 0;
    // The comparison is strict: with a Range of 60 a creature attacks at distance 59 and moves
    // closer at 60.
    if (!lost && e.Range > e.Attk_Range) {
      Start_Attack(e, target);
    } else if (!lost) {
      // The sight tests above pass 0 as the last argument and this one passes 1. When it reports
      // something in the way, the creature uses path finding in place of a direct step.
      if (LineOfSight(e.Tile, target->Tile, 1) != 0)
        e.FindPath(target->Tile);
      else
        e.MoveTowards(target->Tile);
    } else if (target->FLAG_SILENT == 0) {
      e.FindPath(target->Tile);
    } else if (++e.LoseInterest > 6) {
      // Counting from 0, the creature follows a lost and silent target for six turns and gives up
      // on the seventh. Only a turn with the target in view resets the count.
      e.Attk_Entity.reset();
      e.MoveRandom();
    } else {
      e.FindPath(target->Tile);
    }
    return;
  }
  if (e.Action != ACTION_READY) return;
  // Once set, the flag holds until the creature stands on its home cell or gains a target. Coming
  // back within 500 is not enough, which keeps it from turning round at the edge.
  if (Distance(e.Tile, e.HomeTile) > 500) e.IsTrackingHome = 1;
  if (!e.IsTrackingHome) {
    // A hostile creature that hears the player but has no target walks towards the sound. It does
    // not do so on its way home.
    if ((e.Alignment == ALIGN_HOSTILE || e.Alignment == ALIGN_ANGERED) && e.CanHearPlayer)
      e.FindPath(p.Tile);
    else if (e.Mobility == MOBILITY_WANDER && plat::Rand(1, 3) == 1)
      e.MoveRandom();
  } else {
    e.FindPath(e.HomeTile);
    if (e.Tile == e.HomeTile) e.IsTrackingHome = 0;
  }
}

}  // namespace

// A box test with open edges, not a call to Distance. With px at 100, an ex of 109 is inside and
// 110 is outside.
bool Near_Enough_To_Act(int px, int py, int ex, int ey) {
  return px - 10 < ex && ex < px + 10 && py - 27 < ey && ey < py + 27;
}

int Entity_Turn() {
  if (Player) {
    // Both flags are reset before the loop because they gather results from it: Decide clears the
    // first and a creature close enough sets the second.
    Player->FLAG_SILENT = 1;
    Sys.NearbyEnt = 0;
    // A death, a fire or a script during the turn may change the list; the turn goes
    // on over the creatures as they stood when it began.
    const std::vector<EntityPtr> turn(Entity_List.begin(), Entity_List.end());
    for (const EntityPtr& e : turn) {
      // Comes before the tests for dead, inactive and distant creatures, so these too let go of a
      // target that is gone.
      if (e->Attk_Entity && Heard_Or_Seen_Target_Gone(*e->Attk_Entity)) e->Attk_Entity.reset();
      if (e->Action == ACTION_DEAD || e->Action == ACTION_INACTIVE) continue;
      Count_Down(e);
      const TEntity& p = *Player;
      if (!Near_Enough_To_Act(p.X, p.Y, e->X, e->Y)) continue;
      Sys.NearbyEnt = 1;
      // A creature just killed by poison may still get here. The readiness test in Decide keeps it
      // from acting.
      Decide(e);
    }
  }
  Advance_Stage();
  return 0;
}

// Leaves its result in Attk_Entity and Attk_Range, untouched if nobody qualifies; the return value
// says nothing. The player is considered first, at whatever distance, and the creatures in the
// list must then be strictly nearer than the best so far, which starts at 500.
int TEntity::Find_Target() {
  if (FrameCount < 15) return 0;
  int best = 500;
  if (Player && (Alignment == ALIGN_HOSTILE || Alignment == ALIGN_ANGERED)) {
    const TEntity& p = *Player;
    bool front = false;
    // An odd facing accepts the half of the map on that side. An even one joins two halves with
    // "or" and so accepts three quarters: facing 2 rules out only a player who has both a larger Y
    // and a smaller X.
    switch (Facing) {
      case 1:
        front = p.Y <= Y;
        break;
      case 2:
        front = p.Y <= Y || p.X >= X;
        break;
      case 3:
        front = p.X >= X;
        break;
      case 4:
        front = p.Y >= Y || p.X >= X;
        break;
      case 5:
        front = p.Y >= Y;
        break;
      case 6:
        front = p.Y >= Y || p.X <= X;
        break;
      case 7:
        front = p.X <= X;
        break;
      case 8:
        front = p.Y <= Y || p.X <= X;
        break;
      default:
        break;
    }
    const bool unseen = p.FLAG_HIDDEN != 0 || p.Effect[EFFECT_INVISIBLE] != 0;
    const bool seen = LineOfSight(Tile, p.Tile, 0) == 0 && (!unseen || ID == 15);
    // Hearing makes up for facing the wrong way, but not for a blocked line of sight.
    if (seen && (CanHearPlayer || front)) {
      best = Distance(Tile, p.Tile);
      Attk_Entity = Player;
      Attk_Range = best;
      if (!SND_ATTACK.empty()) ADVANCED_SFX(SND_ATTACK, Tile);
    }
  }
  for (const EntityPtr& c : Entity_List) {
    if (c->Action == ACTION_DEAD || c->Mobility == MOBILITY_NONE) continue;
    // Angered and peaceful creatures both leave the peaceful alone, while hostile ones do not. A
    // peaceful creature may still pick a hostile one.
    if (Alignment == ALIGN_ANGERED && c->Alignment == ALIGN_PEACEFUL) continue;
    if (Alignment == ALIGN_PEACEFUL && c->Alignment == ALIGN_PEACEFUL) continue;
    if (Species == c->Species && Effect[EFFECT_CHARMED] == 0) continue;
    const int d = Distance(Tile, c->Tile);
    // Rejecting by distance first saves the sight test. At equal distance the earlier choice
    // stands.
    if (d >= best) continue;
    if (LineOfSight(Tile, c->Tile, 0) != 0) continue;
    Attk_Entity = c;
    Attk_Range = d;
    best = d;
  }
  return 0;
}

// ---------------------------------------------------------------- the player's attack start

namespace {

enum WeaponKind { WEAPON_MELEE, WEAPON_BOW, WEAPON_THROWN };

// Looks at the player's weapon slot whoever calls it. Empty hands and skills other than bow or
// thrown count as melee.
WeaponKind Player_Weapon() {
  const ItemPtr& w = Player_Inventory[SLOT_WEAPON];
  if (!w) return WEAPON_MELEE;
  if (w->Skill_Req == SKILL_WEAPON_BOW) return WEAPON_BOW;
  if (w->Skill_Req == SKILL_WEAPON_THROWN) return WEAPON_THROWN;
  return WEAPON_MELEE;
}

int Action_For(WeaponKind k) {
  return k == WEAPON_BOW ? ACTION_BOW : k == WEAPON_THROWN ? ACTION_RANGED : ACTION_MELEE;
}

int Arrows() {
  const ItemPtr& q = Player_Inventory[SLOT_QUIVER];
  return q ? q->Quantity : 0;
}

void Refuse(const std::string& text, int style) {
  Add_Message(text, style);
  SFX("SFX_Notice");
}

}  // namespace

// Checks whether the attack may start and, if so, sets Action and its starting tick; AI_Attack
// resolves blows. Refusals also return 0, so a caller must look at Action to tell them apart. The
// call is logged first, so refused clicks are recorded too.
int TEntity::Attack_INIT(const EntityPtr& target) {
  Log_Stand_In({"Attack_INIT", this, target.get(), target ? target->Tile : 0, ""});
  if (!target) return 0;
  if (GUI_Inventory) {
    Refuse(
        "You must close your inventory before you can perform an attack or interact with "
        "someone.",
        MSG_GREEN);
    return 0;
  }
  // The attacker's own readiness is just the starting value. Several states of the target below
  // override it either way, and the rest leave it as it is.
  bool ready = Action == ACTION_READY;
  bool target_busy = false;
  Face(target->Tile);
  switch (target->Action) {
    case ACTION_READY:
    case ACTION_HELD:
    case 10:
    case ACTION_STUNNED:
      ready = true;
      break;
    case ACTION_INACTIVE:
    case ACTION_DEAD:
      ready = false;
      break;
    case ACTION_MELEE:
    case ACTION_RANGED:
    case ACTION_BOW:
    case ACTION_CAST:
      ready = false;
      target_busy = true;
      break;
    default:
      break;
  }
  // Guard: a foe in the midst of its own blow, shot or spell cannot be struck until it
  // ends, and the click said nothing: an archer beside the player, whose shot outlasts
  // the start of the player's round, took click after click that seemed lost. The player
  // is told to let the turns play out.
  if (target_busy && Action == ACTION_READY)
    Refuse("Please wait for all turns to finish before attempting this action.", MSG_YELLOW);
  if (!ready) return 0;
  // Stored before the sight, arrow and range tests, so a refusal below still leaves this target
  // set while Action stays unchanged.
  Attk_Entity = target;
  Attk_Tile = target->Tile;
  if (LineOfSight(Tile, Attk_Tile, 0) != 0) {
    Refuse("Your target is obscured!", MSG_RED);
    return 0;
  }
  Attk_Range = Distance(Tile, Attk_Tile);
  const WeaponKind kind = Player_Weapon();
  if (kind == WEAPON_BOW) {
    // This only checks for an arrow. It is spent in AI_Attack.
    if (Arrows() < 1) {
      Refuse("You have no arrows in your quiver!", MSG_RED);
      return 0;
    }
    // Comes before the range test, so a bow shot refused for distance still puts the torch out.
    if (Light & (1 << LIGHT_TORCH)) {
      TorchOff();
      Add_Message("Cannot hold a torch while using a bow!", MSG_RED);
    }
  }
  // Distance equal to Range is allowed here, while a creature in Decide needs to be strictly
  // inside its own Range.
  if (Attk_Range > Range) {
    if (target->ID >= 50)
      Refuse("This person is currently out of your attack range.", MSG_YELLOW);
    else if (target->Attk_Entity && target->Attk_Entity.get() == Player.get())
      Refuse("You see a " + target->Name +
                 " that has spotted you! It is currently out of your attack range.",
             MSG_YELLOW);
    else
      Refuse("You see a " + target->Name +
                 " that isn't aware of your presence. It is currently out of your attack range.",
             MSG_WHITE);
    return 0;
  }
  Event_Point = Sys.TGTicks;
  Action = Action_For(kind);
  if (Pointer) Pointer->ClearMouse();
  return 0;
}

// Starts a blow at a cell and not at a creature. An HL_Tile of 0 means nothing is highlighted, and
// then only one of the listed flasks can go on, aimed at the cell under the pointer.
int TEntity::Bash_INIT() {
  Log_Stand_In({"Bash_INIT", this, nullptr, HL_Tile, ""});
  if (GUI_Container) TContainer::Close();
  // Cleared before the early returns so that an earlier selection cannot linger. It stays empty
  // when a flask is aimed at an unhighlighted cell.
  Selected_Ext_Tile.reset();
  const ItemPtr& w = Player_Inventory[SLOT_WEAPON];
  const std::string held = w ? w->Description : std::string();
  // The flasks are recognised by their exact description, so renaming one in the item data would
  // stop it working on open ground.
  const bool flask = held == "Demon Oil I" || held == "Demon Oil II" || held == "Demon Oil III" ||
                     held == "Flask of Incinerator Fuel";
  if (HL_Tile == 0) {
    if (!flask) return 0;
    // Guard: the pointer's cell is not clamped and lies off the grid near the map's
    // edges; such a cell counts as nothing highlighted.
    if (!Pointer || !Tile_In_Map(Pointer->Tile)) return 0;
    HL_Tile = Pointer->Tile;
  } else {
    Selected_Ext_Tile = TTInfo::Get(HL_Tile);
  }
  // Facing, sight and distance are taken from the player, but the attack fields below are written
  // to this entity. The call is therefore meant to be made on the player.
  TEntity& p = Player ? *Player : *this;
  if (HL_Tile == p.Tile) {
    Refuse("You cannot bash this object from this position.", MSG_YELLOW);
    return 0;
  }
  p.Face(HL_Tile);
  if (LineOfSight(p.Tile, HL_Tile, 0) != 0) {
    Refuse("Target is obscured!", MSG_RED);
    return 0;
  }
  const int d = Distance(p.Tile, HL_Tile);
  const WeaponKind kind = Player_Weapon();
  if (kind == WEAPON_BOW) {
    if (Arrows() < 1) {
      Refuse("You have no arrows in your quiver!", MSG_RED);
      return 0;
    }
    if (Light & (1 << LIGHT_TORCH)) TorchOff();
  }
  // Only melee has a distance limit here; bows and thrown weapons need just a clear line.
  if (kind == WEAPON_MELEE && d > 52) {
    Refuse("Target is out of range!", MSG_RED);
    return 0;
  }
  Attk_Tile = HL_Tile;
  Bash_Mode = 1;
  Event_Point = Sys.TGTicks;
  Action = Action_For(kind);
  return 0;
}

// ---------------------------------------------------------------- blows

int Mul_Trunc(int value, float factor) {
  // The cast drops the fraction towards zero: 55 times 1.5 gives 82.
  return int(float(value) * factor);
}

namespace {

enum SoundColumn { SOUND_MISS, SOUND_NO_DAMAGE, SOUND_DAMAGE };

// The sound of a miss or a hit of each kind of weapon or natural attack.
void Hit_Miss_Sound(int kind, SoundColumn column, const TEntity& attacker, const TEntity& target) {
  const int at = target.Tile;
  auto one_of = [&](std::initializer_list<const char*> names) {
    const int i = plat::Rand(1, int(names.size()));
    ADVANCED_SFX(*(names.begin() + (i - 1)), at);
  };
  if (column == SOUND_MISS) {
    if (kind == 1)
      one_of({"combat_sword_miss1", "combat_sword_miss2"});
    else
      ADVANCED_SFX(kind == 3 ? "combat_range_miss" : "combat_miss", at);
    return;
  }
  switch (kind) {
    case 1:
      one_of({"combat_hit1", "combat_hit2", "combat_hit3"});
      break;
    case 2:
    case 4:
      one_of({"combat_hit5", "combat_hit6"});
      break;
    case 3:
      ADVANCED_SFX("combat_arrow_hit", at);
      break;
    case 5:
      ADVANCED_SFX("SFX_Fleshboil", at);
      break;
    case 6:
      ADVANCED_SFX("energy", at);
      break;
    case 7:
      ADVANCED_SFX("sfx_blast1", at);
      break;
    case 8:
      ADVANCED_SFX("sfx_freeze", at);
      break;
    case 9:
      ADVANCED_SFX("sfx_bite", at);
      break;
    case 10:
      // Unlike the other kinds, this one is silent on a hit without damage, and its sound comes
      // from the attacker's cell.
      if (column == SOUND_DAMAGE) ADVANCED_SFX("sfx_polthit", attacker.Tile);
      break;
    default:
      break;
  }
}

// Acts only when the player (ID 0) strikes someone of positive alignment. AI_Attack calls it after
// misses as well as hits, so the attempt is enough. CommitedCrime is what peaceful onlookers react
// to in Decide.
void Crime(const TEntity& attacker, TEntity& target) {
  if (attacker.ID != 0 || target.Alignment <= 0 || !Player) return;
  Player->CommitedCrime = 1;
  target.Alignment = ALIGN_ANGERED;
  if (target.Mobility == MOBILITY_STATIONARY) target.Mobility = MOBILITY_WANDER;
}

// AI_Attack calls this only after a blow that did damage. Poison has a 1 in 3 chance with a
// strength of 11 to 20, venom 1 in 4 with 41 to 60.
void Special_Ability(const TEntity& attacker, TEntity& target) {
  switch (attacker.Ability) {
    case ABIL_POISON:
      if (plat::Rand(1, 3) == 1) target.Apply_Effect(EFFECT_POISONED, plat::Rand(1, 10) + 10);
      break;
    case ABIL_PARALYZE:
      if (plat::Rand(1, 3) != 1) break;
      // A resistance of 30 fails on rolls 31 to 100, or 70 percent. With the 1 in 3 chance before
      // it, about 23 percent of such hits paralyse.
      if (plat::Rand(1, 100) > target.NET_TOX_RESIST) {
        Add_Message("[Save vs Toxins: FAILED!] " + target.Name +
                        " has been injected with paralyzing toxins!",
                    MSG_RED);
        // Assigned outright, so a new dose replaces what is left of an earlier one with 3 or 4.
        target.Effect[EFFECT_PARALYZED] = plat::Rand(1, 2) + 2;
        if (target.ID == 0)
          Add_Message("You are paralyzed and cannot perform any actions!!", MSG_WHITE);
        Add_Effect("Blood", target.Tile, 1);
      } else {
        Add_Message("[Save vs Toxins: SUCCESS!]  " + target.Name +
                        " was injected with paralyzing toxins, but resisted the effects!",
                    MSG_GREEN);
      }
      break;
    case ABIL_CURSE:
      if (plat::Rand(1, 3) == 1 && target.ID == 0) target.Catch_Disease(DISEASE_CURSED);
      break;
    case ABIL_VENOM:
      if (plat::Rand(1, 4) == 1) target.Apply_Effect(EFFECT_POISONED, plat::Rand(1, 20) + 40);
      break;
    case ABIL_DISEASE:
      if (plat::Rand(1, 4) == 1) target.Catch_Disease(0);
      break;
    default:
      break;
  }
}

}  // namespace

// Factors multiply in turn, each result is truncated, and the limits apply only at the end. ToHit
// 20 against AR 15 gives 60 - 30 + 50 = 80; a stunned target makes it 160 and heavy darkness
// brings it back to 80. Limiting earlier would give 49.
int Blow_Chance(const TBlowOdds& o, std::string* mods) {
  int to_hit = 3 * o.ToHit - 2 * o.AR + 50;
  auto mod = [&](bool when, float factor, const char* text) {
    if (!when) return;
    to_hit = Mul_Trunc(to_hit, factor);
    // Each text starts with a comma and a space. AI_Attack cuts those two characters off the
    // front, so new texts must keep the form.
    if (mods) *mods += text;
  };
  mod(o.Stunned, 2.0f, ", Target stunned");
  mod(o.OffBalance, 1.5f, ", Target off-balance");
  mod(o.Entangled, 1.5f, ", Target entangled");
  mod(o.Invisible, 0.1f, ", Target invisible");
  mod(o.Chameleon, 0.6f, ", Target chameleoned");
  mod(o.PointBlankBow, 0.6f, ", Point-blank shot with bow");
  mod(o.Range > 325 && o.Range < 450, 0.75f, ", Long range attack");
  mod(o.Range > 450, 0.4f, ", Extremely long range attack");
  mod(o.EyeFungus, 0.6f, ", Partial Blindness");
  mod(!o.SeesDark && o.TargetLum > 30 && o.TargetLum < 50, 0.8f,
      ", Target partially concealed by darkness");
  mod(!o.SeesDark && o.TargetLum <= 30, 0.5f, ", Target heavily concealed by darkness");
  // Even the worst odds leave a 2 percent chance to hit, and the best a 2 percent chance to miss.
  return std::min(98, std::max(2, to_hit));
}

bool Blow_Dodged(int dodgeSkill, bool paralysed, int range) {
  // The die is rolled only when a dodge is possible. Attacks from a range of 60 or more cannot be
  // dodged.
  return !paralysed && dodgeSkill > 0 && range < 60 && plat::Rand(1, 100) <= dodgeSkill;
}

int Blow_Damage_Roll(int baseDamage) {
  // A base of 10 rolls 3 to 10. A base of 1 or 2 could roll 0, which is raised to 1.
  return std::max(1, plat::Rand(baseDamage / 3, baseDamage));
}

bool Blow_Savage(const std::string& axiom) {
  return axiom == "Nefarious" && plat::Rand(1, 20) == 1;
}

bool Blow_Critical(bool byPlayer, int weaponSkill) {
  // A player's weapon skill of 30 gives 30 in 150, or 20 percent, and a skill of 0 never succeeds.
  // Others have a flat 1 in 30 and their skill is ignored.
  return byPlayer ? plat::Rand(1, 150) <= weaponSkill : plat::Rand(1, 30) == 1;
}

bool Blow_Halved(int damageRed) {
  // The comparison is strict, so a value of 50 halves on rolls 1 to 49.
  return damageRed > 0 && plat::Rand(1, 100) < damageRed;
}

// Resolves one blow for player and creatures alike, in a fixed order: air shield, dodge, immunity,
// hit roll, damage, after-effects. Each of the early stages can end it with a return, so whatever
// is placed later does not happen for a blow stopped before it.
int AI_Attack(const EntityPtr& attacker, const EntityPtr& defender) {
  // The blows are kept in the call log so tests can follow a fight's timing.
  Log_Stand_In({"AI_Attack", attacker.get(), defender.get(), defender ? defender->Tile : 0, ""});
  if (!attacker || !defender || defender->Action == ACTION_DEAD) return 0;
  // Guard: a creature already removed from the map (its death ran), or a body the story
  // laid to rest, takes no more blows.
  if (defender->Beyond_Blows()) return 0;
  TEntity& a = *attacker;
  TEntity& t = *defender;
  const bool by_player = a.ID == 0;
  const int style = by_player ? MSG_WHITE : MSG_YELLOW;
  Trigger_Combat_Music();

  // Drawn ahead of the dodge roll although it is compared much later. Moving it would change which
  // random numbers the two rolls receive.
  const int roll = plat::Rand(1, 100);
  std::string mods;

  if (t.Effect[EFFECT_AIR_SHIELDED] != 0 && a.Attk_Range > 60) {
    SFX("SFX_Deflect");
    Add_Message("Projectile deflected by Air Shield!", MSG_GREEN);
    Add_Effect("Bubble", t.Tile, 0);
    return 0;
  }
  TBlowOdds odds;
  odds.ToHit = a.NET_ToHit;
  odds.AR = t.NET_AR;
  odds.Stunned = t.Effect[EFFECT_STUNNED] > 0;
  odds.OffBalance = t.Effect[EFFECT_OFF_BALANCE] > 0;
  odds.Entangled = t.Effect[EFFECT_ENTANGLED] > 0;
  odds.Invisible = t.Effect[EFFECT_INVISIBLE] > 0;
  odds.Chameleon = t.Effect[EFFECT_CHAMELEON] > 0;
  odds.PointBlankBow = a.Range > 60 && a.Attk_Range < 60 && a.Action == ACTION_BOW;
  odds.Range = a.Attk_Range;
  odds.EyeFungus = (a.FLAG_AILMENT & (1 << DISEASE_EYE_FUNGUS)) != 0;
  odds.SeesDark = a.Effect[EFFECT_PREDATOR_SIGHT] != 0 || a.ID == 15 || a.ID == 20;
  odds.TargetLum = t.Lum;
  const int to_hit = Blow_Chance(odds, &mods);

  Add_Message(
      a.Name + " attacks " + t.Name + ", ToHit probability [" + std::to_string(to_hit) + "%]",
      style);
  if (Blow_Dodged(t.SKILL[SKILL_DODGE], t.Effect[EFFECT_PARALYZED] != 0, a.Attk_Range)) {
    Add_Message(t.Name + " has successfully dodged the attack!", style);
    // The penalty falls on the attacker, who is then easier to hit by half under Blow_Chance.
    a.Apply_Effect(EFFECT_OFF_BALANCE, 1);
    return 0;
  }
  if (!mods.empty()) Add_Message("[ToHit Modifiers]:  " + mods.substr(2), style);

  if (by_player) {
    // Ammunition is spent after the shield and dodge stages, so a shot stopped there costs none,
    // while a miss costs one.
    if (a.Action == ACTION_BOW) Reduce_Quantity(SLOT_QUIVER);
    if (a.Action == ACTION_RANGED) Reduce_Quantity(SLOT_WEAPON);
  }
  if (t.ID == 20 && a.Bonus_Damage == 0) {
    if (by_player)
      Add_Message(
          "Your attack has no effect on this ethereal being. You must use a weapon or "
          "magickal enhancement capable of inflicting bonus damage.",
          MSG_RED);
    ADVANCED_SFX("combat_miss", t.Tile);
    return 0;
  }

  if (roll > to_hit) {
    // An even chance between two wordings and sounds; neither does damage.
    const int k = plat::Rand(1, 2);
    Add_Message(k == 1 ? "       Miss!" : "       Hit, but no damage incurred.", style);
    if (a.Range > 60) Add_Effect("Dirt", t.Tile, 0);
    Hit_Miss_Sound(a.SND_HITMISS, k == 1 ? SOUND_MISS : SOUND_NO_DAMAGE, a, t);
    Crime(a, t);
    return 0;
  }

  if (by_player && a.FLAG_HIDDEN == 1 &&
      plat::Rand(std::min(1, a.SKILL[SKILL_HIDE_SHADOWS]),
                 std::max(1, a.SKILL[SKILL_HIDE_SHADOWS])) == 1) {
    a.FLAG_HIDDEN = 0;
    Add_Message("You have been seen hiding in the shadow!", MSG_RED);
  }
  int dmg = Blow_Damage_Roll(a.Base_Damage);
  std::string line = "       HIT!  Damage Roll: " + std::to_string(dmg);
  if (a.Bonus_Damage > 0) line += "  [+" + std::to_string(a.Bonus_Damage) + "]";
  Add_Message(line, style);
  // Added after the roll has been reported, so the doublings below apply to the bonus as well.
  dmg += a.Bonus_Damage;

  const ItemPtr& weapon = Player_Inventory[SLOT_WEAPON];
  const bool armed = weapon && !weapon->Description.empty();
  // These two tests only add messages; no damage is changed here.
  if (a.Effect[EFFECT_ENCHANTED_WEAPON] != 0 && armed)
    Add_Message("       [Enchanted Weapon Bonus]", style);
  if (a.Effect[EFFECT_ENKINDLED_WEAPON] != 0 && armed)
    Add_Message("       [Enkindled Weapon Bonus]", style);

  // Doublings add up and do not compound. A blow of 12 that is stunning-doubled, savage and
  // critical gains 3 times 12 for a total of 48, not 96.
  int extra = 0;
  if (t.Effect[EFFECT_STUNNED] > 0) {
    Add_Message("       [Target Stunned, Damage Roll x2]", style);
    extra += dmg;
  }
  if (Blow_Savage(a.Axiom)) {
    Add_Message("       [Nefarious Savage Attack, Damage Roll x2]", MSG_WHITE);
    Add_Effect("Power", t.Tile, 0);
    SFX("sfx_power");
    extra += dmg;
  }
  int skill = 0;
  if (by_player) {
    // Guard: the weapon's skill comes from item files; outside the skills it counts
    // as none rather than reading past the table.
    const int k = weapon ? weapon->Skill_Req : 0;
    skill = k >= 1 && k <= 24 ? a.NET_SKILL[k] : 0;
  }
  if (Blow_Critical(by_player, skill)) {
    if (by_player)
      Add_Message("       [Critical Hit, Damage Roll x2]", MSG_WHITE);
    else if (t.ID == 0)
      Add_Message("       [Critical Hit, Damage Roll x2]", MSG_YELLOW);
    Add_Effect("Power", t.Tile, 0);
    SFX("sfx_power");
    extra += dmg;
  }
  int total = dmg + extra;
  // Halving comes last and covers the doublings too, dropping the fraction: 15 becomes 7.
  if (Blow_Halved(t.DamageRed)) {
    total = Mul_Trunc(total, 0.5f);
    Add_Message("       [Damage Reduction, Damaged Halved]", MSG_WHITE);
  }
  t.Trauma(total, a.Ability == ABIL_CURSE ? DMG_MAGICK : DMG_PHYSICAL, by_player ? 1 : 0);
  Hit_Miss_Sound(a.SND_HITMISS, SOUND_DAMAGE, a, t);
  if (a.Effect[EFFECT_ENCHANTED_WEAPON] > 0) {
    Add_Effect("Flare", t.Tile, 2);
    ADVANCED_SFX("energy", t.Tile);
  }
  if (a.Effect[EFFECT_ENKINDLED_WEAPON] > 0) {
    Add_Effect("Sparks", t.Tile, 2);
    ADVANCED_SFX("enk", t.Tile);
  }
  Special_Ability(a, t);
  Crime(a, t);
  // A struck creature turns on its attacker if it has no target or the attacker is nearer than the
  // present one: a foe at 50 replaces one at 200. Decide measures the new distance on its next
  // ready turn.
  if (!t.Attk_Entity || a.Attk_Range < t.Attk_Range) t.Attk_Entity = attacker;
  return 0;
}

// ---------------------------------------------------------------- creature spells

int NPCSpell(const EntityPtr& caster, const EntityPtr& target) {
  Log_Stand_In({"NPCSpell", caster.get(), target.get(), target ? target->Tile : 0, ""});
  // Guard: a spell landing after its target left the map has nobody to strike.
  if (!caster || !target) return 0;
  // Read once up front because some cases place their effects after Trauma, and these belong where
  // the spell struck.
  const int at = target->Tile;
  // The caster's ID alone chooses the spell, with no hit roll or dodge. An ID not listed here has
  // its call logged and does nothing more.
  switch (caster->ID) {
    case 15:
      Add_Effect("MagSparks", at, 0);
      ADVANCED_SFX("energy", at);
      target->Trauma(plat::Rand(8, 15), DMG_MAGICK, 0);
      break;
    case 52:
    case 75:
      Add_Effect("Colored Smoke", at, 4);
      Add_Effect("Divine Light", at, 0);
      ADVANCED_SFX("sfx_fleshboil", at);
      target->Trauma(RollDice(caster->ID == 52 ? 3 : 6, 3, 6), DMG_MAGICK, 0);
      break;
    case 80:
    case 84:
    case 94:
      target->Trauma(caster->ID == 80 ? RollDice(2, 3, 6) : RollDice(3, 4, 8), DMG_FIRE, 1);
      Add_Effect("Fireball", at, 0);
      ADVANCED_SFX("SFX_Fire_Rush", at);
      break;
    case 83:
    case 87:
      Add_Effect("Colored Smoke", at, 6);
      Add_Effect("Frost", at, 0);
      target->Trauma(caster->ID == 83 ? RollDice(5, 6, 11) : RollDice(3, 4, 8), DMG_COLD, 1);
      ADVANCED_SFX("SFX_Freeze", at);
      break;
    default:
      break;
  }
  return 0;
}
