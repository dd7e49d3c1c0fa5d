// Acting on map objects, their changes, traps, lock picking, object damage and the
// area hazards (fire, blasts, acid).
#pragma once
#include <array>
#include <memory>
#include <string>

struct TTInfo;
class TEntity;

// Modes of Alter_Map; callers and scripts use the numbers.
enum : int {
  AM_SCONCE_OUT = 1,        // a lit sconce goes dark
  AM_SCONCE_LIT = 2,        // a sconce is lit: the flame decal and warm light
  AM_STAIN = 3,             // the ground decal steps 0 -> 13 -> 14 -> 15
  AM_DEATH_DECAL = 4,       // remains of a dead creature
  AM_REMOVE_BARRIER = 5,    // the cell becomes passable
  AM_PORT_UP = 6,           // a portcullis is raised
  AM_PORT_DOWN = 7,         // a portcullis is lowered
  AM_DOOR_OPEN = 8,         // a shut door opens
  AM_DOOR_CLOSE = 9,        // an open door shuts
  AM_UNLOCK = 10,           // the lock opens
  AM_DISARM = 11,           // the trap is removed
  AM_SWITCH_ON = 12,        // a lever is thrown one way
  AM_SWITCH_OFF = 13,       // and back
  AM_CONTAINER_OPEN = 14,   // a container's lid opens
  AM_CONTAINER_CLOSE = 15,  // and shuts
  AM_DESTROY = 16,          // object, barrier and record removed
  AM_BREAK = 17,            // the object becomes a broken object
  AM_BREAK_BARREL = 18,     // a barrel breaks into remains
  AM_KEG_BLAST = 19,        // a powder keg goes off
};

// Steps of one object action: what Obj_Action does next.
enum : int {
  OBJ_STEP_STOP = 0,
  OBJ_STEP_ACT = 1,
  OBJ_STEP_PICK = 2,
  OBJ_STEP_DISARM = 3,
  OBJ_STEP_END = -1,  // the action is over at once (a trap sprung while picking)
};

// Changes cell `tile` or its object record `record` in the way `mode` names; the
// change is kept with the map. Always 0.
int Alter_Map(int mode, int tile, const std::shared_ptr<TTInfo>& record);

// The player acts on the highlighted map object (HL_Tile). Always 0.
int Obj_Action();

// The player's blow at the object being bashed (Selected_Ext_Tile). Always 0.
int Player_Bash();

// Damage to a map object (kind: 1 heavy blow, 2 other blow, 3 fire, 4 blast, 5 bare
// hands). Always 0.
int TileTrauma(const std::shared_ptr<TTInfo>& obj, float damage, int kind);

// Springs the record's trap (kind 1..8) on `victim` (none: nobody is hurt directly),
// then removes it from the map. Always 0.
int Deploy_Trap(const std::shared_ptr<TTInfo>& obj, const std::shared_ptr<TEntity>& victim);

// True while `record` stands in Ext_Tile_List.
bool Is_Listed(const std::shared_ptr<TTInfo>& record);

// The name of trap kind 1..8, "" for any other kind.
const std::string& Trap_Name(int kind);

// The 13 cells around `tile` (centre, then three rings of four), by row parity.
std::array<int, 13> Area_Pattern(int tile);

// Fire spreading from a cell over `rings` rings. Always 0.
int ScatterFire(int tile, int rings);

// An explosion centred on a cell. Always 0.
int Blast(int tile, int damage);

// A splash of acid over the centre and the first two rings. Always 0.
int AcidSpray(int tile);

// The trap and lock procedures of an object action on Selected_Ext_Tile; each
// returns the action's next step (OBJ_STEP_*).
int Disarm_Question();       // OBJ_STEP_DISARM on Yes, else OBJ_STEP_STOP
int Disarm_Game();           // the timed disarming scene; OBJ_STEP_ACT
int Slider_Lock(int step);   // OBJ_STEP_ACT on the right pin, else `step`
int Examine_Lock(int step);  // OBJ_STEP_PICK when the player agrees to pick, else `step`
int Pick_Lock_Game();        // the timed picking scene; OBJ_STEP_ACT or OBJ_STEP_END
