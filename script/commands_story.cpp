// Keywords activate_qt .. kill_quest: conditions, temple services, the player's state,
// quests and quick travel, items given and dropped, map cells, pictures and trade.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/item.h"
#include "items/trade.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "script/narrative.h"
#include "script/quests.h"
#include "script/script.h"
#include "script/script_items.h"
#include "script/script_run.h"
#include "script/special.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/effects.h"
#include "view/render.h"
#include "view/screen_fx.h"
#include "world/objects.h"
#include "world/tile.h"
#include "world/turn.h"

namespace {

constexpr int kDelayLimit = 7 * 1440;  // a week of turns
// Effects last up to 70 turns a level.
constexpr int kEffectLevelLimit = ENTITY_VALUE_LIMIT / 70;

const std::array<const char*, 9> Quick_Travel_Text = {
    "",
    "Aridell has been added to The Quick Travel menu.",
    "Bordertown has been added to the Quick Travel menu.",
    "Grimmhold East has been added to the Quick Travel menu.",
    "Grimmhold West has been added to the Quick Travel menu.",
    "Blackwater has been added to the Quick Travel menu.",
    "Vela has been added to the Quick Travel menu.",
    "Loneloft has been added to the Quick Travel menu.",
    "Tangletree Ossuary has been added to the Quick Travel menu.",
};

bool Has_Item(const std::string& name) {
  // Guard: an item taken from a chest while the inventory is open comes onto the pointer,
  // and the chest's script runs at once: looking in the backpack alone, the Crux taken so
  // never started its errand. The item in the hand is carried as much as the backpack's.
  if (Script_Held(name)) return true;
  for (int s = 1; s < INVENTORY_SLOTS; ++s)
    if (Player_Inventory[s] && Player_Inventory[s]->Description == name) return true;
  return false;
}

void Play_Notice() {
  if (SFX_Notice) plat::PlaySound(SFX_Notice);
}
}  // namespace

