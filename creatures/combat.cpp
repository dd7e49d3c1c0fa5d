// Stand-ins until the combat rules land. Attacks start with the weapon's kind of
// action and every blow misses; damage only lowers hit points, starting the flinch or
// the dying action; the creatures' turn starts nothing and hands the turn back.
#include "creatures/combat.h"

#include <algorithm>

#include "core/system.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "ui/menus.h"
#include "world/game_end.h"
#include "world/tile.h"
#include "world/turn.h"

namespace {
std::vector<TStandInCall>& Log() {
  static std::vector<TStandInCall> log;
  return log;
}
}  // namespace

const std::vector<TStandInCall>& Stand_In_Log() {
  return Log();
}

void Log_Stand_In(TStandInCall call) {
  call.Tick = Sys.TGTicks;
  // Only the recent past matters to a test; a long run must not grow it for ever.
  if (Log().size() >= 4096) Log().erase(Log().begin(), Log().begin() + 2048);
  Log().push_back(std::move(call));
}

void Reset_Stand_In_Log() {
  Log().clear();
}

int Entity_Turn() {
  Advance_Stage();
  return 0;
}

int AI_Attack(const EntityPtr& attacker, const EntityPtr& defender) {
  Log_Stand_In({"AI_Attack", attacker.get(), defender.get(), defender ? defender->Tile : 0});
  return 0;
}

int NPCSpell(const EntityPtr& caster, const EntityPtr& target) {
  Log_Stand_In({"NPCSpell", caster.get(), target.get(), target ? target->Tile : 0});
  return 0;
}

int Death_Sequence() {
  Clear_Game();
  Main_Menu();
  return 0;
}

int TEntity::Attack_INIT(const EntityPtr& target) {
  Log_Stand_In({"Attack_INIT", this, target.get(), target ? target->Tile : 0});
  if (!target) return 0;
  Attk_Entity = target;
  Attk_Tile = target->Tile;
  Bash_Mode = 0;
  Action = ACTION_MELEE;
  if (this == Player.get() && Player_Inventory[SLOT_WEAPON]) {
    const int skill = Player_Inventory[SLOT_WEAPON]->Skill_Req;
    if (skill == SKILL_WEAPON_BOW) Action = ACTION_BOW;
    if (skill == SKILL_WEAPON_THROWN) Action = ACTION_RANGED;
  }
  Event_Point = Sys.TGTicks;
  return 0;
}

int TEntity::Bash_INIT() {
  Log_Stand_In({"Bash_INIT", this, nullptr, Selected_Ext_Tile ? Selected_Ext_Tile->Tile : 0});
  if (!Selected_Ext_Tile) return 0;
  Attk_Entity.reset();
  Attk_Tile = Selected_Ext_Tile->Tile;
  Bash_Mode = 1;
  Action = ACTION_MELEE;
  Event_Point = Sys.TGTicks;
  return 0;
}

int TEntity::Trauma(int damage, int, int) {
  Current_HP -= damage;
  if (this == Player.get()) {
    if (Current_HP > 0 && Action == ACTION_READY) {
      Action = ACTION_HURT;
      Event_Point = Sys.TGTicks;
    }
    return 0;
  }
  if (Current_HP <= 0) {
    if (Action != ACTION_DEAD) {
      Action = ACTION_DEAD;
      Event_Point = Sys.TGTicks;
    }
  } else if (Action == ACTION_READY) {
    Action = ACTION_HURT;
    Hit_RecoveryTime = 10;
    Event_Point = Sys.TGTicks;
  }
  return 0;
}

int TEntity::Death() {
  if (Tile_In_Map(Tile)) Map_Tile[Tile].Flag &= ~(1 << TFLAG_ENTITY);
  Entity_List.remove_if([this](const EntityPtr& e) { return e.get() == this; });
  return 0;
}

// Stand-in until the combat rules land: the creature leaves the map without its
// notice, experience or script.
int TEntity::Crushed() {
  Log_Stand_In({"Crushed", nullptr, this, Tile});
  if (Tile_In_Map(Tile)) Map_Tile[Tile].Flag &= ~(1 << TFLAG_ENTITY);
  Entity_List.remove_if([this](const EntityPtr& e) { return e.get() == this; });
  return 0;
}
