// Stand-in until the editor lands: the pre-made fighter is taken at once.
#include "ui/char_editor.h"

#include "core/system.h"
#include "creatures/entity.h"

int Character_Creator(int mode) {
  if (mode != 1) return 0;
  Player = TEntity::New();
  Player->Alignment = 1;
  Player->Mobility = 1;
  if (Player->Load("data/fighter") == 0) Sys.Game_Prepared = 1;
  return 0;
}