namespace script_cmd {

void activate_qt(TScriptRun& run) {
  const int n = run.Number();
  // Guard: a bit past the integer's width would shift out of range.
  if (!Script_Check(run, "activate_qt", n, 0, 31)) return;
  const unsigned bit = 1u << n;
  if (static_cast<unsigned>(Sys.QuickTravel) & bit) return run.End();
  Sys.QuickTravel = static_cast<int>(static_cast<unsigned>(Sys.QuickTravel) | bit);
  if (n >= 1 && n <= 8) Add_Message(Quick_Travel_Text[n], MSG_WHITE);
  SFX("sfx_positive");
}

void add_gold(TScriptRun& run) {
  const int n = run.Number();
  // Guard: no amount beyond a purse; the purse itself stops at its bound.
  if (!Script_Check(run, "add_gold", n, -GOLD_LIMIT, GOLD_LIMIT)) return;
  Player->GoldTransaction(n);
}

void alert_npcs(TScriptRun&) {
  Player->NoiseRange = 1000;
}

void all_quests(TScriptRun&) {
  for (int n = 1; n <= 30; ++n) Parse_Script("quest " + std::to_string(n) + " 1", 0, 0, 0);
}

void areacheck(TScriptRun&) {
  Player->AreaCheck();
}

void book(TScriptRun& run) {
  const int n = run.Number();
  if (!Script_Check(run, "book", n, 1, 255)) return;
  Narrative(n, 1, 1);
}

void cleric_dehex(TScriptRun&) {
  if (MSGBox("Removing Hexes and Curses will require a donation of 1000 gold pieces.", "Ok",
             "No way!") != 1)
    return;
  if (Player->Gold < 1000) {
    MSGBox("I am sorry, but you lack the funds needed for this service.", "Ok", "XXX");
    return;
  }
  Player->Remove_Curse();
  Player->GoldTransaction(-1000);
}

static int Donation(const TEntity& p) {
  static constexpr std::array<int, 7> ailment_cost = {0, 50, 150, 250, 350, 450, 550};
  // Guard: long poison or a deep wound priced in int overflowed, and a wrapped negative
  // donation passed the purse test and was paid to the player; the sum is taken in 64
  // bits and asks at most the largest purse.
  int64_t d = 5 * (int64_t(p.MAX_HP) - p.Current_HP) + 4 * (int64_t(p.MAX_MP) - p.Current_MP);
  if (p.Effect[EFFECT_POISONED] > 0) d += 6 * int64_t(p.Effect[EFFECT_POISONED]);
  for (int b = 1; b <= 6; ++b)
    if (p.FLAG_AILMENT & (1 << b)) d += ailment_cost[b];
  return int(std::clamp<int64_t>(d, 0, GOLD_LIMIT));
}

void cleric_heal(TScriptRun& run) {
  // Guard: the temple used to take the donation first and only then turn away the
  // faithless; they are refused before any box or payment.
  if (Player->Axiom == "Atheistic") {
    Add_Message(
        "I am sorry. Non-believers are immune to faith-based healing. You will need to "
        "purchase elixirs and potions to heal yourself.",
        MSG_YELLOW);
    SFX("SFX_Negative");
    return run.End();
  }
  if (Player->Axiom == "Nefarious") {
    Add_Message(
        "Hmm...Nefarious persons such as yourself are immune to the altruistic act of "
        "healing from another person. You will need to seek aid elsewhere.",
        MSG_YELLOW);
    SFX("SFX_Negative");
    return run.End();
  }
  const int donation = Donation(*Player);
  if (MSGBox("Restorative services for all of your ailments will require a donation of " +
                 std::to_string(donation) + " gold pieces.",
             "Ok", "No way!") != 1)
    return;
  if (Player->Gold < donation) {
    MSGBox(
        "I am sorry, but you do not have enough gold. A donation is required from all "
        "patrons who seek aid as a sign of penance. Perhaps you could sell your equipment of "
        "war and donate the funds to the church.",
        "Ok", "XXX");
    return;
  }
  Player->GoldTransaction(-donation);
  Player->Heal(500, 0);
  Player->Restore(500);
  Player->Effect[EFFECT_POISONED] = 0;
  for (int b = 1; b <= 6; ++b) {
    if (Player->FLAG_AILMENT & (1 << b)) {
      Add_Message(Disease_Name[b] + " is no longer infecting your body.", MSG_WHITE);
      Player->FLAG_AILMENT &= ~(1 << b);
    }
  }
  SFX("SFX_Bless");
  Player->Update_Stats();
}

void close_door(TScriptRun& run) {
  const int tile = run.Number();
  if (!Script_Check_Tile(run, "close_door", tile)) return;
  // Guard: a cell without an object record has no door to close.
  if (const TTInfoPtr rec = TTile::GetExtTile(tile)) Alter_Map(9, 0, rec);
}

void close_port(TScriptRun& run) {
  const int tile = run.Number();
  if (!Script_Check_Tile(run, "close_port", tile)) return;
  Alter_Map(7, tile, nullptr);
}

void commit_crime(TScriptRun&) {
  Player->CommitedCrime = 1;
}

void condition(TScriptRun& run) {
  const std::string text = run.Text();
  const std::string b1 = run.Text();
  const std::string b2 = run.Text();
  if (MSGBox(text, b1, b2) != 1) run.End();
}

void cond_detected(TScriptRun&) {}

void cond_gold(TScriptRun& run) {
  const int n = run.Number();
  if (Player->Gold < n) {
    Add_Message("You do not have enough gold!", MSG_YELLOW);
    run.End();
  }
}

void cond_health(TScriptRun& run) {
  if (Player->Current_HP == Player->MAX_HP) {
    Add_Message("Your Hit Points are currently at maximum.", MSG_GREEN);
    Play_Notice();
    run.End();
  }
}

void cond_item(TScriptRun& run) {
  if (!Has_Item(run.Text())) run.End();
}

void cond_mana(TScriptRun& run) {
  if (Player->Current_MP == Player->MAX_MP) {
    Add_Message("Your Mana Points are currently at maximum.", MSG_GREEN);
    Play_Notice();
    run.End();
  }
}

// Guard: a condition whose number names no quest or cell used to report it and run
// the rest of the line; a condition that cannot be tested is not met.
void cond_not_quest(TScriptRun& run) {
  const int q = run.Number();
  const int v = run.Number();
  if (!Script_Check(run, "cond_not_quest", q, 1, QUEST_TOTAL)) return run.End();
  if (Sys.Quest[q] == v) run.End();
}

void cond_quest(TScriptRun& run) {
  const int q = run.Number();
  const int v = run.Number();
  if (!Script_Check(run, "cond_quest", q, 1, QUEST_TOTAL)) return run.End();
  if (Sys.Quest[q] != v) run.End();
}

void cond_special(TScriptRun& run) {
  if (Special_Condition(run.Number()) == 0) run.End();
}

void cond_spot(TScriptRun& run) {
  if (plat::Rand(1, 30) > Player->Ability_Spot()) return run.End();
  Add_Message("[Spot Hidden SUCCESS!]", MSG_WHITE);
  Add_Effect("Flare", run.Tile, 4);
}

void cond_state(TScriptRun& run) {
  const int tile = run.Number();
  const int v = run.Number();
  if (!Script_Check_Tile(run, "cond_state", tile)) return run.End();
  const TTInfoPtr rec = TTInfo::Get(tile);
  if (!rec || rec->State != v) run.End();
}

void convert(TScriptRun& run) {
  const std::string name = run.Text();
  if (!Script_Check(run, "convert", run.Slot, 1, INVENTORY_SLOTS - 1)) return;
  if (ItemPtr item = Script_Forge(name)) Player_Inventory[run.Slot] = item;
}

void convert_tile(TScriptRun& run) {
  const int n = run.Number();
  if (!Script_Check_Tile(run, "convert_tile", run.Tile)) return;
  Map_Tile[run.Tile].Tile_Code = n;
}

void cure_disease(TScriptRun& run) {
  Player->Cure_Disease(run.Number());
}

void cure_poison(TScriptRun& run) {
  Player->Cure_Poison(run.Number());
}

void curse(TScriptRun&) {
  Player->Catch_Disease(7);
}

void delay(TScriptRun& run) {
  const int n = run.Number();
  // Guard: every turn of the wait runs the whole end-of-turn step with the window
  // frozen; a count in the billions froze the game for hours. A wait is at most a
  // week of turns.
  if (!Script_Check(run, "delay", n, std::numeric_limits<int>::min(), kDelayLimit)) return;
  for (int i = 0; i < n; ++i) EndOfTurn(1);
}

void destroy_obj(TScriptRun& run) {
  const int tile = run.Number();
  if (!Script_Check_Tile(run, "destroy_obj", tile)) return;
  Map_Tile[tile].Obj = 0;
  Map_Tile[tile].Barrier = BARRIER_NONE;
}

void destroy_script(TScriptRun& run) {
  if (!Script_Check_Tile(run, "destroy_script", run.Tile)) return;
  if (const TTInfoPtr rec = TTInfo::Get(run.Tile)) rec->Script.clear();
  if (Map_Tile[run.Tile].Tile_Code == TC_NEAR_SCRIPT) Map_Tile[run.Tile].Tile_Code = TC_NONE;
}

void det_keg(TScriptRun& run) {
  const int tile = run.Number();
  if (!Script_Check_Tile(run, "det_keg", tile)) return;
  if (Map_Tile[tile].Tile_Code == TC_POWDER_KEG) Alter_Map(AM_KEG_BLAST, tile, TTInfo::Get(tile));
}

void disease(TScriptRun& run) {
  Player->Catch_Disease(run.Number());
}

void display(TScriptRun& run) {
  const std::string name = run.Text();
  const plat::ImagePtr picture = plat::LoadImage(GFXpath + name);
  if (!picture) return;  // nothing to show: the line goes on
  const TModalState restore;
  const int w = plat::ImageWidth(picture), h = plat::ImageHeight(picture);
  const int left = 400 - w / 2, top = 300 - h / 2;
  float fade = 0;
  while (true) {
    if (Pointer) Pointer->UpdatePointer();
    Draw_Game_Screen();
    plat::SetColor(255, 255, 255);
    if (fade < 1) {
      plat::SetAlpha(fade);
      plat::DrawImage(picture, float(left), float(top));
      fade += 0.1f;
    } else {
      plat::SetAlpha(1);
      plat::DrawImage(picture, float(left), float(top));
      if (GameFont) plat::SetImageFont(GameFont);
      const std::string prompt = "Press any key to continue.";
      const int tw = plat::TextWidth(prompt);
      plat::SetColor(5, 5, 5);
      plat::DrawText(prompt, float(399 - tw / 2), float(top + h - 15));
      plat::SetColor(255, 255, 255);
      plat::DrawText(prompt, float(400 - tw / 2), float(top + h - 15));
      GUI_SHADE(left, top, w - 1, h - 1);
    }
    plat::SetAlpha(1);
    Sys.Xflip();
    const bool clicked = Pointer && (Pointer->M1 == MOUSE_HIT || Pointer->M2 == MOUSE_HIT);
    if (plat::GetChar() != 0 || clicked) break;
  }
  if (Pointer) Pointer->ClearMouse();
}

void drama(TScriptRun&) {
  Sys.Drama_Cue = 1;
}

// Where a dropped pile goes: next to the cell, else (when all eight are taken) the
// nearest clear cell further out.
static int Drop_Cell(int tile) {
  // Guard: with the eight neighbours taken the pile, quest items too, used to be lost;
  // it now goes to the nearest clear cell further out.
  const int near = Script_Free_Near(tile, false, true);
  return near != 0 ? near : Script_Free_Further(tile);
}

void drop_loot(TScriptRun& run) {
  const int cell = Tile_In_Map(run.Tile) ? Drop_Cell(run.Tile) : 0;
  if (cell == 0) return run.End();
  Script_Make_Pile(cell, "", true);
  Add_Message("Something has been dropped!", MSG_BLUE);
  Add_Effect("Flare", cell, 4);
  ADVANCED_SFX("sfx_loot", cell);
}

void drop_item(TScriptRun& run) {
  const std::string name = run.Text();
  const int cell = Tile_In_Map(run.Tile) ? Drop_Cell(run.Tile) : 0;
  if (cell == 0) {
    Add_Message("CRITICAL ERROR ... NO FREE SPOT FOUND TO DROP ITEM ... PLEASE RELOAD LAST SAVE.",
                MSG_RED);
    return run.End();
  }
  Script_Make_Pile(cell, name, false);
  Add_Message("Something has been dropped!", MSG_BLUE);
  Add_Effect("Flare", cell, 4);
  ADVANCED_SFX("sfx_loot", cell);
}

void drop_ent(TScriptRun& run) {
  const int id = run.Number();
  const int tile = run.Number();
  if (!Script_Check_Tile(run, "drop_ent", tile)) return;
  if (EntityPtr e = Generate_Entity(id, tile)) Entity_List.push_back(e);
}

void effect(TScriptRun& run) {
  const std::string name = run.Text();
  const int level = run.Number();
  // Guard: an effect lasts up to 70 turns a level; a level whose turns pass the bound
  // of the character file would overflow them.
  if (!Script_Check(run, "effect", level, -kEffectLevelLimit, kEffectLevelLimit)) return;
  for (int i = 1; i <= EFFECT_TOTAL; ++i)
    if (!EFFECT_DESCRIPTION[i].empty() && EFFECT_DESCRIPTION[i] == name)
      Player->Apply_Effect(i, level);
}

void full_restore(TScriptRun&) {
  Player->Cure_Disease(6);
  Player->Cure_Poison(6);
  Player->Heal(Player->MAX_HP, 0);
  Player->Restore(Player->MAX_MP);
}

void give_item(TScriptRun& run) {
  const std::string name = run.Text();
  // Guard: a name of no sheet row gives nothing and reports nothing.
  ItemPtr item = Script_Forge(name);
  if (!item) return;
  for (int s = 1; s <= 69; ++s) {
    if (!Player_Inventory[s] || Player_Inventory[s]->Description.empty()) {
      Player_Inventory[s] = item;
      Add_Message(name + " has been added to your inventory.", MSG_WHITE);
      return;
    }
  }
  Add_Message("Your inventory is full.", MSG_RED);
  // Guard: the gift used to land on a wall or vanish when the eight neighbours were
  // taken; a barrier now counts as taken and the nearest clear cell further out is
  // used.
  int cell = Script_Free_Near(Player->Tile, true, true);
  if (cell == 0) cell = Script_Free_Further(Player->Tile);
  if (cell == 0) {
    Add_Message("CRITICAL ERROR ... NO FREE SPOT FOUND TO DROP ITEM ... PLEASE RELOAD LAST SAVE.",
                MSG_RED);
    return;
  }
  Script_Make_Pile(cell, name, false);
  Add_Message("Something has been dropped!", MSG_BLUE);
  Add_Effect("Flare", cell, 4);
}

void gfx(TScriptRun& run) {
  const std::string name = run.Text();
  const int tile = run.Number();
  const int n = run.Number();
  if (!Script_Check_Tile(run, "gfx", tile)) return;
  Add_Effect(name, tile, n);
}

void heal(TScriptRun& run) {
  const int a = run.Number();
  const int b = run.Number();
  // Guard: hit points are held to the bound of the character file.
  if (!Script_Check(run, "heal", a, -ENTITY_VALUE_LIMIT, ENTITY_VALUE_LIMIT)) return;
  Player->Heal(a, b);
}

void init_trade(TScriptRun& run) {
  Trade_Mode(run.Text());
}

void kill_narrative(TScriptRun& run) {
  const int n = run.Number();
  if (!Script_Check(run, "kill_narrative", n, 1, 255)) return;
  Sys.Narrative_Exp[n] = 1;
}

void kill_quest(TScriptRun& run) {
  const int q = run.Number();
  if (!Script_Check(run, "kill_quest", q, 1, QUEST_TOTAL)) return;
  // Guard: a finished quest stays finished; turning it into "removed" let
  // FinishQuest pay for it a second time.
  if (Sys.Quest[q] == QUEST_DONE) return;
  if (Sys.Quest[q] > 0 && Sys.Quest[q] < QUEST_DONE) {
    SFX("SFX_Negative");
    Add_Message(
        "A quest in your Quest Journal has been removed because it can no longer be finished. "
        "You may still be able to complete the game.",
        MSG_YELLOW);
    TScreenFX::Create(7, 0, 0, 0);
  }
  Sys.Quest[q] = QUEST_REMOVED;
}

}  // namespace script_cmd
