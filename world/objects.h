// Acting on map objects, their changes, traps and object damage.
#pragma once
#include <memory>

struct TTInfo;
class TEntity;

// Modes of Alter_Map.
enum : int {
  AM_SCONCE_LIT = 2,     // a sconce is lit: the flame decal and warm light
  AM_STAIN = 3,          // the ground decal steps 0 -> 13 -> 14 -> 15
  AM_DEATH_DECAL = 4,    // remains of a dead creature
  AM_DOOR_OPEN = 8,      // a shut door opens
  AM_UNLOCK = 10,        // the lock opens
  AM_DISARM = 11,        // the trap is removed
  AM_DESTROY = 16,       // object, barrier and record removed
  AM_BREAK = 17,         // the object becomes a broken object
  AM_BREAK_BARREL = 18,  // a barrel breaks
  AM_KEG_BLAST = 19,     // a powder keg goes off
};

// Changes cell `tile` or its object record `record` in the way `mode` names; the
// change is kept with the map. Always 0.
int Alter_Map(int mode, int tile, const std::shared_ptr<TTInfo>& record);

// The player acts on the highlighted map object (HL_Tile). Always 0.
int Obj_Action();

// The player's blow at the object being bashed (Selected_Ext_Tile). Always 0.
int Player_Bash();

// Damage to a map object (kind: the damage type). Always 0.
int TileTrauma(const std::shared_ptr<TTInfo>& obj, float damage, int kind);

// Springs the record's trap (kind 1..8) on `victim` (none: nobody is hurt directly),
// then removes it from the map. Always 0.
int Deploy_Trap(const std::shared_ptr<TTInfo>& obj, const std::shared_ptr<TEntity>& victim);

// Fire spreading from a cell over `rings` rings. Always 0.
int ScatterFire(int tile, int rings);

// An explosion centred on a cell. Always 0.
int Blast(int tile, int damage);
