// The master item sheet: the comma-separated item table compiled into the program,
// read once at start-up. Every item in the game is a copy of one of its rows.
#pragma once
#include <array>
#include <string>

#include "items/item.h"

constexpr int MASTER_ITEM_SIZE = 405;  // rows 1..404; row 0 holds an empty item
constexpr int ITEM_SHEET_FIELDS = 23;  // fields a line may carry

// The sheet's rows by line number (the header line is row 1); unset above Total_Items.
extern std::array<ItemPtr, MASTER_ITEM_SIZE> Master_Item;
// Number of rows read (lines of the sheet).
extern int Total_Items;
