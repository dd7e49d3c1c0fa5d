// The readable map source that mapc compiles into a shipped map's three files.
//
//   # a comment; blank lines are skipped
//   key fixture                 header lines, any order, each at most once:
//   name The Stormwatch Cairn     key name music1 music2 north east south west
//   parallax EMPTY                parallax ambience (text, may be empty)
//   start 33 172                  start COLUMN ROW
//   outdoors 1                    outdoors color fog (numbers; color as 0xRRGGBB
//   color 0xC8BEAA                or as three numbers R G B)
//   parallax_offset 0 0           parallax_offset X Y
//   player_cell 666               player_cell (666: none, the shipped value)
//
//   fill base 124               sets a layer in every cell
//   legend barrier              characters of a layer's grids and their values
//     # 1                         (no comments inside a legend)
//   end
//   grid barrier 20 160         a block of characters, first one at column 20,
//   ##########                  row 160; one text line per map row, until "end"
//   end
//
//   object 32 173               an object record on cell (column, row), fields
//     description Old Chest       description description2 script (text),
//     state 1                     condition lock trap value state discovered
//     item Torch                  remove_if_empty resistance (numbers); up to
//   end                           eight "item NAME" lines fill the slots in order
//
//   creature 1 30 170 4 drop_loot (Random)
//                               ID COLUMN ROW FACING, then the death script
//
// Layers: barrier base base_decal obj obj_decal tile_code.
//
// Large maps are drawn as intent rather than grids (docs/map-source.md):
//   brush NAME [CHAR] LAYER=V...      named layer values (V: N, A..B or A|B|C)
//   rect / frame BRUSH C0 R0 C1 R1    filled box / walled box
//   poly BRUSH C R C R C R...         filled polygon
//   line BRUSH [wN] C R C R...        path; wall BRUSH C R C R...: gapless wall
//   iso BRUSH C R DIR N               run along a screen direction
//   isofill BRUSH C R N M             diamond room on screen
//   stamp NAME ... end, place NAME C R, draw C R ... end
//   scatter NAME COUNT SEED C0 R0 C1 R1 [if L=V...]
//   fringe BRUSH C0 R0 C1 R1 if L=V... near L=V...
//   cell C R L=V...; trigger C R SCRIPT; portal C R KEY [ARRIVAL]; stone C R N OBJ
//   object blocks also take the cell's layers (tile_code 3, obj 11...)
#pragma once
#include <string>

#include "world/mapfile.h"

// Parses a source text into map data of the shipped variant. Returns false with
// "NAME:LINE: reason" in `error` for bad input.
bool Parse_Map_Source(const std::string& text, const std::string& name, TMapData& out,
                      std::string& error);
