// The master item sheet: the comma-separated item table compiled into the program,
// read once at start-up. Every item in the game is a copy of one of its rows.
#pragma once
#include <array>
#include <string>

#include "items/item.h"
#include "platform/stream.h"

constexpr int MASTER_ITEM_SIZE = 405;  // rows 1..404; row 0 holds an empty item
constexpr int ITEM_SHEET_FIELDS = 23;  // fields a line may carry (the 23rd is ignored)

// The sheet's rows by line number (the header line is row 1); unset above Total_Items.
extern std::array<ItemPtr, MASTER_ITEM_SIZE> Master_Item;
// Number of rows read (lines of the sheet).
extern int Total_Items;

// The embedded sheet.
inline constexpr const char* ITEM_SHEET_URL = "incbin::incbin/master_item_sheet.csv";

// Start-up: reads the embedded sheet into Master_Item and Total_Items. A sheet that
// cannot be opened or does not fit the table is refused: nothing changes and the
// result is false with the reason.
bool Load_Item_Sheet(std::string* error = nullptr);
// The same from any stream (each line one row, the header included).
bool Read_Item_Sheet(plat::TStream& s, std::string* error = nullptr);

// Whether the story needs items of this name: the sheet grades their row RARITY_STORY
// (the placeholder rows aside). The copy's own Rarity does not tell: identifying an item
// lowers it, and a saved game keeps the grade the sheet had when the item was made.
bool Story_Item(const std::string& name);

// Replaces the category and skill names in a sheet line by their numbers.
std::string ConvertLine(const std::string& line);

// Empties the sheet (tests).
void Reset_Item_Sheet();
