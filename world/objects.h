// Acting on map objects, their changes, traps and object damage.
#pragma once
#include <memory>

struct TTInfo;
class TEntity;

// The player acts on the highlighted map object (HL_Tile). Always 0.
int Obj_Action();

// The player's blow at the object being bashed (Selected_Ext_Tile). Always 0.
int Player_Bash();

// Damage to a map object (kind: the damage type). Always 0.
int TileTrauma(const std::shared_ptr<TTInfo>& obj, float damage, int kind);

// Springs the trap of a record on a victim (none: no victim). Always 0.
int Deploy_Trap(const std::shared_ptr<TTInfo>& obj, const std::shared_ptr<TEntity>& victim);

// Fire spreading from a cell over `rings` rings. Always 0.
int ScatterFire(int tile, int rings);

// An explosion centred on a cell. Always 0.
int Blast(int tile, int damage);
