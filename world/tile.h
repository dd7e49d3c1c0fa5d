// The current map in memory: the 20,000 cells, the object records of the cells that
// carry a map object with state, and the burning cells.
#pragma once
#include <array>
#include <list>
#include <memory>
#include <string>

class TItem;
struct TTInfo;

constexpr int MAP_COLUMNS = 100;
constexpr int MAP_ROWS = 200;
constexpr int MAP_CELLS = MAP_COLUMNS * MAP_ROWS;  // cell index = column + row * 100

// Codes of TTile.Barrier. The game itself writes only 0, 1 and 4; 2, 3, 5 and 6 come
// from map data. Every free-cell test is Barrier == 0; only 1 blocks sight.
enum {
  BARRIER_NONE = 0,    // walkable, does not block sight
  BARRIER_SOLID = 1,   // walls, shut doors, lowered portcullises: blocks walking and sight
  BARRIER_PLAYER = 4,  // the cell the player stands on
  // The player may step onto it when no free way is offered; creatures, the free-cell
  // search and the straight walk take it as blocked.
  BARRIER_PLAYER_ONLY = 6,
};

// Bits of TTile.Flag (bit b has the value 1 << b; bit 0 is unused).
enum {
  TFLAG_FX = 1,          // particle effects stand on the cell
  TFLAG_TRAP_SEEN = 2,   // the cell's trap is known and drawn marked
  TFLAG_BURNING = 3,     // the cell burns
  TFLAG_ENTITY = 4,      // a creature stands on the cell
  TFLAG_HIDE_OBJ = 5,    // the cell's object is not drawn
  TFLAG_PROJECTILE = 6,  // a projectile is over the cell
  TFLAG_RESERVED = 7,    // the target of a step in progress
};

// Bits of TTile.Light: coloured light sources standing on the cell.
enum {
  TLIGHT_WARM = 0,   // 155, 140, 130: torches, sconces, fire
  TLIGHT_GREEN = 1,  // 0, 240, 50
  TLIGHT_RED = 2,    // 220, 40, 0
  TLIGHT_BLUE = 3,   // 0, 80, 240
};

// Codes of TTile.Tile_Code: the kind of map object on the cell. A cell with a code
// from 1 to 24 is expected to have an object record.
enum {
  TC_NONE = 0,
  TC_ITEM = 1,             // item pile
  TC_REMAINS = 2,          // corpse, broken barrel, blasted keg
  TC_CONTAINER = 3,        // State 1 shut, 2 open, 3 broken
  TC_LOOT = 4,             // loot pile
  TC_DOOR = 5,             // State 1 shut (Barrier 1), 2 open
  TC_PORTAL = 6,           // map exit to map Description at cell Description2
  TC_NO_HIGHLIGHT = 8,     // an object the pointer does not highlight
  TC_READABLE_HIDDEN = 9,  // readable, not highlighted by the pointer
  TC_READABLE = 10,
  TC_BREAKABLE = 11,    // breakable barrel
  TC_NEAR_SCRIPT = 12,  // script runs when the player stands next to it
  TC_SCONCE = 13,
  TC_STEP_TRIGGER = 14,  // trap plate or script sprung by stepping on the cell
  TC_POWDER_KEG = 15,
  TC_LIGHT = 25,              // warm light source
  TC_LOCAL_SOUND_FIRST = 30,  // 30..38: ambient loop (code - 29) while in view
  TC_LOCAL_SOUND_LAST = 38,
};

// TTInfo.State values the game tests.
enum {
  STATE_SHUT = 1,
  STATE_OPEN = 2,
  STATE_BROKEN = 3,
  STATE_SWITCH_ON = 4,
  STATE_SWITCH_OFF = 5,
};

constexpr int LOCK_SLIDER = 99;  // a slider lock that cannot be picked
constexpr int TTINFO_ITEMS = 8;  // item slots of an object record

// One map cell.
struct TTile {
  int Barrier = 0;     // passability and sight code (BARRIER_*)
  int Base = 0;        // ground tile number; above 124 is water
  int Base_Decal = 0;  // decal drawn on the ground, 0 none
  int Obj = 0;         // object tile number, 0 none
  int Obj_Decal = 0;   // decal drawn on the object, 0 none
  int Tile_Code = 0;   // kind of map object (TC_*)
  int BaseShader = 0;  // packed 0xRRGGBB base light this frame (renderer)
  int Shader = 0;      // packed 0xRRGGBB final light this frame
  int Flag = 0;        // TFLAG_* bits
  int Light = 0;       // TLIGHT_* bits

  // A copy of Map_Tile[tile] with Light 0.
  static TTile Clone(int tile);
  // The first object record of a cell, or none.
  static std::shared_ptr<TTInfo> GetExtTile(int tile);
};

// The object record of one cell (door, container, portal, sign, trap, trigger, pile).
struct TTInfo {
  int Tile = 0;              // index of the cell the record belongs to
  std::string Description;   // shown name; for a portal the target map key
  std::string Description2;  // second text; for a portal the arrival cell as decimal text
  int Condition = 0;         // hit points of a breakable object
  double Resistance = 0.0;   // carried by the map files, read by no rule
  int Lock = 0;              // 0 unlocked, 1..98 grade, LOCK_SLIDER
  int Trap = 0;              // 0 none, 1..8 trap kind
  int Value = 0;             // parameter for the object's handlers
  int State = 0;             // STATE_*
  int Discovered = 0;        // 1 once the trap has been spotted
  int Remove_if_Empty = 0;   // 1: removed when its container window closes empty
  std::string Script;        // event script of the object
  // The object's store; a slot whose item has an empty Description is empty. A new
  // record holds no items: whoever lists it puts an item into all eight slots.
  std::array<std::shared_ptr<TItem>, TTINFO_ITEMS> Item;

  // The first record of Ext_Tile_List whose Tile is `tile`, or none.
  static std::shared_ptr<TTInfo> Get(int tile);
  // A new record copying the first record of `tile` (none when the cell has none);
  // each item slot gets a new item that carries only the source slot's Description.
  static std::shared_ptr<TTInfo> Clone(int tile);
};
using TTInfoPtr = std::shared_ptr<TTInfo>;

// One burning cell.
struct TFire_Tile {
  int Tile = 0;      // cell index
  int Duration = 0;  // turns left
};
using TFire_TilePtr = std::shared_ptr<TFire_Tile>;

// The current map's cells, index = column + row * 100.
extern std::array<TTile, MAP_CELLS> Map_Tile;
// The current map's object records, in the order they were added.
extern std::list<TTInfoPtr> Ext_Tile_List;
// The burning cells.
extern std::list<TFire_TilePtr> Fire_List;
// The object record the player is acting on, or none.
extern TTInfoPtr Selected_Ext_Tile;

// True when a cell index lies on the map (0..19,999).
constexpr bool Tile_In_Map(int tile) {
  return tile >= 0 && tile < MAP_CELLS;
}

// Empties the cells, records, fires and the selection (tests; a fresh start).
void Reset_Map_State();
// Lights every sconce of the map whose record says it is unlit: dusk, through the
// core's Light_Sconces_Hook (Wire_Core_Hooks).
void Light_Sconces();
