// The event-script language carried by items, map objects, creatures and texts: one
// line of keyword commands, each followed by its arguments.
#pragma once
#include <string>
#include <vector>

// Runs one script line with `tile` as the cell the commands act "here" (0 none),
// `slot` the inventory slot of the item it belongs to (0 none) and allowNarrative
// not 0 to let it open narrative windows. An empty line falls back on the record of
// the tile, then the item of the slot. Always 0: a caller cannot tell whether a
// condition ended the line early.
int Parse_Script(const std::string& script, int tile, int slot, int allowNarrative);

// The tokens of a line, in order: blanks and ";" separate, text in parentheses is one
// token kept as written, everything else is lower-cased, and the last token is kept
// even when empty. Every token is kept, however many.
std::vector<std::string> Tokenize_Script(const std::string& line);

// A token read as a whole number: leading blanks, an optional sign, then decimal
// digits up to the first other character ("$" hexadecimal, "%" binary); 0 without
// digits. Values beyond the integer range stop at its ends.
int Script_Number(const std::string& token);

// The keywords of the language in the order they are tested.
const std::vector<std::string>& Script_Keywords();

// Lines nested deeper than this (a script that runs itself again) are refused.
constexpr int SCRIPT_MAX_DEPTH = 32;

// The lines run so far, oldest first (tests of callers); cleared by Reset_Script_Log.
struct TScriptCall {
  std::string Script;
  int Tile = 0, Slot = 0, AllowNarrative = 0;
};
const std::vector<TScriptCall>& Script_Log();
void Reset_Script_Log();
