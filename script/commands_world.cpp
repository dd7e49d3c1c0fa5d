// Keywords learn .. updatezones: spells and skills learnt, travel, texts and quests,
// people, the player's body, the inventory, map objects, fades and sounds.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "items/item.h"
#include "platform/graphics.h"
#include "resources/archives.h"
#include "script/dialogue.h"
#include "script/narrative.h"
#include "script/quests.h"
#include "script/script_items.h"
#include "script/script_run.h"
#include "ui/messages.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/effects.h"
#include "view/figure.h"
#include "view/render.h"
#include "view/screen_fx.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/objects.h"
#include "world/tile.h"
#include "world/turn.h"

namespace {
// The skill each skill book (30..44) teaches.
constexpr std::array<int, 15> Book_Skill = {21, 1, 20, 15, 4, 14, 19, 23, 3, 7, 12, 9, 16, 2, 5};

void Play_Notice() {
  if (SFX_Notice) plat::PlaySound(SFX_Notice);
}

bool Real_Slot(int slot) {
  return slot >= 1 && slot < INVENTORY_SLOTS && Player_Inventory[slot];
}

void Fade(float step) {
  // The fade level is single precision on purpose: from clear, fifty steps of 0.02
  // stay just below 1 and a fifty-first frame is drawn.
  do {
    Draw_Game_Screen();
    Sys.Xflip();
    Sys.ScreenFade += step;
  } while (step > 0 ? Sys.ScreenFade < 1.0f : Sys.ScreenFade > 0.0f);
}
}  // namespace

// Places the player on a cell of this map; `rested` fills hit and mana points in
// the middle (a night at the inn).
static void Script_Place_Player(int tile, bool rested) {
  const int column = tile % MAP_COLUMNS, row = tile / MAP_COLUMNS;
  if (Tile_In_Map(Player->Tile)) Map_Tile[Player->Tile].Barrier = BARRIER_NONE;
  Global_Map_HandleX = column - 8;
  Global_Map_HandleY = row - 18;
  Player->X = column;
  Player->Y = row;
  if (rested) {
    Player->Current_HP = Player->MAX_HP;
    Player->Current_MP = Player->MAX_MP;
    Player->AdjHeartBeat();
  }
  Player->Tile = tile;
  Player->UpdateZones();
  Map_Tile[tile].Barrier = BARRIER_PLAYER;
}

