// Stand-in until the spell book is built.
#include "ui/spell_selector.h"

#include "ui/windows.h"

int TSpell_Selector::Create() {
  GUI_Spell = std::make_shared<TSpell_Selector>();
  return 0;
}
int TSpell_Selector::Close() {
  GUI_Spell.reset();
  return 0;
}
int TSpell_Selector::Do_Functions() {
  return 0;
}
int TSpell_Selector::Draw_Window() {
  return 0;
}
