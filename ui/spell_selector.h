// The spell book: pick a known spell and a casting level, ready the pair into a quick
// slot (or cast Portal at once), read a spell's description.
#pragma once
#include <array>
#include <vector>

#include "platform/graphics.h"

class TEntity;

// The spells `p` knows, as the book lists them from its first row: their numbers in
// Master_Spell.
std::vector<int> Spell_Book_List(const TEntity& p);

class TSpell_Selector {
 public:
  plat::ImagePtr Spell_Tablet;        // the window image
  plat::ImagePtr Spell_Levels;        // the six level buttons, frame n - 1 is level n
  int Selected_Spell = 0;             // Master_Spell index chosen, 0 none
  int Selected_Level = 0;             // casting level chosen 1..6, 0 none
  int Highlighted_Spell = 0;          // spell row under the pointer this frame, 0 none
  int Highlighted_Level = 0;          // level button under the pointer this frame, 0 none
  int Spell_List_Handle = 0;          // known spells scrolled past above the first row
  std::array<int, 40> Known_Spell{};  // Master_Spell indices of the known spells from entry 1
  int Total_Known_Spells = 0;
  int x = 0, y = 0;        // top-left corner
  int WIDE = 0, HIGH = 0;  // image width - 1 and height - 1
  int Bite = 0;            // 1 while dragged; the player takes no step meanwhile
  int Selector_HL = 0;     // visible row (0..8) under the pointer this frame
  float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  float XStep = 0, YStep = 0;
  int PopUpLoop = 0;
  int LastScrollTime = 0;  // clock of the last step made with a scroll arrow

  // Opens the book in GUI_Spell with its two help lines.
  static int Create();
  // Empties GUI_Spell; the closing click is not seen again.
  static int Close();
  // The book's mouse handling, once a frame while open.
  int Do_Functions();
  int Draw_Window();

 private:
  void Confirm();
};
