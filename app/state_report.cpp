/*
 * Builds a plain-text snapshot of the running game from its globals, writing nothing back itself.
 * State_Report puts the lines into one string stream from top to bottom, so the order of its
 * statements is the order of the report. Open_Windows and Health_Bar_Width work out two of its
 * values and can also be called alone. Until there is a player and a named map, the report stops
 * after its first few lines. Pointers in the global lists may be null and are tested before use.
 */
#include "app/state_report.h"

#include <sstream>

#include "app/main_loop.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "script/quests.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/hud.h"
#include "view/render.h"
#include "world/camp.h"
#include "world/mapfile.h"
#include "world/quick_travel.h"
#include "world/tile.h"

// The result keeps the order of the add calls, and the names are the very words State_Report
// prints after "windows:". Some windows count as open when their object exists, others when a
// number is not zero.
std::vector<std::string> Open_Windows() {
  std::vector<std::string> open;
  const auto add = [&open](bool shown, const char* name) {
    if (shown) open.push_back(name);
  };
  add(bool(GUI_Inventory), "inventory");
  add(bool(GUI_Paperdoll), "equipment");
  add(bool(GUI_Stats), "stats");
  add(bool(GUI_Container), "container");
  add(bool(GUI_Spell), "spellbook");
  add(bool(GUI_Mixer), "mixer");
  add(Sys.WINDOW_TRADE != 0, "trade");
  add(Sys.WINDOW_OPTIONS != 0, "options");
  add(Sys.WINDOW_CHARED != 0, "editor");
  add(Sys.QTMenu != 0, "quick_travel");
  add(GUI_Camping != 0, "camp");
  add(GUI_Journal != 0, "journal");
  return open;
}

// The value -1 keeps "no bar drawn" apart from 0, a bar with no red left. Pointer may be null,
// which counts as no arrow drawn.
int Health_Bar_Width() {
  // A screen over the view draws its own arrow and no highlights under it.
  if (!HL_Entity || (Pointer && Pointer->Arrow_Drawn)) return -1;
  return int(Health_Bar_Red(*HL_Entity));
}