namespace script_cmd {

void learn(TScriptRun& run) {
  // Guard: a slot without a scroll, or a scroll naming no spell, read past the spell
  // table; the line now ends quietly.
  if (!Real_Slot(run.Slot)) return run.End();
  const std::string& title = Player_Inventory[run.Slot]->Description;
  if (title.size() <= 10) return run.End();
  const std::string name = title.substr(10);
  int index = 0;
  for (int i = 1; i < MASTER_SPELL_SIZE; ++i) {
    if (Master_Spell[i] && Master_Spell[i]->Name == name) {
      index = i;
      break;
    }
  }
  if (index == 0) return run.End();
  const TSpell& spell = *Master_Spell[index];
  if (Player->Spell[index] == 1) {
    Add_Message("You are already familiar with this spell.", MSG_YELLOW);
    return run.End();
  }
  bool failed = false;
  const int skill = spell.Skill_Req(1);
  if (spell.Realm == REALM_DIVINATION && skill > Player->NET_SKILL[2]) {
    Add_Message(
        "This incantation is above your skill level. Your Divination Skill needs to be "
        "at least level " +
            std::to_string(skill) + " for you to comprehend this spell.",
        MSG_YELLOW);
    failed = true;
  } else if (spell.Realm == REALM_ELEMENTAL && skill > Player->NET_SKILL[3]) {
    Add_Message(
        "This incantation is above your skill level. Your Elemental Skill needs to be "
        "at least level " +
            std::to_string(skill) + " for you to comprehend this spell.",
        MSG_YELLOW);
    failed = true;
  }
  const int need = spell.Scroll_Attribute();
  if (spell.Realm == REALM_DIVINATION && Player->NET_ATT[6] < need) {
    Add_Message(
        "This writing on this scroll is too complex for you to understand. You need a "
        "Wisdom of at least " +
            std::to_string(need) + " to be able to understand this Divination scroll.",
        MSG_RED);
    failed = true;
  } else if (spell.Realm == REALM_ELEMENTAL && Player->NET_ATT[5] < need) {
    Add_Message(
        "This writing on this scroll is too complex for you to read. You need an "
        "Intelligence of at least " +
            std::to_string(need) + " to be able to read this Elemental scroll.",
        MSG_RED);
    failed = true;
  }
  if (failed) {
    Play_Notice();
    return run.End();
  }
  Player->Spell[index] = 1;
  SFX("SFX_Chimes");
  TScreenFX::Create(2, Pointer ? float(Pointer->X) : 0.0f, Pointer ? float(Pointer->Y) : 0.0f, 0);
  Add_Message("You have learned the spell '" + spell.Name + "'", MSG_WHITE);
  LowAlphaFlare[6] = 1.0f;
}

void learn_book(TScriptRun& run) {
  const int n = run.Number();
  // Guard: a number outside the fifteen books indexed past the quest table and chose
  // no skill.
  if (!Script_Check(run, "learn_book", n, 30, 44)) return;
  if (Sys.Quest[n] > 0) return run.End();
  const int s = Book_Skill[n - 30];
  SFX("sfx_positive");
  if (Player->SKILL[s] == 0) {
    Player->SKILL[s] = 1;
    Add_Message("You have gained the skill " + Skill_Name[s] + ".", MSG_WHITE);
  } else {
    Player->SKILL[s] += 2;
    Add_Message("You have gained two levels in " + Skill_Name[s] + ".", MSG_WHITE);
  }
  Sys.Quest[n] = 1;
  Add_Effect("Shower", Player->Tile, 2);
}

void map(TScriptRun& run) {
  const std::string file = run.Text();
  if (const plat::ImagePtr plaque = plat::LoadImage(GFXpath + "loading_plaque.png")) {
    plat::SetColor(255, 255, 255);
    plat::DrawImage(plaque, float(285 - plat::ImageWidth(plaque) / 2), 80.0f);
  }
  Sys.Xflip();
  // Guard: looking round again after a failed load would run the same script that
  // asked for the load, over and over.
  if (Load_Dungeon_Level(file, 0) == 1) Player->AreaCheck();
}

void map_port(TScriptRun& run) {
  const std::string file = run.Text();
  Load_Dungeon_Level(file, 1);
  Sys.Update_Map_Color();
}

void message(TScriptRun& run) {
  Add_Message(run.Text(), MSG_WHITE);
}

void move_player(TScriptRun& run) {
  const int tile = run.Number();
  if (!Script_Check_Tile(run, "move_player", tile)) return;
  Script_Place_Player(tile, false);
}

void narrative(TScriptRun& run) {
  const int n = run.Number();
  if (run.AllowNarrative == 0) return;
  if (!Script_Check(run, "narrative", n, 1, 255)) return;
  Narrative(n, 0, 0);
}

void no_crime(TScriptRun&) {
  Player->CommitedCrime = -1;
}

void notebox(TScriptRun& run) {
  const int n = run.Number();
  if (!Script_Check(run, "notebox", n, 1, 255)) return;
  Narrative(n, 1, 2);
}

void npc_die(TScriptRun& run) {
  const int id = run.Number();
  for (const EntityPtr& e : Entity_List) {
    if (e->ID != id) continue;
    e->Action = ACTION_INACTIVE;
    e->Current_HP = 0;
    // Guard: the body kept its legs: a camp beside it was refused as if a person stood
    // there (Larrus's body made the ferryman's hut no place to rest) and other creatures
    // still took it for a target. It lies as still as any creature whose death ran.
    e->Mobility = MOBILITY_NONE;
  }
}

void npc_disp_change(TScriptRun& run) {
  const int id = run.Number();
  const int v = run.Number();
  for (const EntityPtr& e : Entity_List)
    if (e->ID == id) e->Alignment = v;
}

void poison(TScriptRun& run) {
  const int n = run.Number();
  // Guard: the dose adds to the poison already taken; both are held to the bound a
  // saved game may hold, or the sum overflows into a count that never runs out.
  if (!Script_Check(run, "poison", n, -ENTITY_VALUE_LIMIT, ENTITY_VALUE_LIMIT)) return;
  int& turns = Player->Effect[EFFECT_POISONED];
  turns = int(std::clamp<int64_t>(int64_t(turns) + n, -ENTITY_VALUE_LIMIT, ENTITY_VALUE_LIMIT));
  if (Player->Effect[EFFECT_POISONED] > Player->MAX_HP)
    Add_Message(Player->Name + " is mortally poisoned...", MSG_RED);
}

void port_to(TScriptRun& run) {
  const int tile = run.Number();
  if (!Script_Check_Tile(run, "port_to", tile)) return;
  Script_Place_Player(tile, false);
  Add_Effect("Port", tile, 0);
  SFX("SFX_Portal");
  if (Pointer) Pointer->ClearMouse();
  Player->Action = ACTION_READY;
  Advance_Stage();
}

void quest(TScriptRun& run) {
  const int q = run.Number();
  const int v = run.Number();
  if (!Script_Check(run, "quest", q, 1, QUEST_TOTAL)) return;
  if (v == 1)
    TriggerQuest(q);
  else if (v == 9)
    FinishQuest(q);
  else if (v > 1 && v < 9)
    Sys.Quest[q] = v;
}

void quest_step(TScriptRun& run) {
  const int q = run.Number();
  if (!Script_Check(run, "quest_step", q, 1, QUEST_TOTAL)) return;
  // Guard: a counting quest stops at the bound a saved game may hold.
  if (Sys.Quest[q] < QUEST_STATE_LIMIT) ++Sys.Quest[q];
}

void remove(TScriptRun& run) {
  if (!Script_Check(run, "remove", run.Slot, 1, INVENTORY_SLOTS - 1)) return;
  // Guard: using one bandage of a stack used to take the whole stack; one piece goes.
  const ItemPtr& item = Player_Inventory[run.Slot];
  if (item && item->Quantity > 1)
    --item->Quantity;
  else
    Script_Empty_Slot(run.Slot);
}

void remove_barrier(TScriptRun& run) {
  const int tile = run.Number();
  if (!Script_Check_Tile(run, "remove_barrier", tile)) return;
  Alter_Map(5, tile, nullptr);
}

void remove_gold(TScriptRun& run) {
  const int n = run.Number();
  // Guard: the most negative number has no opposite; no amount beyond a purse is taken.
  if (!Script_Check(run, "remove_gold", n, -GOLD_LIMIT, GOLD_LIMIT)) return;
  Player->GoldTransaction(-n);
}

void remove_item(TScriptRun& run) {
  const std::string name = run.Text();
  bool any = false;
  for (int s = 1; s < INVENTORY_SLOTS; ++s) {
    if (!name.empty() && Player_Inventory[s] && Player_Inventory[s]->Description == name) {
      Script_Empty_Slot(s);
      Add_Message(name + " has been removed from your inventory.", MSG_GREEN);
      any = true;
    }
  }
  // Guard: cond_item counts the item in the hand as carried; a reward line that found it
  // there and did not take it from there would pay and leave the player the item.
  if (Script_Held(name)) {
    Held_Item.reset();
    Add_Message(name + " has been removed from your inventory.", MSG_GREEN);
    any = true;
  }
  if (!any) return run.End();
  Player->Update_Stats();
}

void remove_npc(TScriptRun& run) {
  const int id = run.Number();
  for (auto it = Entity_List.begin(); it != Entity_List.end();) {
    if ((*it)->ID == id) {
      if (Tile_In_Map((*it)->Tile)) Map_Tile[(*it)->Tile].Flag &= ~(1 << TFLAG_ENTITY);
      it = Drop_Entity(it);
    } else {
      ++it;
    }
  }
}

void rename_item(TScriptRun& run) {
  const std::string old_name = run.Text();
  const std::string new_name = run.Text();
  for (int s = 1; s < INVENTORY_SLOTS; ++s)
    if (Player_Inventory[s] && Player_Inventory[s]->Description == old_name)
      Player_Inventory[s]->Description = new_name;
}

void rent_room(TScriptRun& run) {
  const int price = run.Number();
  const int tile = run.Number();
  if (!Script_Check_Tile(run, "rent_room", tile)) return;
  if (MSGBox(
          "I can rent you a room for " + std::to_string(price) + " per night. Are you interested?",
          "I'll take it", "No thanks") != 1)
    return;
  if (Player->Gold < price) {
    Add_Message("Hey, you don't have enough money to rent a room!", MSG_YELLOW);
    Play_Notice();
    return run.End();
  }
  if (Player->Effect[EFFECT_POISONED] > Player->Current_HP) {
    Add_Message(
        "You are poisoned and may not live through the night. You need to rid your "
        "bloostream of toxins before sleeping.",
        MSG_YELLOW);
    Play_Notice();
    return run.End();
  }
  Add_Message("Thank you! Have a good sleep.", MSG_WHITE);
  Player->GoldTransaction(-price);
  Player->TorchOff();
  Fade(0.02f);
  Script_Place_Player(tile, true);
  const int night = 1440 - (Sys.TGTurns % 1440);
  for (int i = 0; i < night; ++i) EndOfTurn(1);
  Sys.Load_Atmosphere();
  Fade(-0.02f);
}

void restore(TScriptRun& run) {
  const int n = run.Number();
  // Guard: mana points are held to the bound of the character file.
  if (!Script_Check(run, "restore", n, -ENTITY_VALUE_LIMIT, ENTITY_VALUE_LIMIT)) return;
  Player->Restore(n);
}

void screen_fade_in(TScriptRun&) {
  Fade(-0.02f);
  Sys.ScreenFade = 0;
}

void screen_fade_out(TScriptRun&) {
  Fade(0.02f);
  Sys.ScreenFade = 1;
}

void spell(TScriptRun& run) {
  const std::string name = run.Text();
  const int level = run.Number();
  // Guard: an unknown spell or a level outside 1..6 used to cast from an empty record.
  if (level < 1 || level > 6) return;
  SpellPtr cast = TSpell::Fetch_Spell(name, level);
  if (!cast) return;
  Casting_Spell = cast;
  Cast_Spell(0);
}

void sound(TScriptRun& run) {
  const std::string name = run.Text();
  if (run.Tile != 0 && Tile_In_Map(run.Tile)) ADVANCED_SFX(name, run.Tile);
}

void strip_items(TScriptRun&) {
  for (int s = 1; s < INVENTORY_SLOTS; ++s) Script_Empty_Slot(s);
  Player->TorchOff();
  Player->Torches = 0;
  Overlay_Update();
  Player->Update_Stats();
}

void teach_skill(TScriptRun& run) {
  const std::string trainer = run.Text();
  const int s = run.Number();
  // Guard: a skill number outside the table indexed past the skills.
  if (!Script_Check(run, "teach_skill", s, 1, SKILL_TOTAL)) return;
  const int price = (Player->SKILL[s] + 1) * 100;
  if (Player->SKILL[s] > 4) {
    MSGBox(trainer + ": You are already more skilled than me. I cannot train you anymore.", "Ok",
           "XXX");
    return run.End();
  }
  if (MSGBox(trainer + ": to train you in level " + std::to_string(Player->SKILL[s] + 1) + " " +
                 Skill_Name[s] + " will cost you " + std::to_string(price) +
                 " gold pieces. Are you ready to train?",
             "Yes", "No") != 1)
    return;
  if (Player->Gold < price) {
    Add_Message(trainer + ": You don't have enough enough gold to pay for this training.",
                MSG_YELLOW);
    return run.End();
  }
  Player->GoldTransaction(-price);
  ++Player->SKILL[s];
  SFX("SFX_positive");
  Player->Update_Stats();
  Add_Message("You have gained a skill level in " + Skill_Name[s], MSG_GREEN);
  Add_Message(trainer + ": Good job! You'll be a master in no time.", MSG_WHITE);
  Add_Effect("Shower", Player->Tile, 2);
}

void time(TScriptRun&) {
  const int t = ((Sys.TGTurns + 480) % 1440 + 1440) % 1440;
  int hour = t / 60;
  const int minutes = t % 60;
  const std::string suffix = hour < 12 ? "am" : "pm";
  if (hour > 12) hour -= 12;
  Add_Message("The current time is " + std::to_string(hour) + ":" + (minutes < 10 ? "0" : "") +
                  std::to_string(minutes) + suffix,
              MSG_WHITE);
}

void to_flask(TScriptRun& run) {
  if (!Real_Slot(run.Slot)) return;
  ItemPtr& item = Player_Inventory[run.Slot];
  --item->Quantity;
  if (item->Quantity < 1) {
    if (ItemPtr flask = Script_Forge("Empty Flask"))
      item = flask;
    else
      Script_Empty_Slot(run.Slot);
    return;
  }
  for (int s = 1; s < INVENTORY_SLOTS; ++s) {
    if (Player_Inventory[s] && Player_Inventory[s]->Description == "Empty Flask") {
      ++Player_Inventory[s]->Quantity;
      return run.End();
    }
  }
  if (ItemPtr flask = Script_Forge("Empty Flask")) Held_Item = flask;
}

void toggle_port(TScriptRun& run) {
  const int tile = run.Number();
  if (!Script_Check_Tile(run, "toggle_port", tile)) return;
  TTile& cell = Map_Tile[tile];
  if (cell.Flag & (1 << TFLAG_RESERVED)) {
    Add_Message("Please wait for all turns to finish before attempting this action.", MSG_YELLOW);
    return run.End();
  }
  if (cell.Obj == 215 || cell.Obj == 216) {
    Alter_Map(6, tile, nullptr);
  } else if (cell.Obj == 217 || cell.Obj == 218) {
    Alter_Map(7, tile, nullptr);
    // Crushed takes the creature out of the list: walk a copy.
    const std::list<EntityPtr> under(Entity_List.begin(), Entity_List.end());
    for (const EntityPtr& e : under)
      if (e->Tile == tile && e->ToX == 0 && e->ToY == 0) e->Crushed();
    if (Player->Tile == tile) Player->Trauma(350, 0, 0);
  }
}

void toggle_switch(TScriptRun& run) {
  // Guard: a lever cell without its record has nothing to flip.
  const TTInfoPtr rec = Tile_In_Map(run.Tile) ? TTInfo::Get(run.Tile) : nullptr;
  if (!rec) return;
  SFX("SFX_Lever");
  Alter_Map(rec->State == STATE_SWITCH_ON ? 13 : 12, run.Tile, rec);
}

void toggle_obj(TScriptRun& run) {
  const int tile = run.Number();
  if (!Script_Check_Tile(run, "toggle_obj", tile)) return;
  TTile& cell = Map_Tile[tile];
  cell.Flag ^= 1 << TFLAG_HIDE_OBJ;
  cell.Barrier = (cell.Flag & (1 << TFLAG_HIDE_OBJ)) ? BARRIER_NONE : BARRIER_SOLID;
}

void trauma(TScriptRun& run) {
  const int n = run.Number();
  // Guard: hit points are held to the bound of the character file; a larger blow (or a
  // negative one, which heals) would overflow them.
  if (!Script_Check(run, "trauma", n, -ENTITY_VALUE_LIMIT, ENTITY_VALUE_LIMIT)) return;
  Player->Trauma(n, 0, 0);
}

void trap(TScriptRun& run) {
  ++run.Pos;  // the argument is not read
  // Guard: a cell without a record has no trap to spring.
  const TTInfoPtr rec = Tile_In_Map(run.Tile) ? TTInfo::Get(run.Tile) : nullptr;
  if (rec) Deploy_Trap(rec, nullptr);
}

void trigger_talk(TScriptRun& run) {
  const int id = run.Number();
  for (const EntityPtr& e : Entity_List) {
    if (e->ID == id) {
      const EntityPtr who = e;  // the conversation may change the list
      NPC_INTERACT(who);
      return;
    }
  }
}

void unlocked_with(TScriptRun& run) {
  const std::string key = run.Text();
  // Guard: with no object selected there is no lock to open.
  const TTInfoPtr rec = Selected_Ext_Tile;
  if (!rec || rec->Lock <= 0) return;
  for (int s = 0; s < INVENTORY_SLOTS; ++s) {
    ItemPtr& item = Player_Inventory[s];
    if (!item || item->Description != key || key.empty()) continue;
    Add_Message("The " + key + " released the lock!", MSG_WHITE);
    Add_Message(key + " removed from inventory.", MSG_GREEN);
    // Guard: one key of a stack opens the lock; the rest stay.
    if (item->Quantity > 1)
      --item->Quantity;
    else
      Script_Empty_Slot(s);
    Alter_Map(AM_UNLOCK, rec->Tile, rec);
    Player->Gain_Experience(50);
    return;
  }
}

void updatezones(TScriptRun&) {
  Player->UpdateZones();
}

}  // namespace script_cmd
