// premade OUT_DIR SOURCE.txt...
//
// Each source "NAME.txt" (see content/characters/README.md) becomes the character
// file OUT_DIR/NAME, written by the same code that saves the player's character.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/item_sheet.h"
#include "resources/archives.h"

namespace {

std::string Trim(const std::string& s) {
  // The carriage return is in the set because getline leaves it on lines of files with CRLF
  // endings.
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Blank parts are dropped, so "a; ;b;" gives just "a" and "b", and an empty string gives no
// entries.
std::vector<std::string> SplitOn(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string part;
  while (std::getline(ss, part, sep))
    if (!Trim(part).empty()) out.push_back(Trim(part));
  return out;
}

// Finds the first row whose description equals the name exactly, case included. Rows are searched
// from 2, so 0 is free to mean not found.
int SheetRow(const std::string& name) {
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r)
    if (Master_Item[r] && Master_Item[r]->Description == name) return r;
  return 0;
}

// Builds the player from one source; false with the reason when it does not make sense.
bool Build(const std::string& path, std::string& error) {
  std::ifstream f(path);
  if (!f) {
    error = "cannot read " + path;
    return false;
  }
  std::map<std::string, std::string> v;
  std::string line;
  int number = 0;
  while (std::getline(f, line)) {
    ++number;
    // Trimming comes first, so an indented # still starts a comment; a # later in a line is part
    // of the value.
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
      error = path + ":" + std::to_string(number) + ": no \"Key: value\"";
      return false;
    }
    // Only the first colon splits, so a value may hold colons itself. When a key is repeated, the
    // last line wins.
    v[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 1));
  }
  // Only presence is checked here, so an empty value passes. Worn is optional: looked up later, a
  // missing key yields an empty string and no entries.
  for (const char* key :
       {"Name", "Sex", "Portrait", "Origin", "Axiom", "Class", "Attributes", "Skills", "Gold"})
    if (!v.count(key)) {
      error = path + ": no " + key;
      return false;
    }

  // Each source starts from a new entity in the global Player. An error further down leaves it
  // half filled, which is harmless to the output because main then stops without saving it.
  Player = TEntity::New();
  Init_Player_Inventory();
  TEntity& p = *Player;
  p.ID = 0;
  p.Name = v["Name"];
  p.Sex = v["Sex"];
  p.Origin = v["Origin"];
  p.Axiom = v["Axiom"];
  p.Class = v["Class"];
  p.Alignment = ALIGN_PEACEFUL;
  p.Portrait = std::atoi(v["Portrait"].c_str());
  p.Gold = std::atoi(v["Gold"].c_str());
  std::istringstream att(v["Attributes"]);
  // ATTRIBUTE is filled from index 1; numbers after the eighth are ignored.
  for (int i = 1; i <= 8; ++i)
    if (!(att >> p.ATTRIBUTE[i])) {
      error = path + ": Attributes needs eight numbers";
      return false;
    }
  for (const std::string& entry : SplitOn(v["Skills"], ';')) {
    // The level follows the last blank, so a skill name may itself contain blanks: "Two Words 3"
    // gives the name "Two Words" and level 3.
    const auto blank = entry.find_last_of(' ');
    const std::string name = blank == std::string::npos ? entry : Trim(entry.substr(0, blank));
    int skill = 0;
    for (int s = 1; s <= SKILL_TOTAL; ++s)
      if (Skill_Name[s] == name) skill = s;
    if (!skill || blank == std::string::npos) {
      error = path + ": unknown skill \"" + entry + "\"";
      return false;
    }
    p.SKILL[skill] = std::atoi(entry.substr(blank + 1).c_str());
  }
  for (const std::string& entry : SplitOn(v["Worn"], ';')) {
    // Here the number comes first, so the split is at the first blank. A slot that is not a number
    // reads as 0 and is refused below.
    const auto blank = entry.find(' ');
    const int slot = std::atoi(entry.substr(0, blank).c_str());
    std::string name = blank == std::string::npos ? "" : Trim(entry.substr(blank + 1));
    // "NAME xN" carries a stack of N pieces.
    int quantity = 1;
    // For "12 Arrow x20" the name is "Arrow x20"; the last " x" is followed only by digits, so the
    // quantity is 20 and the name "Arrow". Without digits to the end, the text stays part of the
    // name.
    const auto times = name.rfind(" x");
    if (times != std::string::npos && times + 2 < name.size() &&
        name.find_first_not_of("0123456789", times + 2) == std::string::npos) {
      quantity = std::atoi(name.c_str() + times + 2);
      name = Trim(name.substr(0, times));
    }
    const int row = SheetRow(name);
    if (slot < 1 || slot >= INVENTORY_SLOTS || slot == 70 || !row) {
      error = path + ": cannot wear \"" + entry + "\"";
      return false;
    }
    // If two entries give the same slot, the later one takes it.
    Player_Inventory[slot] = TItem::Copy_Master(row);
    Player_Inventory[slot]->Quantity = quantity;
  }
  // What the character creator leaves: full health and mana, level 1, no experience.
  p.GROSS_HP = 2 * p.ATTRIBUTE[3] + p.ATTRIBUTE[1];
  p.GROSS_MP = 2 * p.ATTRIBUTE[7] + p.ATTRIBUTE[5];
  p.Current_HP = p.GROSS_HP;
  p.Current_MP = p.GROSS_MP;
  p.Current_XP = 0;
  p.Current_Level = 1;
  p.RoundsPerTurn = 1;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: premade OUT_DIR SOURCE.txt...\n");
    return 2;
  }
  // The setup down to the item sheet must come before the first Build, which looks names up in
  // Skill_Name and Master_Item.
  Register_Embedded_Files();
  Init_Text_Tables();
  std::string error;
  if (!Load_Item_Sheet(&error)) {
    std::fprintf(stderr, "premade: %s\n", error.c_str());
    return 1;
  }
  const std::string out = argv[1];
  std::filesystem::create_directories(out);
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path src = argv[i];
    // Saving is tried only after a successful Build, and both report through the same string. The
    // stem drops folder and extension, so "dir/NAME.txt" is saved as NAME. The first failure ends
    // the run; characters already saved stay.
    if (!Build(src.string(), error) || !Save_Character(out + "/" + src.stem().string(), &error)) {
      std::fprintf(stderr, "premade: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