std::string State_Report() {
  std::ostringstream out;
  out << "frame: " << plat::Harness_FrameCount() << "\n";
  out << "menu_depth: " << Menu_Depth << " " << Menu_Depth_Max << "\n";
  out << "pointer: " << plat::MouseX() << " " << plat::MouseY() << "\n";
  // Everything below reads the player, so the report ends here without one. The empty "map:" line
  // is still written, so a reader finds the key either way.
  if (!Player || Map_Filename.empty()) {
    out << "map: \n";
    return out.str();
  }
  const TEntity& p = *Player;
  out << "map: " << Map_Filename << "\n";
  out << "map_name: " << Map_Name << "\n";
  out << "player_cell: " << p.Tile << "\n";
  out << "facing: " << p.Facing << "\n";
  out << "hp: " << p.Current_HP << "/" << p.MAX_HP << "\n";
  out << "mp: " << p.Current_MP << "/" << p.MAX_MP << "\n";
  out << "xp: " << p.Current_XP << "\n";
  out << "level: " << p.Current_Level << "\n";
  out << "gold: " << p.Gold << "\n";
  out << "name: " << p.Name << "\n";
  out << "origin: " << p.Origin << "\n";
  out << "axiom: " << p.Axiom << "\n";
  out << "class: " << p.Class << "\n";
  out << "attributes:";
  // Attributes are numbered from 1, so entry 0 is not printed.
  for (int i = 1; i <= 8; ++i) out << " " << p.ATTRIBUTE[i];
  out << "\n";
  out << "points: " << p.Available_Attribute_Points << " " << p.Available_Skill_Points << "\n";
  out << "skills:";
  // Skills at zero are left out, so each value carries its number: skill 3 at 20 prints " 3:20".
  // The key stands even when no skill follows it.
  for (int s = 1; s <= SKILL_TOTAL; ++s)
    if (p.SKILL[s] != 0) out << " " << s << ":" << p.SKILL[s];
  out << "\n";
  // The list holds spell numbers that index Master_Spell; a number whose entry is null gives no
  // line.
  for (int n : Spell_Book_List(p))
    if (Master_Spell[std::size_t(n)]) out << "spell: " << Master_Spell[std::size_t(n)]->Name << "\n";
  out << "readied_spell:";
  // With no spell readied the name is empty, and the key is written with nothing after it.
  if (const TReadiedLabel readied = Readied_Spell_Label(); !readied.Name.empty())
    out << " " << readied.Name << " / Level " << readied.Level;
  out << "\n";
  out << "stage: " << Sys.STAGE << "\n";
  out << "action: " << p.Action << "\n";
  out << "ticks: " << Sys.TGTicks << "\n";
  out << "turns: " << Sys.TGTurns << "\n";
  out << "days: " << Sys.TGDays << "\n";
  // The cast drops any fraction, so the dial reads as a whole number.
  out << "day_dial: " << int(Day_Dial_Angle()) << "\n";
  out << "level_icon: " << (Level_Icon_Flashing() ? 1 : 0) << "\n";
  out << "torch: " << (Torch_Burning() ? 1 : 0) << "\n";
  out << "windows:";
  for (const std::string& w : Open_Windows()) out << " " << w;
  out << "\n";
  out << "pointer_shape: " << Pointer_Shape_Name(Pointer_Shape()) << "\n";
  out << "health_bar: " << Health_Bar_Width() << "\n";
  out << "devhelp: " << Sys.DEVHELP << "\n";
  // Quests count from 1 and those at zero give no line; quest 12 at stage 1 prints "quest.12: 1".
  for (std::size_t q = 1; q < Sys.Quest.size(); ++q)
    if (Sys.Quest[q] != 0) out << "quest." << q << ": " << Sys.Quest[q] << "\n";
  for (const std::string& entry : Journal_Entries()) out << "journal: " << entry << "\n";
  out << "quick_travel:";
  for (int k = 1; k <= 8; ++k)
    if (Stone_Found(k)) out << " " << k;
  out << "\n";
  out << "narrative_seen:";
  for (std::size_t n = 1; n < Sys.Narrative_Exp.size(); ++n)
    if (Sys.Narrative_Exp[n] != 0) out << " " << n;
  out << "\n";
  // Inventory cells count from 0. A cell is empty when its pointer is null or its item has no
  // description, so both are tested.
  for (int slot = 0; slot < INVENTORY_SLOTS; ++slot) {
    const ItemPtr& it = Player_Inventory[slot];
    if (it && !it->Description.empty())
      out << "slot." << slot << ": " << it->Description << " x" << it->Quantity << "\n";
  }
  for (int e = 1; e < EFFECT_SLOTS; ++e)
    if (p.Effect[e] != 0) out << "effect." << e << ": " << p.Effect[e] << "\n";
  for (const std::string& entry : Status_Entries(p)) out << "status: " << entry << "\n";
  for (const EntityPtr& e : Entity_List)
    if (e)
      out << "creature: " << e->ID << " " << e->Tile << " " << e->Current_HP << " " << e->Action
          << " " << e->Alignment << "\n";
  // The fields are cell, tile code, state, lock and trap. Tile_In_Map guards the index into
  // Map_Tile: a record whose cell lies off the map prints tile code 0 instead of reading outside
  // the array.
  for (const TTInfoPtr& o : Ext_Tile_List)
    if (o)
      out << "object: " << o->Tile << " "
          << (Tile_In_Map(o->Tile) ? Map_Tile[o->Tile].Tile_Code : 0) << " " << o->State << " "
          << o->Lock << " " << o->Trap << "\n";
  out << "traps_marked:";
  for (int c = 0; c < MAP_CELLS; ++c)
    if (Trap_Marked(c)) out << " " << c;
  out << "\n";
  // Names go on lines of their own, last on the line, because they may hold spaces that would blur
  // the fields of the "object:" lines.
  for (const TTInfoPtr& o : Ext_Tile_List)
    if (o && !o->Description.empty())
      out << "object_name: " << o->Tile << " " << o->Description << "\n";
  // The item's index is printed as well as its name, so gaps stay visible: with only places 0 and
  // 2 filled, the lines carry 0 and 2.
  for (const TTInfoPtr& o : Ext_Tile_List) {
    if (!o) continue;
    for (int i = 0; i < int(o->Item.size()); ++i)
      if (o->Item[i] && !o->Item[i]->Description.empty())
        out << "object_item: " << o->Tile << " " << i << " " << o->Item[i]->Description << " x"
            << o->Item[i]->Quantity << "\n";
  }
  // Counts only lines that are not null. The 31st one ends the loop before it is written, so at
  // most the first 30 of Message_List appear.
  int lines = 0;
  for (const TextLinePtr& line : Message_List) {
    if (!line) continue;
    if (++lines > 30) break;
    out << "log: " << line->style << " " << line->TextLine << "\n";
  }
  return out.str();
}
