// Making creatures and persons from the creature table compiled into the program
// ("incbin::incbin/entities.csv"). The sprite sheets they draw with are cached in
// Entity_Sprite (view/assets.h): a made creature's sheet is decoded when it is first
// drawn (Entity_Sheet) and kept across a map change while the next map's creatures
// still draw with it.
#pragma once
#include <string>
#include <vector>

#include "creatures/entity.h"
#include "view/assets.h"

constexpr int CREATURE_FIELDS = 34;  // fields of a table row

// A new creature of table row `id` standing on `tile` (row * 100 + column), facing the
// player when it walks; not yet in Entity_List. Returns none, with a red message, when
// the ID is not in the table or the cell is off the map.
EntityPtr Generate_Entity(int id, int tile);

// The lines of a table text, CR dropped; the header is the first.
std::vector<std::string> Creature_Table_Lines(const std::string& text);
// Splits one table line: a double quote is dropped, every comma ends a field.
std::vector<std::string> Split_Creature_Line(const std::string& line);
// Checks a whole table text (header, field counts, ascending unique IDs, numbers,
// keywords and ranges). Returns false with "line N: reason" in `error`.
bool Check_Creature_Table(const std::string& text, std::string& error);
// Reads and checks the compiled-in table once; false with the reason when it is bad.
bool Load_Creature_Table(std::string* error = nullptr);
// Uses `text` as the table instead of the compiled-in one (tests); empty: back to it.
void Set_Creature_Table(const std::string& text);
// The sheet creatures of sprite `gfx` draw with. A sheet a made creature asked for is
// decoded here on first need, so entering a map decodes none and a sheet is decoded
// only once one of its creatures comes into view. None for a sheet no made creature
// asked for (what Entity_Sprite holds is used as it is). A sheet that cannot be
// decoded ends the program with a notice.
plat::ImagePtr Entity_Sheet(int gfx);
// Releases the cached sheets 1..99.
void Release_Entity_Sprites();
// Map change: releases the cached sheets that none of the creature table rows `ids`
// (the next map's creatures) draws with. The sheets they share with the map left stay
// decoded; a creature made later loads its sheet again if it was released.
void Release_Entity_Sprites_Except(const std::vector<int>& ids);
